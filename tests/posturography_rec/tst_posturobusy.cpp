// Exports that arrive while a recording runs (the recording lets the host's events run, so
// its buttons can call anything) and exports called after VTExit: each family that uses
// the plate, the worker, the comparison slots or the tables refuses and changes nothing,
// and the trial being recorded is stored whole.
#include "RecordingFixture.h"

#include "AcquisitionStore.h"
#include "AcqPosturo.h"
#include "PosturoState.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using vt::test::RecordingFixture;

// Large enough for any copy an export could make of a short trial.
constexpr size_t kBufferFloats = 1 << 16;

struct Call
{
    const char *name;
    std::function<double()> run;
    double expected;
};

// The slot, analysis and drawing exports and those that use the current acquisition, as a
// host button would call them; storedId names a stored trial loaded in slot 1. They refuse
// while an acquisition runs and after VTExit.
std::vector<Call> slotCalls(int32_t storedId, double refused)
{
    static std::vector<float> buffer(kBufferFloats);
    static std::vector<float> second(kBufferFloats);
    float *b = buffer.data();
    void *b2 = second.data();
    const int32_t id = storedId;
    return {
        {"VTLoadMultiPost",
         [] {
             const int32_t none[8] = {};
             return VTLoadMultiPost(none);
         },
         refused},
        {"VTLoadDataPost", [id, b] { return VTLoadDataPost(id, b); }, refused},
        {"VTCalculPost", [id, b] { return VTCalculPost(id, 0, b, b + 64); }, refused},
        {"VTGraphPost", [id, b, b2] { return VTGraphPost(id, 0, 0, b, b2); }, refused},
        {"VTDrawCG", [id] { return VTDrawCG(id, 10, 0, 0, 1.0f, 0, 2); }, refused},
        {"VTDrawMultiCG",
         [id] {
             const int32_t ids[4] = {id, 0, 0, 0};
             return VTDrawMultiCG(ids, id, 0, 0, 1.0f, 0, 2);
         },
         refused},
        {"VTDrawMultiCGColors",
         [id] {
             const int32_t ids[8] = {id};
             const int32_t none[8] = {};
             return VTDrawMultiCGColors(ids, none, none, none, id, 0, 0, 1.0f, 0, 2);
         },
         refused},
        {"VTGetTime", [id] { return VTGetTime(id, 1); }, refused},
        {"VTGetDelaiImage", [id] { return VTGetDelaiImage(id); }, refused},
    };
}

// The force plate, live feed, recording and table exports: refused while an acquisition
// runs (VTExit answers -1 then).
std::vector<Call> plateAndTableCalls(int32_t storedId)
{
    static std::vector<float> buffer(16);
    static char text[64];
    float *b = buffer.data();
    const int32_t id = storedId;
    return {
        {"VTTestPFVide", [] { return VTTestPFVide(); }, VT_BUSY},
        {"VTReadCoefCalibration", [b] { return VTReadCoefCalibration(b); }, VT_BUSY},
        {"VTInitPlate(0)", [] { return VTInitPlate(0); }, VT_BUSY},
        {"VTInitPlate(1)", [] { return VTInitPlate(1); }, VT_BUSY},
        {"VTGetForcePlateInfo",
         [] { return VTGetForcePlateInfo(VT_PLATE_INFO_FIRMWARE, text, sizeof text); }, VT_BUSY},
        {"VTGetPressurePlateInfo",
         [] { return VTGetPressurePlateInfo(VT_PRESSURE_INFO_NAME, text, sizeof text); },
         VT_BUSY},
        {"VTReadPlateImage",
         [] { return VTReadPlateImage(reinterpret_cast<uint8_t *>(text), sizeof text); },
         VT_BUSY},
        {"VTStartAcquiCG", [] { return VTStartAcquiCG(); }, VT_BUSY},
        {"VTReadCG", [b] { return VTReadCG(b, b + 1, b + 2); }, VT_BUSY},
        {"VTStopAcquiCG", [] { return VTStopAcquiCG(); }, VT_BUSY},
        {"VTCreateEquorix",
         [] { return VTCreateEquorix(1000, 20, "P", "0000000", 0, 42, 175); }, VT_BUSY},
        {"VTCutPosturo", [] { return VTCutPosturo(3.0f, 8.0f); }, VT_BUSY},
        {"VTCheckDBVersion", [] { return VTCheckDBVersion("EQUORIX", 1, 25); }, VT_BUSY},
        {"VTLoadData", [id] { return VTLoadData(id, nullptr); }, VT_BUSY},
        {"VTDelete", [id] { return VTDelete(id); }, VT_BUSY},
        {"VTNbImg", [id] { return VTNbImg(id); }, VT_BUSY},
        {"VTType", [id] { return VTType(id); }, VT_BUSY},
        {"VTSize", [id] { return VTSize(id); }, VT_BUSY},
        {"VTGetFreq", [id] { return VTGetFreq(id); }, VT_BUSY},
        {"VTGetDuree", [id] { return VTGetDuree(id); }, VT_BUSY},
        {"VTExit", [] { return VTExit(); }, -1},
    };
}

// Runs every call; returns the names of those that did not answer as expected.
QStringList unexpected(const std::vector<Call> &calls)
{
    QStringList wrong;
    for (const Call &c : calls) {
        const double got = c.run();
        if (got != c.expected)
            wrong << QStringLiteral("%1 gave %2").arg(QLatin1String(c.name)).arg(got);
    }
    return wrong;
}

class BusyTest : public RecordingFixture
{
protected:
    // Records a first trial and loads it into slot 1 with an analysis window.
    int32_t storeAndLoadFirstTrial()
    {
        const int32_t id = record(1000, 20);
        EXPECT_GT(id, 0);
        const int32_t ids[8] = {id};
        EXPECT_EQ(VTLoadMultiPost(ids), 1);
        VTCutPosturo(0.0f, 0.0f);
        return id;
    }
};

TEST_F(BusyTest, HostButtonsDuringARecordingAreRefusedAndTheTrialIsStoredWhole)
{
    startLibrary(2);
    const int32_t first = storeAndLoadFirstTrial();
    ASSERT_GT(first, 0);
    const auto &ps = vt::posturo::posturoState();
    const std::vector<float> firstSamples = ps.slots[0].raw;
    const QByteArray aliases = vt::test::readFile(m_app.file(QStringLiteral("aliases.ini")));
    const bool proPlate = vt::devices::forcePlate().calibrationInPlate;

    std::vector<Call> calls = slotCalls(first, VT_BUSY);
    for (Call &c : plateAndTableCalls(first))
        calls.push_back(std::move(c));
    QStringList wrong;
    int waitingClicks = 0;
    int recordingClicks = 0;
    auto clickAll = [&] {
        for (const QString &w : unexpected(calls))
            wrong << w;
        const int32_t ids[8] = {};
        VTSetFilterPost(ids, 1);
        VTSetProPlate(proPlate ? 0 : 1);
        VTSetDateAcqui(12345.0);
    };
    // Once while the library waits for the validation, then every 50 ms while it records.
    QTimer::singleShot(0, [&] {
        clickAll();
        ++waitingClicks;
        VTValidate();
    });
    QTimer clicker;
    clicker.setInterval(50);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        const vt::posturo::TAcqPosturo *worker = vt::posturo::posturoWorker();
        if (worker == nullptr || worker->acquiredCount() == 0)
            return;
        clickAll();
        ++recordingClicks;
    });
    clicker.start();
    const int32_t second = VTCreateEquorix(3000, 20, "PROTO", "0000000", 1, 42, 175);
    clicker.stop();

    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(waitingClicks, 1);
    EXPECT_GT(recordingClicks, 0);

    // The trial is stored whole, and nothing the refused calls would have touched moved.
    ASSERT_GT(second, 0);
    const auto row = vt::openTables()->findPosturo(second);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->durationMs, 3000);
    EXPECT_EQ(row->data.size(), qsizetype(60 * 2 * sizeof(float)));
    std::vector<float> samples(60 * 2);
    std::memcpy(samples.data(), row->data.constData(), samples.size() * sizeof(float));
    int standing = 0;
    for (size_t i = 0; i < samples.size(); i += 2)
        standing += std::isfinite(samples[i]) && std::fabs(samples[i + 1]) < 200.0f ? 1 : 0;
    EXPECT_EQ(standing, 60);
    EXPECT_TRUE(vt::openTables()->findPosturo(first).has_value()) << "VTDelete was refused";
    EXPECT_EQ(ps.slots[0].id, first);
    EXPECT_EQ(ps.slots[0].raw, firstSamples) << "neither reloaded nor filtered";
    EXPECT_EQ(ps.cut.startS, 0);
    EXPECT_EQ(ps.cut.endS, 0);
    EXPECT_EQ(vt::test::readFile(m_app.file(QStringLiteral("aliases.ini"))), aliases);
    EXPECT_EQ(vt::devices::forcePlate().calibrationInPlate, proPlate);
    EXPECT_FALSE(vt::state().notInitialised);

    // Once the recording has returned, the same calls work again.
    EXPECT_EQ(VTNbImg(second), 60);
    EXPECT_EQ(VTCutPosturo(1.0f, 2.0f), 2);
    float stabilo[41] = {};
    EXPECT_EQ(VTCalculPost(first, 0, stabilo, nullptr), 1);
}

TEST_F(BusyTest, PauseHoldsTheStartUntilItIsReleased)
{
    startLibrary(2);
    bool startedWhilePaused = true;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(VTPause(), 1);
        VTValidate();
        // The next turn of the event loop: still waiting, nothing streams.
        QTimer::singleShot(0, [&] {
            const vt::posturo::TAcqPosturo *worker = vt::posturo::posturoWorker();
            startedWhilePaused = m_sim->streamRate() != 0 || worker->expectedCount() != 0;
            EXPECT_EQ(VTPause(), 0);
        });
    });
    const int32_t id = VTCreateEquorix(1000, 20, "PROTO", "0000000", 1, 42, 175);
    EXPECT_FALSE(startedWhilePaused);
    ASSERT_GT(id, 0);
    EXPECT_EQ(VTNbImg(id), 20);

    // A cancel ends a paused wait at once.
    QTimer::singleShot(0, [] {
        VTPause();
        VTValidate();
        VTCancel();
    });
    EXPECT_EQ(VTCreateEquorix(1000, 20, "PROTO", "0000000", 1, 42, 175), VT_BUSY);
}

TEST_F(BusyTest, SlotAndAnalysisCallsAfterExitAreRefused)
{
    startLibrary(2);
    const int32_t first = storeAndLoadFirstTrial();
    ASSERT_GT(first, 0);
    float stabilo[41] = {};
    ASSERT_EQ(VTCalculPost(first, 0, stabilo, nullptr), 1);
    ASSERT_EQ(VTExit(), 1);

    const QStringList wrong = unexpected(slotCalls(first, VT_NOT_INITIALISED));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("\n")).toStdString();
}

} // namespace

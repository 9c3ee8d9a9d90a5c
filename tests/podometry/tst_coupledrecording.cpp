// Coupled recordings on the simulated force plate and the simulated HVLQUAD mat lying on
// it, one person's centre-of-pressure path driving both: the stored samples, the agreement
// of the two centres of pressure, the drift log, and the plate exports while it records.
// The coupled worker's thread runs here, so these also run under ThreadSanitizer.
#include "AcqCouplage.h"
#include "AcquisitionStore.h"
#include "AcquisitionTables.h"
#include "AliasRegistry.h"
#include "CoupledDrift.h"
#include "Database.h"
#include "ImageMoves.h"
#include "IniFile.h"
#include "ForcePlateSim.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "PersonOnPlates.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PlatePosturo.h"
#include "SchemaRegistry.h"
#include "TestSupport.h"
#include "UsbPlateSim.h"
#include "veltra.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using vt::devices::pressurePlate;

constexpr int kSide = 48;
constexpr float kPitchMm = 8.47f;
// Used both for PortComm in the ini and for the simulator's ports entry; the two have to name the
// same port.
constexpr int kSimPort = 3;
constexpr int32_t kDurationMs = 2000;
constexpr int32_t kFrequencyHz = 40;
// 2000 ms at 40 Hz are 80 samples. Multiplying first keeps durations that are not whole seconds
// from being cut.
constexpr int32_t kSamples = kDurationMs * kFrequencyHz / 1000;
constexpr float kWeightKg = 70.0f;

// Runs the library against two simulated devices fed by one simulated person, with its database,
// ini and log in a temporary folder. Each test gets a fresh set of these. Since recording calls
// block, tests act on a running trial through timers that fire inside the call.
class CoupledTest : public ::testing::Test
{
protected:
    // VTInit comes last because the database, the alias, both simulators and the ini have to be in
    // place before it. The order inside follows from that: the ini is written only once the force
    // plate simulator runs, as its port entry goes into the same file.
    void SetUp() override
    {
        // The folder in which the ini is written below and in which the tests look for the drift
        // log.
        vt::state().relocate(m_app.path());
        const QString data = m_app.file(QStringLiteral("clinic"));
        vt::storage::Connection c;
        QString error;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(data), true, &error)) << error.toStdString();
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        ASSERT_TRUE(vt::storage::applySchema(c, registry, &error)) << error.toStdString();
        // Every known model gets a row with its own columns and rows, but with the one cell pitch
        // that the simulated person and the expected positions use.
        for (const vt::PlateModel &m : vt::plateModels()) {
            c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                  "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, ?, ?)"),
                   {m.typeNumber, QString::fromLatin1(m.name), m.columns, m.rows, kPitchMm,
                    kPitchMm});
        }
        c.close();
        // The alias registered here is the name that VTInit is given, and it stands for the folder
        // of the database just built.
        ASSERT_TRUE(
            vt::storage::AliasRegistry(m_app.path()).setFolder(QStringLiteral("EQUORIX"), data));

        auto &plate = pressurePlate();
        plate.timing = {0, 0, 0, 500, 0, 0, 100, 0};
        const QString root = m_app.file(QStringLiteral("devices"));
        // The folder is captured by value because the factory is kept in the plate object and used
        // after SetUp has returned. It is also the mat simulator's device root, which is how the
        // link finds the simulated device. The waits are zero and sleep does nothing, so the link
        // adds no delay.
        plate.makeLink = [root] {
            vt::devices::hvlink::LinkSettings s;
            s.deviceRoot = root;
            s.waitMs = 0;
            s.memoryWriteGapMs = 0;
            s.sleep = [](int) {};
            return vt::devices::makeUsbPlateLink(s);
        };

        usbsim::PlateOptions mat;
        mat.deviceRoot = root.toStdString();
        mat.size = kSide;
        mat.noise = false;
        m_mat = std::make_unique<usbsim::UsbPlateSim>(mat);
        // Set before start(), so that the mat has the person's images from its first answer on.
        m_mat->setImageSource(m_person.matImages());
        std::string failure;
        ASSERT_TRUE(m_mat->start(&failure)) << failure;

        fpsim::Options forcePlate;
        // The ini below gives TypePlate the same value.
        forcePlate.linkType = 2;
        forcePlate.source = m_person.forcePlateSource();
        m_forcePlate = std::make_unique<fpsim::ForcePlateSim>(forcePlate);
        ASSERT_TRUE(m_forcePlate->start(&failure)) << failure;
        const QString ini = m_app.write(
            QStringLiteral("VELTRA.INI"),
            QStringLiteral("[PLATE]\r\nInterface=USB\r\nNAME=HVLQUAD\r\n"
                           "[PlatePosturo]\r\nTypePlate=2\r\nPortComm=%1\r\n")
                .arg(kSimPort)
                .toUtf8());
        // Works on the ini written just above, so it has to follow that write and come before
        // VTInit.
        ASSERT_TRUE(m_forcePlate->writePortsEntry(ini.toStdString(), kSimPort));
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_PLATE_IN_PODO), 1);
        m_window.resize(400, 400);
        VTInitDraw(&m_window, 0, 0, 400, 400);
    }

    // The library and its device links are closed while both simulators are still running, and
    // these go last. It also runs when an assertion in SetUp failed; resetting a simulator that
    // was never created does nothing.
    void TearDown() override
    {
        // The state is shared by the whole process, so it is set to idle whatever the test left
        // there, before VTExit runs.
        vt::state().acquisitionIdle = true;
        VTExit();
        pressurePlate().shutDown();
        vt::devices::releaseForcePlate();
        vt::messages::reset();
        m_forcePlate.reset();
        m_mat.reset();
    }

    // Records a coupled trial, validated at once; during() runs once as soon as the worker
    // has taken `images` images (looked at on every turn of the recording's event loop).
    int32_t record(const char *situation = "0000000", int32_t images = -1,
                   const std::function<void()> &during = {})
    {
        bool done = false;
        QTimer watch;
        // The timer belongs to the test's thread, so during() runs there, nested inside
        // VTCreateCouplage, while the worker's own thread goes on recording. An interval of 0
        // makes it fire on every turn of the event loop.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // There is no worker before the recording has set one up, and its expected count can
            // still be 0. Both are ruled out, along with a trial not yet validated, before the
            // images are compared.
            const vt::podo::TAcqCouplage *worker = vt::podo::couplingWorker();
            if (done || !during || worker == nullptr || !vt::state().validated.load()
                || worker->expectedCount() == 0 || worker->imageCount() < images)
                return;
            // Set before the call: if during() lets the event loop turn, the timer fires again and
            // would otherwise start it a second time.
            done = true;
            during();
        });
        watch.start(0);
        // Queued beforehand because the next call returns only when the trial is over; the timer
        // fires in the event loop that runs inside it.
        QTimer::singleShot(20, [] { VTValidate(); });
        const int32_t id = VTCreateCouplage(kDurationMs, kFrequencyHz, "PROTO", situation, 1, 42,
                                            175, kWeightKg, 0);
        // Without this check a callback that was never reached would leave its caller's
        // expectations untested, and the test would still pass.
        if (during) {
            EXPECT_TRUE(done) << "the trial ended before " << images << " images";
        }
        return id;
    }

    QStringList driftLog() const
    {
        const QString text = QString::fromUtf8(
            vt::test::readFile(m_app.file(QStringLiteral("_molta.log"))));
        // A text that ends in a line break yields an empty last piece, so "5\r\n1\r\n" would count
        // as three lines. The empty ones at the end are dropped, and an empty text gives an empty
        // list.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    vt::test::TempAppFolder m_app;
    // Declared before the two simulators because both draw on it: members are destroyed in reverse
    // order, so it outlives them.
    vt::test::PersonOnPlates m_person{vt::test::MatOnForcePlate{kSide, kPitchMm}};
    std::unique_ptr<usbsim::UsbPlateSim> m_mat;
    std::unique_ptr<fpsim::ForcePlateSim> m_forcePlate;
    QWidget m_window;
};

TEST_F(CoupledTest, FourPairsPerSampleAndTheTwoCentresAgree)
{
    const int32_t id = record();
    ASSERT_GT(id, 0);
    vt::AcquisitionTables *tables = vt::openTables();
    ASSERT_NE(tables, nullptr);
    const auto data = tables->findData(id);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->kind, 4);
    EXPECT_EQ(data->plateType, vt::kPlateHvlQuad);
    // 40 Hz: one image in eight is kept, at 5 images per second, then their maximum.
    EXPECT_EQ(data->imageCount, kSamples / 8);
    EXPECT_EQ(data->frequencyHz, 5);
    // One byte a cell: 10 kept images and their maximum, 11 * 48 * 48 = 25344 bytes.
    EXPECT_EQ(data->data.size(), (kSamples / 8 + 1) * kSide * kSide);
    ASSERT_GT(data->vp, 0);

    const auto trial = tables->findPosturo(data->vp);
    ASSERT_TRUE(trial.has_value());
    EXPECT_EQ(trial->kind, 4);
    EXPECT_EQ(trial->frequencyHz, kFrequencyHz);
    EXPECT_EQ(trial->durationMs, kDurationMs);
    // Four pairs are eight floats a sample, 80 * 8 * 4 = 2560 bytes. It is an assertion because
    // the copy below relies on this size to stay within s.
    ASSERT_EQ(trial->data.size(), kSamples * 8 * qsizetype(sizeof(float)));
    std::vector<float> s(size_t(kSamples) * 8);
    std::memcpy(s.data(), trial->data.constData(), size_t(trial->data.size()));

    // The mat's Y moves into the force plate's frame by its half length and its place.
    const double shift = vt::podo::matYInForcePlateFrame(0.0, kSide, kPitchMm);
    double sumDy = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        // The order within a sample is the whole mat image, the left foot, the right foot and the
        // force plate, each as X then Y. The two devices may differ by one cell at most.
        const float *p = s.data() + size_t(i) * 8;
        SCOPED_TRACE(i);
        EXPECT_NEAR(p[6], p[0], kPitchMm);
        EXPECT_NEAR(p[7], p[1] + shift, kPitchMm);
        // The left foot's centre lies left of the whole image's, the right foot's right.
        EXPECT_LT(p[2], p[0]);
        EXPECT_GT(p[4], p[0]);
        // Force plate minus mat, with its sign: VTGetDeltaY must give the mean of exactly this
        // difference, so swapping the two would fail below.
        sumDy += p[7] - (p[1] + shift);
    }
    EXPECT_NEAR(VTGetDeltaY(), sumDy / kSamples, 1e-3);
    EXPECT_LT(std::fabs(VTGetDeltaY()), kPitchMm);
}

// A coupled trial raises the first and the fifth line, and the first one also numbers the trial's
// own line: a log that starts at 4 and 1 goes to 5 and 2, and the new line begins with 5. An
// outdated header is replaced while the counts above it are kept.
TEST_F(CoupledTest, TheDriftLogCountsEachTrialAndWritesItsLine)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString header = QString::fromLatin1(vt::podo::kDriftHeader);
    struct Case
    {
        const char *name;
        QByteArray before; // empty: no log
        QStringList firstLines;
        QString num;
    };
    const Case cases[] = {
        {"missing log", {},
         {"1", "0", "0", "0", "1", "Date1", "Date2", header}, "1"},
        {"log whose header is not the current one",
         "4\r\n1\r\n1\r\n1\r\n1\r\nDate1\r\nDate2\r\nnum;date;freq\r\n1;01/01/2020;40\r\n",
         {"5", "1", "1", "1", "2", "Date1", "Date2", header}, "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_app.file(QStringLiteral("_molta.log"));
        // The log of the case before would otherwise be continued, and the missing log would not
        // be missing.
        QFile::remove(path);
        if (!c.before.isEmpty())
            m_app.write(QStringLiteral("_molta.log"), c.before);
        ASSERT_GT(record(), 0);
        const QStringList lines = driftLog();
        ASSERT_GE(lines.size(), 9);
        EXPECT_EQ(lines.mid(0, 8), c.firstLines);
        // The newest trial's line is the last one, whatever older lines stand above it.
        const QStringList fields = lines.last().split(QLatin1Char(';'));
        ASSERT_EQ(fields.size(), 22);
        EXPECT_EQ(fields[0], c.num);
        EXPECT_EQ(fields[1], today);
        EXPECT_EQ(fields[2], QStringLiteral("40"));
        // Xpodo, Ypodo, Xpost, Ypost, deltaX, deltaY with two decimals.
        for (int k = 15; k <= 20; ++k)
            EXPECT_TRUE(fields[k].contains(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d\\d$"))))
                << fields[k].toStdString();
        // Two decimals can be off by 0.005 through rounding; the rest is slack for the conversion.
        EXPECT_NEAR(fields[20].toDouble(), VTGetDeltaY(), 0.006);
        EXPECT_EQ(fields[21], QStringLiteral("0"));
    }
}

TEST_F(CoupledTest, PlateExportsRefuseWhileATrialRecords)
{
    const uint8_t filterBefore = VTGetFilter();
    // A positive speed while idle shows that the busy answer during the trial comes from the
    // recording and not from a plate that does not respond.
    const int32_t speedBefore = VTScanSpeed();
    ASSERT_GT(speedBefore, 0);
    QStringList wrong;
    // Ten images in, the worker is busy and most of the 80 samples are still to come. Wrong
    // answers are gathered in a list and reported after the trial, so one of them does not hide
    // the others.
    const int32_t id = record("0000000", 10, [&] {
        // Cleared first, so that a refused call that still writes its results shows up in the
        // check after the loop.
        float f[4] = {};
        char text[32] = {};
        uint8_t image[kSide * kSide] = {};
        int16_t option = 0;
        const std::pair<const char *, std::function<int32_t()>> calls[] = {
            {"VTScanSpeed", [] { return VTScanSpeed(); }},
            {"VTBuildGhostList", [] { return VTBuildGhostList(); }},
            {"VTSetFilter", [] { return VTSetFilter(0, 99); }},
            {"VTGetPressurePlateInfo",
             [&] { return VTGetPressurePlateInfo(VT_PRESSURE_INFO_NAME, text, sizeof text); }},
            {"VTReadPlateImage", [&] { return VTReadPlateImage(image, sizeof image); }},
            {"VTStartAcqContinue", [] { return VTStartAcqContinue(); }},
            {"VTStopAcqContinue", [] { return VTStopAcqContinue(); }},
            {"VTReadPodoCG", [&] { return VTReadPodoCG(f, f + 1, f + 2, f + 3); }},
            {"VTCreate", [&] { return VTCreate(0, kWeightKg, &option, 1, 0); }},
            {"VTCreateCouplage",
             [] { return VTCreateCouplage(1000, 40, "P", "0000000", 0, 42, 175, 70.0f, 0); }},
            {"VTTestPFVide", [] { return VTTestPFVide(); }},
            {"VTInitPlate", [] { return VTInitPlate(0); }},
            {"VTStartAcquiCG", [] { return VTStartAcquiCG(); }},
        };
        for (const auto &[name, call] : calls) {
            const int32_t got = call();
            if (got != VT_BUSY)
                wrong << QStringLiteral("%1 gave %2").arg(QLatin1String(name)).arg(got);
        }
        // The positioning accessory is the host's to set; the worker reading the mat
        // meanwhile keeps the corrections it started with.
        VTSetPositioneur(0);
        // Of the refused calls, VTReadPodoCG was given f and VTGetPressurePlateInfo was given
        // text; both must still be as they were cleared.
        if (f[0] != 0.0f || f[1] != 0.0f || f[2] != 0.0f || f[3] != 0.0f || text[0] != 0)
            wrong << QStringLiteral("an output was written");
    });
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral(", ")).toStdString();
    // The refused VTSetFilter asked for other values, so an unchanged filter shows that the
    // refusal came before any effect.
    EXPECT_EQ(VTGetFilter(), filterBefore);
    // The trial was recorded whole all the same.
    ASSERT_GT(id, 0);
    const auto data = vt::openTables()->findData(id);
    ASSERT_TRUE(data.has_value());
    const auto trial = vt::openTables()->findPosturo(data->vp);
    ASSERT_TRUE(trial.has_value());
    // All 80 samples of eight floats, so the calls in between cost the recording none.
    EXPECT_EQ(trial->data.size(), kSamples * 8 * qsizetype(sizeof(float)));
}

// The situation text alone makes this a test trial. The distinct return code tells that it ran,
// while neither the log nor either of the two tables may show a trace of it.
TEST_F(CoupledTest, ATestTrialIsRecordedButNotStored)
{
    EXPECT_EQ(record("TEST"), VT_TEST_TRIAL_NOT_STORED);
    EXPECT_FALSE(QFile::exists(m_app.file(QStringLiteral("_molta.log"))));
    vt::storage::Connection c;
    QString error;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(m_app.file(QStringLiteral("clinic"))), false,
                       &error));
    // A query that fails gives -1 here, so it cannot pass for an empty table.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Posturo")).value_or(-1).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Data")).value_or(-1).toInt(), 0);
}

TEST_F(CoupledTest, WithTheForcePlateUnderTheMatEveryAcquisitionIsCounted)
{
    int16_t option = 0;
    // As in record(), the validation is queued first because VTCreate blocks until the acquisition
    // ends.
    QTimer::singleShot(20, [] { VTValidate(); });
    ASSERT_GT(VTCreate(0, kWeightKg, &option, 1, 0), 0);
    // A static image: counted on lines 1 and 2, without a line of its own.
    const QStringList lines = driftLog();
    // Five counts, two date lines and the header: exactly eight lines mean that no trial line was
    // added.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"1", "1", "0", "0", "0"}));
}

TEST_F(CoupledTest, TheAnalysisReadsTheForcePlatePairAndKind4RefersToTheMat)
{
    const int32_t id = record();
    ASSERT_GT(id, 0);
    const auto data = vt::openTables()->findData(id);
    ASSERT_TRUE(data.has_value());
    const auto trial = vt::openTables()->findPosturo(data->vp);
    ASSERT_TRUE(trial.has_value());
    // The stored bytes are read in place as floats, eight to a sample; 6 and 7 are the force
    // plate's X and Y.
    const auto *s = reinterpret_cast<const float *>(trial->data.constData());
    double meanX = 0.0;
    double meanY = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        meanX += s[8 * i + 6];
        meanY += s[8 * i + 7];
    }
    meanX /= kSamples;
    meanY /= kSamples;

    // One trial in the first of four slots; 0 leaves a slot empty.
    const int32_t slots[4] = {data->vp, 0, 0, 0};
    ASSERT_EQ(VTLoadMultiPost(slots), 1);
    float polygon[41] = {};
    float mat[41] = {};
    float spectral[46] = {};
    ASSERT_EQ(VTCalculPost(data->vp, 0, polygon, spectral), 1);
    // Elements 11 and 12 hold the mean X and Y. Kind 0 gives them in the force plate's own frame,
    // so they equal the plain means of the stored pair.
    EXPECT_NEAR(polygon[11], meanX, 1e-3);
    EXPECT_NEAR(polygon[12], meanY, 1e-3);

    // Kind 4: the middle of the mat, moved by the vertical centring of its maximum image.
    const vt::TAcqui &a = vt::currentAcquisition();
    // The maximum image follows the kept ones, so it starts after imageCount whole images. The
    // count is widened before the product so that the offset is computed in the wider type.
    const auto *maximum = reinterpret_cast<const uint8_t *>(a.images.constData())
                          + qsizetype(a.imageCount) * a.imageSize;
    const vt::podo::ImageGeometry g{kSide, kSide, kPitchMm, kPitchMm};
    const int shift = vt::podo::verticalCentringShift(vt::podo::ImageView{maximum, g},
                                                      a.noiseThreshold);
    // With no shift this is 48 * 8.47 * 0.5 = 203.28, plus 11, minus 115.47, which gives 98.81 mm.
    // Each row of centring shift adds another 8.47 mm.
    const double yRef = kSide * double(kPitchMm) * 0.5 + 11.0 - 346.41 / 3.0 + shift * kPitchMm;
    ASSERT_EQ(VTCalculPost(data->vp, 4, mat, spectral), 1);
    EXPECT_NEAR(mat[11], meanX, 1e-3);
    // Only Y is referred to the mat; X stays the same as for kind 0.
    EXPECT_NEAR(mat[12], meanY - yRef, 2e-2);
}

TEST_F(CoupledTest, ACoupledRowLoadsWithItsTrialAndAnAgedMatCorrectsIt)
{
    const int32_t id = record();
    ASSERT_GT(id, 0);
    // Taken before VTExit ends the session, to be compared with what the reloaded row gives in the
    // next one.
    const double deltaY = VTGetDeltaY();
    const int32_t trial = vt::openTables()->findData(id)->vp;

    // An aged mat whose every drift counts: the loaded row is checked and corrected.
    ASSERT_EQ(VTExit(), 1);
    {
        // The ini is changed between VTExit and VTInit, so the new session starts with these
        // values; the block ends the object's life before that.
        vt::platform::IniFile ini(m_app.file(QStringLiteral("VELTRA.INI")));
        const QString old = QStringLiteral("Old");
        ini.setValue(old, QStringLiteral("flag1"), QStringLiteral("1"));
        ini.setValue(old, QStringLiteral("Date1"), QStringLiteral("01/01/2020"));
        // Any drift that can occur lies above -1000, so the trial counts as drifted whatever
        // difference the recording gave.
        ini.setValue(old, QStringLiteral("seuil1"), QStringLiteral("-1000"));
        ASSERT_TRUE(ini.save());
    }
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_PLATE_IN_PODO), 1);
    VTInitDraw(&m_window, 0, 0, 400, 400);
    // The date goes in as days since 30 December 1899: 1 January 1900 would be 2.
    VTSetDateAcqui(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    EXPECT_EQ(VTLoadData(id, nullptr), kSamples / 8);
    EXPECT_NEAR(VTGetDeltaY(), deltaY, 1e-6);
    EXPECT_TRUE(vt::currentAcquisition().corrected);
    // Read from the table again, so the correction has reached the stored row and not only the
    // acquisition in memory.
    EXPECT_EQ(vt::openTables()->findData(id)->phaseTimes[0], 1);

    // Without its trial the row does not load.
    ASSERT_TRUE(vt::openTables()->deletePosturo(trial));
    // The data row itself still exists; only the trial it refers to is gone, and that has its own
    // error code.
    EXPECT_EQ(VTLoadData(id, nullptr), VT_ERR_COUPLED_TRIAL_MISSING);
}

TEST_F(CoupledTest, OneImageGivesTheMatsCentreAndTheLoadOfEachHalf)
{
    // The HVL mats have no continuous mode: nothing to start or stop.
    EXPECT_EQ(VTStartAcqContinue(), 1);
    // Start values that no right answer can have: a centre on the mat is not negative, and the
    // left load must be above 0.
    float x = -1.0f;
    float y = -1.0f;
    float left = 0.0f;
    float right = 0.0f;
    // The person keeps moving during the read, so the position is taken before and after it, and
    // the expected centre is the middle of the two.
    const fpsim::CopPoint before = m_person.now();
    ASSERT_EQ(VTReadPodoCG(&x, &y, &left, &right), 1);
    const fpsim::CopPoint after = m_person.now();
    EXPECT_EQ(VTStopAcqContinue(), 1);
    // In cells from the left and front edges, where the person stood during the read.
    const auto column = [](double xMm) { return xMm / kPitchMm + (kSide - 1) / 2.0; };
    // Rows run against Y: a point one cell pitch beyond the mat's middle lies at 22.5, not 24.5.
    // The middle is subtracted first because Y is not measured from the mat.
    const auto row = [this](double yMm) {
        return (kSide - 1) / 2.0 - (yMm - m_person.matMiddleYMm()) / kPitchMm;
    };
    EXPECT_NEAR(x, (column(before.xMm) + column(after.xMm)) / 2, 1.0);
    EXPECT_NEAR(y, (row(before.yMm) + row(after.yMm)) / 2, 1.0);
    // Two feet of equal load.
    EXPECT_GT(left, 0.0f);
    // Compared as a ratio, so the check does not depend on the unit or the size of the loads; a
    // tenth of difference is allowed.
    EXPECT_NEAR(left / right, 1.0f, 0.1f);
}

} // namespace

// Recording posturography trials through VTCreateEquorix against the simulated force
// plate: sample counts and values on both link types, early stop, cancel, "TEST", the
// duration limit, plate faults, the live feed, and a replayed real recording.
#include "RecordingFixture.h"

#include "AcquisitionStore.h"
#include "ForcePlateCodec.h"
#include "PlatePosturo.h"

#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using vt::test::RecordingFixture;

// Samples are interleaved x, y pairs in millimetres, so the number of samples is samples.size() /
// 2. The defaults stand for a trial that has no row.
struct StoredTrial
{
    int32_t durationMs = 0;
    int32_t frequencyHz = 0;
    QString situation;
    std::vector<float> samples;
};

// Reads the trial back from the database rather than from the library's memory, so the tests see
// what was really written. An unknown ID gives a StoredTrial with zero duration and no samples.
StoredTrial stored(int32_t id)
{
    StoredTrial t;
    const auto row = vt::openTables()->findPosturo(id);
    if (!row)
        return t;
    t.durationMs = row->durationMs;
    t.frequencyHz = row->frequencyHz;
    t.situation = row->situation;
    // The blob is raw floats. 41 samples make 82 floats, or 328 bytes; the integer division drops
    // any incomplete float at the end, so the copy cannot read past the blob.
    t.samples.resize(static_cast<size_t>(row->data.size()) / sizeof(float));
    std::memcpy(t.samples.data(), row->data.constData(), t.samples.size() * sizeof(float));
    return t;
}

// Tests compare this count before and after a trial to prove that nothing was stored. A query
// without a result counts as 0.
int32_t posturoRows()
{
    return vt::openTables()
        ->connection()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Posturo"))
        .value_or(QVariant(0))
        .toInt();
}

// The centre of pressure of a streamed frame, from the simulator's own calibration and
// zero, in double precision.
std::array<double, 2> copOf(const fpsim::Frame &f, const fpsim::Options &o)
{
    // Each load is the raw reading less its zero, divided by the raw units per newton. Order
    // matters: sensor 0 pulls x to the left, sensor 1 to the right and sensor 2 pulls y up.
    double loads[3];
    for (size_t k = 0; k < 3; ++k)
        loads[k] = (f[k] - o.zeroReading[k]) / o.rawPerNewton[k];
    const double w = loads[0] + loads[1] + loads[2];
    // Load-weighted mean of the sensor positions. Equal loads give x = 0 and y = 346.41 / 3 -
    // 115.47, about 0; everything on sensor 1 gives (200, -115.47). The total w must not be 0, so
    // this only suits frames with someone on the plate.
    return {(loads[1] - loads[0]) / w * 200.0, loads[2] / w * 346.41015625 - 115.47};
}

// Sums the straight distances between neighbouring points. Both vectors must have the same length;
// fewer than two points give 0.
double pathLength(const std::vector<double> &xs, const std::vector<double> &ys)
{
    double path = 0.0;
    for (size_t i = 1; i < xs.size(); ++i)
        path += std::hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
    return path;
}

class RecordingTest : public RecordingFixture
{
protected:
    // The stored samples are the streamed frames after the two that open a recording
    // (every second frame for a serial plate at 5 Hz, which streams at 10 Hz).
    void expectSamplesMatchStream(const StoredTrial &t, int linkType)
    {
        const auto frames = m_sim->sentFrames();
        const size_t stride = linkType == 1 && t.frequencyHz == 5 ? 2 : 1;
        const size_t n = t.samples.size() / 2;
        // The last frame read has index 2 + (n - 1) * stride, hence one more frame is needed. With
        // n = 10 and stride 2 that is index 20, so 21 frames. Frames are indexed from the start of
        // the simulator's list, so this helper only fits the first recording on it. A failed
        // ASSERT leaves this helper, not the calling test.
        ASSERT_GE(frames.size(), 2 + (n - 1) * stride + 1);
        const fpsim::Options o;
        for (size_t i = 0; i < n; ++i) {
            const auto cop = copOf(frames[2 + i * stride], o);
            ASSERT_NEAR(t.samples[2 * i], cop[0], 0.01) << "sample " << i;
            ASSERT_NEAR(t.samples[2 * i + 1], cop[1], 0.01) << "sample " << i;
        }
    }
};

TEST_F(RecordingTest, StoresEveryFrequencyOnBothLinkTypes)
{
    // Short trials keep the suite fast; the count rule is the same for any duration.
    const int32_t durationMs = 2000;
    for (int linkType : {2, 1}) {
        startLibrary(linkType);
        for (int32_t frequency : {5, 10, 20, 40}) {
            SCOPED_TRACE(testing::Message() << "link " << linkType << " at " << frequency);
            // The simulator's list keeps growing over the recordings of this loop, so the frames
            // of each one start at this index.
            const size_t before = m_sim->sentFrames().size();
            const int32_t id = record(durationMs, frequency, "1010000");
            ASSERT_GT(id, 0);
            const StoredTrial t = stored(id);
            EXPECT_EQ(t.durationMs, durationMs);
            EXPECT_EQ(t.frequencyHz, frequency);
            EXPECT_EQ(t.situation, "1010000");
            // Two floats per sample: 2000 ms at 5 Hz is 10 samples and 20 floats, at 40 Hz 80
            // samples and 160 floats.
            EXPECT_EQ(t.samples.size(), static_cast<size_t>(2 * durationMs * frequency / 1000));
            EXPECT_EQ(VTNbImg(id), durationMs * frequency / 1000);
            // Compare against the frames of this recording only.
            auto frames = m_sim->sentFrames();
            ASSERT_GT(frames.size(), before);
            const fpsim::Options o;
            const size_t stride = linkType == 1 && frequency == 5 ? 2 : 1;
            for (size_t i = 0; i < t.samples.size() / 2; ++i) {
                const auto cop = copOf(frames[before + 2 + i * stride], o);
                ASSERT_NEAR(t.samples[2 * i], cop[0], 0.01) << "sample " << i;
                ASSERT_NEAR(t.samples[2 * i + 1], cop[1], 0.01) << "sample " << i;
            }
        }
    }
}

TEST_F(RecordingTest, RoundedCountIsTheCountEveryExportGives)
{
    startLibrary(2);
    // 1013 ms at 40 Hz: 40.52 samples, 41 recorded; Duree is stored for those 41.
    const int32_t id = record(1013, 40);
    ASSERT_GT(id, 0);
    const StoredTrial t = stored(id);
    ASSERT_EQ(t.samples.size(), 82u);
    // 41 samples of 25 ms each. Had the requested 1013 ms been stored, 1013 * 40 / 1000 would
    // truncate to 40 and a caller's buffers would be one sample short.
    EXPECT_EQ(t.durationMs, 1025);
    EXPECT_EQ(VTNbImg(id), 41);
    EXPECT_DOUBLE_EQ(VTGetDuree(id) * VTGetFreq(id), 41.0);

    // Buffers sized from VTNbImg hold every copy.
    int32_t ids[8] = {id, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(VTLoadMultiPost(ids), 1);
    // The interleaved copy needs two floats per sample, while VTGraphPost below fills two separate
    // arrays of one float per sample. The guards show a write past either size. Success is 0 for
    // VTLoadDataPost but 1 for VTGraphPost.
    vt::test::GuardedBuffer copy(2 * 41);
    EXPECT_EQ(VTLoadDataPost(id, copy.data()), 0);
    EXPECT_TRUE(copy.guardIntact());
    EXPECT_EQ(copy.values(), t.samples);
    vt::test::GuardedBuffer x(41), y(41);
    EXPECT_EQ(VTGraphPost(id, 0, 0, x.data(), y.data()), 1);
    EXPECT_TRUE(x.guardIntact() && y.guardIntact());
}

TEST_F(RecordingTest, DurationLimit)
{
    startLibrary(2);
    // 409601 ms is refused before anything streams; 409600 ms is accepted and ended at once.
    EXPECT_EQ(record(409601, 40), -5);
    EXPECT_TRUE(vt::messages::shown().contains("Erreur Paramètres incorrects"));
    // Clears the refusal message so that the last check sees only what the accepted trial shows.
    vt::messages::reset();
    const int32_t id = recordThen(409600, 40, "0000000", 1, [] { press("btnStop"); });
    ASSERT_GT(id, 0);
    const StoredTrial t = stored(id);
    EXPECT_GT(t.samples.size(), 0u);
    // A sample lasts exactly 25 ms at 40 Hz, so the stored duration converts back to the sample
    // count without rounding loss.
    EXPECT_EQ(static_cast<size_t>(t.durationMs * t.frequencyHz / 1000), t.samples.size() / 2);
    EXPECT_TRUE(vt::messages::shown().isEmpty());
}

TEST_F(RecordingTest, StopKeepsTheShorterTrialAndCancelStoresNothing)
{
    startLibrary(2);
    // "&Terminer" once 1 s of a 30 s trial is in: the samples acquired until then are kept.
    const int32_t id = recordThen(30000, 40, "0000000", 40, [] { press("btnStop"); });
    ASSERT_GT(id, 0);
    const StoredTrial t = stored(id);
    const size_t n = t.samples.size() / 2;
    EXPECT_GE(n, 40u);
    // 1200 is the full trial, 30000 * 40 / 1000; fewer samples prove that the button ended it
    // early.
    EXPECT_LT(n, 1200u);
    EXPECT_EQ(t.durationMs, static_cast<int32_t>(n * 1000 / 40));
    expectSamplesMatchStream(t, 2);

    const int32_t rows = posturoRows();
    EXPECT_EQ(recordThen(30000, 40, "0000000", 1, [] { press("btnCancel"); }), -3);
    EXPECT_EQ(posturoRows(), rows);
    // VTCancel instead of VTValidate.
    QTimer::singleShot(0, [] { VTCancel(); });
    EXPECT_EQ(VTCreateEquorix(1000, 40, "P", "0000000", 0, 42, 175), -3);
    EXPECT_EQ(posturoRows(), rows);
}

TEST_F(RecordingTest, TestSituationStoresNothingAndNoWindowIsRefused)
{
    startLibrary(2);
    const int32_t rows = posturoRows();
    vt::messages::reset();
    // The result is -5 here as it is for refused parameters and a silent plate. Only the empty
    // message list, checked below, tells this case from those.
    EXPECT_EQ(record(1000, 20, "TEST"), -5);
    EXPECT_EQ(posturoRows(), rows);
    EXPECT_TRUE(vt::messages::shown().isEmpty()) << vt::messages::shown().join('|').toStdString();

    VTInitDraw(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(VTCreateEquorix(1000, 20, "P", "0000000", 0, 42, 175), -2);
    // Busy while another acquisition runs.
    VTInitDraw(m_window.get(), 0, 0, 600, 600);
    // The flag is set by hand to imitate a running acquisition; VTExit must refuse as well while
    // it is false. It belongs to shared state and has to be set back to true, or later calls would
    // still find the library busy.
    vt::state().acquisitionIdle = false;
    EXPECT_EQ(VTCreateEquorix(1000, 20, "P", "0000000", 0, 42, 175), -3);
    EXPECT_EQ(VTExit(), -1);
    vt::state().acquisitionIdle = true;
}

TEST_F(RecordingTest, SilentPlateEndsTheTrialAndTheNextOneWorks)
{
    startLibrary(2);
    vt::messages::reset();
    const int32_t rows = posturoRows();
    fpsim::ForcePlateSim *sim = m_sim.get();
    // A plate that stops sending loses the whole trial, even the samples already in, unlike a
    // decoding failure, which keeps them.
    EXPECT_EQ(recordThen(2500, 20, "0000000", 1, [sim] { sim->setFault(fpsim::Fault::Silence); }),
              -5);
    EXPECT_EQ(posturoRows(), rows);
    EXPECT_TRUE(vt::messages::shown().contains("Erreur init plate POSTURO"))
        << vt::messages::shown().join('|').toStdString();
    m_sim->setFault(fpsim::Fault::None);
    const int32_t id = record(1000, 20);
    ASSERT_GT(id, 0);
    EXPECT_EQ(stored(id).samples.size(), 40u);
}

TEST_F(RecordingTest, DecodingFailureKeepsTheSamplesBeforeIt)
{
    struct Case
    {
        fpsim::Fault fault;
        bool liveView;
    };
    const Case cases[] = {
        {fpsim::Fault::Garbage, false},
        {fpsim::Fault::Garbage, true},
        {fpsim::Fault::TornFrames, false},
    };
    // The fault starts once this many samples have come in cleanly.
    constexpr int32_t kCleanSamples = 12;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.fault) << " live " << c.liveView);
        startLibrary(2, {}, c.liveView);
        vt::messages::reset();
        fpsim::ForcePlateSim *sim = m_sim.get();
        // Taken after startLibrary and before the trial, so that the comparison below skips any
        // earlier frames.
        const size_t before = sim->sentFrames().size();
        const auto fault = c.fault;
        const int32_t id = recordThen(2500, 20, "0000000", kCleanSamples,
                                      [sim, fault] { sim->setFault(fault); });
        // The plate must send good frames again before the follow-up recording at the end of the
        // loop.
        m_sim->setFault(fpsim::Fault::None);

        // Stored up to the first frame that does not decode, Duree shortened to match.
        ASSERT_GT(id, 0);
        const StoredTrial t = stored(id);
        const size_t n = t.samples.size() / 2;
        EXPECT_GE(n, static_cast<size_t>(kCleanSamples - 2));
        // 50 samples would be the complete trial, 2500 * 20 / 1000. At 20 Hz each kept sample adds
        // 50 ms, so 12 of them give a stored duration of 600 ms.
        EXPECT_LT(n, 50u);
        EXPECT_EQ(t.durationMs, static_cast<int32_t>(n * 1000 / 20));
        EXPECT_EQ(VTNbImg(id), static_cast<int32_t>(n));
        const auto frames = m_sim->sentFrames();
        ASSERT_GE(frames.size(), before + 2 + n);
        const fpsim::Options o;
        for (size_t i = 0; i < n; ++i) {
            const auto cop = copOf(frames[before + 2 + i], o);
            ASSERT_NEAR(t.samples[2 * i], cop[0], 0.01) << "sample " << i;
            ASSERT_NEAR(t.samples[2 * i + 1], cop[1], 0.01) << "sample " << i;
        }
        // The operator is told.
        const QStringList shown = vt::messages::shown();
        // One message for the whole trial, however many bad frames follow the first. It names the
        // number of samples kept.
        ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
        const std::string text = shown.front().toStdString();
        EXPECT_TRUE(shown.front().startsWith("Erreur traitement data")) << text;
        EXPECT_TRUE(shown.front().contains(QString::number(n))) << text;

        const int32_t next = record(1000, 20);
        ASSERT_GT(next, 0);
        EXPECT_EQ(stored(next).samples.size(), 40u);
    }
}

TEST_F(RecordingTest, LiveViewDrawsAndReportsTheSwayAngles)
{
    fpsim::Options options;
    options.footCentreMm = {10.0, -30.0};
    startLibrary(2, options, true);
    const int32_t id = record(1500, 40);
    ASSERT_GT(id, 0);
    EXPECT_EQ(stored(id).samples.size(), 120u);
    float load = 0.0f, inclination = 0.0f, lateral = 0.0f;
    const int32_t bits = VTGetInfoAcqui(&load, &inclination, &lateral);
    int32_t expectedBits = 0;
    // VTGetInfoAcqui returns the bit pattern of the lateral angle as an integer, not a rounded
    // value: an angle of 1.0f would come back as 0x3F800000. memcpy reinterprets the bits without
    // breaking the aliasing rules.
    std::memcpy(&expectedBits, &lateral, sizeof expectedBits);
    EXPECT_EQ(bits, expectedBits);
    EXPECT_GT(load, 1.0f);
    // Standing 10 mm to the right: a small positive lateral angle.
    EXPECT_GT(lateral, 0.0f);
    EXPECT_LT(lateral, 2.0f);
    EXPECT_NE(inclination, 0.0f);
    // Something other than the background was drawn.
    const QImage picture = m_window->grab().toImage();
    // A pixel on the right edge at mid-height serves as the background reference, so the drawing
    // must not reach it. The loops then probe every second pixel in both directions.
    const QRgb background = picture.pixel(599, 300);
    int drawn = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 600; x += 2)
            drawn += picture.pixel(x, y) != background ? 1 : 0;
    EXPECT_GT(drawn, 10);

    // The next recording, without live view, computes no angle: it shows none of the
    // previous trial's.
    startLibrary(2, options, false);
    ASSERT_GT(record(500, 40), 0);
    VTGetInfoAcqui(&load, &inclination, &lateral);
    EXPECT_EQ(inclination, 0.0f);
    EXPECT_EQ(lateral, 0.0f);
    // The load is still reported without live view; only the angles depend on it.
    EXPECT_GT(load, 1.0f);
}

TEST_F(RecordingTest, SensorLogGoesToTheDataFolder)
{
    startLibrary(1, {}, false, true, QStringLiteral("[Main]\r\nSaveSensor=1\r\n"));
    const int32_t id = record(1000, 10);
    ASSERT_GT(id, 0);
    // The log is named after the trial's ID, which exists only once the trial is stored.
    const QString kept = vt::state().dataPath + QStringLiteral("/Sensor/%1.log").arg(id);
    const QStringList lines = QString::fromLatin1(vt::test::readFile(kept)).split("\r\n");
    ASSERT_GE(lines.size(), 6 + 10) << kept.toStdString();
    EXPECT_EQ(lines[0], "Offset G-D-C");
    EXPECT_EQ(lines[1], "3000;3100;2900");
    EXPECT_EQ(lines[2], "CCalibration G-D-C");
    EXPECT_EQ(lines[4], "Sensors G-D-C");
    EXPECT_EQ(lines[5].split(';').size(), 3);
    EXPECT_EQ(lines[14].split(';').size(), 3) << "one line per sample";
    // The working log in the application folder must not be left behind.
    EXPECT_FALSE(QFile::exists(vt::state().appFile("sensor.log")));
}

TEST_F(RecordingTest, LiveFeedReadsFreshFrames)
{
    fpsim::Options options;
    options.bodyMassKg = 0.0; // nobody on the plate
    startLibrary(2, options);
    ASSERT_EQ(VTStartAcquiCG(), 1);
    // Starting values other than 0 prove that VTReadCG writes the zeros expected below.
    float x = 5.0f, y = 5.0f, load = 5.0f;
    int ok = 0;
    for (int i = 0; i < 5; ++i)
        ok += VTReadCG(&x, &y, &load) == 1 ? 1 : 0;
    // One failed read out of five is tolerated.
    EXPECT_GE(ok, 4);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_LT(load, 1.0f);
    EXPECT_EQ(VTStopAcquiCG(), 1);
    // Stopping must also end the streaming on the plate itself, not just the reading.
    EXPECT_EQ(m_sim->streamRate(), 0);

    // With someone standing: one frame per call, near the simulated standing point.
    fpsim::Options standing;
    standing.footCentreMm = {20.0, 10.0};
    startLibrary(2, standing);
    ASSERT_EQ(VTStartAcquiCG(), 1);
    double sx = 0.0;
    int n = 0;
    for (int i = 0; i < 10; ++i) {
        if (VTReadCG(&x, &y, &load) == 1) {
            sx += x;
            ++n;
        }
    }
    ASSERT_GE(n, 8);
    // Single readings sway, so their mean is compared. The tolerance accepts 5 to 35 mm, which
    // still rules out a point stuck at 0. The check on n above also keeps the division from being
    // by zero.
    EXPECT_NEAR(sx / n, 20.0, 15.0);
    EXPECT_GT(load, 1.0f);
    EXPECT_EQ(VTStopAcquiCG(), 1);
}

TEST_F(RecordingTest, ReplayedRecordingKeepsItsPathLength)
{
    const QString file = vt::test::testData(QStringLiteral("cop-bds/BDS00001.txt"));
    ASSERT_TRUE(QFile::exists(file));
    fpsim::Options options;
    options.replayFile = file.toStdString();
    startLibrary(2, options);
    const int32_t id = record(10000, 40);
    ASSERT_GT(id, 0);
    const StoredTrial t = stored(id);
    const size_t n = t.samples.size() / 2;
    ASSERT_EQ(n, 400u);

    // The replayed samples: the file's centre of pressure (cm, 100 Hz) centred on its mean
    // and interpolated at 40 Hz; the trial starts with the third streamed sample.
    std::ifstream in(options.replayFile);
    std::string line;
    std::getline(in, line);
    std::vector<double> fx, fy;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double v[9];
        int k = 0;
        while (k < 9 && (fields >> v[k]))
            ++k;
        // Rows with fewer than nine numbers are skipped. Columns 7 and 8, counted from 0, hold the
        // centre of pressure, converted here from cm to mm.
        if (k == 9) {
            fx.push_back(v[7] * 10.0);
            fy.push_back(v[8] * 10.0);
        }
    }
    std::vector<double> ex, ey, sx, sy;
    for (size_t i = 0; i < n; ++i) {
        // One 40 Hz step is 2.5 file rows, and the two opening frames are skipped. Sample 0 falls
        // on row 5 exactly, sample 1 at 7.5, halfway between rows 7 and 8. The last, 399, is at
        // 1002.5 and reads row 1003, so the file needs at least 1004 rows.
        const double pos = (static_cast<double>(i) + 2.0) * 2.5;
        const auto a = static_cast<size_t>(pos);
        const double f = pos - std::floor(pos);
        ex.push_back(fx[a] + f * (fx[a + 1] - fx[a]));
        ey.push_back(fy[a] + f * (fy[a + 1] - fy[a]));
        sx.push_back(t.samples[2 * i]);
        sy.push_back(t.samples[2 * i + 1]);
    }
    // The file's values are not centred here, because subtracting a mean shifts all points alike
    // and leaves the path length unchanged. The stored path may differ by 0.5 %.
    const double expected = pathLength(ex, ey);
    EXPECT_NEAR(pathLength(sx, sy), expected, expected * 0.005);
}

} // namespace

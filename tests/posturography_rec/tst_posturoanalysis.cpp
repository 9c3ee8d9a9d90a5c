// Parameters, filters and graphs through the exports, on trials stored in Posturo and
// loaded into the comparison slots.
#include "RecordingFixture.h"

#include "AcquisitionStore.h"
#include "PosturoTestData.h"
#include "PosturoState.h"
#include "veltra_records.h"

#include <cmath>
#include <cstring>

namespace {

using vt::test::RecordingFixture;

// Checks the analysis exports on trials written straight into Posturo, with no recording made. A
// test builds interleaved x, y samples, store() inserts them as a row and returns its id, and the
// slots are filled from that id by loadOne() or by the filter call. The parameter and graph
// exports then take the same id. The analysis window and the slots are library state shared
// between calls, so a test sets the window again when it needs the whole trial.
class AnalysisTest : public RecordingFixture
{
protected:
    // A fatal assertion in startLibrary() returns only from that function, but GoogleTest then
    // skips the test body, so no test runs on a library that failed to start.
    void SetUp() override { startLibrary(2); }

    int32_t store(const std::vector<float> &samples, int f, int heightCm = 170,
                  const char *situation = "0000000")
    {
        vt::PosturoRow row;
        // Two floats make one sample, so 4096 floats at 40 Hz give 2048 * 1000 / 40 = 51200 ms.
        // The multiplication comes before the integer division to keep the milliseconds.
        row.durationMs = static_cast<int32_t>(samples.size() / 2 * 1000 / f);
        row.frequencyHz = f;
        row.patientType = 1;
        row.situation = QString::fromLatin1(situation);
        row.shoeSize = QStringLiteral("40");
        row.heightCm = QString::number(heightCm);
        // The row holds the raw bytes of the floats, x before y. QByteArray copies them, so the
        // row does not depend on the caller's vector.
        row.data = QByteArray(reinterpret_cast<const char *>(samples.data()),
                              static_cast<qsizetype>(samples.size() * sizeof(float)));
        return vt::openTables()->insertPosturo(row);
    }
    static int32_t loadOne(int32_t id)
    {
        // The id goes in the first slot and zeros leave the other seven unused.
        int32_t ids[8] = {id, 0, 0, 0, 0, 0, 0, 0};
        return VTLoadMultiPost(ids);
    }
};

TEST_F(AnalysisTest, RealRecordingsGiveSensibleParameters)
{
    const auto recordings = vt::test::loadCopRecordings(VT_TEST_DATA "/cop-bds");
    ASSERT_FALSE(recordings.empty());
    VTCutPosturo(0.0f, 0.0f);
    VTSetParamFFT(0, 0);
    for (const auto &rec : recordings) {
        SCOPED_TRACE(rec.trial);
        const std::vector<float> samples = vt::test::resampleCop(rec, 40, 51.2);
        const int32_t id = store(samples, 40, static_cast<int>(rec.heightCm));
        ASSERT_EQ(loadOne(id), 1);
        float stabilo[41];
        float spectral[46];
        // The filler exposes entries that were never written: -999 is finite and would pass
        // isfinite, but fails the zero check on entries without a unit.
        std::fill(std::begin(stabilo), std::end(stabilo), -999.0f);
        std::fill(std::begin(spectral), std::end(spectral), -999.0f);
        ASSERT_EQ(VTCalculPost(id, 0, stabilo, spectral), 1);
        for (size_t i = 0; i < 41; ++i) {
            EXPECT_TRUE(std::isfinite(stabilo[i])) << vt::posturo::kStabiloEntries[i].name;
            if (vt::posturo::kStabiloEntries[i].unit == vt::posturo::EntryUnit::None) {
                EXPECT_EQ(stabilo[i], 0.0f) << i;
            }
        }
        for (size_t i = 0; i < 46; ++i)
            EXPECT_TRUE(std::isfinite(spectral[i])) << vt::posturo::kSpectralEntries[i].name;
        const float path = stabilo[0], area = stabilo[1], speed = stabilo[2];
        const float sx = stabilo[22], sy = stabilo[23], a = stabilo[27], b = stabilo[28];
        EXPECT_GT(path, 0.0f);
        EXPECT_NEAR(speed, path / 51.2f, path * 1e-4f);
        // The absolute term keeps the tolerance from shrinking to nothing when the ellipse is very
        // small.
        EXPECT_NEAR(area, static_cast<float>(M_PI) * a * b, area * 1e-3f + 1e-3f);
        // The ellipse's axes are 2.14 standard deviations along its principal directions:
        // their squares add up to 4.6 (vx + vy).
        EXPECT_NEAR(a * a + b * b, 4.6f * (sx * sx + sy * sy), 4.6f * (sx * sx + sy * sy) * 1e-3f);
        EXPECT_GE(a, b);
        EXPECT_GE(stabilo[18], stabilo[11]);
        EXPECT_LE(stabilo[20], stabilo[11]);
        EXPECT_GE(spectral[2], 0.0f);
        EXPECT_LE(spectral[2], 100.0f);
        EXPECT_GT(stabilo[38], 0.0f) << "filtered path";
        EXPECT_LT(stabilo[38], path) << "the centre of gravity travels less";
    }
}

TEST_F(AnalysisTest, WindowAndIdentifierRules)
{
    std::vector<float> samples;
    // 2048 samples at 40 Hz last 51.2 s, and the differing x and y waves make a swapped or shifted
    // copy visible.
    for (int i = 0; i < 2048; ++i) {
        samples.push_back(static_cast<float>(5.0 * std::sin(i * 0.05)));
        samples.push_back(static_cast<float>(-20.0 + 3.0 * std::cos(i * 0.03)));
    }
    const int32_t id = store(samples, 40);
    ASSERT_EQ(loadOne(id), 1);
    EXPECT_EQ(VTCalculPost(0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(VTGraphPost(0, 0, 0, nullptr, nullptr), -1);

    // Window 10 s to 40 s of a 51.2 s trial: 1200 samples in the raw series.
    EXPECT_EQ(VTCutPosturo(10.0f, 40.0f), 40);
    std::vector<float> x(2048, -1.0f), y(2048, -1.0f);
    ASSERT_EQ(VTGraphPost(id, 0, 0, x.data(), y.data()), 1);
    // The window opens at sample 10 * 40 = 400 and its last sample is 400 + 1199 = 1599; doubling
    // the index picks the x of a pair.
    EXPECT_FLOAT_EQ(x[0], samples[2 * 400]);
    EXPECT_FLOAT_EQ(x[1199], samples[2 * 1599]);
    EXPECT_EQ(x[1200], -1.0f) << "nothing written beyond the window";
    float stabilo[41] = {};
    ASSERT_EQ(VTCalculPost(id, 0, stabilo, nullptr), 1);
    EXPECT_NEAR(stabilo[2], stabilo[0] / 30.0f, stabilo[0] * 1e-5f) << "T = 1200 / 40 s";
    EXPECT_NEAR(stabilo[40], stabilo[38] / 24.0f, stabilo[38] * 1e-5f)
        << "filtered pass: 1200 - 6 x 40 = 960 samples, T = 24 s";

    // Histograms: 961 counts each, every window sample counted once.
    VTCutPosturo(0.0f, 0.0f);
    std::vector<uint16_t> hx(961), hy(961);
    ASSERT_EQ(VTGraphPost(id, 1, 0, hx.data(), hy.data()), 1);
    int total = 0;
    for (uint16_t c : hx)
        total += c;
    EXPECT_EQ(total, 2048);
    std::vector<float> dx(37), dy(37);
    EXPECT_EQ(VTGraphPost(id, 2, 0, dx.data(), dy.data()), 1);
    EXPECT_EQ(VTGraphPost(id, 9, 0, dx.data(), dy.data()), -1);
}

TEST_F(AnalysisTest, FiltersWorkOnTheSlotsOnly)
{
    std::vector<float> samples;
    for (int i = 0; i < 400; ++i) {
        samples.push_back(static_cast<float>(3.0 + std::sin(i * 0.7)));
        samples.push_back(static_cast<float>(-25.0 + std::cos(i * 0.4)));
    }
    const int32_t id = store(samples, 20);
    // Same samples under another frequency, so any difference between the two slots comes from the
    // frequency alone.
    const int32_t odd = store(samples, 25); // no taps at 25 Hz
    int32_t ids[8] = {id, odd, 0, 0, 0, 0, 0, 0};
    const auto &slots = vt::posturo::posturoState().slots;

    // No VTLoadMultiPost comes first: this call itself has to fill the slots from ids.
    VTSetFilterPost(ids, 2);
    // 42 floats are the x and y of 21 samples.
    for (size_t k = 0; k < 42; ++k)
        EXPECT_EQ(slots[0].raw[k], 0.0f) << "high-pass zeroes the first 21 samples";
    EXPECT_EQ(slots[1].raw, samples) << "25 Hz stays unfiltered";
    // Getting the original values back where the high-pass left zeros shows that each filter
    // starts from the stored trial, not from the previous result.
    VTSetFilterPost(ids, 1);
    for (size_t k = 0; k < 42; ++k)
        EXPECT_EQ(slots[0].raw[k], samples[k]) << "low-pass keeps the first 21 samples";
    EXPECT_NE(slots[0].raw[100], samples[100]);
    VTSetFilterPost(ids, 0);
    EXPECT_EQ(slots[0].raw, samples);
    // The stored trial never changes.
    const auto row = vt::openTables()->findPosturo(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(0, std::memcmp(row->data.constData(), samples.data(), row->data.size()));
}

} // namespace

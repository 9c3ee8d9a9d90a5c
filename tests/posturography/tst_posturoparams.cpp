// Stabilometric parameters: foot references, the raw and filtered passes, the analysis
// window, against closed-form cases and against published values of real recordings.
#include "AnalysisWindow.h"
#include "CentreOfGravity.h"
#include "PosturoConstants.h"
#include "PosturoTestData.h"
#include "ResultPosturo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace vt::posturo;

namespace {

constexpr double kPi = std::numbers::pi;

PosturoTrial trial40Hz()
{
    PosturoTrial t;
    t.frequencyHz = 40;
    t.heightCm = 170;
    t.shoeSize = 40;
    return t;
}

// Samples (mm) of a circle of radius r around (cx, cy), `perTurn` samples per turn.
std::vector<float> circle(double cx, double cy, double r, size_t perTurn, size_t turns)
{
    std::vector<float> s;
    for (size_t i = 0; i < perTurn * turns; ++i) {
        const double phi = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(perTurn);
        s.push_back(static_cast<float>(cx + r * std::cos(phi)));
        s.push_back(static_cast<float>(cy + r * std::sin(phi)));
    }
    return s;
}

// Runs the raw pass alone, with the same stream standing in for the filtered one. The record
// starts zeroed, so fields the pass does not write read as 0 and two results can be compared byte
// by byte.
StabiloRecord computeRaw(const std::vector<float> &samples, const PosturoTrial &trial,
                         const PosturoSettings &settings = {})
{
    StabiloRecord rec{};
    const SampleStream stream(samples);
    TResultPosturo result(trial, settings, stream, stream);
    EXPECT_TRUE(result.rawPass(rec));
    return rec;
}

} // namespace

TEST(FootReferences, ShoeSizesAreClampedToTheTable)
{
    EXPECT_EQ(shoeSizeRow(25).size, 27);
    EXPECT_EQ(shoeSizeRow(50).size, 47);
    EXPECT_EQ(shoeSizeRow(38).size, 38);
    EXPECT_FLOAT_EQ(shoeSizeRow(38).l2Mm, 122.9f);

    const PosturoSettings settings;
    struct Case { int32_t size; double yFoot, yAxis, yHeel; };
    const Case cases[] = {
        {40, 19.213491, -31.408343, 41.573619},
        {25, -10.923394, -46.226507, -4.415837},  // the size-27 row
        {50, 40.463860, -20.949351, 65.513649},   // the size-47 row
    };
    // The heel, foot line and foot axis references all come from one table row, so the last two
    // must equal the fields of the heel result exactly. The polygon centre is the origin itself
    // and gives 0 whatever the shoe size.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const FootReferences heel = footReferences(c.size, settings, ReferenceKind::Heel);
        EXPECT_NEAR(heel.yFootMm, c.yFoot, 1e-4);
        EXPECT_NEAR(heel.yAxisMm, c.yAxis, 1e-4);
        EXPECT_NEAR(heel.yRefMm, c.yHeel, 1e-4);
        EXPECT_EQ(footReferences(c.size, settings, ReferenceKind::PolygonCentre).yRefMm, 0.0);
        EXPECT_EQ(footReferences(c.size, settings, ReferenceKind::FootLine).yRefMm, heel.yFootMm);
        EXPECT_EQ(footReferences(c.size, settings, ReferenceKind::FootAxis).yRefMm, heel.yAxisMm);
    }
}

TEST(FootReferences, PressureMatCentreAddsTheCentringShift)
{
    // With these dimensions the reference comes to about 78.03 mm.
    const PlateOnForcePlate mat{64, 5.0f, 7.5f, 3};
    const FootReferences refs =
        footReferences(40, PosturoSettings{}, ReferenceKind::PressureMat, &mat);
    // 64 columns x 5 mm / 2 + 11 - 115.47 + 3 rows x 7.5 mm
    EXPECT_NEAR(refs.yRefMm, 160.0 + 11.0 - 115.470054 + 22.5, 1e-5);
}

TEST(StabiloParams, CircleHasItsPathMeansAndEqualAxes)
{
    const double r = 20.0;
    const size_t perTurn = 400, turns = 5;
    const StabiloRecord rec = computeRaw(circle(5.0, -8.0, r, perTurn, turns), trial40Hz());

    // n - 1 chords of the inscribed polygon: within 1e-5 of 2 pi r per turn.
    const double perStep = rec.pathLength / (perTurn * turns - 1.0);
    EXPECT_NEAR(perStep * perTurn / (2.0 * kPi * r), 1.0, 1e-4);
    EXPECT_NEAR(rec.meanSpeed, rec.pathLength / (perTurn * turns / 40.0), 1e-3);
    EXPECT_NEAR(rec.meanX, 5.0, 1e-4);
    EXPECT_NEAR(rec.meanY, -8.0, 1e-4);
    EXPECT_NEAR(rec.maxX, 25.0, 1e-4);
    EXPECT_NEAR(rec.minX, -15.0, 1e-4);
    EXPECT_NEAR(rec.maxY, 12.0, 1e-3);
    EXPECT_NEAR(rec.minY, -28.0, 1e-3);
    // Over whole turns each axis has variance r^2 / 2 = 200, so the deviation is 14.1421. Dividing
    // by n - 1 instead of n would add about 0.0035, which the tolerance rejects.
    EXPECT_NEAR(rec.stdDevX, r / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(rec.stdDevY, r / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(rec.ellipseSemiAxisA, rec.ellipseSemiAxisB, 1e-3);
    // Both semi-axes are sqrt(4.6 x 200) = 30.33 mm, so the area is about 2890 mm^2. It must come
    // back unreduced, although it is larger than the 1000 reported for oversized ellipses.
    EXPECT_NEAR(rec.ellipseSemiAxisA, std::sqrt(4.6 * r * r / 2.0), 1e-3);
    EXPECT_NEAR(rec.ellipseArea, kPi * 4.6 * r * r / 2.0, 0.05);
    EXPECT_NEAR(rec.correlationXY, 0.0, 1e-5);
    for (float reserved : rec.reserved3to10)
        EXPECT_EQ(reserved, 0.0f);
}

TEST(StabiloParams, StraightLineSwayHasFullCorrelationAndFlatEllipse)
{
    // Both slopes are powers of two in size, so rounding to float keeps y an exact multiple of x
    // and the points lie truly on one line.
    struct Case { double slope; float correlation; };
    for (const Case c : {Case{2.0, 1.0f}, Case{-0.5, -1.0f}}) {
        SCOPED_TRACE(c.slope);
        std::vector<float> s;
        // 800 samples at 40 Hz last 20 s, which is six whole periods of 0.3 Hz, so the mean is 0
        // and the variance of u is 18.
        for (size_t i = 0; i < 800; ++i) {
            const double u = 6.0 * std::sin(2.0 * kPi * 0.3 * static_cast<double>(i) / 40.0);
            s.push_back(static_cast<float>(u));
            s.push_back(static_cast<float>(c.slope * u));
        }
        const StabiloRecord rec = computeRaw(s, trial40Hz());
        EXPECT_NEAR(rec.correlationXY, c.correlation, 1e-5);
        EXPECT_LT(rec.ellipseSemiAxisB, 1e-3 * rec.ellipseSemiAxisA);
        // A falling line is reported half a turn further on: slope -0.5 gives 2.678 rad, not
        // -0.464.
        const double orientation = std::atan(c.slope) + (c.slope < 0 ? kPi : 0.0);
        EXPECT_NEAR(rec.ellipseOrientationRad, orientation, 1e-4);
        // The long axis carries the whole variance.
        const double variance = rec.stdDevX * rec.stdDevX + rec.stdDevY * rec.stdDevY;
        // For slope 2 the variances are 18 and 72, so the long semi-axis is sqrt(4.6 x 90) = 20.35
        // mm.
        EXPECT_NEAR(rec.ellipseSemiAxisA, std::sqrt(4.6 * variance), 1e-3);
    }
}

TEST(StabiloParams, ZeroCovarianceUsesTheDefaultSlopes)
{
    // Four points with exactly zero covariance: vx = 0.5, vy = 2.
    const std::vector<double> xs{1, -1, 0, 0, 1, -1, 0, 0};
    // One coordinate of each point is 0 and both means are 0, so the products cancel without
    // rounding and the exact comparisons below are justified. Moving a point off its axis would
    // leave the zero-covariance branch.
    const std::vector<double> ys{0, 0, 2, -2, 0, 0, 2, -2};
    const PassStats s = parameterPass(xs, ys, 0, xs.size(), 10.0, true);
    EXPECT_EQ(s.covariance, 0.0);
    EXPECT_EQ(s.slopeM, 0.0);
    EXPECT_EQ(s.slopeP, -1.0);
    EXPECT_DOUBLE_EQ(s.lambda1, 2.0);               // vy
    // The default slopes 0 and -1 are not perpendicular, so the two lambdas add up to 3.25 here
    // and not to the total variance of 2.5. The sum rule that correlated data obey does not apply
    // to this case.
    EXPECT_DOUBLE_EQ(s.lambda2, (0.5 + 2.0) / 2.0);  // (vx + vy) / 2
    EXPECT_DOUBLE_EQ(s.semiAxisA, std::sqrt(4.6 * 2.0));
    EXPECT_DOUBLE_EQ(s.orientationRad, std::atan(-1.0));
}

TEST(StabiloParams, AreaClampAndTheFourLfsConstantPairs)
{
    struct Case { bool situation; uint8_t patientType; double k, e; };
    // The situation flag and the patient type together select the pair: type 0 has one pair for
    // each flag value, and types 2 and 1 are tried with one flag value each.
    const Case cases[] = {
        {true, 2, 485.0, 0.0008},
        {false, 1, 396.0, 0.0008},
        {true, 0, 973.0, 0.0005},
        {false, 0, 831.0, 0.0006},
    };
    // r = 144 mm gives an ellipse of about 150000 mm^2 (reported as 1000); r = 10 mm stays.
    struct Size { double r; bool clamped; };
    for (const Size size : {Size{144.0, true}, Size{10.0, false}}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << size.r << " " << c.situation << " "
                                            << int{c.patientType});
            PosturoTrial t = trial40Hz();
            t.situationFlag = c.situation;
            t.patientType = c.patientType;
            const StabiloRecord rec = computeRaw(circle(0, 0, size.r, 200, 3), t);
            const double area = kPi * 4.6 * size.r * size.r / 2.0;
            if (size.clamped) {
                // Guards the test itself: if the radius were lowered, the clamp might no longer be
                // reached and the check below would mean something else.
                ASSERT_GT(area, 140000.0);
                EXPECT_EQ(rec.ellipseArea, 1000.0f);
            } else {
                EXPECT_NEAR(rec.ellipseArea, area, area * 1e-4);
            }
            // The exponent takes the reported area, after the clamp. For the large circle with e =
            // 0.0008 the factor is exp(0.8) = 2.23; the true area of about 150000 would make it
            // astronomically large.
            const double expected = rec.pathLength / (c.k * std::exp(c.e * rec.ellipseArea));
            EXPECT_NEAR(rec.lfs, expected, expected * 1e-5);
        }
    }
}

TEST(StabiloParams, VfyAndSpeedDispersion)
{
    // A still subject at (3, 4): every step is 0, the first counts its distance 5 mm from
    // the origin: sigma_v = sqrt((5 f - 0)^2 / n).
    std::vector<float> s;
    const size_t n = 100;
    for (size_t i = 0; i < n; ++i) {
        s.push_back(3.0f);
        s.push_back(4.0f);
    }
    for (const bool situation : {false, true}) {
        PosturoTrial t = trial40Hz();
        t.situationFlag = situation;
        const StabiloRecord rec = computeRaw(s, t);
        // One step of 5 mm in 1/40 s is 200 mm/s against a mean of 0, so sigma is sqrt(40000 /
        // 100) = 20 mm/s.
        const double sigma = std::sqrt(200.0 * 200.0 / n);
        EXPECT_NEAR(rec.speedStdDev, sigma, 1e-4);
        const VfyPolynomial p = situation ? VfyPolynomial{6.777, -0.124, 0.0016, 0.000006}
                                          : VfyPolynomial{5.597, -0.044, 0.004, 0.00002};
        // The polynomial is taken at the mean Y of 4. Without the situation flag it gives 5.486,
        // so vfy is about 14.514; with the flag it gives 6.307, so vfy is about 13.693.
        EXPECT_NEAR(rec.vfy, sigma - (p.c0 + p.c1 * 4 + p.c2 * 16 + p.c3 * 64), 1e-4);
    }
}

TEST(StabiloParams, UnitAndReferenceAndAngles)
{
    // A still subject 30 mm in front and 10 mm to the right, in inches, heel reference.
    std::vector<float> s;
    for (size_t i = 0; i < 40; ++i) {
        s.push_back(10.0f);
        s.push_back(30.0f);
    }
    PosturoSettings inches;
    inches.lengthUnitFactor = kMmToInch;
    const SampleStream stream(s);
    TResultPosturo result(trial40Hz(), inches, stream, stream);
    // The reference has to be chosen before the pass, because the pass subtracts it from the Y
    // positions.
    result.setReferenceKind(ReferenceKind::Heel);
    StabiloRecord rec{};
    ASSERT_TRUE(result.rawPass(rec));
    const FootReferences &refs = result.references();
    EXPECT_NEAR(rec.meanX, 10.0 * 0.03937, 1e-6);
    // The reference is subtracted in millimetres and the difference is then converted; converting
    // only one of the two would mix units.
    EXPECT_NEAR(rec.meanY, (30.0 - refs.yRefMm) * 0.03937, 1e-5);
    // Angles use millimetres and H = 170 cm x 10 x 0.55.
    const double h = 935.0;
    // The angle is measured from the foot axis even though the heel is the selected reference, so
    // changing the reference kind must not move it. The sideways angle has no offset: atan(10 /
    // 935) is about 0.613 degrees.
    EXPECT_NEAR(rec.meanApAngleDeg, std::atan((30.0 - refs.yAxisMm) / h) * 180 / kPi, 1e-5);
    EXPECT_NEAR(rec.meanLateralAngleDeg, std::atan(10.0 / h) * 180 / kPi, 1e-5);
    EXPECT_NEAR(rec.footLineAngleDeg,
                std::atan((refs.yFootMm - refs.yAxisMm) / h) * 180 / kPi, 1e-5);
}

TEST(StabiloParams, NothingIsComputedWithoutSamplesFrequencyOrHeight)
{
    const std::vector<float> s = circle(0, 0, 5, 40, 2);
    const std::vector<float> none;
    StabiloRecord rec{};
    // These two marker values show that a refused pass leaves the caller's record alone: a pass
    // that cleared it before checking its input would wipe them.
    rec.pathLength = 123.0f;
    SpectralRecord spectral{};
    spectral.band016to024RawPercent[0] = 7.0f;
    PosturoTrial noFrequency = trial40Hz();
    noFrequency.frequencyHz = 0;
    PosturoTrial noHeight = trial40Hz();
    noHeight.heightCm = 0;
    struct Case { PosturoTrial trial; const std::vector<float> *samples; };
    for (const Case &c : {Case{noFrequency, &s}, Case{noHeight, &s}, Case{trial40Hz(), &none}}) {
        const SampleStream stream(*c.samples);
        TResultPosturo result(c.trial, PosturoSettings{}, stream, stream);
        EXPECT_FALSE(result.rawPass(rec));
        EXPECT_FALSE(result.filteredPass(rec));
        EXPECT_FALSE(result.spectralPass(spectral, false));
        EXPECT_EQ(rec.pathLength, 123.0f);
        EXPECT_EQ(spectral.band016to024RawPercent[0], 7.0f);
    }
}

TEST(AnalysisWindow, CutAndRangeRules)
{
    // The bounds may come in either order and are cut to whole seconds, so 8.7 and 3.2 become 3 to
    // 8. Negative bounds become 0, and a bound too large for the integer type stops at its
    // maximum.
    EXPECT_EQ(cutWindow(8.7f, 3.2f).startS, 3);
    EXPECT_EQ(cutWindow(8.7f, 3.2f).endS, 8);
    EXPECT_EQ(cutWindow(-2.5f, 4.0f).startS, 0);
    EXPECT_EQ(cutWindow(NAN, 1e20f).endS, INT32_MAX);

    struct Case { CutWindow w; int32_t f; size_t n; size_t first, count; };
    // Seconds are multiplied by the rate: 10 to 40 s at 40 Hz starts at 400 and holds 30 x 40 =
    // 1200 samples. Equal bounds mean the whole trial, but a window that begins after the end
    // stays empty, with its start held at 2048, and must not fall back to the whole trial.
    const Case cases[] = {
        {{10, 40}, 40, 2048, 400, 1200},  // 51.2 s at 40 Hz
        {{0, 0}, 40, 2048, 0, 2048},      // empty window: the whole trial
        {{7, 7}, 40, 2048, 0, 2048},
        {{40, 60}, 40, 2048, 1600, 448},  // runs past the end: cut there
        {{60, 70}, 40, 2048, 2048, 0},
    };
    for (const Case &c : cases) {
        const SampleRange r = analysisRange(c.w, c.f, c.n);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.count, c.count);
    }
}

TEST(AnalysisWindow, TenToFortySecondsOfA51sTrialGives1200And960Samples)
{
    // Raw and filtered streams moving 1 mm per sample along X.
    std::vector<float> s;
    for (size_t i = 0; i < 2048; ++i) {
        s.push_back(static_cast<float>(i));
        s.push_back(0.0f);
    }
    const SampleStream whole(s);
    const SampleRange r = analysisRange({10, 40}, 40, whole.size());
    const SampleStream window = whole.window(r.first, r.count);
    // The window holds samples 400 to 1599. The filtered pass leaves out three more seconds, 120
    // samples, at each end of the window, which is where 520 and 1479 come from.
    TResultPosturo result(trial40Hz(), PosturoSettings{}, window, window);
    StabiloRecord rec{};
    result.computeStabilo(rec);
    EXPECT_EQ(result.sampleCount(), 1200u);
    // The path counts only the 1199 steps between samples. Counting the way from the origin to the
    // first sample, as the speed dispersion does, would add 400 mm.
    EXPECT_FLOAT_EQ(rec.pathLength, 1199.0f);
    EXPECT_FLOAT_EQ(rec.meanSpeed, 1199.0f / 30.0f);
    // Filtered pass: samples 520 .. 1479 of the trial, N = 960, T = 24 s.
    EXPECT_FLOAT_EQ(rec.filteredPathLength, 959.0f);
    EXPECT_FLOAT_EQ(rec.filteredMeanSpeed, 959.0f / 24.0f);
    EXPECT_FLOAT_EQ(rec.filteredMeanX, (520.0f + 1479.0f) / 2.0f);
}

TEST(AnalysisWindow, FilteredPassOfATrialShorterThanSixSecondsReadsNothing)
{
    const std::vector<float> s = circle(4, 4, 3, 40, 5); // 200 samples = 5 s at 40 Hz
    const SampleStream stream(s);
    TResultPosturo result(trial40Hz(), PosturoSettings{}, stream, stream);
    StabiloRecord rec{};
    // Taking 120 samples off each end of 200 leaves a negative count, which must not wrap round as
    // an unsigned number. The pass still reports success, because the trial has samples, a rate
    // and a height, and its results are 0.
    EXPECT_TRUE(result.filteredPass(rec));
    EXPECT_EQ(rec.filteredPathLength, 0.0f);
    EXPECT_EQ(rec.filteredMeanX, 0.0f);
}

TEST(StabiloParams, CoupledSamplesUseTheForcePlatePair)
{
    const std::vector<float> plate = circle(2, 3, 6, 80, 2);
    std::vector<float> coupled;
    for (size_t i = 0; i < plate.size() / 2; ++i) {
        for (int k = 0; k < 6; ++k)
            coupled.push_back(999.0f);
        coupled.push_back(plate[2 * i]);
        coupled.push_back(plate[2 * i + 1]);
    }
    const StabiloRecord a = computeRaw(plate, trial40Hz());
    StabiloRecord b{};
    const SampleStream stream(coupled, kCoupledLayout);
    TResultPosturo(trial40Hz(), PosturoSettings{}, stream, stream).rawPass(b);
    // Equality of every byte holds because both records start zeroed and go through the same
    // arithmetic; only the position of the pair within a sample differs.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(StabiloParams, MeanSpeedOfRealRecordingsMatchesThePublishedValue)
{
    const auto recordings = vt::test::loadCopRecordings(VT_TEST_DATA "/cop-bds");
    ASSERT_FALSE(recordings.empty());
    for (const auto &rec : recordings) {
        SCOPED_TRACE(rec.trial);
        PosturoTrial t;
        // The raw 100 Hz samples are used without resampling, since interpolation would smooth the
        // path and lower the speed being compared.
        t.frequencyHz = rec.frequencyHz;
        t.heightCm = static_cast<int32_t>(rec.heightCm);
        // The recordings carry no shoe size, so a fixed one stands in.
        t.shoeSize = 40;
        const SampleStream stream(rec.samplesMm);
        TResultPosturo result(t, PosturoSettings{}, stream, stream);
        StabiloRecord out{};
        ASSERT_TRUE(result.rawPass(out));
        // The published speed is in cm/s and the computed one in mm/s.
        const double expectedMmPerS = rec.copVeloCmPerS * 10.0;
        EXPECT_NEAR(out.meanSpeed / expectedMmPerS, 1.0, 1e-4);
        EXPECT_TRUE(std::isfinite(out.vfy) && std::isfinite(out.lfs));
    }
}

TEST(StabiloParams, RealRecordingsAt40HzGiveConsistentValues)
{
    const auto recordings = vt::test::loadCopRecordings(VT_TEST_DATA "/cop-bds");
    ASSERT_FALSE(recordings.empty());
    for (const auto &rec : recordings) {
        SCOPED_TRACE(rec.trial);
        const std::vector<float> raw = vt::test::resampleCop(rec, 40);
        PosturoTrial t;
        t.frequencyHz = 40;
        t.heightCm = static_cast<int32_t>(rec.heightCm);
        t.shoeSize = 39;
        // The estimate runs on the whole trial before the cut, so its flat first and last three
        // seconds, samples 0 to 119 and the last 120, stay outside the window, which begins at
        // sample 200.
        const std::vector<float> filtered =
            estimateCentreOfGravity(raw, kPosturoLayout, rec.heightCm * 0.01, t.frequencyHz);
        // Seconds 5 to 55 of the 60 s trial.
        const WorkingStreams w = workingStreams(SampleStream(raw), SampleStream(filtered),
                                                cutWindow(5.0f, 55.0f), t.frequencyHz);
        ASSERT_EQ(w.raw.size(), 2000u);
        ASSERT_EQ(w.filtered.size(), 2000u);
        TResultPosturo result(t, PosturoSettings{}, w.raw, w.filtered);
        result.setReferenceKind(ReferenceKind::Heel);
        StabiloRecord stabilo{};
        SpectralRecord spectral{};
        result.computeStabilo(stabilo);
        result.computeSpectral(spectral);

        // Walking the record as an array of floats works only while it has nothing but float
        // members; a member of another type would be misread here.
        const auto *values = reinterpret_cast<const float *>(&stabilo);
        for (size_t i = 0; i < sizeof stabilo / sizeof(float); ++i)
            EXPECT_TRUE(std::isfinite(values[i])) << "stabilometric entry " << i;
        const auto *bands = reinterpret_cast<const float *>(&spectral);
        for (size_t i = 0; i < sizeof spectral / sizeof(float); ++i)
            EXPECT_TRUE(std::isfinite(bands[i])) << "spectral entry " << i;

        // The axes share the total variance, the long one first; the area is pi a b.
        const double a = stabilo.ellipseSemiAxisA, b = stabilo.ellipseSemiAxisB;
        const double sx = stabilo.stdDevX, sy = stabilo.stdDevY;
        EXPECT_GE(a, b);
        // Perpendicular axes keep the total variance, so the squared semi-axes add up to 4.6 times
        // the sum of both variances. The tolerance grows with a^2 to follow the rounding of the
        // float fields.
        EXPECT_NEAR(a * a + b * b, 4.6 * (sx * sx + sy * sy), 1e-4 * a * a);
        EXPECT_NEAR(stabilo.ellipseArea, kPi * a * b, 1e-4 * stabilo.ellipseArea);
        EXPECT_LE(b, std::sqrt(4.6) * std::max(sx, sy) * 1.0001);
        // No direction can spread more than the long axis or less than the short one, so the
        // larger of the two coordinate deviations lies between them. The factors 0.9999 and 1.0001
        // leave room for rounding when the sway runs almost along X or Y.
        EXPECT_GE(a, std::sqrt(4.6) * std::max(sx, sy) * 0.9999);
        EXPECT_LE(std::abs(stabilo.correlationXY), 1.0f);
        EXPECT_GE(stabilo.minX, -300.0f);
        EXPECT_LE(stabilo.minX, stabilo.meanX);
        EXPECT_LE(stabilo.meanX, stabilo.maxX);
        // The centre of gravity sways less than the pressure and around the same place.
        EXPECT_LT(stabilo.filteredPathLength, stabilo.pathLength);
        EXPECT_LT(stabilo.filteredEllipseArea, stabilo.ellipseArea);
        // The two means cover different spans: the filtered pass drops three seconds at each end,
        // leaving 1760 of the 2000 samples. They are therefore close but not equal, and the
        // allowance is tied to the spread.
        EXPECT_NEAR(stabilo.filteredMeanX, stabilo.meanX, 3.0 * sx);
        EXPECT_NEAR(stabilo.filteredMeanY, stabilo.meanY, 3.0 * sy);
        for (const float share : {spectral.band016to024RawPercent[0],
                                  spectral.band026to034RawPercent[1],
                                  spectral.band016to024FilteredPercent[1]}) {
            EXPECT_GE(share, 0.0f);
            EXPECT_LE(share, 100.0f);
        }
        EXPECT_GT(spectral.peakAmplitude[0][0], 0.0f);
    }
}

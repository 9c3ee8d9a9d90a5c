// Transform, windows, spectrum, FIR filters and the graph series of a stabilogram.
#include "FirFilter.h"
#include "GraphSeries.h"
#include "ResultPosturo.h"
#include "Spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

using namespace vt::posturo;

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<float> noise(size_t n, unsigned seed)
{
    // The fixed seed makes runs repeatable, but normal_distribution may give other values with
    // another standard library, so tests should rely on the shape of the noise and not on
    // particular samples.
    std::mt19937 gen(seed);
    std::normal_distribution<float> dist(0.0f, 5.0f);
    std::vector<float> v(n);
    for (float &x : v)
        x = dist(gen);
    return v;
}

// Direct DFT of x over `length` points (x zero-padded or cut), double precision.
std::complex<double> dftAt(const std::vector<float> &x, size_t length, size_t k)
{
    std::complex<double> sum = 0.0;
    for (size_t t = 0; t < std::min(length, x.size()); ++t) {
        // The product is reduced modulo the length before the division, so the angle stays within
        // one turn and keeps its precision at large k and t. The sum is not scaled.
        const double phi = -2.0 * kPi * static_cast<double>(k * t % length)
                           / static_cast<double>(length);
        sum += static_cast<double>(x[t]) * std::complex<double>(std::cos(phi), std::sin(phi));
    }
    return sum;
}

} // namespace

TEST(Transform, LengthIsTwoToTheRoundedLog2AndPadsOrCuts)
{
    struct Case { size_t n; size_t length; };
    // The exponent is rounded, not raised: log2(1500) = 10.55 gives 2048 with zero padding, while
    // log2(1400) = 10.45 gives 1024 and drops the last 376 samples. The change between these two
    // lengths comes at about 1448.
    for (const Case c : {Case{2048, 2048}, Case{1500, 2048}, Case{1400, 1024}, Case{4120, 4096},
                         Case{1, 1}, Case{3, 4}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(size_t{1} << transformExponent(c.n), c.length);
    }
    for (const Case c : {Case{2048, 2048}, Case{1500, 2048}, Case{1400, 1024}}) {
        SCOPED_TRACE(c.n);
        const std::vector<float> x = noise(c.n, 7);
        // The places are filled with 9 beforehand, so the zero expected in place 0 has to be
        // written by the transform. Coefficient k is found at place k + 1.
        std::vector<std::complex<float>> places(kTransformPlaces, {9.0f, 9.0f});
        transform(x, places);
        EXPECT_EQ(places[0], std::complex<float>(0.0f, 0.0f));
        double peak = 0.0;
        // The step of 37 is odd, so both even and odd bins are visited. The errors are measured
        // against the largest of the visited coefficients, because single-precision rounding from
        // strong bins also reaches the weak ones.
        for (size_t k = 0; k < c.length; k += 37)
            peak = std::max(peak, std::abs(dftAt(x, c.length, k)));
        for (size_t k = 0; k < c.length; k += 37) {
            const std::complex<double> expected = dftAt(x, c.length, k);
            EXPECT_NEAR(places[1 + k].real(), expected.real(), 2e-5 * peak) << k;
            EXPECT_NEAR(places[1 + k].imag(), expected.imag(), 2e-5 * peak) << k;
        }
    }
}

TEST(Spectrum, SinePeaksOneIndexAboveItsBinWithAmplitudeOne)
{
    // 0.5 Hz at 32 samples per second over 1024 samples: 16 whole periods, bin 16.
    const size_t n = 1024;
    std::vector<float> x(n);
    for (size_t t = 0; t < n; ++t)
        x[t] = static_cast<float>(std::sin(2.0 * kPi * 0.5 * static_cast<double>(t) / 32.0));
    const std::vector<float> s = axisSpectrum(x, {SpectrumOutput::Amplitude,
                                                  SpectrumWindow::Naturel});
    // There are n / 2 + 1 = 513 entries because of the extra zero in front, so the value of bin k
    // stands at index k + 1 and bin 16 peaks at 17.
    ASSERT_EQ(s.size(), n / 2 + 1);
    EXPECT_EQ(s[0], 0.0f);
    const auto peak = std::max_element(s.begin(), s.end()) - s.begin();
    EXPECT_EQ(peak, 17);
    // The unscaled coefficient of a unit sine is n / 2 = 512 in size, so the spectrum is scaled by
    // 2 / n.
    EXPECT_NEAR(s[17], 1.0f, 1e-4);

    const std::vector<float> power = axisSpectrum(x, {SpectrumOutput::Power,
                                                      SpectrumWindow::Naturel});
    // A unit amplitude has a power of 1 as well. Squaring doubles a small relative error, which
    // the wider tolerance allows for.
    EXPECT_NEAR(power[17], 1.0f, 2e-4);
    // sin = cos shifted: the coefficient of a sine is -i n/2, so the imaginary part is -1.
    const std::vector<float> im = axisSpectrum(x, {SpectrumOutput::ImaginaryPart,
                                                   SpectrumWindow::Naturel});
    const std::vector<float> re = axisSpectrum(x, {SpectrumOutput::RealPart,
                                                   SpectrumWindow::Naturel});
    EXPECT_NEAR(im[17], -1.0f, 1e-4);
    EXPECT_NEAR(re[17], 0.0f, 1e-4);
}

TEST(Spectrum, RefusesWindowsBeyondItsRange)
{
    // The limit is on the number of samples, not on the transform length: 4120 and 4121 both round
    // to 4096 points, yet only the first is accepted.
    EXPECT_TRUE(axisSpectrum(std::vector<float>(4121, 1.0f), {}).empty());
    EXPECT_FALSE(axisSpectrum(std::vector<float>(4120, 1.0f), {}).empty());
    EXPECT_TRUE(axisSpectrum(std::vector<float>{}, {}).empty());
}

TEST(Spectrum, WindowWeights)
{
    const size_t n = 100;
    struct Case { SpectrumWindow w; size_t t; double weight; };
    // With n = 100 the expected values follow by hand. The triangle starts at 2 and comes down to
    // 1 in the middle. Cloche rises over the first ten samples and falls at the end, so samples 5
    // and 95 weigh one half. Parzen uses u = |t - 50| / 50: t = 40 gives u = 0.2 and a weight of
    // 0.808. Blackman is centred half a sample away from t = 50, so its weight there is about
    // 0.9996 and not 1.
    const Case cases[] = {
        {SpectrumWindow::Naturel, 13, 1.0},
        {SpectrumWindow::Triangle, 0, 2.0},
        {SpectrumWindow::Triangle, 50, 1.0},
        {SpectrumWindow::Blackman, 50,
         0.42 + 0.5 * std::cos(kPi / 100) + 0.08 * std::cos(kPi / 50)},
        {SpectrumWindow::Cloche, 0, 0.0},
        {SpectrumWindow::Cloche, 5, 0.5},
        {SpectrumWindow::Cloche, 10, 1.0},
        {SpectrumWindow::Cloche, 50, 1.0},
        {SpectrumWindow::Cloche, 95, 0.5},
        {SpectrumWindow::Sinus, 50, 1.0},
        {SpectrumWindow::Cosinus, 50, 1.0},
        {SpectrumWindow::Cosinus, 0, 0.0},
        {SpectrumWindow::Parzen, 0, 0.0},
        {SpectrumWindow::Parzen, 25, 0.25},   // u = 0.5: 2 (0.5)^3
        {SpectrumWindow::Parzen, 50, 1.0},
        {SpectrumWindow::Parzen, 40, 1.0 - 6 * 0.04 + 6 * 0.008},
        {SpectrumWindow::Hamming, 0, 0.08},
        {SpectrumWindow::Hamming, 50, 1.0},
        {SpectrumWindow::Hanning, 25, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.w) << " t=" << c.t);
        EXPECT_NEAR(windowWeight(c.w, c.t, n), c.weight, 1e-12);
    }
}

TEST(FirFilter, HeadIsKeptOrZeroedAndOutputsUseUnfilteredInputs)
{
    for (const int32_t f : {5, 10, 20, 40}) {
        SCOPED_TRACE(f);
        // An impulse at sample 30 comes out as the 21 taps, delayed by 1 .. 21 samples.
        std::vector<float> x(80, 0.0f);
        // The first 21 samples are all different and not 0, so a kept head, a zeroed head and a
        // shifted one can be told apart.
        for (size_t i = 0; i < 21; ++i)
            x[i] = 3.0f + static_cast<float>(i);
        x[30] = 1.0f;
        for (const FilterKind kind : {FilterKind::LowPass, FilterKind::HighPass}) {
            // The filter works in place, so a copy is filtered and x keeps the inputs for the
            // expected values.
            std::vector<float> y = x;
            ASSERT_TRUE(firFilter(y, kind, f));
            const auto taps = expandTaps(*firTapSet(kind, f));
            for (size_t k = 0; k < 21; ++k)
                EXPECT_EQ(y[k], kind == FilterKind::LowPass ? x[k] : 0.0f);
            // Output k is the sum of taps[i] x(k - 21 + i), which covers the 21 samples before k
            // and not k itself. The impulse at 30 therefore meets tap 20 at k = 31 and tap 0 at k
            // = 51. Feeding already filtered values back into the sum would break the match.
            for (size_t k = 31; k <= 51; ++k) {
                // y(k) takes x(30) through tap 51 - k; the head contributes up to k = 41.
                double expected = taps[51 - k];
                for (size_t i = 0; i < 21; ++i) {
                    // For k = 41 only i = 0 still reaches the head, at x(20); from k = 42 on just
                    // the impulse is left.
                    if (k >= 21 && k - 21 + i < 21)
                        expected += taps[i] * x[k - 21 + i];
                }
                EXPECT_NEAR(y[k], expected, 1e-5) << k;
            }
            // The last output sees samples 58 to 78, which are all 0.
            EXPECT_EQ(y[79], 0.0f);
        }
    }
}

TEST(FirFilter, OnlyTheFourRatesHaveTapsAndCoupledSamplesKeepTheirOtherPairs)
{
    std::vector<float> x(60, 1.0f);
    EXPECT_FALSE(firFilter(x, FilterKind::LowPass, 25));
    EXPECT_FALSE(firFilter(x, FilterKind::None, 40));
    // A refused call must leave the samples as they were, so the caller can go on with unfiltered
    // data.
    EXPECT_EQ(x, std::vector<float>(60, 1.0f));

    std::vector<float> coupled(8 * 40);
    // Each float holds its own place within the sample, so a filter that used the wrong stride or
    // pair would disturb one of the first six.
    for (size_t i = 0; i < coupled.size(); ++i)
        coupled[i] = static_cast<float>(i % 8);
    ASSERT_TRUE(firFilterSamples(coupled, kCoupledLayout, FilterKind::HighPass, 10));
    for (size_t s = 0; s < 40; ++s) {
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(coupled[8 * s + k], static_cast<float>(k));
        if (s < 21) {
            EXPECT_EQ(coupled[8 * s + 6], 0.0f);
            EXPECT_EQ(coupled[8 * s + 7], 0.0f);
        }
    }
}

TEST(GraphSeries, PositionHistogramRoundsAndClampsToTheEndBins)
{
    // A value lands in bin 480 + round(value - centre), limited to 0 to 960: -2.5 rounds to -3 and
    // goes to bin 477. Values beyond 480 mm on either side are counted in the end bins and not
    // dropped.
    const std::vector<double> values{700.0, -700.0, 0.4, 0.5, -2.5, 480.0, 12.0, NAN};
    std::vector<uint16_t> counts(kHistogramBins);
    positionHistogram(values, 0.0, std::span<uint16_t, kHistogramBins>(counts));
    EXPECT_EQ(counts[960], 2); // 700 and 480
    EXPECT_EQ(counts[0], 1);   // -700
    EXPECT_EQ(counts[480], 1); // 0.4
    EXPECT_EQ(counts[481], 1); // 0.5, halves away from zero
    EXPECT_EQ(counts[477], 1); // -2.5
    EXPECT_EQ(counts[492], 1); // 12
    int total = 0;
    for (uint16_t c : counts)
        total += c;
    EXPECT_EQ(total, 7); // the non-number is skipped

    positionHistogram(values, 10.0, std::span<uint16_t, kHistogramBins>(counts));
    // Relative to 10 the value 12 is 2, hence bin 480 + 2.
    EXPECT_EQ(counts[482], 1); // 12 around 10
}

TEST(GraphSeries, DirectionDiagramCountsTenDegreeSectors)
{
    // Around (1, 1): right, up, left, down, and two at 45 degrees (rounded to sector 23).
    const std::vector<double> xs{2, 1, 0, 1, 2, 3};
    const std::vector<double> ys{1, 2, 1, 0, 2, 3};
    std::vector<float> first(kDirectionBins), second(kDirectionBins);
    directionDiagram(xs, ys, 1.0, 1.0, std::span<float, kDirectionBins>(first),
                     std::span<float, kDirectionBins>(second));
    // The count of a sector is drawn as the distance of its point from the origin, so the length
    // of the vector gives it back whatever the direction.
    const auto point = [&](size_t i) { return std::hypot(first[i], second[i]); };
    EXPECT_NEAR(point(18), 1.0, 1e-6); // 0 degrees
    EXPECT_NEAR(point(27), 1.0, 1e-6); // +90
    EXPECT_NEAR(point(36), 1.0, 1e-6); // 180
    EXPECT_NEAR(point(9), 1.0, 1e-6);  // -90
    // The angle divided by 10 is rounded and moved by 18, so 4.5 becomes 5 and then 23. Both
    // points at 45 degrees count as one, although they lie at different distances from the centre.
    EXPECT_NEAR(point(23), 2.0, 1e-6); // 45 -> sector 22.5 rounded up
    // Point i lies in direction i x 10 deg + pi: sector 18 (0 degrees) points along +x.
    EXPECT_NEAR(first[18], 1.0, 1e-6);
    EXPECT_NEAR(second[27], 1.0, 1e-6);
}

TEST(GraphSeries, CorrelationOfAStraightLineAndOfShiftedSeries)
{
    const size_t n = 400;
    // The ten extra samples leave room for the offsets 2, 5 and 8, so the shifted series contain
    // real neighbours and no wrapped or padded values.
    const std::vector<float> base = noise(n + 10, 3);
    std::vector<double> x(n), up(n), down(n), lagging(n), leading(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = base[i + 5];
        up[i] = 3.0 * x[i] + 40.0;
        down[i] = -0.5 * x[i];
        lagging[i] = base[i + 2]; // x delayed by 3 samples
        leading[i] = base[i + 8]; // x advanced by 3 samples
    }
    std::vector<float> out(n);
    correlationSeries(x, up, out);
    // Scale and offset drop out of the correlation, and only the sign of the slope remains.
    EXPECT_NEAR(out[0], 1.0f, 1e-6);
    correlationSeries(x, down, out);
    EXPECT_NEAR(out[0], -1.0f, 1e-6);
    correlationSeries(x, x, out);
    EXPECT_NEAR(out[0], 1.0f, 1e-6);
    for (float v : out)
        EXPECT_LE(std::abs(v), 1.0f);
    correlationSeries(x, lagging, out);
    // A delay of 3 shows at index 3, while an advance of 3 shows at n - 3: negative lags are
    // stored from the end. Reaching 1 within 1e-6 needs a mean and spread taken over the
    // overlapping samples alone, since three mismatched pairs in 400 would already pull the value
    // down.
    EXPECT_NEAR(out[3], 1.0f, 1e-6);
    correlationSeries(x, leading, out);
    EXPECT_NEAR(out[n - 3], 1.0f, 1e-6);
    correlationSeries(x, std::vector<double>(n, 2.0), out);
    // A constant series has no variance to divide by; the result is defined as 0 and not as a
    // non-number.
    EXPECT_EQ(out[0], 0.0f);
}

TEST(GraphSeries, GraphKindsHaveTheirSizes)
{
    const size_t n = 300;
    std::vector<float> s;
    for (size_t i = 0; i < n; ++i) {
        s.push_back(static_cast<float>(700.0 * std::sin(0.05 * static_cast<double>(i))));
        s.push_back(static_cast<float>(3.0 * std::cos(0.05 * static_cast<double>(i))));
    }
    PosturoTrial trial;
    trial.frequencyHz = 20;
    trial.heightCm = 160;
    const SampleStream stream(s);
    const TResultPosturo result(trial, PosturoSettings{}, stream, stream);
    // The columns give the expected length of the first series, the second series and each of the
    // two count arrays. Histograms fill only the counts, and the cross-correlation has a single
    // series because it combines both axes.
    struct Case { GraphKind kind; size_t floats; size_t secondFloats; size_t counts; };
    const Case cases[] = {
        {GraphKind::RawSeries, n, n, 0},       {GraphKind::PositionHistogram, 0, 0, 961},
        {GraphKind::DirectionDiagram, 37, 37, 0}, {GraphKind::RawSpectrum, n, n, 0},
        {GraphKind::AutoCorrelation, n, n, 0}, {GraphKind::CrossCorrelation, n, 0, 0},
        {GraphKind::MeanHistogram, 0, 0, 961}, {GraphKind::FilteredSeries, n, n, 0},
        {GraphKind::FilteredSpectrum, n, n, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        const GraphOutput g = result.graph(c.kind);
        EXPECT_EQ(g.first.size(), c.floats);
        EXPECT_EQ(g.second.size(), c.secondFloats);
        EXPECT_EQ(g.firstCounts.size(), c.counts);
        EXPECT_EQ(g.secondCounts.size(), c.counts);
    }
    const GraphOutput hist = result.graph(GraphKind::PositionHistogram);
    EXPECT_GT(hist.firstCounts[960], 0); // the sway reaches 700 mm
    // The spectrum graph holds n/2 values and zeros after.
    const GraphOutput spectrum = result.graph(GraphKind::RawSpectrum);
    EXPECT_EQ(spectrum.first[0], 0.0f);
    EXPECT_TRUE(std::all_of(spectrum.first.begin() + n / 2, spectrum.first.end(),
                            [](float v) { return v == 0.0f; }));
}

TEST(SpectralPass, BandsAndPeaksOfASwayAtTwoTenthsOfAHertz)
{
    // 0.2 Hz sway in X, 0.3 Hz in Y, 51.2 s at 40 Hz.
    const size_t n = 2048;
    // The record lasts 51.2 s, so 0.2 Hz is 10.24 periods and 0.3 Hz is 15.36. Neither is a whole
    // number, so part of each line leaks into neighbouring bins, and the band shares are checked
    // against loose limits instead of 100 and 0.
    const double f = 40.0;
    std::vector<float> s;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / f;
        s.push_back(static_cast<float>(4.0 * std::sin(2 * kPi * 0.2 * t)));
        s.push_back(static_cast<float>(4.0 * std::sin(2 * kPi * 0.3 * t)));
    }
    PosturoTrial trial;
    trial.frequencyHz = 40;
    trial.heightCm = 170;
    const SampleStream stream(s);
    const TResultPosturo result(trial, PosturoSettings{}, stream, stream);
    SpectralRecord rec{};
    result.computeSpectral(rec);
    EXPECT_GT(rec.band016to024RawPercent[0], 60.0f);
    EXPECT_LT(rec.band026to034RawPercent[0], 20.0f);
    EXPECT_GT(rec.band026to034RawPercent[1], 60.0f);
    EXPECT_LT(rec.band016to024RawPercent[1], 20.0f);
    // Both streams are the same here, so exact equality also shows that the spectral pass treats
    // them alike, without the three-second trim that the filtered stabilometric pass applies.
    EXPECT_EQ(rec.band016to024FilteredPercent[0], rec.band016to024RawPercent[0]);
    // Peaks are recorded at each fall of the spectrum: the first after the 0.2 Hz line.
    const double df = f / n;
    float strongest = 0.0f;
    double strongestHz = 0.0;
    // Leakage can produce small peaks besides the real line, so the strongest entry is looked for
    // instead of trusting a fixed position in the list.
    for (int j = 0; j < kPeakCount; ++j) {
        if (rec.peakAmplitude[j][0] > strongest) {
            strongest = rec.peakAmplitude[j][0];
            strongestHz = rec.peakFrequencyHz[j][0];
        }
    }
    // Two bins are about 0.039 Hz, enough for the line lying between bins and for a peak being
    // noted only once the spectrum falls.
    EXPECT_NEAR(strongestHz, 0.2, 2 * df);
    // Leakage keeps the peak below the true amplitude of 4, so only half of it is required.
    EXPECT_GT(strongest, 2.0f);
}

/*
 * Computes the stabilometric record, the spectral record and the graph data of one trial from its
 * raw and filtered centre-of-pressure samples. The foot references come first, because the Y
 * series is measured from the selected one. The series, scaled to the length unit in double
 * precision, then feed the statistics, the spectra or the graph functions. Computing methods are
 * const and rebuild their series at each call, so a new reference kind acts on later results and
 * leaves earlier ones alone. The sample streams are views: the floats behind them must outlive
 * their use here.
 */
#include "ResultPosturo.h"

#include "PosturoConstants.h"
#include "Spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::posturo {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// An empty series gives 0, a usable centre for the histograms and the diagram, where 0/0 would
// give NaN.
double mean(const std::vector<double> &v)
{
    if (v.empty())
        return 0.0;
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return sum / static_cast<double>(v.size());
}

std::vector<float> toFloats(const std::vector<double> &v)
{
    std::vector<float> out(v.size());
    std::transform(v.begin(), v.end(), out.begin(),
                   [](double x) { return static_cast<float>(x); });
    return out;
}

} // namespace

// The foot and axis lines are computed for every kind, since the sway angles need them whatever
// display reference is chosen; the kind decides yRefMm alone. For the mat kind a null plate counts
// as a mat of zeros, which leaves 11 - 115.47 = -104.47 mm.
FootReferences footReferences(int32_t shoeSize, const PosturoSettings &settings,
                              ReferenceKind kind, const PlateOnForcePlate *plate)
{
    const ShoeSizeRow &row = shoeSizeRow(shoeSize);
    const double footLengthMm = static_cast<double>(row.footLengthCm) * 10.0;
    const double l1 = row.l1Mm;
    const double l2 = row.l2Mm;
    const double cosFoot = std::cos(kFootAngleRad);
    const double sinFoot = std::sin(kFootAngleRad);
    const double footFraction = static_cast<double>(settings.footFractionPercent) / 100.0;
    const double axisFraction = static_cast<double>(settings.axisFractionPercent) / 100.0;

    FootReferences refs;
    // The share of the foot is projected on the Y axis, then moved from the heel line to the plate
    // origin. Size 42 at 40 %: 0.9659 x 273 x 0.4 + 35 - 115.47 = 25.0 mm.
    refs.yFootMm = cosFoot * footLengthMm * footFraction + kHeelLineFromBaseMm
                   - kBaseLineBehindOriginMm;
    // The same projection, set back by the Y part of L1. Size 42 at 23 %: 60.65 + 35 - 115.47 -
    // 8.72 = -28.5 mm.
    refs.yAxisMm = cosFoot * footLengthMm * axisFraction + kHeelLineFromBaseMm
                   - kBaseLineBehindOriginMm - sinFoot * l1;
    switch (kind) {
    case ReferenceKind::PolygonCentre:
        refs.yRefMm = 0.0;
        break;
    case ReferenceKind::FootLine:
        refs.yRefMm = refs.yFootMm;
        break;
    case ReferenceKind::FootAxis:
        refs.yRefMm = refs.yAxisMm;
        break;
    case ReferenceKind::Heel:
        // Size 42: 35 - 8.72 + 137.8 - 115.47 = 48.6 mm.
        refs.yRefMm = kHeelLineFromBaseMm - sinFoot * l1 + l2 - kBaseLineBehindOriginMm;
        break;
    case ReferenceKind::PressureMat: {
        const PlateOnForcePlate mat = plate ? *plate : PlateOnForcePlate{};
        // Centre of the mat's first dimension, then the vertical centring of its image.
        refs.yRefMm = mat.columns * static_cast<double>(mat.columnPitchMm) * 0.5
                      + kMatEdgeFromBaseMm - kBaseLineBehindOriginMm
                      + mat.centringShiftRows * static_cast<double>(mat.rowPitchMm);
        break;
    }
    }
    return refs;
}

// The range is worked out from the raw slot alone and applied to both, so that index i keeps the
// same offset in each stream. The results are views into the slots' floats, not copies.
WorkingStreams workingStreams(SampleStream slotRaw, SampleStream slotFiltered, CutWindow window,
                              int32_t frequencyHz)
{
    const SampleRange r = analysisRange(window, frequencyHz, slotRaw.size());
    WorkingStreams w;
    w.raw = slotRaw.window(r.first, r.count);
    // The filtered samples have the raw layout; a shorter filtered stream is cut likewise.
    const size_t first = std::min(r.first, slotFiltered.size());
    // With first capped at the filtered size, the unsigned subtraction cannot wrap. A range of 500
    // samples from sample 100 on a filtered stream of 400 yields 300; an empty stream yields none.
    w.filtered = slotFiltered.window(first, std::min(r.count, slotFiltered.size() - first));
    return w;
}

// Reads the variances and the covariance from s, so these must be set before the call.
void fillEllipse(PassStats &s)
{
    // m is the slope of the minor axis direction chosen by the covariance's sign, p the
    // slope perpendicular to it; lambda1, lambda2 are the variances across those slopes.
    double m = 0.0;
    if (s.covariance != 0.0) {
        // The axis slopes solve m^2 + t m - 1 = 0, whose two roots have opposite signs and the
        // product -1, so they are perpendicular. The major axis leans with the sign of the
        // covariance, hence the minor one takes the root of the other sign. Variances 2 and 2 with
        // covariance 1 give t = 0, m = -1 and p = 1.
        const double t = (s.varianceX - s.varianceY) / s.covariance;
        const double root = std::sqrt(t * t + 4.0);
        const double m1 = -t / 2.0 + root / 2.0;
        const double m2 = -t / 2.0 - root / 2.0;
        m = s.covariance >= 0.0 ? m2 : m1;
    }
    const double p = m != 0.0 ? -1.0 / m : -1.0;
    const double vx = s.varianceX;
    const double vy = s.varianceY;
    const double c = s.covariance;
    s.slopeM = m;
    s.slopeP = p;
    // This is the variance of the distance from a line of slope m. For a nonzero covariance, the
    // spread across the minor axis is the spread along the major one, so semiAxisA is the longer.
    // In the example above lambda1 = 3 and lambda2 = 1, giving half-axes of 3.71 and 2.14.
    s.lambda1 = (m * m * vx - 2.0 * m * c + vy) / (m * m + 1.0);
    s.lambda2 = (p * p * vx - 2.0 * p * c + vy) / (p * p + 1.0);
    // abs keeps the root real when rounding leaves a variance near zero slightly negative.
    s.semiAxisA = std::sqrt(kEllipseChiSquare90 * std::abs(s.lambda1));
    s.semiAxisB = std::sqrt(kEllipseChiSquare90 * std::abs(s.lambda2));
    s.area = std::numbers::pi * s.semiAxisA * s.semiAxisB;
    // A negative covariance makes p negative; adding pi turns that angle into the range pi/2 to
    // pi.
    s.orientationRad = std::atan(p) + (c < 0.0 ? std::numbers::pi : 0.0);
}

// xs and ys must both hold at least first + count values. Means and variances are divided by N,
// not N - 1.
PassStats parameterPass(std::span<const double> xs, std::span<const double> ys, size_t first,
                        size_t count, double frequencyHz, bool speedDispersion)
{
    PassStats s;
    // An empty range divides by 1 instead of 0, which gives zero means and variances.
    s.count = std::max<size_t>(count, 1);
    const auto N = static_cast<double>(s.count);
    const size_t end = first + count;

    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumYY = 0.0, sumXY = 0.0;
    if (count > 0) {
        // Starting from the first sample keeps the extremes right for a range wholly above or
        // below zero.
        s.maxX = s.minX = xs[first];
        s.maxY = s.minY = ys[first];
    }
    for (size_t i = first; i < end; ++i) {
        const double x = xs[i];
        const double y = ys[i];
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumYY += y * y;
        sumXY += x * y;
        if (x > s.maxX)
            s.maxX = x;
        if (y > s.maxY)
            s.maxY = y;
        if (x < s.minX)
            s.minX = x;
        if (y < s.minY)
            s.minY = y;
    }
    s.meanX = sumX / N;
    s.meanY = sumY / N;
    s.varianceX = sumXX / N - s.meanX * s.meanX;
    s.varianceY = sumYY / N - s.meanY * s.meanY;
    s.covariance = sumXY / N - s.meanX * s.meanY;
    s.stdDevX = std::sqrt(std::abs(s.varianceX));
    s.stdDevY = std::sqrt(std::abs(s.varianceY));
    // A coordinate that never moves has no spread to divide by; its correlation is reported as 0.
    s.correlation = s.stdDevX != 0.0 && s.stdDevY != 0.0
                        ? s.covariance / (s.stdDevX * s.stdDevY)
                        : 0.0;
    fillEllipse(s);

    // There is one step fewer than samples, while the duration counts samples: 1000 samples at 40
    // Hz make 999 steps over 25 s.
    for (size_t i = first + 1; i < end; ++i) {
        const double dx = xs[i] - xs[i - 1];
        const double dy = ys[i] - ys[i - 1];
        s.pathLength += std::sqrt(dx * dx + dy * dy);
        s.sumAbsDx += std::abs(dx);
        s.sumAbsDy += std::abs(dy);
    }
    s.durationS = N / frequencyHz;
    s.meanSpeed = s.pathLength / s.durationS;

    if (speedDispersion && count > 0) {
        // The first term takes the first sample's distance from the origin as its step:
        // the norms of VFY were built on this dispersion.
        double sum = 0.0;
        // Needs the finished meanSpeed, hence a second walk over the steps. Each step times the
        // frequency is a speed.
        for (size_t i = first; i < end; ++i) {
            const double dx = i == first ? xs[i] : xs[i] - xs[i - 1];
            const double dy = i == first ? ys[i] : ys[i] - ys[i - 1];
            const double dev = std::sqrt(dx * dx + dy * dy) * frequencyHz - s.meanSpeed;
            sum += dev * dev;
        }
        s.speedStdDev = std::sqrt(sum / N);
    }
    return s;
}

TResultPosturo::TResultPosturo(const PosturoTrial &trial, const PosturoSettings &settings,
                               SampleStream raw, SampleStream filtered,
                               SpectrumOptions spectrum)
    : m_trial(trial), m_settings(settings), m_raw(raw), m_filtered(filtered),
      m_spectrum(spectrum)
{
    // Fills the references before any result can be asked for, as seriesY and the sway angles read
    // them.
    setReferenceKind(ReferenceKind::PolygonCentre);
}

void TResultPosturo::setReferenceKind(ReferenceKind kind, const PlateOnForcePlate *plate)
{
    m_references = footReferences(m_trial.shoeSize, m_settings, kind, plate);
}

double TResultPosturo::cgHeightMm() const
{
    // 170 cm at 55 % gives 935 mm.
    return m_trial.heightCm * 10.0 * static_cast<double>(m_settings.cgHeightPercent) / 100.0;
}

bool TResultPosturo::canCompute() const
{
    // Frequency and height both end up as divisors in the passes, so neither may be 0.
    return sampleCount() > 0 && m_trial.frequencyHz > 0 && m_trial.heightCm != 0;
}

std::vector<double> TResultPosturo::seriesX(bool filtered) const
{
    const SampleStream &s = stream(filtered);
    const size_t n = std::min(sampleCount(), s.size());
    const double unit = m_settings.lengthUnitFactor;
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<double>(s.x(i)) * unit;
    return out;
}

// The reference is in millimetres, so it is subtracted before the unit factor applies. With yRefMm
// = 25, a sample at 35 mm becomes 10 mm, or 0.3937 inch.
std::vector<double> TResultPosturo::seriesY(bool filtered) const
{
    const SampleStream &s = stream(filtered);
    const size_t n = std::min(sampleCount(), s.size());
    const double unit = m_settings.lengthUnitFactor;
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = (static_cast<double>(s.y(i)) - m_references.yRefMm) * unit;
    return out;
}

// Returns false with the record untouched when the trial cannot be computed. The filtered fields
// are left alone, and so are the three angles unless withAngles is set.
bool TResultPosturo::rawPass(StabiloRecord &record, bool withAngles) const
{
    if (!canCompute())
        return false;
    const double f = m_trial.frequencyHz;
    const std::vector<double> xs = seriesX(false);
    const std::vector<double> ys = seriesY(false);
    PassStats s = parameterPass(xs, ys, 0, xs.size(), f, true);

    const VfyPolynomial &poly = vfyPolynomial(m_trial.situationFlag);
    const double y = s.meanY;
    // For a mean Y of -30 with the flag clear the cubic is 5.597 + 1.32 + 3.6 - 0.54 = 9.977, so a
    // speed deviation of 12 gives a VFY of 2.023.
    const double vfy = s.speedStdDev - (poly.c0 + poly.c1 * y + poly.c2 * y * y
                                        + poly.c3 * y * y * y);
    // Must come before LFS, which uses the replaced area as well; the half-axes keep their
    // computed values. With an area of 1000 and the pair 973, 0.0005, the path length is divided
    // by 973 e^0.5 = 1604.
    if (s.area > kEllipseAreaLimit)
        s.area = kEllipseAreaFallback;
    const LfsConstants &lfs = lfsConstants(m_trial.situationFlag, m_trial.patientType);
    const double lfsValue =
        s.pathLength / (lfs.scaleK * std::exp(lfs.areaExponentPerArea * s.area));

    const auto F = [](double v) { return static_cast<float>(v); };
    record.pathLength = F(s.pathLength);
    record.ellipseArea = F(s.area);
    record.meanSpeed = F(s.meanSpeed);
    std::fill(std::begin(record.reserved3to10), std::end(record.reserved3to10), 0.0f);
    record.meanX = F(s.meanX);
    record.meanY = F(s.meanY);
    std::fill(std::begin(record.reserved13to17), std::end(record.reserved13to17), 0.0f);
    record.maxX = F(s.maxX);
    record.maxY = F(s.maxY);
    record.minX = F(s.minX);
    record.minY = F(s.minY);
    record.stdDevX = F(s.stdDevX);
    record.stdDevY = F(s.stdDevY);
    record.vfy = F(vfy);
    record.lfs = F(lfsValue);
    record.speedStdDev = F(s.speedStdDev);
    record.ellipseSemiAxisA = F(s.semiAxisA);
    record.ellipseSemiAxisB = F(s.semiAxisB);
    record.ellipseOrientationRad = F(s.orientationRad);
    record.correlationXY = F(s.correlation);
    record.sumAbsStepsX = F(s.sumAbsDx);
    record.sumAbsStepsY = F(s.sumAbsDy);

    if (withAngles) {
        // Sway angles of the inverted pendulum, from the samples in millimetres.
        const double h = cgHeightMm();
        const size_t n = sampleCount();
        double sumAp = 0.0, sumLat = 0.0;
        for (size_t i = 0; i < n; ++i) {
            sumAp += std::atan((static_cast<double>(m_raw.y(i)) - m_references.yAxisMm) / h);
            sumLat += std::atan(static_cast<double>(m_raw.x(i)) / h);
        }
        record.meanApAngleDeg = F(sumAp / static_cast<double>(n) * kRadToDeg);
        record.meanLateralAngleDeg = F(sumLat / static_cast<double>(n) * kRadToDeg);
        // Size 42 and 170 cm at the default percentages: atan((25.0 + 28.5) / 935) = 3.28 degrees.
        record.footLineAngleDeg =
            F(std::atan((m_references.yFootMm - m_references.yAxisMm) / h) * kRadToDeg);
    }
    return true;
}

bool TResultPosturo::filteredPass(StabiloRecord &record) const
{
    if (!canCompute())
        return false;
    const auto f = static_cast<size_t>(m_trial.frequencyHz);
    const std::vector<double> xs = seriesX(true);
    const std::vector<double> ys = seriesY(true);
    // The estimate's first and last three seconds are flat: leave them out.
    const size_t n = xs.size();
    const size_t first = 3 * f;
    // 1000 samples at 40 Hz leave 760, from 120 to 879. At six seconds or less the count is 0,
    // which also keeps the unsigned subtraction from wrapping.
    const size_t count = n > 6 * f ? n - 6 * f : 0;
    const PassStats s = parameterPass(xs, ys, std::min(first, n), count,
                                      m_trial.frequencyHz, false);
    record.filteredMeanX = static_cast<float>(s.meanX);
    record.filteredMeanY = static_cast<float>(s.meanY);
    record.filteredPathLength = static_cast<float>(s.pathLength);
    record.filteredEllipseArea = static_cast<float>(s.area);
    record.filteredMeanSpeed = static_cast<float>(s.meanSpeed);
    return true;
}

// Neither result is checked: when the trial cannot be computed the record keeps what the caller
// put in it.
void TResultPosturo::computeStabilo(StabiloRecord &record) const
{
    rawPass(record, true);
    filteredPass(record);
}

std::vector<float> TResultPosturo::spectrum(bool filtered, int axis,
                                            SpectrumOptions options) const
{
    return axisSpectrum(toFloats(axis == 0 ? seriesX(filtered) : seriesY(filtered)), options);
}

// Runs the whole analysis for X, then Y. The checks precede any write, so a false return leaves
// the record as it was.
bool TResultPosturo::spectralPass(SpectralRecord &record, bool filtered) const
{
    if (!canCompute())
        return false;
    const size_t n = stream(filtered).size() < sampleCount() ? stream(filtered).size()
                                                             : sampleCount();
    if (n == 0 || n > kMaxSpectrumSamples)
        return false;
    const double f = m_trial.frequencyHz;
    const auto frequencyOf = [f, n](size_t i) {
        // Multiplying before dividing matters at the inclusive band limits: 4 x 40 / 1000 rounds
        // to the same double as the literal 0.16, while multiplying by a rounded bin width could
        // land just beside it.
        return static_cast<double>(i) * f / static_cast<double>(n);
    };

    for (int axis = 0; axis < 2; ++axis) {
        const auto ax = static_cast<size_t>(axis);
        const std::vector<float> values =
            toFloats(axis == 0 ? seriesX(filtered) : seriesY(filtered));

        // Peaks: every fall of the spectrum records the value before it.
        const std::vector<float> s = axisSpectrum(values, m_spectrum);
        int peaks = 0;
        // Values 5, 3, 2, 4, 1 record 5, 3 and 4, at indices 0, 1 and 3. The scan stops after ten
        // entries, so the lowest frequencies win, not the largest amplitudes.
        for (size_t i = 1; i < n / 2 && peaks < kPeakCount; ++i) {
            if (s[i] < s[i - 1]) {
                record.peakFrequencyHz[peaks][ax] = static_cast<float>(frequencyOf(i - 1));
                record.peakAmplitude[peaks][ax] = s[i - 1];
                ++peaks;
            }
        }

        // Energy bands of the Hamming amplitude spectrum, bounds included.
        const std::vector<float> ham =
            axisSpectrum(values, {SpectrumOutput::Amplitude, SpectrumWindow::Hamming});
        double band1 = 0.0, band2 = 0.0, total = 0.0;
        // Bin 0, the constant part, is skipped, and ham[n / 2] is read, so the spectrum must hold
        // n/2 + 1 values. At 40 Hz and 1000 samples the bins are 0.04 Hz apart: band 1 takes bins
        // 4 to 6, band 2 bins 7 and 8, the total bins 1 to 15. A flat spectrum would give shares
        // of 20 % and 13.3 %.
        for (size_t h = 1; h <= n / 2; ++h) {
            const double fh = frequencyOf(h);
            if (fh >= 0.16 && fh <= 0.24)
                band1 += ham[h];
            if (fh >= 0.26 && fh <= 0.34)
                band2 += ham[h];
            if (fh >= 0.04 && fh <= 0.6)
                total += ham[h];
        }
        // A signal with no energy between 0.04 and 0.6 Hz gets 0 % instead of a division by zero.
        const float share1 = total != 0.0 ? static_cast<float>(100.0 * band1 / total) : 0.0f;
        const float share2 = total != 0.0 ? static_cast<float>(100.0 * band2 / total) : 0.0f;
        if (filtered) {
            record.band016to024FilteredPercent[ax] = share1;
        } else {
            record.band016to024RawPercent[ax] = share1;
            record.band026to034RawPercent[ax] = share2;
        }
    }
    return true;
}

// Both passes write the peak fields, so the order counts: peaks found in the filtered signal
// replace the raw ones.
void TResultPosturo::computeSpectral(SpectralRecord &record) const
{
    spectralPass(record, false);
    spectralPass(record, true);
}

// The kind decides which members are filled: counts for the two histograms, floats for the others.
// Members a kind does not use are left as constructed.
GraphOutput TResultPosturo::graph(GraphKind kind) const
{
    GraphOutput out;
    const size_t n = sampleCount();
    switch (kind) {
    case GraphKind::RawSeries:
    case GraphKind::FilteredSeries: {
        const bool filtered = kind == GraphKind::FilteredSeries;
        out.first = toFloats(seriesX(filtered));
        out.second = toFloats(seriesY(filtered));
        // A filtered stream shorter than the raw one is padded with zeros, so both curves have n
        // places.
        out.first.resize(n, 0.0f);
        out.second.resize(n, 0.0f);
        break;
    }
    case GraphKind::RawSpectrum:
    case GraphKind::FilteredSpectrum: {
        // n/2 spectrum values, the rest of the n places 0.
        const bool filtered = kind == GraphKind::FilteredSpectrum;
        out.first = spectrum(filtered, 0, m_spectrum);
        out.second = spectrum(filtered, 1, m_spectrum);
        for (std::vector<float> *v : {&out.first, &out.second}) {
            // Drops the value at index n/2, the last one the spectrum holds.
            if (!v->empty())
                v->pop_back();
            v->resize(n, 0.0f);
        }
        break;
    }
    case GraphKind::PositionHistogram:
    case GraphKind::MeanHistogram: {
        const std::vector<double> xs = seriesX(false);
        const std::vector<double> ys = seriesY(false);
        const bool aroundMeans = kind == GraphKind::MeanHistogram;
        // The fixed-size spans below require a vector of exactly this many elements, so the resize
        // has to come first.
        out.firstCounts.resize(kHistogramBins);
        out.secondCounts.resize(kHistogramBins);
        positionHistogram(xs, aroundMeans ? mean(xs) : 0.0,
                          std::span<uint16_t, kHistogramBins>(out.firstCounts));
        positionHistogram(ys, aroundMeans ? mean(ys) : 0.0,
                          std::span<uint16_t, kHistogramBins>(out.secondCounts));
        break;
    }
    case GraphKind::DirectionDiagram: {
        const std::vector<double> xs = seriesX(false);
        const std::vector<double> ys = seriesY(false);
        out.first.resize(kDirectionBins);
        out.second.resize(kDirectionBins);
        directionDiagram(xs, ys, mean(xs), mean(ys),
                         std::span<float, kDirectionBins>(out.first),
                         std::span<float, kDirectionBins>(out.second));
        break;
    }
    case GraphKind::AutoCorrelation: {
        const std::vector<double> xs = seriesX(false);
        const std::vector<double> ys = seriesY(false);
        // correlationSeries wants an output as long as its inputs; the padding to n places follows
        // afterwards.
        out.first.resize(xs.size());
        out.second.resize(ys.size());
        correlationSeries(xs, xs, out.first);
        correlationSeries(ys, ys, out.second);
        out.first.resize(n, 0.0f);
        out.second.resize(n, 0.0f);
        break;
    }
    case GraphKind::CrossCorrelation: {
        const std::vector<double> xs = seriesX(false);
        const std::vector<double> ys = seriesY(false);
        // X is correlated with Y into first alone. Both series come from the raw stream and so
        // have equal length, as the function requires.
        out.first.resize(xs.size());
        correlationSeries(xs, ys, out.first);
        out.first.resize(n, 0.0f);
        break;
    }
    }
    return out;
}

} // namespace vt::posturo

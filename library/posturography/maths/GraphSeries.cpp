/*
 * Computes the data behind three graphs: a histogram of distances from a centre, a count of points
 * per direction around a mean, and the correlation of two series over a range of shifts. The three
 * functions are independent and write into buffers owned by the caller. The correlation builds
 * prefix sums once per series, so the mean and spread of a shifted segment cost constant time and
 * only the cross products are summed anew for each shift.
 */
#include "GraphSeries.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace vt::posturo {

void positionHistogram(std::span<const double> values, double centre,
                       std::span<uint16_t, kHistogramBins> counts)
{
    std::fill(counts.begin(), counts.end(), uint16_t{0});
    for (double v : values) {
        const double d = v - centre;
        if (std::isnan(d))
            continue;
        // Halves round away from zero, so 2.5 goes to 3 and -2.5 to -3. The two end bins also
        // collect everything beyond the range.
        const double rounded = std::clamp(std::round(d), double{-kHistogramHalfRange},
                                          double{kHistogramHalfRange});
        const auto bin = static_cast<size_t>(static_cast<int>(rounded) + kHistogramHalfRange);
        // A full counter stays at its maximum instead of wrapping to 0.
        if (counts[bin] < UINT16_MAX)
            ++counts[bin];
    }
}

void directionDiagram(std::span<const double> xs, std::span<const double> ys, double meanX,
                      double meanY, std::span<float, kDirectionBins> first,
                      std::span<float, kDirectionBins> second)
{
    constexpr double kSectorRad = std::numbers::pi / 18.0; // 10 degrees
    std::vector<uint32_t> counts(kDirectionBins, 0);
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i) {
        const double dx = xs[i] - meanX;
        const double dy = ys[i] - meanY;
        if (std::isnan(dx) || std::isnan(dy))
            continue;
        // A point exactly on the mean counts as +90 degrees, where atan2 would give 0.
        const double angle = dx == 0.0 ? (dy < 0.0 ? -std::numbers::pi / 2 : std::numbers::pi / 2)
                                       : std::atan2(dy, dx);
        // Shifts -180..180 degrees to 0..36: straight right (0) gives 18 and +90 degrees gives 27.
        // The clamp keeps the index inside the array.
        const long bin = std::lround(angle / kSectorRad + 18.0);
        ++counts[static_cast<size_t>(std::clamp(bin, 0L, long{kDirectionBins - 1}))];
    }
    for (size_t i = 0; i < kDirectionBins; ++i) {
        // Adding pi undoes the shift of 18 sectors, up to a full turn: bin 27 gives 270 + 180 =
        // 450 degrees, which is +90 again.
        const double direction = static_cast<double>(i) * kSectorRad + std::numbers::pi;
        first[i] = static_cast<float>(counts[i] * std::cos(direction));
        second[i] = static_cast<float>(counts[i] * std::sin(direction));
    }
}

namespace {

// Prefix sums of a series and of its squares, for the mean and spread of any segment.
struct PrefixSums
{
    std::vector<double> sum;
    std::vector<double> sumSquares;

    explicit PrefixSums(std::span<const double> v) : sum(v.size() + 1, 0.0),
                                                     sumSquares(v.size() + 1, 0.0)
    {
        // Entry i holds the sum of the first i values, so a segment sum is the difference of two
        // entries, with no special case at 0.
        for (size_t i = 0; i < v.size(); ++i) {
            sum[i + 1] = sum[i] + v[i];
            sumSquares[i + 1] = sumSquares[i] + v[i] * v[i];
        }
    }
    // Sum of squared deviations from the mean over [from, from + m).
    double spread(size_t from, size_t m) const
    {
        const double s = sum[from + m] - sum[from];
        const double q = sumSquares[from + m] - sumSquares[from];
        // For 1, 2, 3 this is 14 - 36 / 3 = 2. Rounding can push a tiny spread below zero, hence
        // the floor; m must not be 0.
        return std::max(q - s * s / static_cast<double>(m), 0.0);
    }
    double segmentSum(size_t from, size_t m) const { return sum[from + m] - sum[from]; }
};

// Pearson coefficient of lead[0 .. m) with lag[k .. k + m).
double segmentCorrelation(std::span<const double> lead, const PrefixSums &leadSums,
                          std::span<const double> lag, const PrefixSums &lagSums, size_t k,
                          size_t m)
{
    const double leadSpread = leadSums.spread(0, m);
    const double lagSpread = lagSums.spread(k, m);
    // A segment whose spread is lost in rounding counts as constant.
    const double tiny = 1e-12;
    // The threshold grows with the segment's own sum of squares. Returning 0 here also avoids
    // dividing by a zero spread below.
    if (leadSpread <= tiny * (1.0 + leadSums.sumSquares[m])
        || lagSpread <= tiny * (1.0 + lagSums.sumSquares[k + m] - lagSums.sumSquares[k]))
        return 0.0;
    double cross = 0.0;
    for (size_t j = 0; j < m; ++j)
        cross += lead[j] * lag[k + j];
    // Equals the sum of products of deviations from the segment means: lead 1, 2 and lag 3, 5 give
    // 13 - 3 * 8 / 2 = 1, and with spreads 0.5 and 2 the coefficient is 1.
    const double centredCross = cross - leadSums.segmentSum(0, m) * lagSums.segmentSum(k, m)
                                            / static_cast<double>(m);
    return std::clamp(centredCross / std::sqrt(leadSpread * lagSpread), -1.0, 1.0);
}

} // namespace

void correlationSeries(std::span<const double> a, std::span<const double> b,
                       std::span<float> out)
{
    const size_t n = a.size();
    if (b.size() != n || out.size() < n)
        throw std::invalid_argument("correlation series of unequal lengths");
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    // Each coefficient uses m = n / 2 pairs, so shifts up to n - m stay inside the series.
    const size_t m = n / 2;
    if (m == 0)
        return;
    // Centre both series on their means first: the coefficients do not change and the
    // running sums keep their precision for trials far from the origin.
    const auto centred = [n](std::span<const double> v) {
        double sum = 0.0;
        for (double x : v)
            sum += x;
        const double mean = sum / static_cast<double>(n);
        std::vector<double> c(v.begin(), v.end());
        for (double &x : c)
            x -= mean;
        return c;
    };
    const std::vector<double> ca = centred(a);
    const std::vector<double> cb = centred(b);
    const PrefixSums aSums(ca);
    const PrefixSums bSums(cb);
    for (size_t k = 0; k < m; ++k)
        out[k] = static_cast<float>(segmentCorrelation(ca, aSums, cb, bSums, k, m));
    // Shifts the other way fill the output from its end. For n = 5, m is 2: the first loop writes
    // 0 and 1, this one writes 4, 3 and 2.
    for (size_t k = 1; k <= n - m; ++k)
        out[n - k] = static_cast<float>(segmentCorrelation(cb, bSums, ca, aSums, k, m));
}

} // namespace vt::posturo

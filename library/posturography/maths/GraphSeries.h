// Histograms, direction diagram and correlation curves of a stabilogram (graph kinds 1, 2,
// 4, 5 and 6).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vt::posturo {

// Position histogram: bins for -480 .. 480 length units.
inline constexpr int kHistogramHalfRange = 480;
inline constexpr size_t kHistogramBins = 2 * kHistogramHalfRange + 1; // 961

// Direction diagram: 37 sectors of 10 degrees from -180 to +180 degrees.
inline constexpr size_t kDirectionBins = 37;

// Counts each value minus `centre`, rounded to the nearest whole unit (halves away from
// zero), into the bin of -480 .. 480; values beyond go to the end bins, values that are not
// numbers are skipped. Counts stop at 65535.
void positionHistogram(std::span<const double> values, double centre,
                       std::span<uint16_t, kHistogramBins> counts);

// For each sample the angle of (x - meanX, y - meanY) in -pi..pi (+-pi/2 straight up or
// down, +pi/2 for a sample on the mean point) is counted in sector round(angle / 10 deg + 18);
// point i of the diagram is count_i (cos, sin)(i x 10 deg + pi).
void directionDiagram(std::span<const double> xs, std::span<const double> ys, double meanX,
                      double meanY, std::span<float, kDirectionBins> first,
                      std::span<float, kDirectionBins> second);

// Normalised correlation of series a with series b, n = a.size() = b.size() values in out.
// With m = n/2: out[k], k = 0 .. m-1, correlates a[0 .. m) with b[k .. k+m) (b lagging by
// k); out[n - k], k = 1 .. n-m, correlates b[0 .. m) with a[k .. k+m) (a lagging by k, the
// lags counted from the end as in a circular correlation). Each value is the Pearson
// coefficient of the two half-length segments, each centred on its own mean, so that it
// lies in -1..1; it is 0 when either segment is constant.
void correlationSeries(std::span<const double> a, std::span<const double> b,
                       std::span<float> out);

} // namespace vt::posturo

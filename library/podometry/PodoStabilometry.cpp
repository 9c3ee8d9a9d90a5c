/*
 * Turns the centre of pressure of successive plate images into a sway path, then into a record of
 * figures and a list of step speeds. copPath must come first: it drops unusable images and scales
 * the rest to the length unit. podoStabilometry then takes extremes, means and path length from
 * the force-plate pass, and adds speeds, variances, areas and the directional index itself.
 * Nothing is kept between calls, and the results depend on the points being in recording order and
 * evenly spaced by the image period.
 */
#include "PodoStabilometry.h"

#include "ResultPosturo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::podo {

namespace {

constexpr double kMsPerSecond = 1000.0;
constexpr double kPercent = 100.0;
constexpr double kFullTurnDeg = 360.0;

// Sample variance of values given by their count, sum and sum of squares; 0 below two.
double sampleVariance(double count, double sum, double sumSquares)
{
    if (count < 2.0)
        return 0.0;
    // Needs no second pass over the values: 1, 2 and 3 give (3 × 14 - 6 × 6) / (3 × 2) = 1.
    return (count * sumSquares - sum * sum) / (count * (count - 1.0));
}

double sampleStdDev(std::span<const double> values)
{
    double sum = 0.0, sumSquares = 0.0;
    for (double v : values) {
        sum += v;
        sumSquares += v * v;
    }
    // For nearly equal values rounding can leave a tiny negative variance, and its square root
    // would be NaN without the abs.
    return std::sqrt(std::abs(
        sampleVariance(static_cast<double>(values.size()), sum, sumSquares)));
}

// Share (%) of the steps whose direction falls in the most populated sector.
double directionalIndexPercent(const CopPath &p)
{
    std::array<int, kDirectionSectors> counts{};
    int steps = 0;
    for (size_t i = 1; i < p.xs.size(); ++i) {
        const double dx = p.xs[i] - p.xs[i - 1];
        const double dy = p.ys[i] - p.ys[i - 1];
        if (dx == 0.0 && dy == 0.0)
            continue; // a still point has no direction
        double deg = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        // atan2 answers from -180 to 180 degrees; the shift makes -90 into 270, so that the sector
        // index is not negative.
        if (deg < 0.0)
            deg += kFullTurnDeg;
        // A tiny negative angle plus 360 can round to exactly 360, whose index would be one past
        // the last sector.
        const auto sector = std::min(kDirectionSectors - 1,
                                     static_cast<int>(deg / (kFullTurnDeg / kDirectionSectors)));
        ++counts[static_cast<size_t>(sector)];
        ++steps;
    }
    if (steps == 0)
        return 0.0;
    // Still points are left out of the divisor too: 4 of 10 moving steps in the fullest sector
    // give 40.
    return kPercent * *std::max_element(counts.begin(), counts.end()) / steps;
}

} // namespace

CopPath copPath(std::span<const TResults> results, const ImageGeometry &geometry,
                double lengthUnitFactor)
{
    CopPath p;
    for (const TResults &r : results) {
        // The points on either side of a dropped image become neighbours, and later counts are of
        // points kept, not of images.
        if (!r.valid || !r.global.valid)
            continue;
        p.xs.push_back(static_cast<double>(r.global.x) * geometry.pitch1Mm * lengthUnitFactor);
        p.ys.push_back(static_cast<double>(r.global.y) * geometry.pitch2Mm * lengthUnitFactor);
    }
    return p;
}

PodoStabilo podoStabilometry(const CopPath &path, double imagePeriodMs, double areaFactor)
{
    PodoStabilo out;
    const size_t n = std::min(path.xs.size(), path.ys.size());
    // Leaves the default result for an empty path or a period that cannot be divided by. The code
    // below relies on at least one point.
    if (n == 0 || imagePeriodMs <= 0.0)
        return out;

    // Means, extremes, path length and absolute steps are those of a force-plate trial
    // sampled at the image rate.
    const double frequencyHz = kMsPerSecond / imagePeriodMs;
    const posturo::PassStats s = posturo::parameterPass(path.xs, path.ys, 0, n, frequencyHz,
                                                        false);
    // Counts points, not steps: 100 points at 10 ms make 1000 ms.
    const double durationMs = static_cast<double>(n) * imagePeriodMs;
    const double speedX = s.sumAbsDx / durationMs * kMsPerSecond;
    const double speedY = s.sumAbsDy / durationMs * kMsPerSecond;

    // Step speeds along each axis, and each step's share of the mean speed.
    double sumSx = 0.0, sumSxx = 0.0, sumSy = 0.0, sumSyy = 0.0;
    for (size_t i = 1; i < n; ++i) {
        const double dx = std::abs(path.xs[i] - path.xs[i - 1]);
        const double dy = std::abs(path.ys[i] - path.ys[i - 1]);
        const double sx = dx / imagePeriodMs * kMsPerSecond;
        const double sy = dy / imagePeriodMs * kMsPerSecond;
        sumSx += sx;
        sumSxx += sx * sx;
        sumSy += sy;
        sumSyy += sy * sy;
        // Divided by the whole duration, unlike sx and sy, so the list adds up to the mean speed
        // along the path. A step of 3 by 4 among 100 points at 10 ms has sx = 300 but is stored as
        // 5.
        out.stepSpeeds.push_back(
            static_cast<float>(std::sqrt(dx * dx + dy * dy) / durationMs * kMsPerSecond));
    }
    // A single point gives 0 steps, an empty speed list and speed variances of 0.
    const auto steps = static_cast<double>(n - 1);

    double meanSquaredDistance = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double dx = path.xs[i] - s.meanX;
        const double dy = path.ys[i] - s.meanY;
        meanSquaredDistance += (dx * dx + dy * dy) / static_cast<double>(n);
    }

    const double rangeX = s.maxX - s.minX;
    const double rangeY = s.maxY - s.minY;
    const double stdDevX = sampleStdDev(path.xs);
    const double stdDevY = sampleStdDev(path.ys);
    const auto F = [](double v) { return static_cast<float>(v); };
    PodoStabiloRecord &r = out.record;
    r[0] = F(s.pathLength);
    // Area of the ellipse whose axes are the two ranges: 20 by 10 gives π × 10 × 5, about 157.
    r[1] = F(std::numbers::pi * (rangeX / 2.0) * (rangeY / 2.0));
    // Combines the mean speeds of the two axes, which is not the path length over time: opposite
    // turns of direction add up per axis.
    r[2] = F(std::sqrt(speedX * speedX + speedY * speedY));
    r[3] = F(speedX);
    r[4] = F(sampleVariance(steps, sumSx, sumSxx));
    r[5] = r[22] = F(stdDevX);
    r[6] = F(rangeX);
    r[7] = F(speedY);
    r[8] = F(sampleVariance(steps, sumSy, sumSyy));
    r[9] = r[23] = F(stdDevY);
    r[10] = F(rangeY);
    r[11] = F(s.meanX);
    r[12] = F(s.meanY);
    r[13] = F(path.xs[0]);
    r[14] = F(path.ys[0]);
    r[15] = F(std::abs(rangeX * rangeY) * areaFactor);
    // Area of the circle whose radius is the root mean square distance of the points from their
    // mean position.
    r[16] = F(std::numbers::pi * meanSquaredDistance * areaFactor);
    r[17] = F(directionalIndexPercent(path));
    r[18] = F(s.maxX);
    r[19] = F(s.maxY);
    r[20] = F(s.minX);
    r[21] = F(s.minY);
    return out;
}

} // namespace vt::podo

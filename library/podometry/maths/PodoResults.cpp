/*
 * Turns the cells of a pressure image into load sums, centres, surfaces, pressures, medial and
 * lateral zones and a foot axis. The cell statistics all come from one clipped walk over the
 * loaded cells, which feeds either a Tally or a running centre. Region and zone pressures leave
 * here raw, so the caller has to compute the results first and then scale them once with the
 * acquisition's largest image sum. The axis work is layered: loaded rows, then the two end
 * centres, then the line, then the midfoot or zone decision. No state is kept between calls.
 */
#include "PodoResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt::podo {

namespace {

// Kind of the two-foot dynamic acquisition (TypeAcq 1).
constexpr int kKindTwoFootDynamic = 1;
// Square millimetres per square centimetre.
constexpr double kMm2PerCm2 = 100.0;
// Grams per kilogram.
constexpr double kGramsPerKg = 1000.0;
// Parts of the footprint's length (from the front) that make the midfoot.
constexpr double kMidfootFrom = 0.4;
constexpr double kMidfootTo = 0.7;

// Intersects rect with the image. With 64 columns, a rectangle starting at column -3 and 10 wide
// becomes columns 0 to 6. The end is clamped no lower than the clamped start, so a rectangle
// wholly outside gives size 0, not a negative one.
CellRect clip(const CellRect &rect, const ImageGeometry &g)
{
    // In 64 bits: a rectangle from outside may start or reach anywhere in the int range.
    const int64_t columns = std::max(g.columns, 0);
    const int64_t rows = std::max(g.rows, 0);
    const int64_t x0 = std::clamp<int64_t>(rect.firstColumn, 0, columns);
    const int64_t y0 = std::clamp<int64_t>(rect.firstRow, 0, rows);
    const int64_t x1 =
        std::clamp<int64_t>(int64_t(rect.firstColumn) + std::max(rect.columns, 0), x0, columns);
    const int64_t y1 =
        std::clamp<int64_t>(int64_t(rect.firstRow) + std::max(rect.rows, 0), y0, rows);
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

double cellAreaCm2(const ImageGeometry &g)
{
    return double(g.pitch1Mm) * double(g.pitch2Mm) / kMm2PerCm2;
}

// Visits every loaded cell of rect (clipped) row by row: f(column, row, value).
template <typename F>
void forLoadedCells(const ImageView &image, const CellRect &rect, uint8_t threshold, F &&f)
{
    // Without cells nothing is visited, so callers see the same empty tally as for an unloaded
    // region.
    if (image.cells == nullptr)
        return;
    const CellRect c = clip(rect, image.geometry);
    for (int y = c.firstRow; y < c.firstRow + c.rows; ++y) {
        for (int x = c.firstColumn; x < c.firstColumn + c.columns; ++x) {
            const uint8_t v = image.at(x, y);
            // The comparison is strict, so even a threshold of 0 skips empty cells. Each visited
            // value is therefore at least 1, and a nonzero cell count implies a nonzero sum.
            if (v > threshold)
                f(x, y, v);
        }
    }
}

// Load statistics of a set of cells, and the pressures they give.
struct Tally
{
    int32_t cells = 0;
    int64_t sum = 0;
    uint8_t maxValue = 0;

    void add(uint8_t v)
    {
        ++cells;
        sum += v;
        maxValue = std::max(maxValue, v);
    }
    // Unrounded surface, cm².
    double surface(const ImageGeometry &g) const { return cells * cellAreaCm2(g); }
    // Uses the unrounded surface, so small regions do not pick up the error of whole cm². Example:
    // 70 kg, a sum of 200 and 4 cells of 1 cm² give 70 × 200 × 1000 / 4 = 3,500,000 raw.
    double meanPressure(const ImageGeometry &g, float weightKg) const
    {
        const double s = surface(g);
        return s > 0.0 ? weightKg * double(sum) * kGramsPerKg / s : 0.0;
    }
    double peakPressure(const ImageGeometry &g, float weightKg) const
    {
        // The sum and the cell count cancel out, leaving weight × 1000 × maximum / cell area. With
        // a maximum of 80 in the example above, that is 3,500,000 × 80 × 4 / 200 = 5,600,000.
        return sum > 0 ? meanPressure(g, weightKg) * maxValue * cells / double(sum) : 0.0;
    }
};

int32_t roundedSurface(double cm2)
{
    return static_cast<int32_t>(std::lround(cm2));
}

float cellPressureOf(const ImageGeometry &g, float weightKg)
{
    const double area = double(g.pitch1Mm) * double(g.pitch2Mm);
    // A pitch of 0 would divide by zero, so it gives a cell pressure of 0.
    return area > 0.0 ? static_cast<float>(weightKg * kGramsPerKg * kMm2PerCm2 / area) : 0.0f;
}

// Rows from the first to the last loaded row of rect; false when nothing is loaded.
bool footprintRows(const ImageView &image, const CellRect &rect, uint8_t threshold, int *first,
                   int *last)
{
    *first = std::numeric_limits<int>::max();
    *last = -1;
    forLoadedCells(image, rect, threshold, [&](int, int y, uint8_t) {
        *first = std::min(*first, y);
        *last = std::max(*last, y);
    });
    // Rows are never negative after clipping, so -1 surviving means no cell was visited. In that
    // case first still holds the largest int and must not be used.
    return *last >= 0;
}

// Geometric centre of the loaded cells of rect between rows from and to (inclusive).
CellPoint geometricCentre(const ImageView &image, CellRect rect, int from, int to,
                          uint8_t threshold)
{
    // rect is a copy: its columns are kept and its rows replaced, so callers pass rows that were
    // found inside the original rectangle.
    rect.firstRow = from;
    rect.rows = to - from + 1;
    double sx = 0.0, sy = 0.0;
    int n = 0;
    forLoadedCells(image, rect, threshold, [&](int x, int y, uint8_t) {
        sx += x;
        sy += y;
        ++n;
    });
    if (n == 0)
        return {};
    return {true, float(sx / n), float(sy / n)};
}

} // namespace

CellRect wholeImage(const ImageGeometry &geometry)
{
    return {0, 0, geometry.columns, geometry.rows};
}

CellRect partColumns(const ImageGeometry &geometry, int part)
{
    // With an odd count the middle column goes to the right half: 5 columns split into 0 to 1 and
    // 2 to 4.
    const int half = geometry.columns / 2;
    switch (part) {
    case 1:
        return {0, 0, half, geometry.rows};
    case 2:
        return {half, 0, geometry.columns - half, geometry.rows};
    default:
        return wholeImage(geometry);
    }
}

TResults regionResult(const ImageView &image, const CellRect &rect, const LoadSettings &load)
{
    TResults r;
    Tally t;
    int64_t sumX = 0;
    int64_t sumY = 0;
    // The maximum is compared before the tally takes the value in. After add() the test could
    // never be true, and maxCell would stay unset.
    forLoadedCells(image, rect, load.threshold, [&](int x, int y, uint8_t v) {
        // The first cell holding the highest value is the maximum cell.
        if (v > t.maxValue)
            r.maxCell = {true, float(x), float(y)};
        t.add(v);
        sumX += int64_t(x) * v;
        sumY += int64_t(y) * v;
    });
    // A fresh result is returned because maxCell may already have been set, for instance by a
    // single cell of value 1.
    if (t.sum < kMinimumLoad)
        return TResults{};
    r.valid = true;
    // Each cell pulls the centre by its value: 10 in column 2 and 30 in column 4 give (20 + 120) /
    // 40 = 3.5.
    r.global = {true, float(double(sumX) / double(t.sum)), float(double(sumY) / double(t.sum))};
    r.maxValue = t.maxValue;
    r.sum = static_cast<int32_t>(t.sum);
    r.loadedCells = t.cells;
    if (t.cells < kMinimumCellsForPressure)
        return r;
    const ImageGeometry &g = image.geometry;
    r.cellPressure = cellPressureOf(g, load.weightKg);
    r.surface = roundedSurface(t.surface(g));
    r.meanPressure = t.meanPressure(g, load.weightKg);
    r.peakPressure = t.peakPressure(g, load.weightKg);
    return r;
}

CellPoint centreOfPressure(const ImageView &image, const CellRect &rect, uint8_t threshold)
{
    // The weight only enters the pressures, so 0 does not affect the centre.
    return regionResult(image, rect, LoadSettings{0.0f, threshold}).global;
}

TResults imageResult(const ImageView &image, const LoadSettings &load)
{
    const ImageGeometry &g = image.geometry;
    const CellPoint left = centreOfPressure(image, partColumns(g, 1), load.threshold);
    const CellPoint right = centreOfPressure(image, partColumns(g, 2), load.threshold);
    TResults r = regionResult(image, wholeImage(g), load);
    // regionResult leaves the half centres unset, so they are filled in here. A half with too
    // little load keeps an invalid centre even when the whole image is valid.
    r.left = left;
    r.right = right;
    return r;
}

// Works in place, so a second call on the same result would divide again. cellPressure is left raw
// on purpose of its use in valuePressure, which does its own division by the largest sum.
void scalePressures(TResults &result, int64_t largestSum, float pressureFactor)
{
    const double f = largestSum > 0 ? double(pressureFactor) / double(largestSum) : 0.0;
    result.meanPressure *= f;
    result.peakPressure *= f;
    for (size_t z = 0; z < 2; ++z) {
        result.zoneMean[z] *= f;
        result.zonePeak[z] *= f;
    }
}

double valuePressure(double value, float cellPressure, int64_t largestSum, float pressureFactor)
{
    if (largestSum <= 0)
        return 0.0;
    // Gives the same figure as a scaled peak: value 80, cell pressure 70,000 and largest sum 1000
    // with factor 1 give 5600, as does 5,600,000 / 1000.
    return value * double(cellPressure) / double(largestSum) * double(pressureFactor);
}

// Example with 20 images, so 10 per foot: number 3 of part 2 is index 10 + 3 - 1 = 12, while
// number 11 is index 20 for part 1 and 21 for part 2. The maximum test comes first, since both
// parts share those numbers.
int32_t imageIndexForPart(int kind, int32_t imageCount, int32_t imageNumber, int part)
{
    if (kind != kKindTwoFootDynamic)
        return imageNumber - 1;
    const int32_t half = imageCount / 2;
    if (imageNumber > half)
        return part == 1 ? imageCount : imageCount + 1;
    if (part == 2)
        return half + imageNumber - 1;
    return imageNumber - 1;
}

// The two maximum images are tested first, because the halving test at the end would put both on
// the right foot. With 20 images, indices 0 to 9 and 20 are left, 10 to 19 and 21 right.
int footOfImage(int32_t imageIndex, int32_t imageCount)
{
    if (imageIndex == imageCount)
        return kFootLeft;
    if (imageIndex == imageCount + 1)
        return kFootRight;
    return imageIndex < imageCount / 2 ? kFootLeft : kFootRight;
}

int splitRowForFraction(int rows, float fraction)
{
    const double split = std::round(double(rows) * double(fraction));
    if (!(split > 0.0)) // also NaN
        return 0;
    // Compared while still a double, so a huge or infinite value is never converted to int.
    return split >= rows ? rows : int(split);
}

std::array<DistributionRecord, 2> frontRearDistribution(const ImageView &image,
                                                        const CellRect &rect, int split,
                                                        const LoadSettings &load)
{
    const ImageGeometry &g = image.geometry;
    // The whole image is the base of the percentages, so the two sides add up to 100 only when
    // rect's columns hold all the load.
    const int32_t total = regionResult(image, wholeImage(g), load).sum;
    split = std::clamp(split, 0, g.rows);
    // Only the columns of rect matter; its rows are replaced by those on either side of the split.
    const CellRect columns = clip(rect, g);
    const CellRect front{columns.firstColumn, 0, columns.columns, split};
    const CellRect rear{columns.firstColumn, split, columns.columns, g.rows - split};

    std::array<DistributionRecord, 2> out;
    const std::array<CellRect, 2> sides{front, rear};
    for (size_t i = 0; i < 2; ++i) {
        // A side with fewer than kMinimumCellsForPressure cells still brings its sum, so it can
        // have a percentage and a surface of 0.
        const TResults side = regionResult(image, sides[i], load);
        out[i].surfaceCm2 = side.surface;
        out[i].percentOfImage = total > 0 ? 100.0 * side.sum / total : 0.0;
    }
    const double f = out[0].percentOfImage;
    const double r = out[1].percentOfImage;
    // Handled apart because an unloaded part would otherwise divide 0 by 0.
    if (f == 0.0) {
        out[0].share = 0.0;
        out[1].share = r > 0.0 ? 100.0 : 0.0;
    } else {
        out[0].share = 100.0 * f / (f + r);
        // Taken as the remainder so that the two shares complete each other. Front 30 % and rear
        // 10 % of the image give shares of 75 and 25.
        out[1].share = 100.0 - out[0].share;
    }
    return out;
}

// Assigns each loaded cell by its nearest usable centre, so the dividing column can change from
// cell to cell along the foot. At equal distance the earlier centre in footCentres wins.
TResults medialZones(const ImageView &image, const CellRect &rect,
                     std::span<const CellPoint> footCentres, int foot, const LoadSettings &load)
{
    TResults r;
    std::array<Tally, 2> zones;
    bool anyCentre = false;
    forLoadedCells(image, rect, load.threshold, [&](int x, int y, uint8_t v) {
        const CellPoint *nearest = nullptr;
        double best = std::numeric_limits<double>::max();
        for (const CellPoint &c : footCentres) {
            if (!c.valid || c.x == 0.0f)
                continue;
            const double d = std::hypot(double(x) - c.x, double(y) - c.y);
            if (d < best) {
                best = d;
                nearest = &c;
            }
        }
        // Whether a centre is usable does not depend on the cell, so this drops either every cell
        // or none.
        if (nearest == nullptr)
            return;
        anyCentre = true;
        const bool rightSide = double(x) >= double(nearest->x);
        // The right side of a left foot is its medial side, of a right foot its lateral.
        const bool medial = foot == kFootRight ? !rightSide : rightSide;
        zones[medial ? kZoneMedial : kZoneLateral].add(v);
    });
    if (!anyCentre)
        return r;
    const ImageGeometry &g = image.geometry;
    // Unlike regionResult, no minimum cell count applies: a zone of one cell still gets its
    // surface and pressures.
    for (size_t z = 0; z < 2; ++z) {
        r.zoneSum[z] = static_cast<int32_t>(zones[z].sum);
        r.zoneSurface[z] = roundedSurface(zones[z].surface(g));
        r.zoneMean[z] = zones[z].meanPressure(g, load.weightKg);
        r.zonePeak[z] = zones[z].peakPressure(g, load.weightKg);
    }
    const Tally &first = zones[kZoneLateral];
    // Counts both zones, so a result with load only on the medial side is valid while its main
    // fields are 0.
    r.valid = first.cells + zones[kZoneMedial].cells > 0;
    r.sum = r.zoneSum[0];
    r.surface = r.zoneSurface[0];
    r.meanPressure = r.zoneMean[0];
    r.peakPressure = r.zonePeak[0];
    r.maxValue = first.maxValue;
    r.loadedCells = first.cells;
    r.cellPressure = cellPressureOf(g, load.weightKg);
    return r;
}

// Fits the line through the unweighted centres of the two end bands, so the shape of the print
// decides and not how hard it presses.
FootAxis footAxis(const ImageView &image, const CellRect &rect, uint8_t threshold)
{
    FootAxis axis;
    int first = 0;
    int last = 0;
    // A single loaded row has no length, and so no slope along Y.
    if (!footprintRows(image, rect, threshold, &first, &last) || last == first)
        return axis;
    const int length = last - first + 1;
    // A print of 20 rows uses its first 6 and last 6; the minimum of 1 keeps very short prints
    // from getting an empty band.
    const int band = std::max(1, int(std::lround(length * kAxisEndShare)));
    const CellPoint front = geometricCentre(image, rect, first, first + band - 1, threshold);
    const CellPoint rear = geometricCentre(image, rect, last - band + 1, last, threshold);
    if (!front.valid || !rear.valid || rear.y == front.y)
        return axis;
    axis.valid = true;
    // X is a function of Y, so a straight foot has slope 0. Centres (10, 2.5) and (12.8, 16.5)
    // give slope 2.8 / 14 = 0.2 and intercept 10 - 0.5 = 9.5.
    axis.slope = (rear.x - front.x) / (rear.y - front.y);
    axis.intercept = front.x - axis.slope * front.y;
    axis.front = {true, axis.slope * float(first) + axis.intercept, float(first)};
    axis.rear = {true, axis.slope * float(last) + axis.intercept, float(last)};
    return axis;
}

int recogniseFoot(const ImageView &image, const CellRect &rect, uint8_t threshold)
{
    int first = 0;
    int last = 0;
    if (!footprintRows(image, rect, threshold, &first, &last))
        return kFootNone;
    const FootAxis axis = footAxis(image, rect, threshold);
    const int length = last - first + 1;
    // For a print of 18 rows the midfoot is offsets 8 (7.2 rounded up) to 12 (12.6 rounded up,
    // less 1) from the first loaded row.
    const int midFrom = first + int(std::ceil(length * kMidfootFrom));
    const int midTo = first + int(std::ceil(length * kMidfootTo)) - 1;
    if (axis.valid && midTo >= midFrom) {
        const CellPoint mid = geometricCentre(image, rect, midFrom, midTo, threshold);
        if (mid.valid) {
            // The axis is read at the midfoot centre's own row, so a foot set down at an angle is
            // still compared with its own line. A centre exactly on the axis decides nothing and
            // falls through to the plate side.
            const float axisX = axis.slope * mid.y + axis.intercept;
            if (mid.x < axisX)
                return kFootLeft;
            if (mid.x > axisX)
                return kFootRight;
        }
    }
    // A hollow foot leaves no midfoot print: the side of the plate it stands on decides.
    const CellPoint centre = geometricCentre(image, rect, first, last, threshold);
    // Adding 0.5 moves from a cell index to the middle of that cell. On 64 columns a centre at
    // 31.5 gives 32 <= 32, so the exact middle counts as left.
    return double(centre.x) + 0.5 <= image.geometry.columns / 2.0 ? kFootLeft : kFootRight;
}

std::array<ZoneResult, 2> twoZonesByAxis(const ImageView &image, const CellRect &rect, int foot,
                                         const LoadSettings &load)
{
    std::array<ZoneResult, 2> out;
    const FootAxis axis = footAxis(image, rect, load.threshold);
    // Without an axis both zones are returned empty, which looks the same as a rectangle without
    // load.
    if (!axis.valid)
        return out;
    std::array<Tally, 2> zones;
    forLoadedCells(image, rect, load.threshold, [&](int x, int y, uint8_t v) {
        const float axisX = axis.slope * float(y) + axis.intercept;
        // Both comparisons include equality, so the rule for cells on the line holds for either
        // foot. Any foot value other than kFootRight is treated as left.
        const bool medial = foot == kFootRight ? float(x) <= axisX : float(x) >= axisX;
        zones[medial ? kZoneMedial : kZoneLateral].add(v);
    });
    // The total covers the footprint in rect, not the whole image, so the two load percentages add
    // up to 100 whenever something is loaded.
    const int64_t total = zones[0].sum + zones[1].sum;
    const ImageGeometry &g = image.geometry;
    for (size_t z = 0; z < 2; ++z) {
        out[z].cells = zones[z].cells;
        out[z].sum = static_cast<int32_t>(zones[z].sum);
        out[z].maxValue = zones[z].maxValue;
        out[z].surfaceCm2 = roundedSurface(zones[z].surface(g));
        out[z].meanPressure = zones[z].meanPressure(g, load.weightKg);
        out[z].peakPressure = zones[z].peakPressure(g, load.weightKg);
        out[z].loadPercent = total > 0 ? 100.0 * double(zones[z].sum) / double(total) : 0.0;
    }
    return out;
}

} // namespace vt::podo

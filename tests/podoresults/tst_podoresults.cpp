// The podometric results of small hand-made images, worked out by hand: centres, maximum,
// surface and pressures of a region, the front/rear distribution, the two-foot image
// numbering, the medial/lateral zones, the foot axis and the recognition of the foot.
#include "PodoResults.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using namespace vt::podo;

// An image of columns x rows cells of 10 mm x 10 mm (one cell = 1 cm²), all 0 but the
// cells given as (column, row, value).
struct Cell
{
    int x, y, v;
};
class Image
{
public:
    Image(int columns, int rows, std::initializer_list<Cell> cells, float pitchMm = 10.0f)
        : m_cells(std::size_t(columns * rows), 0)
    {
        m_geometry = {columns, rows, pitchMm, pitchMm};
        for (const Cell &c : cells)
            set(c.x, c.y, c.v);
    }
    void set(int x, int y, int v) { m_cells[std::size_t(y * m_geometry.columns + x)] = uint8_t(v); }
    ImageView view() const { return {m_cells.data(), m_geometry}; }
    const ImageGeometry &geometry() const { return m_geometry; }

private:
    std::vector<uint8_t> m_cells;
    ImageGeometry m_geometry;
};

constexpr float kWeightKg = 50.0f;
constexpr uint8_t kThreshold = 5;
const LoadSettings kLoad{kWeightKg, kThreshold};
// 50 kg over one cell of 1 cm²: raw pressure of one value unit, W × 1000 × 100 / (p1 × p2).
constexpr double kCellPressure = 50000.0;

TEST(PodoRegion, SingleLoadedCellHasACentreButNoSurfaceOrPressure)
{
    const Image image(4, 4, {{2, 1, 200}});
    const TResults r = imageResult(image.view(), kLoad);
    EXPECT_TRUE(r.valid);
    EXPECT_TRUE(r.global.valid);
    EXPECT_FLOAT_EQ(r.global.x, 2.0f);
    EXPECT_FLOAT_EQ(r.global.y, 1.0f);
    EXPECT_TRUE(r.maxCell.valid);
    EXPECT_FLOAT_EQ(r.maxCell.x, 2.0f);
    EXPECT_FLOAT_EQ(r.maxCell.y, 1.0f);
    EXPECT_EQ(r.maxValue, 200);
    EXPECT_EQ(r.sum, 200);
    EXPECT_EQ(r.surface, 0);
    EXPECT_EQ(r.meanPressure, 0.0);
    EXPECT_EQ(r.peakPressure, 0.0);
    EXPECT_EQ(r.cellPressure, 0.0f);
    // The right half holds it; the left half has no centre.
    EXPECT_FALSE(r.left.valid);
    EXPECT_TRUE(r.right.valid);
    EXPECT_FLOAT_EQ(r.right.x, 2.0f);
}

TEST(PodoRegion, FourCellsGiveSurfaceAndPressures)
{
    // Loaded: 10 20 / 30 40 in the top left corner; the 5 in the corner is noise (not
    // above the threshold). Sum 100; ΣX v = 20 + 40, ΣY v = 30 + 40.
    const Image image(4, 4, {{0, 0, 10}, {1, 0, 20}, {0, 1, 30}, {1, 1, 40}, {3, 3, 5}});
    TResults r = imageResult(image.view(), kLoad);
    ASSERT_TRUE(r.valid);
    EXPECT_FLOAT_EQ(r.global.x, 0.6f);
    EXPECT_FLOAT_EQ(r.global.y, 0.7f);
    EXPECT_FLOAT_EQ(r.maxCell.x, 1.0f);
    EXPECT_FLOAT_EQ(r.maxCell.y, 1.0f);
    EXPECT_EQ(r.maxValue, 40);
    EXPECT_EQ(r.sum, 100);
    EXPECT_EQ(r.loadedCells, 4);
    EXPECT_EQ(r.surface, 4);
    EXPECT_FLOAT_EQ(r.cellPressure, float(kCellPressure));
    // W × sum × 1000 / S and mean × max × count / sum.
    EXPECT_DOUBLE_EQ(r.meanPressure, 50.0 * 100 * 1000 / 4);
    EXPECT_DOUBLE_EQ(r.peakPressure, 40 * kCellPressure);
    EXPECT_TRUE(r.left.valid);
    EXPECT_FALSE(r.right.valid);

    // This image carries the whole 50 kg: 50000 g over 4 cm², in each unit.
    struct Unit
    {
        float factor;
        double mean, peak;
    };
    for (const Unit &u : {Unit{1.0f, 12500.0, 20000.0}, Unit{0.09807f, 1225.875, 1961.4},
                          Unit{0.01422f, 177.75, 284.4}}) {
        TResults scaled = r;
        scalePressures(scaled, 100, u.factor);
        EXPECT_NEAR(scaled.meanPressure, u.mean, 1e-3) << u.factor;
        EXPECT_NEAR(scaled.peakPressure, u.peak, 1e-3) << u.factor;
        EXPECT_NEAR(valuePressure(r.maxValue, r.cellPressure, 100, u.factor), u.peak, 1e-2);
    }
    // Twice that load elsewhere: this image carries half the weight.
    scalePressures(r, 200, 1.0f);
    EXPECT_DOUBLE_EQ(r.meanPressure, 6250.0);
    TResults none = imageResult(image.view(), kLoad);
    scalePressures(none, 0, 1.0f);
    EXPECT_EQ(none.meanPressure, 0.0);
    EXPECT_EQ(valuePressure(40, none.cellPressure, 0, 1.0f), 0.0);
}

TEST(PodoRegion, EdgeCasesOfLoadAndSurface)
{
    struct Case
    {
        const char *name;
        Image image;
        uint8_t threshold;
        bool valid;
        int32_t surface;
        float maxX;
    };
    const Case cases[] = {
        // One unit of load is no result.
        {"below two units", Image(3, 3, {{1, 1, 1}}), 0, false, 0, 0.0f},
        {"empty", Image(3, 3, {}), 0, false, 0, 0.0f},
        // Five cells of 8.5 mm: 3.6125 cm², stored as 4.
        {"rounded surface",
         Image(3, 3, {{0, 0, 9}, {1, 0, 9}, {2, 0, 9}, {0, 1, 9}, {1, 1, 9}}, 8.5f), 5, true, 4,
         0.0f},
        // Equal maxima: the first row by row is the maximum cell.
        {"first maximum", Image(3, 3, {{2, 0, 50}, {0, 2, 50}, {1, 1, 9}, {0, 0, 9}}), 5, true, 4,
         2.0f},
    };
    for (const Case &c : cases) {
        const TResults r = regionResult(c.image.view(), wholeImage(c.image.geometry()),
                                        LoadSettings{kWeightKg, c.threshold});
        EXPECT_EQ(r.valid, c.valid) << c.name;
        EXPECT_EQ(r.surface, c.surface) << c.name;
        EXPECT_EQ(r.global.valid, c.valid) << c.name;
        if (c.valid) {
            EXPECT_FLOAT_EQ(r.maxCell.x, c.maxX) << c.name;
        }
    }
}

TEST(PodoRegion, RectangleIsClippedToTheImage)
{
    const Image image(4, 4, {{3, 3, 100}, {0, 0, 100}});
    const TResults r = regionResult(image.view(), CellRect{2, 2, 10, 10}, kLoad);
    EXPECT_EQ(r.sum, 100);
    EXPECT_FLOAT_EQ(r.global.x, 3.0f);
    EXPECT_EQ(regionResult(image.view(), CellRect{-3, -3, 2, 2}, kLoad).sum, 0);
    // Sizes up to the end of the int range reach the image's edge.
    EXPECT_EQ(regionResult(image.view(), CellRect{1, 1, INT_MAX, INT_MAX}, kLoad).sum, 100);
    EXPECT_EQ(regionResult(image.view(), CellRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kLoad).sum,
              0);
}

TEST(PodoDistribution, FrontAndRearShares)
{
    // Left half (columns 0-1): front 10, rear 30; right half: 60 in the rear. Whole: 100.
    const Image image(4, 4, {{0, 0, 10}, {1, 2, 30}, {2, 3, 60}});
    struct Case
    {
        int part;
        double frontPercent, rearPercent, frontShare, rearShare;
    };
    for (const Case &c :
         {Case{0, 10, 90, 10, 90}, Case{1, 10, 30, 25, 75}, Case{2, 0, 60, 0, 100}}) {
        const auto d =
            frontRearDistribution(image.view(), partColumns(image.geometry(), c.part), 2, kLoad);
        EXPECT_DOUBLE_EQ(d[0].percentOfImage, c.frontPercent) << c.part;
        EXPECT_DOUBLE_EQ(d[1].percentOfImage, c.rearPercent) << c.part;
        EXPECT_DOUBLE_EQ(d[0].share, c.frontShare) << c.part;
        EXPECT_DOUBLE_EQ(d[1].share, c.rearShare) << c.part;
    }
    // All the load in the rear rows.
    const Image rear(4, 4, {{0, 2, 50}, {1, 2, 50}, {0, 3, 50}, {1, 3, 50}});
    const auto d = frontRearDistribution(rear.view(), wholeImage(rear.geometry()), 2, kLoad);
    EXPECT_EQ(d[0].share, 0.0);
    EXPECT_EQ(d[1].share, 100.0);
    EXPECT_EQ(d[0].surfaceCm2, 0);
    EXPECT_EQ(d[1].surfaceCm2, 4);
    // No load at all: every share 0.
    const Image empty(4, 4, {});
    const auto e = frontRearDistribution(empty.view(), wholeImage(empty.geometry()), 2, kLoad);
    EXPECT_EQ(e[0].share + e[1].share + e[0].percentOfImage + e[1].percentOfImage, 0.0);
}

TEST(PodoDistribution, SplitRowOfAFraction)
{
    struct Case
    {
        int rows;
        float fraction;
        int split;
    };
    for (const Case &c : {Case{4, 0.6f, 2}, Case{4, 0.625f, 3}, Case{48, 0.5f, 24},
                          Case{4, -1.0f, 0}, Case{4, 2.0f, 4}, Case{4, NAN, 0}})
        EXPECT_EQ(splitRowForFraction(c.rows, c.fraction), c.split) << c.fraction;
}

TEST(PodoNumbering, TwoFootImageNumbers)
{
    struct Case
    {
        int kind;
        int32_t n, number;
        int part;
        int32_t index;
    };
    const Case cases[] = {
        {1, 20, 15, 1, 20},                    // image 21: the first foot's maximum image
        {1, 20, 15, 2, 21},                    // image 22
        {1, 20, 15, 0, 21}, {1, 20, 3, 2, 12}, // image 13
        {1, 20, 3, 1, 2},   {1, 20, 10, 2, 19},
        {1, 20, 11, 2, 21}, {2, 20, 15, 1, 14}, // other kinds: the image itself
        {0, 1, 1, 2, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(imageIndexForPart(c.kind, c.n, c.number, c.part), c.index)
            << "kind " << c.kind << " image " << c.number << " part " << c.part;
    }
    EXPECT_EQ(footOfImage(9, 20), kFootLeft);
    EXPECT_EQ(footOfImage(10, 20), kFootRight);
    EXPECT_EQ(footOfImage(20, 20), kFootLeft);
    EXPECT_EQ(footOfImage(21, 20), kFootRight);
}

TEST(PodoZones, MedialAndLateralAroundTheNearestCentre)
{
    // Columns 0-1 hold 10 each, columns 2-3 hold 20 each; the foot's centres: one without
    // X (skipped), one at X 1.5.
    const Image image(4, 2,
                      {{0, 0, 10},
                       {1, 0, 10},
                       {2, 0, 20},
                       {3, 0, 20},
                       {0, 1, 10},
                       {1, 1, 10},
                       {2, 1, 20},
                       {3, 1, 20}});
    const CellPoint centres[] = {{true, 0.0f, 0.5f}, {true, 1.5f, 0.5f}};
    struct Case
    {
        int foot;
        int32_t lateralSum, medialSum;
    };
    // The left foot's medial side is its right.
    for (const Case &c : {Case{kFootLeft, 40, 80}, Case{kFootRight, 80, 40}}) {
        const TResults r =
            medialZones(image.view(), wholeImage(image.geometry()), centres, c.foot, kLoad);
        ASSERT_TRUE(r.valid);
        EXPECT_EQ(r.zoneSum[kZoneLateral], c.lateralSum) << c.foot;
        EXPECT_EQ(r.zoneSum[kZoneMedial], c.medialSum) << c.foot;
        EXPECT_EQ(r.sum, c.lateralSum) << c.foot;
        EXPECT_EQ(r.zoneSurface[0], 4);
        EXPECT_EQ(r.zoneSurface[1], 4);
        // W × sum × 1000 / surface, and the peak of the zone's highest cell.
        EXPECT_DOUBLE_EQ(r.zoneMean[kZoneMedial], 50.0 * c.medialSum * 1000 / 4);
        const double medialMax = c.foot == kFootLeft ? 20 : 10;
        EXPECT_DOUBLE_EQ(r.zonePeak[kZoneMedial], medialMax * kCellPressure);
        EXPECT_FLOAT_EQ(r.cellPressure, float(kCellPressure));
    }
    // No usable centre: no zones.
    const CellPoint none[] = {{true, 0.0f, 0.0f}, {false, 2.0f, 1.0f}};
    const TResults r =
        medialZones(image.view(), wholeImage(image.geometry()), none, kFootLeft, kLoad);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.zoneSum[0] + r.zoneSum[1], 0);
}

// A left footprint on 6 columns x 10 rows: forefoot rows 0-2 over columns 1-4 (10 each),
// the midfoot print on the lateral (left) border, column 1 of rows 4-6 (10 each), the heel
// rows 7-9 over columns 2-3 (20 each). Mirrored it is a right footprint.
Image footprint(bool right, bool midfoot = true, int shift = 0, int columns = 6)
{
    Image image(columns, 10, {});
    const auto put = [&](int x, int y, int v) { image.set((right ? 5 - x : x) + shift, y, v); };
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x <= 4; ++x)
            put(x, y, 10);
    if (midfoot)
        for (int y = 4; y < 7; ++y)
            put(1, y, 10);
    for (int y = 7; y < 10; ++y)
        for (int x = 2; x <= 3; ++x)
            put(x, y, 20);
    return image;
}

TEST(PodoAxis, HeelToForefootLine)
{
    // Vertical: both ends centred on X 2.5.
    const Image left = footprint(false);
    const FootAxis a = footAxis(left.view(), wholeImage(left.geometry()), kThreshold);
    ASSERT_TRUE(a.valid);
    EXPECT_FLOAT_EQ(a.slope, 0.0f);
    EXPECT_FLOAT_EQ(a.intercept, 2.5f);
    EXPECT_FLOAT_EQ(a.front.y, 0.0f);
    EXPECT_FLOAT_EQ(a.rear.y, 9.0f);
    EXPECT_FLOAT_EQ(a.rear.x, 2.5f);

    // Slanted: rows 0-2 at column 3, rows 3-6 at column 2, rows 7-9 at column 1. Forefoot
    // centre (3, 1), heel centre (1, 8): X = -2/7 Y + 3 + 2/7.
    Image slanted(5, 10, {});
    for (int y = 0; y < 10; ++y)
        slanted.set(y < 3 ? 3 : y < 7 ? 2 : 1, y, 50);
    const FootAxis s = footAxis(slanted.view(), wholeImage(slanted.geometry()), kThreshold);
    ASSERT_TRUE(s.valid);
    EXPECT_FLOAT_EQ(s.slope, -2.0f / 7.0f);
    EXPECT_FLOAT_EQ(s.intercept, 3.0f + 2.0f / 7.0f);
    EXPECT_FLOAT_EQ(s.front.x, 3.0f + 2.0f / 7.0f);
    EXPECT_NEAR(s.rear.x, 3.0 - 16.0 / 7.0, 1e-5);

    // One row is no axis.
    const Image flat(4, 4, {{0, 1, 50}, {3, 1, 50}});
    EXPECT_FALSE(footAxis(flat.view(), wholeImage(flat.geometry()), kThreshold).valid);
}

TEST(PodoAxis, RecognisesTheFoot)
{
    struct Case
    {
        const char *name;
        Image image;
        int foot;
    };
    const Case cases[] = {
        {"left", footprint(false), kFootLeft},
        {"right", footprint(true), kFootRight},
        // Without a midfoot print the side of the plate decides.
        {"hollow on the left", footprint(true, false, 0, 12), kFootLeft},
        {"hollow on the right", footprint(false, false, 6, 12), kFootRight},
        // A right foot standing on the left half is still a right foot.
        {"right on the left half", footprint(true, true, 0, 12), kFootRight},
        {"nothing", Image(6, 10, {{2, 2, 5}}), kFootNone},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(recogniseFoot(c.image.view(), wholeImage(c.image.geometry()), kThreshold), c.foot)
            << c.name;
    }
}

TEST(PodoZones, TwoZonesSplitByTheAxis)
{
    // Left foot, axis X = 2.5: lateral = columns 1-2 of the forefoot (60), the midfoot (30)
    // and heel column 2 (60); medial = forefoot columns 3-4 (60) and heel column 3 (60).
    const Image left = footprint(false);
    const auto z = twoZonesByAxis(left.view(), wholeImage(left.geometry()), kFootLeft, kLoad);
    EXPECT_EQ(z[kZoneLateral].sum, 150);
    EXPECT_EQ(z[kZoneLateral].cells, 12);
    EXPECT_EQ(z[kZoneLateral].surfaceCm2, 12);
    EXPECT_EQ(z[kZoneMedial].sum, 120);
    EXPECT_EQ(z[kZoneMedial].cells, 9);
    EXPECT_EQ(z[kZoneMedial].maxValue, 20);
    EXPECT_NEAR(z[kZoneLateral].loadPercent, 100.0 * 150 / 270, 1e-9);
    EXPECT_NEAR(z[kZoneMedial].loadPercent, 100.0 * 120 / 270, 1e-9);
    EXPECT_DOUBLE_EQ(z[kZoneLateral].meanPressure, 50.0 * 150 * 1000 / 12);
    EXPECT_DOUBLE_EQ(z[kZoneLateral].peakPressure, 20 * kCellPressure);
    // The mirrored right foot gives the same zones.
    const Image right = footprint(true);
    const auto m = twoZonesByAxis(right.view(), wholeImage(right.geometry()), kFootRight, kLoad);
    EXPECT_EQ(m[kZoneLateral].sum, 150);
    EXPECT_EQ(m[kZoneMedial].sum, 120);
    // No axis: nothing.
    const Image flat(4, 4, {{0, 1, 50}});
    const auto n = twoZonesByAxis(flat.view(), wholeImage(flat.geometry()), kFootLeft, kLoad);
    EXPECT_EQ(n[0].cells + n[1].cells, 0);
}

} // namespace

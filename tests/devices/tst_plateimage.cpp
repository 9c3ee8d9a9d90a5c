// Corrections of one pressure image: filters, ghost list, masks, empty-image rule, the
// per-model corrections of the HVL family and scan averaging, on small hand-made images.
#include "PlateImage.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace vt::devices;

// A cell's index is row × 48 + column, so (1, 0) is index 48 and the last cell, (47, 47), is index
// 2303. Tests of the 40 and 64 wide models must pass their own width to the helpers below.
constexpr int kSide = 48;

struct Cell
{
    int row;
    int column;
    uint8_t value;
};

// A columns × rows image with the listed cells set, every other cell 0.
std::vector<uint8_t> image(std::initializer_list<Cell> cells, int columns = kSide,
                           int rows = kSide)
{
    std::vector<uint8_t> img(size_t(columns) * size_t(rows), 0);
    // Rows and columns are not range-checked, so a cell must lie inside the size given. A cell
    // listed twice keeps its last value.
    for (const Cell &c : cells)
        img[size_t(c.row * columns + c.column)] = c.value;
    return img;
}

// The non-zero cells as (row, column) → value, for readable failures.
std::map<std::pair<int, int>, int> nonZero(const std::vector<uint8_t> &img, int columns = kSide)
{
    // The width must match the one the image was built with, or the indices split into the wrong
    // rows. Comparing whole maps also catches a correction that touches a cell it should leave
    // alone.
    std::map<std::pair<int, int>, int> cells;
    for (size_t i = 0; i < img.size(); ++i) {
        if (img[i] != 0)
            cells[{int(i) / columns, int(i) % columns}] = img[i];
    }
    return cells;
}

// Column 5 starts with 20 and ends with 30, so the limit is 20 + 1 = 21: the cells holding 20, 21
// and 5 go, while 22 and 30 stay. In column 7 the limit wraps from 256 to 0, so even the cell
// holding 1 survives.
TEST(ColumnFilter, ClearsCellsUpToTheFirstRowPlusOneInColumnsLoadedAtBothEnds)
{
    std::vector<uint8_t> img = image({
        {0, 5, 20}, {10, 5, 21}, {11, 5, 22}, {20, 5, 5}, {47, 5, 30}, // both ends loaded
        {0, 6, 20}, {10, 6, 3},                                         // last row empty
        {0, 7, 255}, {5, 7, 1}, {47, 7, 40},                            // 255 + 1 wraps to 0
    });
    columnFilter(img, kSide, kSide);
    const std::map<std::pair<int, int>, int> expected = {
        {{11, 5}, 22}, {{47, 5}, 30},
        {{0, 6}, 20}, {{10, 6}, 3},
        {{0, 7}, 255}, {{5, 7}, 1}, {{47, 7}, 40},
    };
    EXPECT_EQ(nonZero(img), expected);
}

// Neighbours are taken by index, so they run across row ends: the left neighbour of (1, 0) is
// index 47, the end of row 0, and the right neighbour of (1, 47) is index 96, the start of row 2.
// Diagonal cells lie 47 apart and neighbours 1 or 48 away, so no averaged cell feeds another and
// the order of the passes does not change the result.
TEST(DiagonalFilter, EachCellOfTheDiagonalBecomesTheMeanOfItsNeighbours)
{
    // Index 48 + 47k: (1, 0) for k = 0, then (k, 48 - k) for k = 1 … 47.
    std::vector<uint8_t> img = image({
        {0, 47, 10}, {2, 0, 21},       // k = 0: left (index 47) and below (index 96)
        {1, 46, 30}, {2, 47, 40},      // k = 1: above 47, right 96, left, below
        {24, 24, 200},                 // k = 24 with four empty neighbours
        {46, 1, 7}, {47, 2, 8},        // k = 47: above and right only
        {47, 1, 90},
    });
    diagonalFilter(img, kSide, kSide);
    // Cell (24, 24) is missing here because its own 200 does not enter the mean: four empty
    // neighbours give 0. The two end cells divide by 2, the cells between them by 4, and fractions
    // are dropped, as in 101 / 4 = 25.
    const std::map<std::pair<int, int>, int> expected = {
        {{0, 47}, 10}, {{2, 0}, 21}, {{1, 46}, 30}, {{2, 47}, 40}, {{46, 1}, 7}, {{47, 2}, 8},
        {{1, 0}, 15},  // (10 + 21) / 2
        {{1, 47}, 25}, // (10 + 21 + 30 + 40) / 4
        {{47, 1}, 7},  // (7 + 8) / 2
        {{2, 46}, 17}, // k = 2: (30 above + 40 right) / 4
        {{46, 2}, 3},  // k = 46: (7 left + 8 below) / 4
    };
    EXPECT_EQ(nonZero(img), expected);
}

TEST(DiagonalFilter, LeavesOtherSizesAlone)
{
    // Index 40 is cell (1, 0) in a 40 wide image, where the diagonal of a 48 wide one would begin
    // if the filter took its start from the width. With empty neighbours the 9 would be averaged
    // away.
    std::vector<uint8_t> img = image({{1, 0, 9}}, 40, 40);
    diagonalFilter(img, 40, 40);
    EXPECT_EQ(img[40], 9);
}

// An entry holds the cell, then its right, left, upper and lower neighbour, with -1 for one that
// cannot be used. The entries keep the order of the input, and 5000 and -3 yield none because they
// lie outside 0 … 2303.
TEST(GhostList, NeighboursStopAtTheEdgesAndSkipListedCells)
{
    const std::vector<int32_t> cells{47, 100, 101, 2, 5000, -3};
    const std::vector<GhostEntry> expected{
        {47, -1, 46, -1, 95},    // last column: no right; row 0: no upper
        {100, -1, 99, 52, 148},  // right neighbour 101 is a ghost cell itself
        {101, 102, -1, 53, 149}, // left neighbour 100 likewise
        {2, 3, 1, -1, 50},
    };
    EXPECT_EQ(buildGhostList(cells, kSide, kSide), expected);
}

// The two upper cells sit on either side of the limit: cell 47 has 5 + 9 = 14 around it and is
// cleared, cell 2 has 5 + 5 + 5 = 15 and stays. The ghost cell's own value, 50 or 60, plays no
// part in the decision.
TEST(GhostList, ClearsAGhostCellWhoseNeighboursSumBelowFifteen)
{
    const std::vector<int32_t> cells{47, 2, 2303};
    const std::vector<GhostEntry> list = buildGhostList(cells, kSide, kSide);
    std::vector<uint8_t> img = image({
        {0, 47, 50}, {0, 46, 5}, {1, 47, 9}, // sum 14: cleared
        {0, 2, 60}, {0, 3, 5}, {0, 1, 5}, {1, 2, 5}, // sum 15: kept
        {47, 47, 70},                        // last cell, no neighbour loaded: cleared
    });
    applyGhostList(img, list);
    const std::map<std::pair<int, int>, int> expected = {
        {{0, 46}, 5}, {{1, 47}, 9}, {{0, 2}, 60}, {{0, 3}, 5}, {{0, 1}, 5}, {{1, 2}, 5},
    };
    EXPECT_EQ(nonZero(img), expected);
}

TEST(PositionerMask, CoversTheAccessorysCells)
{
    // The free cells lie just outside the covered ones, such as (3, 10) under (2, 12) and (0, 13)
    // beside it, so a mask that grows by one row or column fails too.
    struct Case
    {
        int positioneur;
        std::vector<std::pair<int, int>> covered;
        std::vector<std::pair<int, int>> free;
    };
    const Case cases[] = {
        {1, {{0, 10}, {2, 12}, {1, 34}, {2, 36}}, {{3, 10}, {0, 13}, {0, 33}}},
        {2, {{12, 15}, {12, 16}, {13, 31}, {13, 32}}, {{14, 15}, {12, 17}, {12, 30}}},
        {0, {}, {{0, 10}, {12, 15}}},
    };
    for (const Case &c : cases) {
        // A uniform 100 tells a masked cell, which becomes 0, from one that was left alone.
        std::vector<uint8_t> img(kSide * kSide, 100);
        maskPositioner(img, kSide, kSide, c.positioneur);
        for (auto [r, col] : c.covered)
            EXPECT_EQ(img[size_t(r * kSide + col)], 0) << c.positioneur << " " << r << "," << col;
        for (auto [r, col] : c.free)
            EXPECT_EQ(img[size_t(r * kSide + col)], 100) << c.positioneur << " " << r << "," << col;
    }
}

// The mask has to run before the largest value is taken. Otherwise the 200 at (0, 10), which
// belongs to the accessory, would count as load and the 9 at (20, 20) would survive. With 10 in
// that cell the image is kept and just the masked cell goes.
TEST(QuadrixCorrection, AnImageWhoseLargestUnmaskedCellIsNineComesBackEmpty)
{
    ImageCorrections c;
    c.columns = kSide;
    c.rows = kSide;
    c.positioneur = 1;
    // The accessory itself reads 200; the foot area 9 at most.
    std::vector<uint8_t> img = image({{0, 10, 200}, {20, 20, 9}, {30, 30, 4}});
    correctQuadrixImage(img, c);
    EXPECT_TRUE(nonZero(img).empty());

    std::vector<uint8_t> loaded = image({{0, 10, 200}, {20, 20, 10}});
    correctQuadrixImage(loaded, c);
    EXPECT_EQ(nonZero(loaded), (std::map<std::pair<int, int>, int>{{{20, 20}, 10}}));
}

TEST(QuadrixCorrection, FiltersRunOnlyWhenSwitchedOnUnderTheMasterSwitch)
{
    const std::vector<int32_t> ghosts{500};
    const std::vector<GhostEntry> list = buildGhostList(ghosts, kSide, kSide);
    // Cell 500 is (10, 20). Its neighbours are empty, so their sum of 0 is under the ghost limit
    // of 15 and the cell goes once the filter runs.
    const std::vector<uint8_t> input = image({{20, 30, 40}, {500 / kSide, 500 % kSide, 80}});
    ImageCorrections c;
    c.columns = kSide;
    c.rows = kSide;
    c.ghostList = list;
    c.switches.ghost = true;
    std::vector<uint8_t> img = input;
    correctQuadrixImage(img, c);
    EXPECT_EQ(img, input) << "Filtered off: no filter";
    // The first pass left the image unchanged, so the same buffer serves for the second one. The
    // ghost switch was already on; the master switch is the sole difference between the two
    // passes.
    c.switches.filtered = true;
    correctQuadrixImage(img, c);
    EXPECT_EQ(img[500], 0);
    EXPECT_EQ(img[20 * kSide + 30], 40);
}

// The five bytes apply to the cells running up from the bottom left corner: 100 - 35 = 65, 25 - 20
// = 5, 10 - 10 = 0 and 6 - 5 = 1. At (46, 1) 40 - 50 stops at 0 instead of wrapping to 246. Cell
// (47, 2) is cleared for having both side neighbours empty, while (46, 3) stays because of the 1
// beside it.
TEST(HvlCorrection, HvlQuadSubtractsItsCorrectionBytesAndClearsLoneCells)
{
    ImageCorrections c;
    c.columns = kSide;
    c.rows = kSide;
    c.hvlQuadCorrections = {35, 50, 20, 10, 5};
    std::vector<uint8_t> img = image({
        {0, 0, 99}, {0, 1, 99}, {0, 2, 99}, {0, 3, 99},        // cells 0-2 carry nothing
        {47, 0, 100}, {46, 1, 40}, {45, 2, 25}, {44, 3, 10}, {43, 4, 6},
        {47, 2, 77},                                           // (47,1) and (47,3) empty
        {46, 3, 66}, {46, 4, 1},                               // right neighbour loaded
    });
    correctHvlQuadImage(img, c);
    const std::map<std::pair<int, int>, int> expected = {
        {{0, 3}, 99}, {{47, 0}, 65}, {{45, 2}, 5}, {{43, 4}, 1}, {{46, 3}, 66}, {{46, 4}, 1},
    };
    EXPECT_EQ(nonZero(img), expected);
}

// Column 1 is empty in both rows, so what saves (6, 0) is the 3 at (6, 2), two columns on; row 5
// has nothing there and loses its first cell. Cell (12, 15) goes to the mask of accessory 2.
TEST(HvlCorrection, HvlQuadFirstColumnFilterAndMasks)
{
    ImageCorrections c;
    c.columns = kSide;
    c.rows = kSide;
    c.positioneur = 2;
    c.switches.filtered = true;
    c.switches.columnHvl = true;
    std::vector<uint8_t> img = image({{5, 0, 50}, {6, 0, 50}, {6, 2, 3}, {12, 15, 80}});
    correctHvlQuadImage(img, c);
    const std::map<std::pair<int, int>, int> expected = {{{6, 0}, 50}, {{6, 2}, 3}};
    EXPECT_EQ(nonZero(img), expected);
}

// The comparison is strict: 6 is below the threshold of 7 and row 3 loses its first cell, while 7
// equals it and row 4 keeps both.
TEST(HvlCorrection, Pcb40ClearsTheFirstCellWhenTheSecondIsBelowTheThreshold)
{
    ImageCorrections c;
    c.columns = 40;
    c.rows = 40;
    c.deviceThreshold = 7;
    std::vector<uint8_t> img = image({{3, 0, 50}, {3, 1, 6}, {4, 0, 50}, {4, 1, 7}}, 40, 40);
    correctHvl40PcbImage(img, c);
    const std::map<std::pair<int, int>, int> expected = {{{3, 1}, 6}, {{4, 0}, 50}, {{4, 1}, 7}};
    EXPECT_EQ(nonZero(img, 40), expected);
}

// Two separate rules are at work. The first cell depends on column 2, not column 1, so the 50 at
// (3, 1) does not save row 3. Cell 32 goes when its neighbours are empty and the last cell of the
// row exceeds 7: that holds in row 5 with 8, fails in row 6 with 7, and fails in row 7 because (7,
// 33) is loaded.
TEST(HvlCorrection, Pcb64ClearsTheFirstCellAndALoneMiddleCell)
{
    ImageCorrections c;
    c.columns = 64;
    c.rows = 64;
    c.deviceThreshold = 7;
    std::vector<uint8_t> img = image({
        {3, 0, 50}, {3, 1, 50},                  // (3, 2) empty: first cell cleared
        {4, 0, 50}, {4, 2, 9},                   // kept
        {5, 32, 40}, {5, 63, 8},                 // lone middle cell, last cell above 7
        {6, 32, 40}, {6, 63, 7},                 // last cell not above the threshold
        {7, 32, 40}, {7, 33, 2}, {7, 63, 200},   // a neighbour is loaded
    }, 64, 64);
    correctHvl64PcbImage(img, c);
    const std::map<std::pair<int, int>, int> expected = {
        {{3, 1}, 50}, {{4, 0}, 50}, {{4, 2}, 9}, {{5, 63}, 8}, {{6, 32}, 40}, {{6, 63}, 7},
        {{7, 32}, 40}, {{7, 33}, 2}, {{7, 63}, 200},
    };
    EXPECT_EQ(nonZero(img, 64), expected);
}

// A largest value of 9 empties this 40 wide image too, the same limit as in the QUADRIX correction
// above.
TEST(HvlCorrection, EmptyImageRuleAppliesToEveryModel)
{
    ImageCorrections c;
    c.columns = 40;
    c.rows = 40;
    std::vector<uint8_t> img = image({{10, 10, 9}}, 40, 40);
    correctHvl40PcbImage(img, c);
    EXPECT_TRUE(nonZero(img, 40).empty());
}

TEST(ScanAveraging, AveragesCellByCellRoundingDown)
{
    constexpr size_t cells = 4;
    // Each row is one scan of four cells. The column sums are 43, 3, 1019 and 7, which divided by
    // 4 give 10, 0, 254 and 1. They pass 255, so they cannot be gathered in a byte.
    const std::vector<uint8_t> scans{
        10, 0, 255, 1, //
        11, 0, 255, 2, //
        11, 0, 255, 2, //
        11, 3, 254, 2,
    };
    // The 77s show that the result replaces the former content of the buffer and is not added to
    // it.
    std::vector<uint8_t> img(cells, 77);
    averageScans(scans, 4, img);
    EXPECT_EQ(img, (std::vector<uint8_t>{10, 0, 254, 1}));
}

TEST(GhostTable, MaximumAndNonZeroCells)
{
    std::vector<uint8_t> maximum{0, 5, 0, 0};
    // The first argument is updated in place: cell 1 keeps its 5 against 3, and cell 3 rises from
    // 0 to 9. The list made from it then holds indices in ascending order, not values.
    keepMaximum(maximum, std::vector<uint8_t>{0, 3, 0, 9});
    EXPECT_EQ(maximum, (std::vector<uint8_t>{0, 5, 0, 9}));
    EXPECT_EQ(nonZeroCells(maximum), (std::vector<int32_t>{1, 3}));
}

} // namespace

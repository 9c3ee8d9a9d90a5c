// Resolution doubling of pressure images for display.
#include "ResolutionDoubling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vt::podo::CellMatrix;

// Checks how a pressure image is enlarged for display: how a factor maps to doublings, which
// values one doubling makes, and how several doublings combine with a threshold. Small matrices
// are compared cell by cell, row after row. Only factors 1, 2, 4 and 8 are recognised; other
// values mean no doubling.
TEST(ResolutionDoubling, FactorsCountDoublings)
{
    struct Case
    {
        int factor;
        int doublings;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 2}, Case{8, 3}, Case{0, 0},
                         Case{3, 0}, Case{16, 0}, Case{-2, 0}})
        EXPECT_EQ(vt::podo::doublingsForFactor(c.factor), c.doublings) << c.factor;
}

TEST(ResolutionDoubling, NewCellsAreMeansAndThePlateEndsInZero)
{
    struct Case
    {
        const char *name;
        std::vector<uint8_t> in;
        int columns;
        int rows;
        std::vector<uint8_t> out;
    };
    // Original cells move to even rows and columns. Means are cut down to whole numbers, and
    // neighbours past the edge count as 0: (10 + 201) / 2 = 105, 201 / 2 = 100, and 201 / 4 = 50
    // in the corner.
    const Case cases[] = {
        // The last new cell of a row is half its left neighbour.
        {"row 0 100 0", {0, 100, 0}, 3, 1,
         {0, 50, 100, 50, 0, 0,
          0, 25, 50, 25, 0, 0}},
        {"last cell loaded", {10, 201}, 2, 1,
         {10, 105, 201, 100,
          5, 52, 100, 50}},
        // New rows are the mean of the rows around them, diagonal cells of four cells.
        {"two rows", {0, 100, 40, 60}, 2, 2,
         {0, 50, 100, 50,
          20, 50, 80, 40,
          40, 50, 60, 30,
          20, 25, 30, 15}},
        {"full scale does not overflow", {255, 255, 255, 255}, 2, 2,
         {255, 255, 255, 127,
          255, 255, 255, 127,
          255, 255, 255, 127,
          127, 127, 127, 63}},
    };
    for (const Case &c : cases) {
        const CellMatrix m = vt::podo::doubleResolution(c.in.data(), c.columns, c.rows);
        EXPECT_EQ(m.columns, 2 * c.columns) << c.name;
        EXPECT_EQ(m.rows, 2 * c.rows) << c.name;
        EXPECT_EQ(m.cells, c.out) << c.name;
    }
}

TEST(ResolutionDoubling, RaisingDoublesAndThenClearsBelowTheThreshold)
{
    const std::vector<uint8_t> row{0, 100, 0};
    CellMatrix m = vt::podo::raiseResolution(row.data(), 3, 1, 2, 0);
    EXPECT_EQ(std::vector<uint8_t>(m.cells.begin(), m.cells.begin() + 6),
              (std::vector<uint8_t>{0, 50, 100, 50, 0, 0}));

    // The threshold applies to the doubled image: 50 stays, 25 goes.
    m = vt::podo::raiseResolution(row.data(), 3, 1, 2, 30);
    EXPECT_EQ(m.cells, (std::vector<uint8_t>{0, 50, 100, 50, 0, 0, 0, 0, 50, 0, 0, 0}));

    // Each doubling also doubles the column: 1, 2, 4, 8.
    m = vt::podo::raiseResolution(row.data(), 3, 1, 8, 0);
    EXPECT_EQ(m.columns, 24);
    EXPECT_EQ(m.rows, 8);
    EXPECT_EQ(m.cells[8], 100) << "the loaded cell lands on column 8 after three doublings";

    // Factor 1 only applies the threshold.
    m = vt::podo::raiseResolution(row.data(), 3, 1, 1, 101);
    EXPECT_EQ(m.cells, (std::vector<uint8_t>{0, 0, 0}));

    // Null data and a zero or negative size give an empty matrix.
    EXPECT_TRUE(vt::podo::raiseResolution(nullptr, 3, 1, 2, 0).cells.empty());
    EXPECT_TRUE(vt::podo::raiseResolution(row.data(), 0, 1, 2, 0).cells.empty());
    EXPECT_TRUE(vt::podo::doubleResolution(row.data(), 3, -1).cells.empty());
}

} // namespace

// Length, width and axis angle of footprints, on small prints worked out by hand.
#include "FootGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

using vt::podo::CellRect;
using vt::podo::ImageView;

struct Print
{
    std::vector<uint8_t> cells;
    ImageView view;

    Print(int columns, int rows, float pitchX, float pitchY)
        : cells(static_cast<std::size_t>(columns * rows), 0)
    {
        view.geometry = {columns, rows, pitchX, pitchY};
    }
    void load(int column, int row, uint8_t value = 100)
    {
        cells[static_cast<std::size_t>(row * view.geometry.columns + column)] = value;
    }
    ImageView image()
    {
        view.cells = cells.data();
        return view;
    }
};

TEST(FootGeometry, StraightAndTurnedFootprints)
{
    // A straight print 3 cells wide (columns 4..6) over rows 2..11, cells 5 x 7 mm.
    Print straight(12, 14, 5.0f, 7.0f);
    for (int r = 2; r <= 11; ++r)
        for (int c = 4; c <= 6; ++c)
            straight.load(c, r);
    const CellRect all{0, 0, 12, 14};
    auto g = vt::podo::footGeometry(straight.image(), all, 5, vt::podo::kFootRight);
    ASSERT_TRUE(g.valid);
    EXPECT_NEAR(g.lengthMm, 9 * 7.0 + 7.0, 1e-4) << "nine row steps plus the end cell";
    EXPECT_NEAR(g.widthMm, 2 * 5.0 + 5.0, 1e-4);
    EXPECT_NEAR(g.angleDeg, 0.0, 1e-6);

    // A print turned by 45 degrees: row r loads columns r and r + 1 (rows 0..9, 1 mm cells).
    // Front centre (1.5, 1), rear centre (8.5, 8): the axis runs from (9.5, 9) to (0.5, 0),
    // toes to the left of the plate: a left foot turned out, a right foot turned in.
    Print turned(12, 10, 1.0f, 1.0f);
    for (int r = 0; r < 10; ++r) {
        turned.load(r, r);
        turned.load(r + 1, r);
    }
    const CellRect whole{0, 0, 12, 10};
    g = vt::podo::footGeometry(turned.image(), whole, 5, vt::podo::kFootLeft);
    ASSERT_TRUE(g.valid);
    EXPECT_NEAR(g.angleDeg, 45.0, 1e-4);
    EXPECT_NEAR(g.lengthMm, std::hypot(9.0, 9.0) + 1.0, 1e-4);
    // Across the axis the cells lie at -0.354 and +0.354 mm: 0.707 mm apart, plus a cell.
    EXPECT_NEAR(g.widthMm, std::sqrt(0.5) + 1.0, 1e-4);
    g = vt::podo::footGeometry(turned.image(), whole, 5, vt::podo::kFootRight);
    EXPECT_NEAR(g.angleDeg, -45.0, 1e-4);
}

TEST(FootGeometry, NoFootprintNoGeometry)
{
    Print print(6, 6, 5.0f, 5.0f);
    const CellRect all{0, 0, 6, 6};
    EXPECT_FALSE(vt::podo::footGeometry(print.image(), all, 5, vt::podo::kFootLeft).valid);
    print.load(1, 3);
    print.load(2, 3);
    EXPECT_FALSE(vt::podo::footGeometry(print.image(), all, 5, vt::podo::kFootLeft).valid)
        << "one row has no axis";
    // Cells at or below the threshold do not count.
    print.load(1, 4, 5);
    EXPECT_FALSE(vt::podo::footGeometry(print.image(), all, 5, vt::podo::kFootLeft).valid);
    // Cells outside the rectangle neither.
    print.load(5, 5);
    EXPECT_FALSE(vt::podo::footGeometry(print.image(), CellRect{0, 0, 3, 6}, 5,
                                        vt::podo::kFootLeft).valid);
}

} // namespace

/*
 * Builds a synthetic foot image from overlapping elliptical regions that peak at their centres.
 * For each cell the strongest region decides whether the cell is loaded at all, and a second,
 * weighted maximum decides how heavily. The result depends on the arguments alone, so repeated
 * runs compare the same print.
 */
#include "PressureFixture.h"

#include <algorithm>
#include <cmath>

namespace vt::test {

namespace {

// 1 at the centre of an ellipse of half-axes a, b (in cells), 0 at its edge and beyond.
double bump(double x, double y, double cx, double cy, double a, double b)
{
    return std::clamp(1.0 - std::hypot((x - cx) / a, (y - cy) / b), 0.0, 1.0);
}

} // namespace

std::vector<uint8_t> footPrint(int columns, int rows, bool left)
{
    std::vector<uint8_t> cells(static_cast<std::size_t>(columns * rows), 0);
    const double w = columns, h = rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The regions are laid out for a right foot; a left foot samples the mirrored column,
            // so with 10 columns cell 0 reads x = 9.
            const double x = left ? columns - 1 - c : c;
            const double y = r;
            // Heel, lateral arch, forefoot and five toes, each a loaded region.
            const double heel = bump(x, y, 0.5 * w, 0.82 * h, 0.22 * w, 0.13 * h);
            const double arch = bump(x, y, 0.62 * w, 0.58 * h, 0.14 * w, 0.16 * h);
            const double fore = bump(x, y, 0.45 * w, 0.33 * h, 0.33 * w, 0.1 * h);
            double toes = 0.0;
            const double toeX[] = {0.25, 0.42, 0.55, 0.66, 0.76};
            const double toeY[] = {0.12, 0.13, 0.15, 0.17, 0.2};
            for (int t = 0; t < 5; ++t)
                toes = std::max(toes, bump(x, y, toeX[t] * w, toeY[t] * h,
                                           (t == 0 ? 0.09 : 0.055) * w, 0.05 * h));
            const double shape = std::max({heel, arch, fore, toes});
            // Unloaded cells keep the value 0, while loaded ones start at 20 and stay
            // distinguishable from them.
            if (shape <= 0.0)
                continue;
            // The forefoot term can exceed 1: at 1.2 it gives 20 + 282 = 302, so the clamp must
            // come before the cast to a byte.
            const double load = std::max({std::min(heel * 2.0, 1.0), arch * 0.4,
                                          fore * 1.5 * (x < 0.5 * w ? 1.0 : 0.7), toes});
            cells[static_cast<std::size_t>(r * columns + c)] =
                static_cast<uint8_t>(std::clamp(20.0 + 235.0 * load, 0.0, 255.0));
        }
    }
    return cells;
}

} // namespace vt::test

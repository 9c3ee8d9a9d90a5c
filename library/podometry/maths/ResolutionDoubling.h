// Raising the resolution of a pressure image for display, by repeated doubling. Plain C++,
// no Qt.
//
// One doubling turns C x R cells into 2C x 2R: the cell (c, r) goes to (2c, 2r); the new
// cell between two horizontal neighbours is their mean, and the last new cell of a row
// half of its left neighbour (the plate ends there, as if a cell of 0 followed); a new
// row is the mean of the rows above and below (the last one half of the row above); a new
// diagonal cell is the mean of its four diagonal neighbours, those beyond the plate
// counting 0. Means are truncated to whole pressure units.
#pragma once

#include <cstdint>
#include <vector>

namespace vt::podo {

// A pressure image that owns its cells: row after row, columns x rows bytes.
struct CellMatrix
{
    std::vector<uint8_t> cells;
    int columns = 0;
    int rows = 0;
};

// Display resolution factors: 1 draws the plate's own cells, 2, 4 and 8 double them once,
// twice or three times.
inline constexpr int kMaxResolutionFactor = 8;

// Number of doublings for a resolution factor: 0 for 1, 1 for 2, 2 for 4, 3 for 8. Any
// other factor counts as 1 (no doubling).
int doublingsForFactor(int factor);

// One doubling of columns x rows cells. Empty for a null image or a size that is not
// positive.
CellMatrix doubleResolution(const uint8_t *cells, int columns, int rows);

// The image at a resolution factor (1, 2, 4 or 8), with the values below the threshold
// cleared afterwards (the means of the doubling create small values at the foot's edge
// that lie below the plate's noise threshold).
CellMatrix raiseResolution(const uint8_t *cells, int columns, int rows, int factor,
                           uint8_t threshold);

} // namespace vt::podo

/*
 * Enlarges a pressure image by repeated doubling, interpolating new cells between the old ones. A
 * factor is turned into a number of passes, each pass builds a new matrix from the previous one,
 * and the threshold is applied once after the last pass. The input is only read; the result owns
 * its cells.
 */
#include "ResolutionDoubling.h"

#include <cstddef>

namespace vt::podo {

namespace {

constexpr int kFactorPerDoubling = 2;

} // namespace

int doublingsForFactor(int factor)
{
    switch (factor) {
    case 2:
        return 1;
    case 4:
        return 2;
    case kMaxResolutionFactor:
        return 3;
    default:
        return 0;
    }
}

CellMatrix doubleResolution(const uint8_t *cells, int columns, int rows)
{
    CellMatrix out;
    if (cells == nullptr || columns <= 0 || rows <= 0)
        return out;
    out.columns = columns * kFactorPerDoubling;
    out.rows = rows * kFactorPerDoubling;
    out.cells.assign(static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.rows),
                     0);
    // Cells beyond the plate count 0.
    const auto at = [&](int c, int r) -> unsigned {
        // Lookups go at most one column or row past the end, so only the upper bounds need
        // checking.
        if (c >= columns || r >= rows)
            return 0;
        return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns)
                     + static_cast<std::size_t>(c)];
    };
    for (int r = 0; r < rows; ++r) {
        uint8_t *even = &out.cells[static_cast<std::size_t>(2 * r)
                                   * static_cast<std::size_t>(out.columns)];
        uint8_t *odd = even + out.columns;
        for (int c = 0; c < columns; ++c) {
            // Held as unsigned so that sums of bytes do not wrap. Example: 10 here, 5 to the right
            // and 0 below and diagonally give 10 and 7 above, 5 and 3 beneath.
            const unsigned here = at(c, r);
            const unsigned right = at(c + 1, r);
            const unsigned below = at(c, r + 1);
            const unsigned diagonal = at(c + 1, r + 1);
            even[2 * c] = static_cast<uint8_t>(here);
            even[2 * c + 1] = static_cast<uint8_t>((here + right) / 2);
            odd[2 * c] = static_cast<uint8_t>((here + below) / 2);
            odd[2 * c + 1] = static_cast<uint8_t>((here + right + below + diagonal) / 4);
        }
    }
    return out;
}

CellMatrix raiseResolution(const uint8_t *cells, int columns, int rows, int factor,
                           uint8_t threshold)
{
    CellMatrix out;
    if (cells == nullptr || columns <= 0 || rows <= 0)
        return out;
    out.columns = columns;
    out.rows = rows;
    out.cells.assign(cells, cells + static_cast<std::size_t>(columns)
                                        * static_cast<std::size_t>(rows));
    // The new matrix is complete before it replaces out, so reading from out's own buffer works.
    for (int i = doublingsForFactor(factor); i > 0; --i)
        out = doubleResolution(out.cells.data(), out.columns, out.rows);
    // Also runs when nothing was doubled; a value equal to the threshold stays.
    for (uint8_t &v : out.cells) {
        if (v < threshold)
            v = 0;
    }
    return out;
}

} // namespace vt::podo

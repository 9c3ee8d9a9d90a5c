// A pressure image as the podometric computations see it: a matrix of 8-bit values, one per
// cell of the plate, row after row, with the plate's two cell pitches. Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::podo {

struct ImageGeometry
{
    int columns = 0;       // cells per row
    int rows = 0;
    float pitch1Mm = 0.0f; // cell width
    float pitch2Mm = 0.0f; // cell height

    int cellCount() const { return columns * rows; }
};

// A read-only view of one image; the cells belong to the caller.
struct ImageView
{
    const uint8_t *cells = nullptr;
    ImageGeometry geometry;

    // Value of the cell at (column, row), both counted from 0.
    uint8_t at(int column, int row) const
    {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(geometry.columns)
                     + static_cast<std::size_t>(column)];
    }
};

// Number of cells whose value is above the threshold (the plate's noise filter).
int loadedCells(const ImageView &image, uint8_t threshold);

} // namespace vt::podo

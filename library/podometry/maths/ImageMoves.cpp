/*
 * Shifts, centres and quarter-turns pressure images held in buffers the caller owns. Centring
 * measures the loaded span of a reference image, derives a signed shift from it, then repeats
 * one-cell moves until the shift is used up or a move is refused. A move tests the border line of
 * the whole range before it changes a cell, so the images stay aligned with one another. The turns
 * stand apart: they copy one image between two buffers and ignore the threshold.
 */
#include "ImageMoves.h"

#include <cstring>
#include <vector>

namespace vt::podo {

namespace {

// Tests the line that a move in direction d would push off the plate. For Right on a plate of 4
// columns, fixed is 3 and the cells read are 3, 7, 11 and so on, one per row.
bool lineLoaded(const uint8_t *image, const ImageGeometry &g, MoveDirection d, uint8_t threshold)
{
    const bool column = d == MoveDirection::Left || d == MoveDirection::Right;
    const int fixed = (d == MoveDirection::Left || d == MoveDirection::Up)
                          ? 0
                          : (column ? g.columns - 1 : g.rows - 1);
    const int length = column ? g.rows : g.columns;
    for (int i = 0; i < length; ++i) {
        const int index = column ? i * g.columns + fixed : fixed * g.columns + i;
        if (image[index] > threshold)
            return true;
    }
    return false;
}

void shiftImage(uint8_t *image, const ImageGeometry &g, MoveDirection d)
{
    const size_t columns = size_t(g.columns);
    const size_t rows = size_t(g.rows);
    switch (d) {
    case MoveDirection::Up:
        // Source and destination can overlap, which memmove allows and memcpy does not. The last
        // row keeps its old values after the move, so it has to be cleared separately.
        std::memmove(image, image + columns, (rows - 1) * columns);
        std::memset(image + (rows - 1) * columns, 0, columns);
        break;
    case MoveDirection::Down:
        std::memmove(image + columns, image, (rows - 1) * columns);
        std::memset(image, 0, columns);
        break;
    case MoveDirection::Left:
        // Rows are shifted one by one; a single move over the whole image would carry the first
        // cell of a row into the end of the row above.
        for (size_t r = 0; r < rows; ++r) {
            uint8_t *row = image + r * columns;
            std::memmove(row, row + 1, columns - 1);
            row[columns - 1] = 0;
        }
        break;
    case MoveDirection::Right:
        for (size_t r = 0; r < rows; ++r) {
            uint8_t *row = image + r * columns;
            std::memmove(row + 1, row, columns - 1);
            row[0] = 0;
        }
        break;
    }
}

// First and last loaded line along one axis; last is searched down to line 1 only.
// False when either is missing.
bool loadedSpan(const ImageView &image, bool rowsAxis, uint8_t threshold, int *first, int *last)
{
    const ImageGeometry &g = image.geometry;
    const int lines = rowsAxis ? g.rows : g.columns;
    const int length = rowsAxis ? g.columns : g.rows;
    auto loaded = [&](int line) {
        for (int i = 0; i < length; ++i) {
            const uint8_t v = rowsAxis ? image.at(i, line) : image.at(line, i);
            if (v > threshold)
                return true;
        }
        return false;
    };
    *first = -1;
    for (int line = 0; line < lines && *first < 0; ++line) {
        if (loaded(line))
            *first = line;
    }
    *last = -1;
    for (int line = lines - 1; line >= 1 && *last < 0; --line) {
        if (loaded(line))
            *last = line;
    }
    return *first >= 0 && *last >= 0;
}

int centringShift(const ImageView &reference, bool rowsAxis, uint8_t threshold)
{
    int first = 0;
    int last = 0;
    // A missing or empty reference, or one without a usable span, gives 0, which centre() treats
    // as nothing to move.
    if (reference.cells == nullptr || reference.geometry.cellCount() <= 0 ||
        !loadedSpan(reference, rowsAxis, threshold, &first, &last))
        return 0;
    const int lines = rowsAxis ? reference.geometry.rows : reference.geometry.columns;
    // With 10 lines loaded on 2 to 4, target is (9 + 2 - 4) / 2 = 3 and the shift +1; loaded on 6
    // to 8, target is again 3 and the shift -3. An odd number of spare lines leaves the extra one
    // on the far side.
    const int target = (lines - 1 + first - last) / 2; // C++ division truncates towards zero
    return target - first;
}

int centre(uint8_t *images, int count, const ImageGeometry &g, int shift, bool rowsAxis,
           uint8_t threshold)
{
    const MoveDirection forward = rowsAxis ? MoveDirection::Down : MoveDirection::Right;
    const MoveDirection backward = rowsAxis ? MoveDirection::Up : MoveDirection::Left;
    const MoveDirection d = shift > 0 ? forward : backward;
    for (int i = 0; i < (shift > 0 ? shift : -shift); ++i) {
        if (!moveOneCell(images, count, g, d, threshold))
            break;
    }
    return shift;
}

} // namespace

bool moveOneCell(uint8_t *images, int count, const ImageGeometry &geometry, MoveDirection direction,
                 uint8_t threshold)
{
    const size_t size = size_t(geometry.cellCount());
    if (images == nullptr || count <= 0 || size == 0)
        return false;
    // Two passes make the move all or nothing: one image with a loaded border cell holds back the
    // whole range. Border cells at or below the threshold do not block the move, and their values
    // are lost.
    for (int i = 0; i < count; ++i) {
        if (lineLoaded(images + size_t(i) * size, geometry, direction, threshold))
            return false;
    }
    for (int i = 0; i < count; ++i)
        shiftImage(images + size_t(i) * size, geometry, direction);
    return true;
}

int verticalCentringShift(const ImageView &reference, uint8_t threshold)
{
    return centringShift(reference, true, threshold);
}

int horizontalCentringShift(const ImageView &reference, uint8_t threshold)
{
    return centringShift(reference, false, threshold);
}

int centreVertically(uint8_t *images, int count, const ImageGeometry &geometry,
                     const ImageView &reference, uint8_t threshold)
{
    return centre(images, count, geometry, verticalCentringShift(reference, threshold), true,
                  threshold);
}

int centreHorizontally(uint8_t *images, int count, const ImageGeometry &geometry,
                       const ImageView &reference, uint8_t threshold)
{
    return centre(images, count, geometry, horizontalCentringShift(reference, threshold), false,
                  threshold);
}

void rotateClockwise(const uint8_t *source, uint8_t *target, const ImageGeometry &geometry)
{
    const int a = geometry.columns % 256;
    const int b = geometry.rows;
    if (a <= 0 || b <= 0)
        return;
    // Source cells are taken in runs of b, each run filling one target column from the right. On a
    // 3 x 3 plate k = 1 goes to row 1, column 2, index 5.
    for (int k = 0; k < a * b; ++k)
        target[(k % b) * a + (a - 1 - k / b)] = source[k];
}

void rotateCounterClockwise(const uint8_t *source, uint8_t *target, const ImageGeometry &geometry)
{
    const int a = geometry.columns % 256;
    const int b = geometry.rows;
    if (a <= 0 || b <= 0)
        return;
    // Each run of b source cells fills one target column from the bottom up, starting at the left.
    // On a 3 x 3 plate k = 1 goes to row 1, column 0, index 3.
    for (int k = 0; k < a * b; ++k)
        target[(b - 1 - k % b) * a + k / b] = source[k];
}

} // namespace vt::podo

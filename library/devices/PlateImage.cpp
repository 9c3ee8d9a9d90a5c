/*
 * Images are corrected in place as flat byte arrays, row after row, and nothing is kept between
 * calls. The three correct functions are the entry points per model and chain the smaller filters
 * in an order that matters, because each step sees what the previous one left. Ghost handling has
 * two stages: nonZeroCells and buildGhostList prepare a list once, then applyGhostList uses it on
 * each image. Bounds are held either by cellAt for single cells or by one fits check before a loop
 * indexes directly.
 */
#include "PlateImage.h"

#include <algorithm>

namespace vt::devices {

namespace {

// A cell of a columns × rows image, or -1 outside it.
int32_t cellAt(int row, int column, int columns, int rows)
{
    // Row and column are tested separately because a column past the edge would still give a valid
    // index: in a 48-column image, (0, 48) would land on cell 48, which is (1, 0).
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return -1;
    return row * columns + column;
}

bool fits(std::span<const uint8_t> image, int columns, int rows)
{
    // The factors are widened before multiplying so that large dimensions do not overflow int. A
    // larger buffer also passes; the excess is ignored by the loops that rely on this check.
    return columns > 0 && rows > 0 && image.size() >= size_t(columns) * size_t(rows);
}

void clearCell(std::span<uint8_t> image, int row, int column, int columns, int rows)
{
    if (const int32_t cell = cellAt(row, column, columns, rows); cell >= 0)
        image[size_t(cell)] = 0;
}

void clearBlock(std::span<uint8_t> image, int columns, int rows, int firstRow, int lastRow,
                int firstColumn, int lastColumn)
{
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c)
            clearCell(image, r, c, columns, rows);
    }
}

// Cells 0, 1 and 2 of every HVL image carry no pressure.
void clearFirstCells(std::span<uint8_t> image)
{
    std::fill_n(image.begin(), std::min<size_t>(3, image.size()), uint8_t{0});
}

} // namespace

// Entries follow the order of cells, and a duplicate cell gives a duplicate entry. With cells 50
// and 51 of a 48 × 48 image, entry 50 is row 1, column 2: right is -1 because 51 is listed, left
// is 49, up is 2 and down is 98.
std::vector<GhostEntry> buildGhostList(std::span<const int32_t> cells, int columns, int rows)
{
    std::vector<GhostEntry> list;
    if (columns <= 0 || rows <= 0)
        return list;
    const int32_t size = columns * rows;
    const auto listed = [&](int32_t cell) {
        return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    // A listed neighbour is left out so that two adjacent ghost cells cannot keep each other alive
    // through their own false values.
    const auto neighbour = [&](bool exists, int32_t cell) {
        return exists && !listed(cell) ? cell : -1;
    };
    for (const int32_t cell : cells) {
        if (cell < 0 || cell >= size)
            continue;
        const int row = cell / columns;
        const int column = cell % columns;
        GhostEntry entry;
        entry.cell = cell;
        entry.right = neighbour(column < columns - 1, cell + 1);
        entry.left = neighbour(column > 0, cell - 1);
        entry.up = neighbour(row > 0, cell - columns);
        entry.down = neighbour(row < rows - 1, cell + columns);
        list.push_back(entry);
    }
    return list;
}

void applyGhostList(std::span<uint8_t> image, std::span<const GhostEntry> list)
{
    const auto valueAt = [&](int32_t cell) {
        return cell >= 0 && size_t(cell) < image.size() ? int(image[size_t(cell)]) : 0;
    };
    for (const GhostEntry &entry : list) {
        if (entry.cell < 0 || size_t(entry.cell) >= image.size())
            continue;
        // Absent neighbours add 0, so a ghost cell with none is cleared on every image. Neighbours
        // 5, 4, 3 and 2 sum to 14 and clear the cell; a sum of 15 keeps it.
        const int sum =
            valueAt(entry.right) + valueAt(entry.left) + valueAt(entry.up) + valueAt(entry.down);
        if (sum < kGhostNeighbourSumBelow)
            image[size_t(entry.cell)] = 0;
    }
}

void columnFilter(std::span<uint8_t> image, int columns, int rows)
{
    if (!fits(image, columns, rows))
        return;
    for (int c = 0; c < columns; ++c) {
        const uint8_t first = image[size_t(c)];
        const uint8_t last = image[size_t((rows - 1) * columns + c)];
        if (first == 0 || last == 0)
            continue;
        // The limit is fixed before the loop, which clears the first-row cell itself. A first row
        // of 4 gives limit 5: values up to 5 become 0 and 6 stays.
        const auto limit = static_cast<uint8_t>(first + 1);
        for (int r = 0; r < rows; ++r) {
            uint8_t &cell = image[size_t(r * columns + c)];
            if (cell <= limit)
                cell = 0;
        }
    }
}

void firstColumnFilter(std::span<uint8_t> image, int columns, int rows)
{
    if (!fits(image, columns, rows) || columns < 3)
        return;
    for (int r = 0; r < rows; ++r) {
        if (image[size_t(r * columns + 2)] == 0)
            image[size_t(r * columns)] = 0;
    }
}

void diagonalFilter(std::span<uint8_t> image, int columns, int rows)
{
    constexpr int side = kGhostImageSide;
    if (columns != side || rows != side || !fits(image, columns, rows))
        return;
    for (int k = 0; k < side; ++k) {
        // Cell 48 is (1, 0); from k = 1 on the cell is (k, 48 − k), ending at 2257, which is (47,
        // 1). These cells lie 47 apart, so none is a neighbour at ±1 or ±48 of another and
        // averaging in place never reads an already averaged value.
        const size_t cell = size_t(side + (side - 1) * k);
        int sum = 0;
        int count = 0;
        if (k > 0) {
            sum += image[cell - side] + image[cell + 1];
            count += 2;
        }
        // At k = 47 the cell below would be index 2305, past the last index 2303, so this pair is
        // skipped there. One pair always applies, so count is 2 or 4 and never 0.
        if (k < side - 1) {
            sum += image[cell - 1] + image[cell + side];
            count += 2;
        }
        image[cell] = static_cast<uint8_t>(sum / count);
    }
}

void maskPositioner(std::span<uint8_t> image, int columns, int rows, int positioneur)
{
    if (!fits(image, columns, rows))
        return;
    if (positioneur == 1) {
        clearBlock(image, columns, rows, 0, 2, 10, 12);
        clearBlock(image, columns, rows, 0, 2, 34, 36);
    } else if (positioneur == 2) {
        clearBlock(image, columns, rows, 12, 13, 15, 16);
        clearBlock(image, columns, rows, 12, 13, 31, 32);
    }
}

uint8_t largestCell(std::span<const uint8_t> image)
{
    // An empty span has no largest element to dereference, hence the separate answer.
    return image.empty() ? uint8_t{0} : *std::max_element(image.begin(), image.end());
}

void clearWhenEmpty(std::span<uint8_t> image)
{
    // The test covers the whole image: a maximum of 9 clears everything, while a single 10 keeps
    // even the weakest cells.
    if (largestCell(image) < kEmptyImageBelow)
        std::fill(image.begin(), image.end(), uint8_t{0});
}

void correctQuadrixImage(std::span<uint8_t> image, const ImageCorrections &c)
{
    // Masking comes first so that pressure under the accessory cannot keep an otherwise empty
    // image alive. It also runs when the ghost filters are off.
    maskPositioner(image, c.columns, c.rows, c.positioneur);
    if (!c.ghostFilters)
        return;
    clearWhenEmpty(image);
    if (c.switches.columnOn())
        columnFilter(image, c.columns, c.rows);
    if (c.switches.diagonalOn())
        diagonalFilter(image, c.columns, c.rows);
    if (c.switches.ghostOn())
        applyGhostList(image, c.ghostList);
    // The filters may have removed the only strong cells. If a lone ghost cell of 12 was cleared
    // and the rest read at most 9, the remainder is now noise too.
    clearWhenEmpty(image);
}

void correctHvlQuadImage(std::span<uint8_t> image, const ImageCorrections &c)
{
    if (!fits(image, c.columns, c.rows))
        return;
    clearFirstCells(image);
    // The plate's own offsets of the first cells of its last rows.
    for (int n = 0; n < int(c.hvlQuadCorrections.size()); ++n) {
        const int32_t cell = cellAt(c.rows - 1 - n, n, c.columns, c.rows);
        if (cell < 0)
            continue;
        // With the default bytes, (47, 0) loses 35, (46, 1) loses 50, and so on up to (43, 4). The
        // subtraction is done in int and held at 0: a reading of 30 minus 35 gives 0, where byte
        // arithmetic would give 251.
        const int value = int(image[size_t(cell)]) - int(c.hvlQuadCorrections[size_t(n)]);
        image[size_t(cell)] = static_cast<uint8_t>(std::max(value, 0));
    }
    // Cells (47, 2), (46, 3), (45, 4), (44, 5) alone between two zeros read 0.
    for (int n = 0; n < 4; ++n) {
        const int row = c.rows - 1 - n;
        const int column = 2 + n;
        const int32_t cell = cellAt(row, column, c.columns, c.rows);
        const int32_t left = cellAt(row, column - 1, c.columns, c.rows);
        const int32_t right = cellAt(row, column + 1, c.columns, c.rows);
        // A neighbour outside the image does not count as a zero; the cell is then left alone.
        if (cell < 0 || left < 0 || right < 0)
            continue;
        if (image[size_t(left)] == 0 && image[size_t(right)] == 0)
            image[size_t(cell)] = 0;
    }
    if (c.ghostFilters) {
        if (c.switches.columnHvlOn())
            firstColumnFilter(image, c.columns, c.rows);
        if (c.switches.ghostOn())
            applyGhostList(image, c.ghostList);
        clearWhenEmpty(image);
    }
    // Unlike QUADRIX, the mask comes last, so covered cells still count in the empty-image test
    // and as neighbours in the ghost list.
    maskPositioner(image, c.columns, c.rows, c.positioneur);
}

void correctHvl40PcbImage(std::span<uint8_t> image, const ImageCorrections &c)
{
    if (!fits(image, c.columns, c.rows) || c.columns < 2)
        return;
    clearFirstCells(image);
    for (int r = 0; r < c.rows; ++r) {
        // The second column vouches for the first: with a threshold of 2, a neighbour reading 1
        // clears the first cell and one reading 2 keeps it.
        if (image[size_t(r * c.columns + 1)] < c.deviceThreshold)
            image[size_t(r * c.columns)] = 0;
    }
    clearWhenEmpty(image);
}

void correctHvl64PcbImage(std::span<uint8_t> image, const ImageCorrections &c)
{
    if (!fits(image, c.columns, c.rows) || c.columns < 3)
        return;
    clearFirstCells(image);
    const int middle = c.columns / 2;
    for (int r = 0; r < c.rows; ++r) {
        uint8_t *row = image.data() + size_t(r) * size_t(c.columns);
        if (row[2] == 0)
            row[0] = 0;
        // With 64 columns and a threshold of 2, column 32 is cleared when column 63 reads 3 or
        // more and columns 31 and 33 are both 0. Pressure on either side of the middle keeps it.
        if (row[c.columns - 1] > c.deviceThreshold && row[middle] != 0 && row[middle - 1] == 0
            && middle + 1 < c.columns && row[middle + 1] == 0)
            row[middle] = 0;
    }
    clearWhenEmpty(image);
}

void averageScans(std::span<const uint8_t> scans, int scanCount, std::span<uint8_t> image)
{
    // Too few scan bytes leave image unchanged. Its size sets how many bytes make up one scan.
    if (scanCount <= 0 || scans.size() < image.size() * size_t(scanCount))
        return;
    for (size_t cell = 0; cell < image.size(); ++cell) {
        // An int is wide enough: 200 scans of 255 sum to 51000. Readings of 10, 11 and 11 sum to
        // 32 and average to 10.
        int sum = 0;
        for (int s = 0; s < scanCount; ++s)
            sum += scans[size_t(s) * image.size() + cell];
        image[cell] = static_cast<uint8_t>(sum / scanCount);
    }
}

void keepMaximum(std::span<uint8_t> maximum, std::span<const uint8_t> image)
{
    // Only the common length is compared; extra cells of maximum keep their values.
    const size_t n = std::min(maximum.size(), image.size());
    for (size_t i = 0; i < n; ++i)
        maximum[i] = std::max(maximum[i], image[i]);
}

// Each index appears once, so the result suits buildGhostList without duplicates.
std::vector<int32_t> nonZeroCells(std::span<const uint8_t> image)
{
    std::vector<int32_t> cells;
    for (size_t i = 0; i < image.size(); ++i) {
        if (image[i] != 0)
            cells.push_back(static_cast<int32_t>(i));
    }
    return cells;
}

} // namespace vt::devices

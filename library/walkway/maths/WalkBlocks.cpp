/*
 * Turns the information and data blocks of a recording into full images, then measures, turns and
 * cuts those images. rebuildImages() drives the first part: for each image it reads a record with
 * boxRecord(), lets rebuildImage() check and copy the box, and moves a running offset on by the
 * record's count. The remaining functions work on the rebuilt images, which lie back to back, row
 * by row. A cell is loaded when it is strictly above the threshold.
 */
#include "WalkBlocks.h"

#include <algorithm>

namespace vt::walk {

namespace {

constexpr int kLaneRows = 64;

// Cells lie row by row: with 10 columns, row 2 and column 3 give 23. The casts come first so that
// the product is not formed in int.
size_t cellIndex(int row, int column, int columns)
{
    return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
}

// First loaded column from the left, stopping before `limit`; -1 when none.
int firstLoadedColumn(std::span<const uint8_t> image, int columns, int rows, uint8_t threshold,
                      int limit)
{
    for (int c = 0; c < limit; ++c)
        for (int r = 0; r < rows; ++r)
            if (image[cellIndex(r, c, columns)] > threshold)
                return c;
    return -1;
}

// Last loaded column from the right, stopping at `limit` (not examined); -1 when none.
int lastLoadedColumn(std::span<const uint8_t> image, int columns, int rows, uint8_t threshold,
                     int limit)
{
    for (int c = columns - 1; c > limit; --c)
        for (int r = 0; r < rows; ++r)
            if (image[cellIndex(r, c, columns)] > threshold)
                return c;
    return -1;
}

} // namespace

bool boxRecord(std::span<const uint8_t> info, int k, BoxRecord *record)
{
    if (k < 0)
        return false;
    // Record 2 starts at 2 + 6 * 2 = 14 and needs bytes 14 to 19, so a block of under 20 bytes
    // refuses it.
    const size_t at = kInfoHeadingBytes + kInfoRecordBytes * static_cast<size_t>(k);
    if (at + kInfoRecordBytes > info.size())
        return false;
    record->firstColumn = info[at];
    record->lastColumn = info[at + 1];
    record->firstRow = info[at + 2];
    record->lastRow = info[at + 3];
    record->count = static_cast<uint16_t>(info[at + 4] | info[at + 5] << 8);
    return true;
}

int rebuildImage(const BoxRecord &record, std::span<const uint8_t> data, int columns, int rows,
                 std::span<uint8_t> image, std::vector<std::string> &diagnostics)
{
    std::fill(image.begin(), image.end(), uint8_t{0});
    // Every check is made; the last one that fails gives the result.
    int result = kImageRebuilt;
    // An inverted box that also has a row outside the mat gives kRowOutside, as the later check
    // overwrites the result.
    if (record.lastColumn < record.firstColumn || record.lastRow < record.firstRow)
        result = kBoxInverted;
    if (record.firstRow >= rows || record.lastRow >= rows)
        result = kRowOutside;
    if (record.firstColumn >= columns || record.lastColumn >= columns)
        result = kColumnOutside;
    if (record.count > image.size())
        result = kCountTooLarge;
    if (result != kImageRebuilt)
        return result;
    if (record.count > data.size())
        return kDataMissing;

    // Both bounds belong to the box: columns 3 to 5 make a width of 3.
    const int width = record.lastColumn - record.firstColumn + 1;
    const int height = record.lastRow - record.firstRow + 1;
    // A mismatch is only reported: a count of 10 for a 3 by 4 box gives "diff -2" and the copy
    // goes on.
    if (width * height != record.count)
        diagnostics.push_back("diff " + std::to_string(int(record.count) - width * height));
    size_t n = 0;
    for (int r = record.firstRow; r <= record.lastRow; ++r) {
        for (int c = record.firstColumn; c <= record.lastColumn; ++c) {
            if (n == record.count) {
                diagnostics.emplace_back("sxExtractImage : index out of image");
                return kImageRebuilt;
            }
            image[cellIndex(r, c, columns)] = data[n++];
        }
    }
    return kImageRebuilt;
}

Rebuilt rebuildImages(std::span<const uint8_t> info, std::span<const uint8_t> data, int count,
                      int columns, int rows, std::span<uint8_t> out)
{
    Rebuilt rebuilt;
    const size_t imageSize =
        static_cast<size_t>(std::max(columns, 0)) * static_cast<size_t>(std::max(rows, 0));
    if (count < 0 || out.size() < imageSize * static_cast<size_t>(count)) {
        rebuilt.result = kRecordMissing;
        return rebuilt;
    }
    size_t offset = 0;
    for (int k = 0; k < count; ++k) {
        const std::span<uint8_t> image = out.subspan(imageSize * static_cast<size_t>(k), imageSize);
        BoxRecord record;
        int result = kRecordMissing;
        if (boxRecord(info, k, &record))
            result = rebuildImage(record, data.subspan(std::min(offset, data.size())), columns,
                                  rows, image, rebuilt.diagnostics);
        if (result != kImageRebuilt) {
            rebuilt.diagnostics.push_back(" sxExtractImage ret code " + std::to_string(result));
            rebuilt.result = result;
            rebuilt.failedImage = k;
            return rebuilt;
        }
        // The step is the count, not the box area, so counts of 12 and 20 put the third image at
        // 32 whatever the box sizes.
        offset += record.count;
    }
    return rebuilt;
}

bool turnWalkToTheLeft(std::span<uint8_t> images, int count, int columns, int rows,
                       uint8_t threshold)
{
    const size_t imageSize = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (count < 1 || columns < 1 || rows < 1 || images.size() < imageSize)
        return false;
    const std::span<const uint8_t> first = images.first(imageSize);
    // With 10 columns the middle is 5: columns 0 to 4 must be empty and the last loaded column
    // must be 7 or more. An empty image gives -1 and is not turned.
    const int middle = columns / 2;
    if (firstLoadedColumn(first, columns, rows, threshold, middle) >= 0)
        return false;
    if (lastLoadedColumn(first, columns, rows, threshold, middle) <= middle + 1)
        return false;
    const size_t n = std::min(static_cast<size_t>(count), images.size() / imageSize);
    for (size_t k = 0; k < n; ++k) {
        const std::span<uint8_t> image = images.subspan(k * imageSize, imageSize);
        // Reversing the row-by-row bytes sends cell (r, c) to (rows - 1 - r, columns - 1 - c),
        // which is the half turn.
        std::reverse(image.begin(), image.end());
    }
    return true;
}

int occupiedWidth(std::span<const uint8_t> image, int columns, int rows, uint8_t threshold)
{
    const int first = firstLoadedColumn(image, columns, rows, threshold, columns);
    if (first < 0)
        return -1;
    // The limit first - 1 lets the search reach the first column itself, so one loaded column
    // gives 0 and columns 3 to 7 give 4.
    return lastLoadedColumn(image, columns, rows, threshold, first - 1) - first;
}

int laneStartColumn(std::span<const uint8_t> reference, int columns, int rows, int width,
                    uint8_t threshold)
{
    // With 100 columns and a width of 30, a first loaded column of 80 gives 79, then 70 to fit. An
    // empty reference starts from 100 and also ends at 70.
    int start = firstLoadedColumn(reference, columns, rows, threshold, columns);
    if (start < 0)
        start = columns;
    if (start > 0)
        --start;
    if (columns - start < width)
        start = columns - width;
    return std::max(start, 0);
}

std::vector<uint8_t> cutLane(std::span<const uint8_t> images, int count, int columns, int rows,
                             int start, int width)
{
    const size_t imageSize = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    const size_t laneSize = static_cast<size_t>(width) * kLaneRows;
    // Zero filled, so rows beyond the mat, columns off it and images absent from the buffer stay
    // empty.
    std::vector<uint8_t> lane(laneSize * static_cast<size_t>(std::max(count, 0)), 0);
    for (int k = 0; k < count && (static_cast<size_t>(k) + 1) * imageSize <= images.size(); ++k) {
        const uint8_t *image = images.data() + static_cast<size_t>(k) * imageSize;
        uint8_t *out = lane.data() + static_cast<size_t>(k) * laneSize;
        for (int r = 0; r < std::min(rows, kLaneRows); ++r)
            for (int c = 0; c < width; ++c) {
                const int column = start + c;
                if (column >= 0 && column < columns)
                    out[static_cast<size_t>(r * width + c)] = image[cellIndex(r, column, columns)];
            }
    }
    return lane;
}

} // namespace vt::walk

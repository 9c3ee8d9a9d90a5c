// The walkway's hand-over rebuilt into full images: boxes laid back at their place, every
// record that does not fit the mat or the data block refused with its code, the turn of a
// walk recorded from the far end, and the lane cut of static and positional recordings.
#include "WalkBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace vt::walk;
using Bytes = std::vector<uint8_t>;

// Unequal sides make a swap of row and column land on another cell. An image is 128 * 64 = 8192
// bytes, so even one byte more still fits a record's 16-bit count.
constexpr int kColumns = 128;
constexpr int kRows = 64;
constexpr size_t kImage = size_t{kColumns} * kRows;

// Images are stored row by row: row 63, column 127 is index 63 * 128 + 127 = 8191, the last one.
// There is no range check, so callers must stay on the mat.
uint8_t at(const Bytes &image, int row, int column)
{
    return image[static_cast<size_t>(row * kColumns + column)];
}

// Lays records out as an information block: two heading bytes, then six bytes per record, with the
// count's low byte first. A count of 300 (0x012C) goes in as 0x2C, 0x01.
Bytes info(std::initializer_list<BoxRecord> records)
{
    Bytes out{0, 0};
    for (const BoxRecord &r : records) {
        out.insert(out.end(), {r.firstColumn, r.lastColumn, r.firstRow, r.lastRow,
                               uint8_t(r.count & 0xFF), uint8_t(r.count >> 8)});
    }
    return out;
}

// Values run 1, 2, 3 and wrap after 255, so the 256th byte is 0. Up to 255 bytes, a data byte
// can't be mistaken for an empty cell.
Bytes counting(size_t n)
{
    Bytes out(n);
    std::iota(out.begin(), out.end(), uint8_t{1});
    return out;
}

TEST(WalkBlocks, BoxesGoBackToTheirPlaceRowByRow)
{
    // Image 0: columns 100-102 of rows 10-11; image 1: one cell at the mat's far corner.
    const Bytes blockInfo = info({{100, 102, 10, 11, 6}, {127, 127, 63, 63, 1}});
    // The images share one data block without separators: the first box takes 3 * 2 = 6 bytes, so
    // the second image must begin at the seventh, 200.
    const Bytes data{1, 2, 3, 4, 5, 6, 200};
    // Filled with 0xAA, so a cell that the rebuild neither writes nor clears shows up in the sums
    // below.
    Bytes out(2 * kImage, 0xAA);
    const Rebuilt r = rebuildImages(blockInfo, data, 2, kColumns, kRows, out);
    ASSERT_EQ(r.result, kImageRebuilt);
    EXPECT_TRUE(r.diagnostics.empty());
    const Bytes first(out.begin(), out.begin() + kImage);
    const Bytes second(out.begin() + kImage, out.end());
    EXPECT_EQ(at(first, 10, 100), 1);
    EXPECT_EQ(at(first, 10, 102), 3);
    EXPECT_EQ(at(first, 11, 100), 4);
    EXPECT_EQ(at(first, 11, 102), 6);
    // 1 + 2 + ... + 6 = 21: the sum also covers the middle column, which isn't looked up cell by
    // cell.
    EXPECT_EQ(std::accumulate(first.begin(), first.end(), 0), 21) << "nothing outside the box";
    EXPECT_EQ(at(second, 63, 127), 200);
    EXPECT_EQ(std::accumulate(second.begin(), second.end(), 0), 200);
}

TEST(WalkBlocks, RecordsThatDoNotFitAreRefusedWithTheirCode)
{
    struct Case
    {
        const char *name;
        BoxRecord record;
        size_t dataBytes;
        int result;
    };
    // Limits are inclusive, so row 64 and column 128 are the first ones outside. The oversized
    // count comes with a full-mat box and enough data, which leaves the count as the only reason
    // for refusal.
    const Case cases[] = {
        {"columns inverted", {10, 9, 0, 0, 1}, 10, kBoxInverted},
        {"rows inverted", {0, 0, 5, 4, 1}, 10, kBoxInverted},
        {"last row beyond the mat", {0, 3, 60, 64, 4}, 10, kRowOutside},
        {"first row beyond the mat", {0, 0, 70, 70, 1}, 10, kRowOutside},
        {"last column beyond the mat", {120, 128, 0, 0, 9}, 10, kColumnOutside},
        {"row and column beyond: the column's code", {200, 201, 64, 65, 4}, 10, kColumnOutside},
        {"more bytes than an image",
         {0, 127, 0, 63, uint16_t(kImage + 1)},
         kImage + 1,
         kCountTooLarge},
        {"the data block ends first", {0, 3, 0, 0, 4}, 3, kDataMissing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-zero, so the all-zero check proves that a refusal clears the image and
        // doesn't merely leave it alone.
        Bytes image(kImage, 0xAA);
        std::vector<std::string> diagnostics;
        const Bytes data = counting(c.dataBytes);
        EXPECT_EQ(rebuildImage(c.record, data, kColumns, kRows, image, diagnostics), c.result);
        EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](uint8_t b) { return b == 0; }))
            << "a refused image is empty";
    }
}

TEST(WalkBlocks, ShortCountLeavesTheRestOfTheBoxEmpty)
{
    Bytes image(kImage, 0);
    std::vector<std::string> diagnostics;
    // A 3 × 2 box holding 4 bytes: the second row's last two cells stay empty.
    const BoxRecord record{5, 7, 1, 2, 4};
    // The 77 lies beyond the count of 4. Were it read, it would land in the box's fifth cell, row
    // 2, column 6, which is checked to be 0.
    ASSERT_EQ(rebuildImage(record, Bytes{9, 9, 9, 9, 77}, kColumns, kRows, image, diagnostics),
              kImageRebuilt);
    EXPECT_EQ(at(image, 2, 5), 9);
    EXPECT_EQ(at(image, 2, 6), 0);
    EXPECT_EQ(at(image, 2, 7), 0);
    // The -2 agrees with the count less the box's cells: 4 - 6.
    EXPECT_EQ(diagnostics,
              (std::vector<std::string>{"diff -2", "sxExtractImage : index out of image"}));
}

TEST(WalkBlocks, AHandOverStopsAtItsFirstBrokenImage)
{
    struct Case
    {
        const char *name;
        Bytes info;
        size_t dataBytes;
        int result;
        int failed;
    };
    // Two images are always asked for, and failed images count from 0. In the short data block,
    // image 0 uses 2 of the 3 bytes, leaving 1 for a record that needs 2.
    const Case cases[] = {
        {"box outside in image 1", info({{0, 1, 0, 0, 2}, {0, 1, 63, 65, 2}, {0, 0, 0, 0, 1}}), 5,
         kRowOutside, 1},
        {"data block short by the last image", info({{0, 1, 0, 0, 2}, {0, 1, 0, 0, 2}}), 3,
         kDataMissing, 1},
        {"information block short of a record", info({{0, 1, 0, 0, 2}}), 4, kRecordMissing, 1},
        {"heading only", Bytes{0, 0}, 0, kRecordMissing, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(2 * kImage);
        const Rebuilt r = rebuildImages(c.info, counting(c.dataBytes), 2, kColumns, kRows, out);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.failedImage, c.failed);
        EXPECT_NE(std::find(r.diagnostics.begin(), r.diagnostics.end(),
                            " sxExtractImage ret code " + std::to_string(c.result)),
                  r.diagnostics.end());
    }
}

TEST(WalkBlocks, AWalkFromTheFarEndIsTurnedToStartOnTheLeft)
{
    struct Case
    {
        const char *name;
        int firstImageColumn; // the one loaded cell of image 0, -1 none
        uint8_t value;
        bool turned;
    };
    // The middle column is 64: a first loaded cell at 65 leaves the walk as it is, one at 66 turns
    // it. The value 5 equals the threshold passed below, so a cell has to exceed the threshold to
    // count as loaded.
    const Case cases[] = {
        {"only in the right half", 100, 50, true},
        {"at the middle column + 1", kColumns / 2 + 1, 50, false},
        {"one column further", kColumns / 2 + 2, 50, true},
        {"a cell left of the middle", 10, 50, false},
        {"under the threshold", 100, 5, false},
        {"first image empty", -1, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes images(2 * kImage, 0);
        if (c.firstImageColumn >= 0)
            images[static_cast<size_t>(3 * kColumns + c.firstImageColumn)] = c.value;
        images[kImage + 7] = 99; // image 1, row 0, column 7
        EXPECT_EQ(turnWalkToTheLeft(images, 2, kColumns, kRows, 5), c.turned);
        // A half turn within image 1 takes row 0, column 7 to row 63, column 120, index 8192 +
        // 8191 - 7 = 2 * 8192 - 8. Reversing the whole stream instead would move the 99 into image
        // 0 and upset the order in time.
        EXPECT_EQ(images[c.turned ? 2 * kImage - 8 : kImage + 7], 99);
    }
}

TEST(WalkBlocks, LanesStartOneColumnBeforeThePrintAndStayOnTheMat)
{
    struct Case
    {
        const char *name;
        int first; // loaded columns first … last, -1 none
        int last;
        int width;
        int start;
        int occupied;
    };
    // The occupied width is last minus first, so columns 40 to 60 give 20, not 21. The start is
    // first - 1, held between 0 and 128 - width: a print at 100 would start at 99, but a 64-column
    // lane can start no later than 64. An empty mat gives that last start too.
    const Case cases[] = {
        {"print in the middle", 40, 60, 64, 39, 20},
        {"print at column 0", 0, 10, 64, 0, 10},
        {"print near the far end", 100, 120, 64, 64, 20},
        {"wide print", 30, 100, 128, 0, 70},
        {"empty mat", -1, -1, 64, 64, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes image(kImage, 0);
        if (c.first >= 0) {
            // The print's two ends lie in different rows, so its extent can only be found by
            // looking across rows.
            image[static_cast<size_t>(20 * kColumns + c.first)] = 40;
            image[static_cast<size_t>(30 * kColumns + c.last)] = 40;
        }
        EXPECT_EQ(occupiedWidth(image, kColumns, kRows, 5), c.occupied);
        const int start = laneStartColumn(image, kColumns, kRows, c.width, 5);
        EXPECT_EQ(start, c.start);
        const Bytes lane = cutLane(image, 1, kColumns, kRows, start, c.width);
        ASSERT_EQ(lane.size(), static_cast<size_t>(c.width) * kRows);
        if (c.first >= 0) {
            // Lane rows are c.width cells long, so both the row step and the column change: with
            // start 39, mat column 40 becomes lane column 1.
            EXPECT_EQ(lane[static_cast<size_t>(20 * c.width + c.first - start)], 40);
            EXPECT_EQ(lane[static_cast<size_t>(30 * c.width + c.last - start)], 40);
        }
    }
}

} // namespace

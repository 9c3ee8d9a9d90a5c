// The walkway's hand-over of a recording, as pure functions over its bytes: the
// information block (one box record per image) and the data block (each image's box, row by
// row), rebuilt into full images; the turn of a walk recorded from the mat's far end; the
// lane cut of static and positional recordings. No I/O, no Qt; the diagnostics are handed
// back as texts for the debugger channel.
//
// Information block: 2 bytes of heading, then 6 bytes per image k from byte 6k + 2:
//   0 first column, 1 last column, 2 first row, 3 last row (bytes), 4-5 the number of cell
//   bytes of this image in the data block (16 bits, little-endian).
// Data block: for each image in turn its count of cell bytes, the box row by row (first row
//   first), each row from its first to its last column; image k's bytes start at the sum
//   of the counts of images 0 … k − 1.
//
// A walk is stored only when every image was rebuilt from bytes that the device really
// sent: a box outside the mat, a count beyond the data block or a record missing from the
// information block refuses the whole hand-over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt::walk {

inline constexpr size_t kInfoHeadingBytes = 2;
inline constexpr size_t kInfoRecordBytes = 6;

// Results of rebuilding one image.
inline constexpr int kImageRebuilt = 1;
inline constexpr int kBoxInverted = -2;   // last column before the first, or last row
inline constexpr int kRowOutside = -3;    // a row bound not below the number of rows
inline constexpr int kColumnOutside = -4; // a column bound not below the number of columns
inline constexpr int kCountTooLarge = -6; // more cell bytes than the image holds
inline constexpr int kDataMissing = -7;   // the data block ends before the image's bytes
inline constexpr int kRecordMissing = -8; // the information block ends before the record

struct BoxRecord
{
    uint8_t firstColumn = 0;
    uint8_t lastColumn = 0;
    uint8_t firstRow = 0;
    uint8_t lastRow = 0;
    uint16_t count = 0; // cell bytes in the data block
};

// Record k of an information block; false when the block is too short to hold it.
bool boxRecord(std::span<const uint8_t> info, int k, BoxRecord *record);

// Rebuilds one image of columns × rows cells from its record and its bytes (the data from
// the image's first byte to the block's end). The image is cleared first; on a failing
// check it stays empty. When the box holds more cells than the count, the rest of the box
// stays empty ("sxExtractImage : index out of image"); a box that does not match its count
// is told by "diff " and the difference.
int rebuildImage(const BoxRecord &record, std::span<const uint8_t> data, int columns, int rows,
                 std::span<uint8_t> image, std::vector<std::string> &diagnostics);

struct Rebuilt
{
    int result = kImageRebuilt; // kImageRebuilt, or the failure of image failedImage
    int failedImage = -1;
    std::vector<std::string> diagnostics;
};

// Rebuilds images 0 … count − 1 into out (count × columns × rows bytes), stopping at the
// first image that fails.
Rebuilt rebuildImages(std::span<const uint8_t> info, std::span<const uint8_t> data, int count,
                      int columns, int rows, std::span<uint8_t> out);

// A walk always starts on the left: when the first image shows nothing left of the middle
// column and its last loaded column lies beyond the middle column + 1, every one of the
// count images is turned by 180 degrees. A cell is loaded above the threshold. True when
// the images were turned.
bool turnWalkToTheLeft(std::span<uint8_t> images, int count, int columns, int rows,
                       uint8_t threshold);

// Width of the loaded columns of an image: last − first loaded column; -1 when nothing is
// loaded.
int occupiedWidth(std::span<const uint8_t> image, int columns, int rows, uint8_t threshold);

// First column of a lane of `width` columns cut from a mat of `columns`: one column before
// the reference image's first loaded column, moved left so that the lane stays on the mat.
int laneStartColumn(std::span<const uint8_t> reference, int columns, int rows, int width,
                    uint8_t threshold);

// Cuts rows 0 … 63 and columns start … start + width − 1 of each of count images.
std::vector<uint8_t> cutLane(std::span<const uint8_t> images, int count, int columns, int rows,
                             int start, int width);

} // namespace vt::walk

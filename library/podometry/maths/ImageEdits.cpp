/*
 * Edits, copies and exports recorded pressure images, and works out image numbers, ranges and
 * picked cells for them. Images lie back to back in one buffer, each of columns * rows bytes, row
 * by row, so image i starts at i times the cell count. The rotating, mirroring and clearing
 * functions change that buffer in place, while the sequence and matrix functions return new data.
 * A two-foot recording holds the left foot's images in its first half and the right foot's in its
 * second.
 */
#include "ImageEdits.h"

#include "ImageMoves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt::podo {

namespace {

constexpr int kRangeAll = 0;
constexpr int kRangeFirstHalf = 1;
constexpr int kRangeSecondHalf = 2;

constexpr int kFootLeft = 1;
constexpr int kFootRight = 2;

constexpr int kKindStatic = 0;
constexpr int kKindDynamic = 1;
constexpr int kKindPositional = 2;
constexpr int kKindCoupled = 4;
constexpr int kKindSteps = 5;
constexpr int kKindPosturo = 6;

constexpr int kWholePercent = 100;

size_t cellsOf(const ImageGeometry &g)
{
    return static_cast<size_t>(g.cellCount());
}

// Columns first .. end - 1 of the foot's half (1 the left half, 2 the right).
std::pair<int, int> halfColumns(int columns, int foot)
{
    // With an odd number of columns the middle one belongs to the right half: 7 columns split into
    // 0 to 2 and 3 to 6.
    const int middle = columns / 2;
    return foot == kFootLeft ? std::pair{0, middle} : std::pair{middle, columns};
}

bool validSequenceRequest(int recorded, bool twoFeet, int from1, int to1, int from2, int to2)
{
    if (recorded <= 0 || std::min({from1, to1, from2, to2}) < 0)
        return false;
    // Guarantees a span of at least one image. One foot's own range may still be reversed, and
    // that foot then gets only blank images.
    if (std::max(to1, to2) < std::min(from1, from2))
        return false;
    // Each foot of a two-foot recording owns its N/2 images: an index past them would read
    // the other foot or a maximum image.
    if (twoFeet)
        return to1 < recorded / 2 && to2 < recorded / 2;
    return to1 < recorded && to2 <= recorded / 2;
}

} // namespace

ImageRange editRange(int range, int recorded)
{
    const int half = recorded / 2;
    switch (range) {
    case kRangeAll:
        return {0, recorded};
    case kRangeFirstHalf:
        return {0, half};
    // The second half takes the odd image: 7 recorded images give {0, 3} and {3, 4}.
    case kRangeSecondHalf:
        return {half, recorded - half};
    // Any other code means the first image alone, or nothing when none is recorded.
    default:
        return {0, recorded > 0 ? 1 : 0};
    }
}

void rotateImages(uint8_t *images, int count, const ImageGeometry &geometry, bool clockwise)
{
    const size_t size = cellsOf(geometry);
    // The rotation reads from a copy because it writes its result over the image itself. One
    // scratch buffer serves all the images.
    std::vector<uint8_t> scratch(size);
    for (int i = 0; i < count; ++i) {
        uint8_t *image = images + size_t(i) * size;
        std::memcpy(scratch.data(), image, size);
        if (clockwise)
            rotateClockwise(scratch.data(), image, geometry);
        else
            rotateCounterClockwise(scratch.data(), image, geometry);
    }
}

void rotateHalfTurn(uint8_t *images, int count, const ImageGeometry &geometry)
{
    // Cell k goes to cell size - 1 - k: the whole image read backwards.
    const size_t size = cellsOf(geometry);
    for (int i = 0; i < count; ++i) {
        uint8_t *image = images + size_t(i) * size;
        std::reverse(image, image + size);
    }
}

void mirrorLeftRight(uint8_t *images, int count, const ImageGeometry &geometry)
{
    const size_t columns = size_t(geometry.columns);
    for (int i = 0; i < count; ++i) {
        uint8_t *image = images + size_t(i) * cellsOf(geometry);
        // Each row is reversed on its own, so column c moves to columns - 1 - c and the two feet
        // change halves.
        for (int r = 0; r < geometry.rows; ++r)
            std::reverse(image + size_t(r) * columns, image + size_t(r + 1) * columns);
    }
}

void clearOtherFoot(uint8_t *images, int count, const ImageGeometry &geometry, int keptFoot)
{
    // Any other foot value leaves the images untouched.
    if (keptFoot != kFootLeft && keptFoot != kFootRight)
        return;
    const auto [first, end] =
        halfColumns(geometry.columns, keptFoot == kFootLeft ? kFootRight : kFootLeft);
    for (int i = 0; i < count; ++i) {
        uint8_t *image = images + size_t(i) * cellsOf(geometry);
        for (int r = 0; r < geometry.rows; ++r)
            std::memset(image + size_t(r) * size_t(geometry.columns) + size_t(first), 0,
                        size_t(end - first));
    }
}

// The share is taken of the load of the whole image, counting only cells strictly above the
// threshold. With 300 in all and 120 in the left half, the left foot gets 40. An image with no
// such cell gives 0 for both feet.
double footLoadPercent(const ImageView &image, uint8_t threshold, int foot)
{
    const auto [first, end] = halfColumns(image.geometry.columns, foot);
    int64_t whole = 0;
    int64_t side = 0;
    for (int r = 0; r < image.geometry.rows; ++r) {
        for (int c = 0; c < image.geometry.columns; ++c) {
            const uint8_t v = image.at(c, r);
            if (v <= threshold)
                continue;
            whole += v;
            if (c >= first && c < end)
                side += v;
        }
    }
    return whole > 0 ? double(kWholePercent) * double(side) / double(whole) : 0.0;
}

int intermediateCount(int recorded, bool twoFeet, int from1, int to1, int from2, int to2)
{
    if (!validSequenceRequest(recorded, twoFeet, from1, to1, from2, to2))
        return 0;
    // Both feet share one span, from the earliest start to the latest end. Ranges 2 to 5 and 4 to
    // 8 give 7 images, so 14 for two feet.
    const int span = std::max(to1, to2) - std::min(from1, from2) + 1;
    return twoFeet ? 2 * span : span;
}

std::vector<uint8_t> intermediateSequence(const uint8_t *images, int recorded, int imageSize,
                                          bool twoFeet, int from1, int to1, int from2, int to2)
{
    const int count = intermediateCount(recorded, twoFeet, from1, to1, from2, to2);
    if (count == 0 || imageSize <= 0)
        return {};
    const int lo = std::min(from1, from2);
    const int hi = std::max(to1, to2);
    const size_t size = size_t(imageSize);
    std::vector<uint8_t> out(size_t(count) * size, 0);
    size_t next = 0;
    // The output slot advances even when nothing is copied. The skipped slot stays zero, which
    // keeps both feet aligned in time.
    auto take = [&](int source, bool wanted) {
        if (wanted)
            std::memcpy(out.data() + next * size, images + size_t(source) * size, size);
        ++next;
    };
    for (int j = lo; j <= hi; ++j)
        take(j, j >= from1 && j <= to1);
    // The right foot's block follows the left's. With 20 recorded images and ranges 2 to 5 and 4
    // to 8, slots 7 and 8 stay blank and slots 9 to 13 receive images 14 to 18.
    if (twoFeet) {
        for (int j = lo; j <= hi; ++j)
            take(recorded / 2 + j, j >= from2 && j <= to2);
    }
    return out;
}

std::string matrixText(const uint8_t *images, int count, const ImageGeometry &geometry,
                       uint8_t threshold, int firstNumber)
{
    std::string text;
    const size_t size = cellsOf(geometry);
    for (int i = 0; i < count; ++i) {
        const uint8_t *image = images + size_t(i) * size;
        text += "Picture" + std::to_string(firstNumber + i) + "\r\n";
        for (int r = 0; r < geometry.rows; ++r) {
            for (int c = 0; c < geometry.columns; ++c) {
                const uint8_t v = image[size_t(r) * size_t(geometry.columns) + size_t(c)];
                // A cell equal to the threshold is written as 0. With threshold 10, the row 5, 12,
                // 10 becomes "0,12,0," with a comma after the last cell too.
                text += std::to_string(v > threshold ? v : 0);
                text += ',';
            }
            text += "\r\n";
        }
    }
    return text;
}

std::string matrixRaw(const uint8_t *images, int count, const ImageGeometry &geometry,
                      uint8_t threshold)
{
    const size_t total = size_t(count) * cellsOf(geometry);
    // One byte per cell with no separators. Zero cells are NUL characters, so the text must be
    // handled by its size and not as a C string.
    std::string raw(total, '\0');
    for (size_t k = 0; k < total; ++k)
        raw[k] = static_cast<char>(images[k] > threshold ? images[k] : 0);
    return raw;
}

int32_t highestImageNumber(int kind, int32_t recorded)
{
    switch (kind) {
    case kKindStatic:
        return 1;
    case kKindDynamic:
        return recorded + 2;
    case kKindPositional:
    case kKindCoupled:
    case kKindSteps:
        return recorded + 1;
    case kKindPosturo:
        return recorded;
    default:
        return 0;
    }
}

// Turns an image number, counted from 1, into an index in the buffer. The number is not
// range-checked here.
int32_t matrixImageIndex(int kind, int32_t recorded, int32_t number, int foot)
{
    if (kind == kKindStatic)
        return 0;
    if (kind != kKindDynamic)
        return number - 1;
    const int32_t half = recorded / 2;
    // Numbers past one foot's half select that foot's maximum image, stored after the recorded
    // ones. With 20 recorded, number 3 gives index 2 for the left foot and 12 for the right, while
    // number 11 gives 20 or 21.
    if (number > half)
        return foot == kFootLeft ? recorded : recorded + 1;
    return foot == kFootRight ? half + number - 1 : number - 1;
}

CellPick cellAtPixel(int windowWidth, int windowHeight, int columns, int rows, int zoomPercent,
                     int panX, int panY, int x, int y)
{
    CellPick pick;
    if (columns <= 0 || rows <= 0 || windowWidth <= 0 || windowHeight <= 0 || zoomPercent <= 0)
        return pick;
    const double zoom = double(zoomPercent) / kWholePercent;
    const double cellWidth = double(windowWidth) / columns * zoom;
    const double cellHeight = double(windowHeight) / rows * zoom;
    // With a 640-pixel window, 64 columns and 200 % zoom a cell is 20 pixels wide, so x 50 with a
    // pan of 30 falls in column 4. Positions left of or above the image are clamped to the first
    // column or row.
    pick.column = std::max(0, int(std::floor((x + panX) / cellWidth)));
    pick.row = std::max(0, int(std::floor((y + panY) / cellHeight)));
    // Past the right or bottom edge the indices are not clamped, so check inside before using them
    // to read a cell.
    pick.inside = pick.column < columns && pick.row < rows;
    return pick;
}

PhaseSplit phaseSplit(int p1, int p2, int p3)
{
    // The first two phases are kept as given and the third absorbs the difference: 30, 50, 30
    // becomes 30, 50, 20.
    if (p1 + p2 + p3 != kWholePercent)
        p3 = kWholePercent - p1 - p2;
    return {p1, p2, p3};
}

} // namespace vt::podo

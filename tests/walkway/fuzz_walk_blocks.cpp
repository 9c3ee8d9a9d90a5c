// The walkway's information and data blocks over arbitrary bytes: byte 0 chooses the
// modules (1 to 4), byte 1 the number of images, bytes 2-3 the length of the information
// block; the information block follows, then the data block. Every image is rebuilt inside
// its own buffer (guard bytes after the last image must stay as they were), a failure names
// a documented code, and the walk's turn and lane cut stay inside their images.
#include "WalkBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 16;
constexpr int kRows = 64;
constexpr size_t kHeaderBytes = 4;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vt::walk;
    if (size < kHeaderBytes)
        return 0;
    const int columns = (data[0] % 4 + 1) * 64;
    const int count = data[1] % 32;
    const size_t infoSize =
        std::min<size_t>(size - kHeaderBytes, size_t{data[2]} | size_t{data[3]} << 8);
    const std::span<const uint8_t> info(data + kHeaderBytes, infoSize);
    const std::span<const uint8_t> blocks(data + kHeaderBytes + infoSize,
                                          size - kHeaderBytes - infoSize);

    const size_t imageSize = static_cast<size_t>(columns) * kRows;
    std::vector<uint8_t> out(imageSize * static_cast<size_t>(count) + kGuardBytes, kGuard);
    const Rebuilt rebuilt =
        rebuildImages(info, blocks, count, columns, kRows,
                      std::span<uint8_t>(out.data(), imageSize * static_cast<size_t>(count)));
    check(std::all_of(out.end() - kGuardBytes, out.end(), [](uint8_t b) { return b == kGuard; }));
    const int codes[] = {kImageRebuilt,  kBoxInverted, kRowOutside,   kColumnOutside,
                         kCountTooLarge, kDataMissing, kRecordMissing};
    check(std::find(std::begin(codes), std::end(codes), rebuilt.result) != std::end(codes));
    check((rebuilt.result == kImageRebuilt) == (rebuilt.failedImage < 0));

    const std::span<uint8_t> images(out.data(), imageSize * static_cast<size_t>(count));
    turnWalkToTheLeft(images, count, columns, kRows, data[0]);
    if (count > 0) {
        const std::span<const uint8_t> first(out.data(), imageSize);
        const int width = occupiedWidth(first, columns, kRows, data[1]) >= 64 ? 128 : 64;
        const int start = laneStartColumn(first, columns, kRows, width, data[1]);
        check(start >= 0 && start < columns);
        const std::vector<uint8_t> lane = cutLane(images, count, columns, kRows, start, width);
        check(lane.size() == static_cast<size_t>(width) * kRows * static_cast<size_t>(count));
    }
    check(std::all_of(out.end() - kGuardBytes, out.end(), [](uint8_t b) { return b == kGuard; }));
    return 0;
}

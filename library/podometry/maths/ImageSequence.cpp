/*
 * Turns raw plate images into a stream of recorded images followed by their maximum images.
 * Resampling picks a raw image for each output slot, and trimming closes the gap between the two
 * feet and makes room for two maxima. Scaling rewrites cells in place, and the maxima are computed
 * from the cells as they stand at that moment. Maxima therefore have to be written after trimming,
 * with the recorded count that trimming returned.
 */
#include "ImageSequence.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt::podo {

namespace {

// Acquisition kinds as the image stream knows them.
constexpr int kKindTwoFoot = 1;
constexpr int kKindPositional = 2;
constexpr int kKindCoupled = 4;
constexpr int kKindSteps = 5;
constexpr uint8_t kFullScale = 255;

const uint8_t *imageAt(const uint8_t *images, int index, int imageSize)
{
    return images + size_t(index) * size_t(imageSize);
}

} // namespace

int loadedCellsBesideFirst(const uint8_t *image, int imageSize, uint8_t threshold)
{
    int count = 0;
    for (int i = 1; i < imageSize; ++i) {
        if (image[i] > threshold)
            ++count;
    }
    return count;
}

bool footContact(const uint8_t *image, int imageSize, uint8_t threshold, int minimumCells)
{
    return loadedCellsBesideFirst(image, imageSize, threshold) >= minimumCells;
}

std::vector<int> resampledIndices(int rawCount, int outCount, double step)
{
    std::vector<int> indices(size_t(std::max(outCount, 0)), -1);
    int previous = -1;
    for (int i = 0; i < outCount; ++i) {
        // Halves round away from zero: 2 raw images at step 0.5 give the indices 0, 1, 1, 1, 1 for
        // five outputs, the last two repeating image 1 because image 2 does not exist. The range
        // is checked before the conversion to int.
        const double wanted = std::round(i * step);
        if (wanted >= 0.0 && wanted < rawCount)
            previous = int(wanted);
        indices[size_t(i)] = previous;
    }
    return indices;
}

void resample(const uint8_t *raw, int rawCount, uint8_t *out, int outCount, int imageSize,
              double step)
{
    const std::vector<int> indices = resampledIndices(rawCount, outCount, step);
    for (int i = 0; i < outCount; ++i) {
        uint8_t *target = out + size_t(i) * size_t(imageSize);
        if (indices[size_t(i)] < 0)
            std::memset(target, 0, size_t(imageSize));
        else
            std::memcpy(target, imageAt(raw, indices[size_t(i)], imageSize), size_t(imageSize));
    }
}

int keptImageCount(const uint8_t *images, int count, int imageSize, uint8_t threshold)
{
    if (count <= 0)
        return 0;
    // Image 0 is not examined, since the result is 1 whether or not it is loaded.
    for (int i = count - 1; i >= 1; --i) {
        if (loadedCellsBesideFirst(imageAt(images, i, imageSize), imageSize, threshold) > 0)
            return i + 1;
    }
    return 1;
}

int trimTwoFootRecording(std::vector<uint8_t> &stream, int recorded, int imageSize,
                         uint8_t threshold)
{
    const int perFoot = recorded / 2;
    const size_t size = size_t(imageSize);
    // On this early return the stream is left as it was, and no room for maximum images is added.
    if (perFoot <= 0 || stream.size() < size_t(recorded) * size)
        return recorded;
    const uint8_t *left = stream.data();
    const uint8_t *right = stream.data() + size_t(perFoot) * size;
    // Both feet keep the same number of images so that the halves stay equal. With 4 images per
    // foot and contacts ending at 2 and 3, kept is 3: images 4 to 6 move to 3 to 5, the stream
    // becomes 8 images and 6 is returned.
    const int kept = std::max(keptImageCount(left, perFoot, imageSize, threshold),
                              keptImageCount(right, perFoot, imageSize, threshold));
    // The right foot's first images follow the left foot's kept ones.
    std::memmove(stream.data() + size_t(kept) * size, right, size_t(kept) * size);
    // Resizing must follow the move, as it may cut off the right foot's old place or reallocate
    // the buffer behind left and right. When the stream shrinks, the two last slots still hold old
    // cells until writeMaximumImages fills them.
    stream.resize((size_t(kept) * 2 + 2) * size);
    return kept * 2;
}

uint8_t largestCell(const uint8_t *images, int searchCount, int imageSize)
{
    const size_t cells = size_t(std::max(searchCount, 0)) * size_t(imageSize);
    // Without cells max_element would return the end pointer, which must not be read.
    if (cells == 0)
        return 0;
    return *std::max_element(images, images + cells);
}

void scaleCells(uint8_t *images, int count, int imageSize, double factor)
{
    const size_t cells = size_t(std::max(count, 0)) * size_t(imageSize);
    for (size_t i = 0; i < cells; ++i) {
        const double scaled = std::round(images[i] * factor);
        images[i] = uint8_t(std::clamp(scaled, 0.0, double(kFullScale)));
    }
}

double normaliseImages(uint8_t *images, int count, int imageSize, int searchCount)
{
    const uint8_t largest = largestCell(images, searchCount, imageSize);
    if (largest == 0)
        return 1.0;
    // value × 255 / largest in that order: 50 of 100 is exactly 127.5 and rounds up.
    const size_t cells = size_t(std::max(count, 0)) * size_t(imageSize);
    for (size_t i = 0; i < cells; ++i) {
        const double scaled = std::round(double(images[i]) * kFullScale / largest);
        // Images beyond searchCount may hold cells above largest: with largest 100, a cell of 120
        // scales to 306 and is capped at 255.
        images[i] = uint8_t(std::min(scaled, double(kFullScale)));
    }
    return double(kFullScale) / largest;
}

void maximumImage(const uint8_t *images, int count, int imageSize, uint8_t *out)
{
    // Clearing first makes the maximum of no images an empty image, and means out must not lie
    // among the images read.
    std::memset(out, 0, size_t(imageSize));
    for (int i = 0; i < count; ++i) {
        const uint8_t *image = imageAt(images, i, imageSize);
        for (int c = 0; c < imageSize; ++c)
            out[c] = std::max(out[c], image[c]);
    }
}

void writeMaximumImages(uint8_t *stream, int kind, int recorded, int imageSize)
{
    uint8_t *after = stream + size_t(recorded) * size_t(imageSize);
    if (kind == kKindTwoFoot) {
        // With an odd count the second half takes the extra image: 7 recorded images split into 3
        // and 4.
        const int half = recorded / 2;
        maximumImage(stream, half, imageSize, after);
        maximumImage(imageAt(stream, half, imageSize), recorded - half, imageSize,
                     after + size_t(imageSize));
    } else if (kind == kKindPositional || kind == kKindCoupled || kind == kKindSteps) {
        maximumImage(stream, recorded, imageSize, after);
    }
}

} // namespace vt::podo

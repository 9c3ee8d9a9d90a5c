// The steps that turn the raw images of a pressure-plate acquisition into the stored image
// stream: contact detection, resampling, trimming a two-foot recording, normalisation and
// the maximum images. Plain C++, no Qt, no state.
//
// A stream is images of imageSize cells one after the other (the layout of the stored
// acquisitions: the recorded images, then the maximum images). A cell is loaded when it is
// above the plate's noise threshold. Cell 0 never counts as loaded: the plates read it
// as 0 or as the level of their own electronics, never as a foot.
#pragma once

#include <cstdint>
#include <vector>

namespace vt::podo {

// Loaded cells of one image, cell 0 not counted.
int loadedCellsBesideFirst(const uint8_t *image, int imageSize, uint8_t threshold);

// A foot touches the plate: at least minimumCells loaded cells (cell 0 not counted).
bool footContact(const uint8_t *image, int imageSize, uint8_t threshold, int minimumCells);

// Which raw image each of outCount resampled images takes: raw image round(i × step) when
// it exists, otherwise the one taken last (-1 before any: the image stays empty).
std::vector<int> resampledIndices(int rawCount, int outCount, double step);

// Copies the resampled images of raw (rawCount images) into out (outCount images).
void resample(const uint8_t *raw, int rawCount, uint8_t *out, int outCount, int imageSize,
              double step);

// Number of images of a foot's half worth keeping: the position (1-based) of its last
// image with a loaded cell, searched from the end down to the second image; a foot whose
// later images are all empty keeps its first image (1). 0 for an empty half.
int keptImageCount(const uint8_t *images, int count, int imageSize, uint8_t threshold);

// Trims a two-foot recording of recorded images (the first half the left foot, the second
// the right) to the longer of the two contacts M: the stream becomes the first M left
// images, the first M right images and room for the two maximum images (2M + 2 images).
// Returns the new recorded count 2M.
int trimTwoFootRecording(std::vector<uint8_t> &stream, int recorded, int imageSize,
                         uint8_t threshold);

// Largest cell of the first searchCount images.
uint8_t largestCell(const uint8_t *images, int searchCount, int imageSize);

// Multiplies every cell of count images by factor, rounded and limited to 255.
void scaleCells(uint8_t *images, int count, int imageSize, double factor);

// Stretches count images to the full scale: the largest cell of the first searchCount
// images becomes 255. Returns the factor applied (255 / largest), 1 when every cell is 0
// (nothing changes).
double normaliseImages(uint8_t *images, int count, int imageSize, int searchCount);

// Per-cell maximum of count images into out (imageSize cells).
void maximumImage(const uint8_t *images, int count, int imageSize, uint8_t *out);

// Writes the maximum images of a stream of `recorded` images of this acquisition kind:
// two-foot (kind 1) the maximum of each half after the recorded images, sequences (kinds
// 2, 4, 5) one maximum of all, static (kind 0) none. The stream must hold room for them.
void writeMaximumImages(uint8_t *stream, int kind, int recorded, int imageSize);

} // namespace vt::podo

// The edits and reads of a stored acquisition's image stream that the host asks for after
// the acquisition: ranges of images, whole-range turns, keeping one foot, cutting a shorter
// sequence, the matrix export files, the image numbers an export accepts and the cell under
// a point of the drawing window. Plain C++, no Qt, no state.
//
// A stream is images of imageSize cells one after the other: the N recorded images, then
// the maximum images of the kind (two-foot dynamic: N + 1 the first foot's, N + 2 the
// second's; sequences: N + 1). A cell is loaded when it is above the noise threshold.
#pragma once

#include "PodoImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt::podo {

// Images of the stream an edit works on: first (index from 0) and count.
struct ImageRange
{
    int first = 0;
    int count = 0;
};

// Range argument of the edits: 0 every recorded image, 1 the first half (the left foot of
// a two-foot recording), 2 the second half, any other value image 1 alone.
ImageRange editRange(int range, int recorded);

// Turns every image of the range a quarter, in place (see rotateClockwise for the layout
// of a non-square plate: the images keep their columns x rows).
void rotateImages(uint8_t *images, int count, const ImageGeometry &geometry, bool clockwise);

// Half turn, cell (r, c) to (rows - 1 - r, columns - 1 - c), of every image.
void rotateHalfTurn(uint8_t *images, int count, const ImageGeometry &geometry);

// Mirror image left-right, cell (r, c) to (r, columns - 1 - c), of every image.
void mirrorLeftRight(uint8_t *images, int count, const ImageGeometry &geometry);

// Keeps one foot of two-foot images: keptFoot 1 (left) clears columns C/2 .. C - 1, 2
// (right) clears columns 0 .. C/2 - 1, of every image. Other values change nothing.
void clearOtherFoot(uint8_t *images, int count, const ImageGeometry &geometry, int keptFoot);

// Share (%) of the image's load (sum of loaded values) on the foot's half: 1 columns
// 0 .. C/2 - 1, 2 columns C/2 .. C - 1. 0 for an image without load.
double footLoadPercent(const ImageView &image, uint8_t threshold, int foot);

// A shorter sequence cut out of a recording (indices from 0 in the recorded images).
// Pairs from1..to1 and from2..to2: lo = min(from1, from2), hi = max(to1, to2); the new
// sequence holds, for j = lo .. hi, image j when from1 <= j <= to1 and an empty image
// otherwise; a two-foot recording (twoFeet) then holds, for j = lo .. hi, image N/2 + j
// when from2 <= j <= to2, empty otherwise (each half keeps its own foot). Refused (empty
// result) for a negative index, hi below lo, or an index past the images it reads: the
// first foot's N/2 images of a two-foot recording; for the others, pair 1 past N and
// to2 above N/2.
std::vector<uint8_t> intermediateSequence(const uint8_t *images, int recorded, int imageSize,
                                          bool twoFeet, int from1, int to1, int from2, int to2);

// Image count of that sequence (0 when refused).
int intermediateCount(int recorded, bool twoFeet, int from1, int to1, int from2, int to2);

// Text matrix export of count images numbered from firstNumber: per image a line
// "Picture<n>", then one line per row with each cell as a decimal number followed by ",";
// cells not loaded are written as 0. Lines end with CR LF.
std::string matrixText(const uint8_t *images, int count, const ImageGeometry &geometry,
                       uint8_t threshold, int firstNumber);

// Raw matrix export: every cell of count images as one byte, 0 when not loaded.
std::string matrixRaw(const uint8_t *images, int count, const ImageGeometry &geometry,
                      uint8_t threshold);

// Highest image number (from 1) an export may ask of an acquisition of this kind with
// recorded images: static 1; two-foot dynamic N + 2 (both maximum images); positional,
// coupled and steps N + 1; posturography N; any other kind 0 (none).
int32_t highestImageNumber(int kind, int32_t recorded);

// Image index (from 0) of the stream that the matrix and value reads use for image number
// (from 1) and foot: a static image its only image; a two-foot dynamic recording a number
// above N/2 the foot's maximum image (foot 1: N, otherwise N + 1), else foot 2 adds N/2;
// other kinds number - 1.
int32_t matrixImageIndex(int kind, int32_t recorded, int32_t number, int foot);

// Cell of the image under pixel (x, y) of a drawing window of windowWidth x windowHeight
// pixels showing columns x rows cells at zoomPercent, panned by panX, panY pixels: the
// cell whose drawn square holds the point, column floor((x + panX) / cell width) with cell
// width = window width / columns x zoom / 100, and the row likewise. inside is false for a
// point beyond the last column or row, or when the geometry is empty; a point left of or
// above the image takes column or row 0.
struct CellPick
{
    int column = 0;
    int row = 0;
    bool inside = false;
};
CellPick cellAtPixel(int windowWidth, int windowHeight, int columns, int rows, int zoomPercent,
                     int panX, int panY, int x, int y);

// The phase split of the steps' drawing, three percentages: p3 becomes 100 - p1 - p2 when
// the three do not add up to 100.
struct PhaseSplit
{
    int p1 = 33;
    int p2 = 33;
    int p3 = 34;
};
PhaseSplit phaseSplit(int p1, int p2, int p3);

} // namespace vt::podo

// Moving, centring and turning the images of a sequence on their plate. Plain C++, no Qt.
//
// A range is `count` images of geometry.cellCount() cells laid one after the other. The
// noise threshold decides which cells are loaded: a cell is loaded when it is above it.
#pragma once

#include "PodoImage.h"

#include <cstdint>

namespace vt::podo {

enum class MoveDirection { Left, Up, Right, Down };

// Moves every image of the range by one cell. The border line that would be pushed out
// (Left: column 0, Up: row 0, Right: the last column, Down: the last row) must hold no
// loaded cell in any image; otherwise nothing moves and the result is false. The line
// freed on the opposite side becomes 0.
bool moveOneCell(uint8_t *images, int count, const ImageGeometry &geometry, MoveDirection direction,
                 uint8_t threshold);

// Shift, in cells, that centres the loaded rows (vertical) or columns (horizontal) of the
// reference image: target first line − first loaded line, the target being
// trunc((lines − 1 + first − last) / 2). The last loaded line is searched from the far
// edge down to line 1, so an image loaded on line 0 alone, or not at all, gives 0.
// Positive: down (vertical) or right (horizontal).
int verticalCentringShift(const ImageView &reference, uint8_t threshold);
int horizontalCentringShift(const ImageView &reference, uint8_t threshold);

// Centres the range on the reference image (which may be one of the range: the shift is
// taken before anything moves), one single-cell move at a time; a move that is refused
// ends the centring there. Returns the shift that centring asked for (the centring
// offset the acquisition keeps).
int centreVertically(uint8_t *images, int count, const ImageGeometry &geometry,
                     const ImageView &reference, uint8_t threshold);
int centreHorizontally(uint8_t *images, int count, const ImageGeometry &geometry,
                       const ImageView &reference, uint8_t threshold);

// Turns one image by a quarter (a = columns, b = rows; source and target are distinct
// buffers of a × b cells, written row × a + column). Clockwise: source byte k goes to
// column a − 1 − (k div b), row k mod b; counter-clockwise: to column k div b, row
// b − 1 − (k mod b). On the square plates this is the usual quarter turn.
void rotateClockwise(const uint8_t *source, uint8_t *target, const ImageGeometry &geometry);
void rotateCounterClockwise(const uint8_t *source, uint8_t *target, const ImageGeometry &geometry);

} // namespace vt::podo

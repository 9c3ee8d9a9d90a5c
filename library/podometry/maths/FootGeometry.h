// Length, width and axis angle of a footprint, for the foot geometry overlay of the image
// drawings. Plain C++, no Qt.
//
// The axis is the heel-to-forefoot axis of the footprint (footAxis of PodoResults.h).
// Length: the distance between the axis' rear and front points (on the last and first
// loaded rows) plus one cell, since each end row is a whole cell deep. Width: the largest
// extent of the loaded cells across the axis plus one cell (the metatarsal width of a
// standing foot). Angle: between the axis and the plate's front-to-back direction, in
// degrees, positive when the toes turn outwards (to the left for a left foot, to the right
// for a right foot).
#pragma once

#include "PodoResults.h"

namespace vt::podo {

struct FootGeometry
{
    bool valid = false;
    FootAxis axis;          // in cells
    double lengthMm = 0.0;
    double widthMm = 0.0;
    double angleDeg = 0.0;
    CellPoint widthFrom;    // the two loaded cells farthest apart across the axis
    CellPoint widthTo;
};

// The geometry of the footprint in rect of the image (cell pitches from its geometry),
// foot kFootLeft or kFootRight. Not valid when the axis is not (fewer than 2 loaded rows).
FootGeometry footGeometry(const ImageView &image, const CellRect &rect, uint8_t threshold,
                          int foot);

} // namespace vt::podo

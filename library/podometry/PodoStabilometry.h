// Stabilometry of a pressure-plate sequence: the path of the global centre of pressure of
// its images, in the length unit, and the 24 parameters of that path. Plain computation
// over the podometric results; the path statistics it shares with the force plate come
// from the posturography maths.
#pragma once

#include "PodoResults.h"

#include <array>
#include <span>
#include <vector>

namespace vt::podo {

// The centre-of-pressure path of a sequence, one point per image with a valid result.
struct CopPath
{
    std::vector<double> xs; // column axis, mm x length unit
    std::vector<double> ys; // row axis (from the front edge), mm x length unit
};

// The global centres of the valid results converted from cells to millimetres (centre of
// cell i at i x pitch), times the length unit's factor (1 mm, 0.03937 in).
CopPath copPath(std::span<const TResults> results, const ImageGeometry &geometry,
                double lengthUnitFactor);

// Entries of the podometric stabilometry record (singles).
inline constexpr int kPodoStabiloEntries = 24;
using PodoStabiloRecord = std::array<float, kPodoStabiloEntries>;

// Sectors of the direction histogram of the steps (3 degrees each).
inline constexpr int kDirectionSectors = 120;

struct PodoStabilo
{
    PodoStabiloRecord record{};
    // Per step: its length / the sequence's duration (ms) x 1000; the list sums to the mean
    // speed (length unit per second).
    std::vector<float> stepSpeeds;
};

// The parameters of a path whose points are imagePeriodMs apart. Lengths in the path's
// unit, speeds per second, areas x areaFactor (1 for mm², 0.00155 for in²):
//  [0] path length; [1] area of the ellipse inscribed in the bounding box; [2] norm of the
//  mean X and Y speeds; [3], [7] mean X, Y speed (sum of absolute steps / duration);
//  [4], [8] sample variance of the X, Y step speeds; [5], [22] and [9], [23] sample
//  standard deviation of X and of Y; [6], [10] X, Y range; [11], [12] mean X, Y;
//  [13], [14] first point; [15] bounding-box area; [16] pi x mean squared distance to the
//  mean point; [17] share (%) of the steps in the most populated 3-degree direction
//  sector; [18], [19] maximum X, Y; [20], [21] minimum X, Y.
// An empty path gives zeros; a path of one point has no step.
PodoStabilo podoStabilometry(const CopPath &path, double imagePeriodMs, double areaFactor);

} // namespace vt::podo

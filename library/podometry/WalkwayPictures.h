// What the walkway module adds to the pictures and cell values of a walk recorded on the
// walkway (kind 5 on the walkway plate), which the stored image operations serve: the
// walk's own pressure reference, and which columns show one foot. The walkway module fills
// these when the library starts; empty entries leave a walk to the podometric rules (the
// image's pressure, the whole mat drawn).
#pragma once

#include "TAcqui.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vt::podo {

struct WalkwayPictureCalls
{
    // Pressure of a cell value of walk a, in the pressure unit; nothing when the walk's
    // results cannot be computed.
    std::function<std::optional<double>(const TAcqui &a, uint8_t value)> cellPressure;
    // First column of the lane (WalkwayFootColumns wide) that shows one foot of image
    // index (from 0) of walk a: foot 1 the left foot, 2 the right foot, any other value the
    // foot on the ground at that image. Nothing: the whole mat is drawn.
    std::function<std::optional<int>(const TAcqui &a, int index, int foot)> footLane;
};

// Columns of the lane showing one foot of a walk.
inline constexpr int kWalkwayFootColumns = 64;

WalkwayPictureCalls &walkwayPictureCalls();

} // namespace vt::podo

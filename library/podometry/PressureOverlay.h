// The foot geometry overlay drawn over a pressure image: each footprint's axis (heel to
// forefoot) as a line, its two widest cells across the axis marked, and its length, width
// and axis angle written beside it.
#pragma once

#include "FootGeometry.h"
#include "PressureRenderer.h"

#include <QRect>
#include <QString>

#include <vector>

class QPainter;

namespace vt::podo {

// How lengths are written: millimetres times factor, followed by the label.
struct LengthUnit
{
    float factor = 1.0f;
    QString label = QStringLiteral("mm");
};

// The footprints of an image: part 1 or 2 (one foot of a two-foot dynamic acquisition)
// is one footprint over the whole image; any other part reads the left half of the plate
// as the left foot and the right half as the right foot.
struct Footprint
{
    int foot = 0; // kFootLeft or kFootRight
    FootGeometry geometry;
};
std::vector<Footprint> footprintsOf(const ImageView &image, uint8_t threshold, int part);

// Paints the overlay over the picture the renderer painted of image into rect with
// settings. The texts use palette entry 21, the lines entry 37.
void paintFootGeometry(QPainter &painter, const QRect &rect, const ImageView &image,
                       const RenderSettings &settings, int part, const LengthUnit &unit);

} // namespace vt::podo

#include "FootGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vt::podo {

FootGeometry footGeometry(const ImageView &image, const CellRect &rect, uint8_t threshold,
                          int foot)
{
    FootGeometry g;
    g.axis = footAxis(image, rect, threshold);
    if (!g.axis.valid)
        return g;
    const double px = image.geometry.pitch1Mm;
    const double py = image.geometry.pitch2Mm;
    // Rear to front, in millimetres (rows grow towards the heel).
    const double ax = (g.axis.front.x - g.axis.rear.x) * px;
    const double ay = (g.axis.front.y - g.axis.rear.y) * py;
    const double span = std::hypot(ax, ay);
    if (span <= 0.0)
        return g;
    g.lengthMm = span + py;
    // Toes to the right of the plate give a positive turn; a left foot turns out leftwards.
    const double turn = std::atan2(ax, -ay) * 180.0 / std::numbers::pi;
    g.angleDeg = foot == kFootLeft ? -turn : turn;

    // Signed distance of each loaded cell from the axis, across it.
    const double nx = -ay / span;
    const double ny = ax / span;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    const int lastColumn = std::min(rect.firstColumn + rect.columns, image.geometry.columns);
    const int lastRow = std::min(rect.firstRow + rect.rows, image.geometry.rows);
    for (int r = std::max(rect.firstRow, 0); r < lastRow; ++r) {
        for (int c = std::max(rect.firstColumn, 0); c < lastColumn; ++c) {
            if (image.at(c, r) <= threshold)
                continue;
            const double d = (c - g.axis.rear.x) * px * nx + (r - g.axis.rear.y) * py * ny;
            if (d < low) {
                low = d;
                g.widthFrom = {true, static_cast<float>(c), static_cast<float>(r)};
            }
            if (d > high) {
                high = d;
                g.widthTo = {true, static_cast<float>(c), static_cast<float>(r)};
            }
        }
    }
    g.widthMm = high - low + px;
    g.valid = true;
    return g;
}

} // namespace vt::podo

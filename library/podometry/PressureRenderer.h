// The pressure image renderer: one image and its drawing settings in, a picture out. It
// holds no state and touches no window, so the window drawing, the acquisition preview,
// picture files and the clipboard all draw the same picture.
//
// Geometry (C' x R' cells after the resolution doubling, a picture of W x H pixels):
//   cell size      w = W / C' x zoom percent / 100, h = H / R' x zoom percent / 100
//   pan            round((zoom percent - 100) x 4) pixels
//   cell centre    x = round((j w + (w + 1) / 2 - offset x - pan) x zoom factor),
//                  y likewise with the row; with plain placement (walkway steps) offsets
//                  and zoom factor are left out and the pan is the one given
//   dot of class i half-sizes round(i w / 40), round(i h / 40), never below the minimum
//                  dot size, drawn from (x - sx, y - sy) to (x + sx, y + sy) inclusive
//   silhouette     full-cell dots, half-size round(w / 2), round(h / 2) (one more at
//                  factor 8, where the rounding would leave gaps)
// Cells below the threshold, and cells of 0 (no load at all), are not drawn.
#pragma once

#include "ColorScale.h"

#include <QImage>
#include <QPointF>
#include <QRect>

#include <array>
#include <cstdint>

class QPainter;

namespace vt::podo {

enum class DotShape : uint8_t { Rectangle = 0, Ellipse = 1 };

struct RenderSettings
{
    int resolutionFactor = 1; // 1, 2, 4 or 8
    DotShape shape = DotShape::Rectangle;
    int minimumDotPx = 1;     // lower bound of a dot's half-size, pixels
    int zoomPercent = 100;    // scales the cell size
    int offsetXPx = 0;        // pan of the picture, pixels
    int offsetYPx = 0;
    float zoomFactor = 1.0f;  // magnification of the cell centres
    bool plainPlacement = false; // no offsets nor zoom factor; keptPanPx as the pan
    int keptPanPx = 0;
    bool ghost = false;        // draw the silhouette underneath
    bool singleColour = false; // outline dots and silhouette with the outline colour
    uint8_t threshold = 0;     // noise threshold of the plate, raw units
    int plateType = 0;         // selects the colour classes
    colors::Palette palette = colors::defaultPalette();
};

// A pressure image the renderer reads; the cells belong to the caller.
struct PressureImage
{
    const uint8_t *cells = nullptr;
    int columns = 0;
    int rows = 0;

    bool isValid() const { return cells != nullptr && columns > 0 && rows > 0; }
};

// Half-sizes of the dots for a cell of cellWidth x cellHeight pixels: per class 1..20
// (index 0 unused), and of the full-cell dot of the silhouette.
struct DotSizes
{
    std::array<int, colors::kClassCount + 1> halfX{};
    std::array<int, colors::kClassCount + 1> halfY{};
    int fullX = 0;
    int fullY = 0;
};
DotSizes dotSizes(double cellWidth, double cellHeight, int resolutionFactor, int minimumDotPx);

// Pan of the picture for a zoom percent, pixels.
int panForZoom(int zoomPercent);

// The pan the renderer uses with these settings (the one kept for plain placement).
int panOf(const RenderSettings &settings);

// Where the renderer puts the dot of a point of the image, given in cells before the
// doubling (x column, y row, cell centres at whole numbers): pixels of a picture of size.
QPointF pixelOfCell(const RenderSettings &settings, const QSize &size, int columns, int rows,
                    double x, double y);

// Paints image into rect of painter: the background, the silhouette when the settings ask
// for it (silhouette may be null: the image itself), then the dots, clipped to rect.
void paintPressureImage(QPainter &painter, const QRect &rect, const PressureImage &image,
                        const PressureImage *silhouette, const RenderSettings &settings);

// The picture of image, size pixels. A null picture for an empty size.
QImage renderPressureImage(const PressureImage &image, const PressureImage *silhouette,
                           const RenderSettings &settings, const QSize &size);

} // namespace vt::podo

/*
 * Draws a grid of pressure values as coloured dots whose size grows with the pressure class.
 * paintPressureImage() raises the grid's resolution, takes cell size and shift from placementOf()
 * and half-sizes from dotSizes(), then paints background, silhouette and dots in that order, so
 * that later layers cover earlier ones. renderPressureImage() runs the same path on a new image.
 * pixelOfCell() uses the same placement, so a point computed with it falls where the dots are
 * drawn.
 */
#include "PressureRenderer.h"

#include "ResolutionDoubling.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vt::podo {

namespace {

// Class i's half-size is i / 40 of the cell: class 20 fills half the cell each way.
constexpr double kHalfSizePerClass = 0.025;
// Pixels of pan per percent of zoom above 100.
constexpr int kPanPerZoomPercent = 4;
constexpr int kPercent = 100;

// The index is not checked here: it must lie inside the palette. Class numbers serve as palette
// indices directly.
QColor colourOf(const colors::Palette &palette, int index)
{
    const uint32_t c = palette[static_cast<std::size_t>(index)];
    return QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c));
}

// Halves round away from zero: 5.5 gives 6 and -5.5 gives -6.
int roundPx(double v)
{
    return static_cast<int>(std::lround(v));
}

struct Placement
{
    double cellW = 0.0;
    double cellH = 0.0;
    double shiftX = 0.0; // subtracted from the unzoomed centre, pixels
    double shiftY = 0.0;
    double zoom = 1.0;

    // The shift is magnified along with the centre. With cellW 10 and no shift, column 0 has its
    // centre at 5.5; a shiftX of 4 and a zoom of 2 bring it to (5.5 - 4) x 2 = 3.
    QPointF exactCentre(double column, double row) const
    {
        return {(column * cellW + (cellW + 1.0) / 2.0 - shiftX) * zoom,
                (row * cellH + (cellH + 1.0) / 2.0 - shiftY) * zoom};
    }
    QPoint centre(int column, int row) const
    {
        const QPointF c = exactCentre(column, row);
        return {roundPx(c.x()), roundPx(c.y())};
    }
};

// Divides by columns and rows, so both must be above 0. A picture 480 pixels wide with 48 columns
// at 150 percent gives cells of 15 pixels and a pan of 200. The zoom factor spreads the centres
// but does not enter the cell size, so dots do not grow with it.
Placement placementOf(const RenderSettings &s, const QSize &size, int columns, int rows)
{
    Placement p;
    p.cellW = static_cast<double>(size.width()) / columns * s.zoomPercent / kPercent;
    p.cellH = static_cast<double>(size.height()) / rows * s.zoomPercent / kPercent;
    const int pan = panOf(s);
    if (s.plainPlacement) {
        p.shiftX = pan;
        p.shiftY = pan;
        return p;
    }
    p.shiftX = s.offsetXPx + pan;
    p.shiftY = s.offsetYPx + pan;
    const double zoom = static_cast<double>(s.zoomFactor);
    // A NaN, infinite, zero or negative factor counts as 1, since it would collapse or mirror the
    // picture or give centres that cannot be rounded.
    p.zoom = std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
    return p;
}

// Dot covering the pixels centre - half .. centre + half inclusive; a 1-pixel pen on a
// QRect outlines exactly its width + 1 pixels. A rectangle outlined in its own colour is
// one fill of the same pixels, much cheaper for the many dots of a doubled image.
void paintDot(QPainter &p, DotShape shape, const QPoint &c, int halfX, int halfY,
              const QColor *plainFill)
{
    const QRect r(c.x() - halfX, c.y() - halfY, 2 * halfX, 2 * halfY);
    if (shape == DotShape::Ellipse)
        p.drawEllipse(r);
    else if (plainFill != nullptr)
        p.fillRect(r.adjusted(0, 0, 1, 1), *plainFill);
    else
        p.drawRect(r);
}

QPen outlinePen(const QColor &colour)
{
    QPen pen(colour, 1);
    // A cosmetic pen stays 1 pixel wide under any painter scale, and the miter join keeps the
    // corners square; paintDot() counts on both for its pixel extent.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

DotSizes dotSizes(double cellWidth, double cellHeight, int resolutionFactor, int minimumDotPx)
{
    DotSizes d;
    for (int i = 1; i <= colors::kClassCount; ++i) {
        // For a 10-pixel cell, class 1 gives 0.25, rounds to 0 and is lifted to the minimum; class
        // 7 gives 1.75, so 2; class 20 gives 5.
        d.halfX[static_cast<std::size_t>(i)] =
            std::max(roundPx(i * cellWidth * kHalfSizePerClass), minimumDotPx);
        d.halfY[static_cast<std::size_t>(i)] =
            std::max(roundPx(i * cellHeight * kHalfSizePerClass), minimumDotPx);
    }
    const int extra = resolutionFactor == kMaxResolutionFactor ? 1 : 0;
    d.fullX = roundPx(cellWidth / 2.0) + extra;
    d.fullY = roundPx(cellHeight / 2.0) + extra;
    return d;
}

int panForZoom(int zoomPercent)
{
    return (zoomPercent - kPercent) * kPanPerZoomPercent;
}

int panOf(const RenderSettings &settings)
{
    return settings.plainPlacement ? settings.keptPanPx : panForZoom(settings.zoomPercent);
}

QPointF pixelOfCell(const RenderSettings &settings, const QSize &size, int columns, int rows,
                    double x, double y)
{
    if (columns <= 0 || rows <= 0 || size.isEmpty())
        return {};
    // The point is scaled to the doubled grid together with the column and row counts, so that it
    // meets the cell size the painter used. The result stays unrounded.
    const int scale = 1 << doublingsForFactor(settings.resolutionFactor);
    const Placement place = placementOf(settings, size, columns * scale, rows * scale);
    return place.exactCentre(x * scale, y * scale);
}

void paintPressureImage(QPainter &p, const QRect &rect, const PressureImage &image,
                        const PressureImage *silhouette, const RenderSettings &s)
{
    // Clip, translation, pen and brush are changed below, so both ways out restore the caller's
    // painter.
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Filled before the validity test: an invalid image still leaves a clean background. It also
    // comes before the translation, as rect is in the caller's coordinates.
    p.fillRect(rect, colourOf(s.palette, colors::kBackground));
    if (!image.isValid() || rect.isEmpty()) {
        p.restore();
        return;
    }
    const CellMatrix cells = raiseResolution(image.cells, image.columns, image.rows,
                                             s.resolutionFactor, s.threshold);
    const Placement place = placementOf(s, rect.size(), cells.columns, cells.rows);
    const DotSizes dots =
        dotSizes(place.cellW, place.cellH, s.resolutionFactor, s.minimumDotPx);
    p.translate(rect.topLeft());

    // The silhouette: a full-size dot under every loaded cell.
    const PressureImage &ghostImage =
        silhouette != nullptr && silhouette->isValid() ? *silhouette : image;
    if (s.ghost) {
        const CellMatrix ghost = raiseResolution(ghostImage.cells, ghostImage.columns,
                                                 ghostImage.rows, s.resolutionFactor,
                                                 s.threshold);
        // The silhouette may have another grid than the image, so it gets its own cell size and
        // dots while filling the same rect.
        const Placement gp = placementOf(s, rect.size(), ghost.columns, ghost.rows);
        const DotSizes gd = dotSizes(gp.cellW, gp.cellH, s.resolutionFactor, s.minimumDotPx);
        const QColor foot = colourOf(s.palette, colors::kFoot);
        const QColor *plain = s.singleColour ? nullptr : &foot;
        p.setBrush(foot);
        p.setPen(outlinePen(colourOf(s.palette, s.singleColour ? colors::kOutline
                                                               : colors::kFoot)));
        for (int r = 0; r < ghost.rows; ++r) {
            for (int c = 0; c < ghost.columns; ++c) {
                const uint8_t v = ghost.cells[static_cast<std::size_t>(r * ghost.columns + c)];
                // The test for 0 matters when the threshold is 0, where an unloaded cell would
                // otherwise pass. A value equal to the threshold is drawn.
                if (v != 0 && v >= s.threshold)
                    paintDot(p, s.shape, gp.centre(c, r), gd.fullX, gd.fullY, plain);
            }
        }
    }

    const auto &classes = colors::classTable(s.plateType);
    const QColor outline = colourOf(s.palette, colors::kOutline);
    std::array<QColor, colors::kClassCount + 1> classColours;
    for (int i = colors::kFirstClass; i <= colors::kLastClass; ++i)
        classColours[static_cast<std::size_t>(i)] = colourOf(s.palette, i);
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.columns; ++c) {
            const uint8_t v = cells.cells[static_cast<std::size_t>(r * cells.columns + c)];
            if (v == 0 || v < s.threshold)
                continue;
            // The clamp keeps the class inside both the colour and the half-size arrays, whatever
            // the table holds.
            const int cls = std::clamp<int>(classes[v], colors::kFirstClass,
                                            colors::kLastClass);
            const QColor &colour = classColours[static_cast<std::size_t>(cls)];
            // Plain rectangles are filled with the colour passed to paintDot() and use neither pen
            // nor brush, so the painter's state is changed only for the other cases.
            if (s.shape == DotShape::Ellipse || s.singleColour) {
                p.setBrush(colour);
                p.setPen(outlinePen(s.singleColour ? outline : colour));
            }
            paintDot(p, s.shape, place.centre(c, r), dots.halfX[static_cast<std::size_t>(cls)],
                     dots.halfY[static_cast<std::size_t>(cls)],
                     s.singleColour ? nullptr : &colour);
        }
    }
    p.restore();
}

QImage renderPressureImage(const PressureImage &image, const PressureImage *silhouette,
                           const RenderSettings &settings, const QSize &size)
{
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    // A null image here means that its pixels could not be allocated.
    if (picture.isNull())
        return {};
    QPainter painter(&picture);
    paintPressureImage(painter, QRect(QPoint(0, 0), size), image, silhouette, settings);
    // Painting ends before the picture is handed out, so that no active painter still refers to
    // it.
    painter.end();
    return picture;
}

} // namespace vt::podo

/*
 * Measures the footprints of one image and draws the results over a picture that is already
 * painted. footprintsOf splits the image into feet and measures each; paintFootGeometry then skips
 * the invalid ones and draws axis, marks and texts for the others. Cell positions become pixels
 * through the renderer's own pixelOfCell, so the lines match the picture only with the rectangle
 * and settings it was painted with.
 */
#include "PressureOverlay.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace vt::podo {

namespace {

constexpr int kAxisColour = 37; // the palette's red 2-pixel pen
constexpr int kAxisPenPx = 2;
constexpr double kMarkHalfPx = 4.0;
constexpr int kTextMarginPx = 4;

QColor colourOf(const colors::Palette &palette, int index)
{
    const uint32_t c = palette[static_cast<std::size_t>(index)];
    return QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c));
}

// Lengths are rounded to whole units after conversion: 250 mm at factor 0.03937 is 9.84 and reads
// "10". The angle keeps one decimal.
QStringList texts(const FootGeometry &g, const LengthUnit &unit)
{
    const auto length = [&](double mm) {
        return QString::number(mm * static_cast<double>(unit.factor), 'f', 0);
    };
    return {QCoreApplication::translate("VeltraDrawing", "Longueur : %1 %2")
                .arg(length(g.lengthMm), unit.label),
            QCoreApplication::translate("VeltraDrawing", "Largeur : %1 %2")
                .arg(length(g.widthMm), unit.label),
            QCoreApplication::translate("VeltraDrawing", "Angle : %1°")
                .arg(QString::number(g.angleDeg, 'f', 1))};
}

} // namespace

// Results are returned even when no foot was found, so callers must test geometry.valid.
std::vector<Footprint> footprintsOf(const ImageView &image, uint8_t threshold, int part)
{
    std::vector<Footprint> feet;
    if (part == kFootLeft || part == kFootRight) {
        feet.push_back({part, footGeometry(image, wholeImage(image.geometry), threshold, part)});
        return feet;
    }
    for (int foot : {kFootLeft, kFootRight}) {
        const CellRect half = partColumns(image.geometry, foot);
        feet.push_back({foot, footGeometry(image, half, threshold, foot)});
    }
    return feet;
}

void paintFootGeometry(QPainter &p, const QRect &rect, const ImageView &image,
                       const RenderSettings &settings, int part, const LengthUnit &unit)
{
    if (image.cells == nullptr || rect.isEmpty())
        return;
    const int columns = image.geometry.columns;
    const int rows = image.geometry.rows;
    const auto toPixel = [&](const CellPoint &c) {
        return pixelOfCell(settings, rect.size(), columns, rows, c.x, c.y)
               + QPointF(rect.topLeft());
    };
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    QPen pen(colourOf(settings.palette, kAxisColour), kAxisPenPx);
    pen.setCosmetic(true);
    const QFontMetrics metrics(p.font());
    for (const Footprint &f : footprintsOf(image, settings.threshold, part)) {
        if (!f.geometry.valid)
            continue;
        const FootGeometry &g = f.geometry;
        // Set again for each foot, because the text pen below replaces it.
        p.setPen(pen);
        p.drawLine(toPixel(g.axis.rear), toPixel(g.axis.front));
        for (const CellPoint &edge : {g.widthFrom, g.widthTo}) {
            const QPointF c = toPixel(edge);
            p.drawLine(c - QPointF(kMarkHalfPx, 0), c + QPointF(kMarkHalfPx, 0));
            p.drawLine(c - QPointF(0, kMarkHalfPx), c + QPointF(0, kMarkHalfPx));
        }
        // The texts go at the top of the foot's side of the picture.
        p.setPen(colourOf(settings.palette, colors::kText));
        // For a whole plate the front of the axis decides: in a rectangle 400 pixels wide from 0,
        // a front at 120 writes left and one at 300 right. A single foot writes left wherever it
        // stands.
        const bool leftSide = toPixel(g.axis.front).x() < rect.center().x() || part != 0;
        // drawText takes the baseline, so the ascent is added to keep the first line inside the
        // rectangle.
        double y = rect.top() + kTextMarginPx + metrics.ascent();
        for (const QString &line : texts(g, unit)) {
            const double x = leftSide ? rect.left() + kTextMarginPx
                                      : rect.right() - kTextMarginPx
                                            - metrics.horizontalAdvance(line);
            p.drawText(QPointF(x, y), line);
            y += metrics.height();
        }
    }
    p.restore();
}

} // namespace vt::podo

/*
 * Builds two standing figures as vector paths and turns them into pictures for chart backgrounds.
 * Both figures are sums of overlapping ellipses, rounded rectangles, a torso curve and limb
 * segments on the same 240 by 600 canvas, which paint() merges and draws. writeSilhouettes saves
 * them as files, while silhouetteBackground works on whatever picture its caller hands it and
 * scales that to the chart.
 */
#include "BodySilhouettes.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

namespace clinical {

namespace {

constexpr int kWidthPx = 240, kHeightPx = 600;
constexpr QRgb kFill = 0xffe4e8ec, kOutline = 0xff8a949e;
constexpr double kOutlinePx = 3.0;
// The silhouette's left edge stands this far left of its centre line, besides half its width.
constexpr double kLeftShiftPx = 60.0;

QImage paint(const QPainterPath &body)
{
    // A new QImage holds undefined pixels, so the white fill has to come before any drawing.
    QImage image(kWidthPx, kHeightPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(kOutline), kOutlinePx, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(kFill));
    // The parts overlap: one outline around their union, without seams at the joints.
    QPainterPath outline = body;
    // With the default odd-even rule, an area covered by two parts would count as outside and
    // leave a hole at the joint.
    outline.setFillRule(Qt::WindingFill);
    p.drawPath(outline.simplified());
    return image;
}

// The round caps reach half the width past both end points, 13 px for a width of 26, so two limbs
// sharing a joint overlap there and merge without a notch.
QPainterPath limb(QPointF from, QPointF to, double width)
{
    // A rounded segment from one joint to the next.
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

} // namespace

QImage backSilhouette()
{
    const double cx = kWidthPx / 2.0;
    QPainterPath body;
    body.addEllipse(QPointF(cx, 50), 27, 33);              // head
    body.addRoundedRect(QRectF(cx - 12, 78, 24, 24), 6, 6); // neck
    QPainterPath torso;
    torso.moveTo(cx - 58, 108);
    torso.cubicTo(cx - 62, 100, cx + 62, 100, cx + 58, 108);
    torso.cubicTo(cx + 54, 180, cx + 42, 230, cx + 46, 300);
    torso.lineTo(cx - 46, 300);
    torso.cubicTo(cx - 42, 230, cx - 54, 180, cx - 58, 108);
    body.addPath(torso);
    // Mirrors the parts about the centre line: with cx = 120 the shoulders fall at x = 64 and x =
    // 176.
    for (int side : {-1, 1}) {
        body.addPath(limb(QPointF(cx + side * 56, 116), QPointF(cx + side * 68, 210), 26));
        body.addPath(limb(QPointF(cx + side * 68, 210), QPointF(cx + side * 72, 296), 22));
        body.addEllipse(QPointF(cx + side * 73, 308), 10, 15);            // hand
        body.addPath(limb(QPointF(cx + side * 24, 296), QPointF(cx + side * 22, 440), 40));
        body.addPath(limb(QPointF(cx + side * 22, 440), QPointF(cx + side * 20, 570), 28));
        body.addRoundedRect(QRectF(cx + side * 20 - 15, 566, 30, 28), 10, 10); // heel
    }
    return paint(body);
}

QImage sideSilhouette()
{
    const double cx = kWidthPx / 2.0;
    QPainterPath body;
    body.addEllipse(QPointF(cx + 4, 50), 30, 33);           // head, the face to the right
    body.addEllipse(QPointF(cx + 32, 54), 6, 8);             // nose
    body.addRoundedRect(QRectF(cx - 10, 78, 22, 26), 6, 6); // neck
    QPainterPath torso;
    torso.moveTo(cx - 26, 108);
    torso.cubicTo(cx - 10, 100, cx + 22, 100, cx + 28, 112);
    torso.cubicTo(cx + 36, 150, cx + 30, 190, cx + 24, 230);
    torso.cubicTo(cx + 30, 260, cx + 28, 290, cx + 22, 305);
    torso.lineTo(cx - 30, 305);
    torso.cubicTo(cx - 36, 270, cx - 22, 240, cx - 24, 200);
    torso.cubicTo(cx - 32, 160, cx - 34, 130, cx - 26, 108);
    body.addPath(torso);
    body.addPath(limb(QPointF(cx - 2, 300), QPointF(cx + 2, 440), 46));
    body.addPath(limb(QPointF(cx + 2, 440), QPointF(cx - 2, 568), 30));
    QPainterPath foot;
    foot.addRoundedRect(QRectF(cx - 20, 566, 64, 28), 12, 12);
    body.addPath(foot);
    // The arm and forearm lie within the torso's contour, so the union absorbs them and they add
    // no line of their own.
    body.addPath(limb(QPointF(cx, 118), QPointF(cx + 4, 215), 24));      // arm
    body.addPath(limb(QPointF(cx + 4, 215), QPointF(cx + 12, 296), 20)); // forearm
    body.addEllipse(QPointF(cx + 13, 308), 10, 15);                     // hand
    return paint(body);
}

bool writeSilhouettes(const QString &folder)
{
    const QDir dir(folder);
    // The second picture is not attempted when the first fails, and a first picture already
    // written stays on disk when the second fails.
    return backSilhouette().save(dir.filePath(QLatin1String(kBackSilhouetteFile)), "BMP") &&
           sideSilhouette().save(dir.filePath(QLatin1String(kSideSilhouetteFile)), "BMP");
}

QImage silhouetteBackground(const QImage &silhouette, QSize chartSize, double centreX)
{
    QImage image(chartSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Without a usable silhouette the chart still gets a plain white background; the test also
    // keeps the division by the height below valid.
    if (silhouette.isNull() || silhouette.height() <= 0 || chartSize.isEmpty())
        return image;
    const double h = chartSize.height();
    const double w = h * silhouette.width() / silhouette.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A chart 300 px high gives w = 120, so the picture starts at centreX - 120 and its centre
    // line falls at centreX - 60. The shift is in pixels and does not scale with the chart.
    p.drawImage(QRectF(centreX - w / 2.0 - kLeftShiftPx, 0.0, w, h), silhouette);
    return image;
}

} // namespace clinical

/*
 * Supplies square pixmaps for a ball, the character and the centre marker. Ball and character come
 * first from the picture file that the game assets name; when it is missing or unreadable, loaded
 * returns a null pixmap and a shaded drawing of the same size takes its place. The centre marker
 * is drawn in code alone.
 */
#include "BallPictures.h"

#include "GameAssets.h"
#include "LevelText.h"

#include <QBitmap>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

namespace training::balls {

namespace {

// Shading of the drawn pictures: the lit side lighter, the far side darker (percent).
constexpr int kLighterPercent = 170;
constexpr int kDarkerPercent = 160;
constexpr double kOutlineWidthPx = 1.5;
// Where the highlight of a drawn ball sits, as a fraction of its size from its top-left.
constexpr double kHighlightAt = 0.35;

QPixmap loaded(const QString &path, int sizePx)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    QImage image(path);
    if (image.isNull())
        return {};
    // A bitmap has no transparency: its bottom-left pixel gives the colour around the
    // drawing, which is left out.
    QPixmap picture = QPixmap::fromImage(image);
    // The mask is made before scaling: it matches the corner colour exactly, and smooth scaling
    // would blend the edges into shades that no longer match. Pixels of that colour inside the
    // drawing turn transparent too.
    picture.setMask(QBitmap::fromImage(
        image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    return picture.scaled(sizePx, sizePx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap transparentSquare(int sizePx)
{
    QPixmap picture(sizePx, sizePx);
    // A new pixmap starts with undefined pixels, so it has to be filled before anything is painted
    // on it.
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap drawnBall(const QColor &colour, int sizePx)
{
    QPixmap picture = transparentSquare(sizePx);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset so that the outline, half of which lies outside the ellipse, is not cut off. At 90 px
    // the disc is 87 wide, the highlight sits at 33, 33 and the shade ends 58.5 px from it.
    const QRectF disc(kOutlineWidthPx, kOutlineWidthPx, sizePx - 2 * kOutlineWidthPx,
                      sizePx - 2 * kOutlineWidthPx);
    QRadialGradient shade(disc.topLeft() + QPointF(sizePx, sizePx) * kHighlightAt,
                          sizePx * (1.0 - kHighlightAt));
    shade.setColorAt(0.0, colour.lighter(kLighterPercent));
    shade.setColorAt(0.6, colour);
    shade.setColorAt(1.0, colour.darker(kDarkerPercent));
    painter.setBrush(shade);
    painter.setPen(QPen(colour.darker(kDarkerPercent), kOutlineWidthPx));
    painter.drawEllipse(disc);
    return picture;
}

// A round yellow face with two eyes and a smile.
QPixmap drawnCharacter(int sizePx)
{
    QPixmap picture = drawnBall(QColor(255, 200, 40), sizePx);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = sizePx;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(s * 0.35, s * 0.38), s * 0.07, s * 0.1);
    painter.drawEllipse(QPointF(s * 0.65, s * 0.38), s * 0.07, s * 0.1);
    painter.setPen(QPen(Qt::black, std::max(1.0, s / 16.0), Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    constexpr int kSixteenthsPerDegree = 16;
    constexpr int kSmileStartDeg = 200;
    constexpr int kSmileSpanDeg = 140;
    // Angles run anticlockwise from three o'clock, in sixteenths of a degree: 200 to 340 degrees
    // passes through 270, the bottom, which makes a smile.
    painter.drawArc(QRectF(s * 0.25, s * 0.3, s * 0.5, s * 0.45),
                    kSmileStartDeg * kSixteenthsPerDegree, kSmileSpanDeg * kSixteenthsPerDegree);
    return picture;
}

} // namespace

QPixmap ballPixmap(const QString &appFolder, int colourValue, int sizePx)
{
    const QPixmap picture = loaded(games::ballPicture(appFolder, colourValue), sizePx);
    if (!picture.isNull())
        return picture;
    return drawnBall(games::colourFromValue(colourValue), sizePx);
}

QPixmap characterPixmap(const QString &appFolder, const QString &levelFile, int sizePx)
{
    const QPixmap picture = loaded(games::characterPicture(appFolder, levelFile), sizePx);
    if (!picture.isNull())
        return picture;
    return drawnCharacter(sizePx);
}

QPixmap centreMarkerPixmap(int sizePx)
{
    QPixmap picture = transparentSquare(sizePx);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = sizePx;
    // The stroke grows with the size but stays at least 2 px. At 60 px it is 5, so the ring's
    // rectangle runs from 5 to 55 and the cross from 10 to 50.
    const double pen = std::max(2.0, s / 12.0);
    painter.setPen(QPen(QColor(230, 230, 230), pen));
    painter.setBrush(QColor(60, 160, 60, 160));
    painter.drawEllipse(QRectF(pen, pen, s - 2 * pen, s - 2 * pen));
    painter.setPen(QPen(Qt::white, pen / 2));
    painter.drawLine(QPointF(s / 2, pen * 2), QPointF(s / 2, s - pen * 2));
    painter.drawLine(QPointF(pen * 2, s / 2), QPointF(s - pen * 2, s / 2));
    return picture;
}

} // namespace training::balls

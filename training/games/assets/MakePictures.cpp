// Draws the pictures that the games share into a folder at build time:
//   ludora_make_pictures <folder>
// the ball pictures "Balle_<Couleur>.bmp", one per ball colour, and the default character
// "Puyopuyo.bmp". Each is drawn on white, the colour that the games make transparent
// (the colour of the bottom-left pixel, GameAssets.h). Exits non-zero when a file cannot
// be written.
#include "GameAssets.h"
#include "LevelText.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

using namespace training::games;

constexpr int kExitUsage = 2;
constexpr int kExitWrite = 1;
// Balls are shown at up to 150 pixels (three times the largest ball size); the character
// at up to 40.
constexpr int kBallPx = 150;
constexpr int kCharacterPx = 120;
// The lightest shade drawn, kept off pure white so that no part of a picture turns
// transparent.
const QColor kHighlight(250, 250, 250);
const QColor kBackground(Qt::white);

QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// A shaded ball: lit from the upper left, darker at its rim, with a small shine.
QImage ball(const QColor &colour)
{
    QImage image = canvas(kBallPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(4, 4, kBallPx - 8, kBallPx - 8);
    QRadialGradient shade(body.center(), body.width() / 2, body.topLeft() + QPointF(45, 40));
    shade.setColorAt(0.0, colour.lighter(170));
    shade.setColorAt(0.45, colour);
    shade.setColorAt(1.0, colour.darker(190));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(body);
    p.setBrush(kHighlight);
    p.setOpacity(0.8);
    p.drawEllipse(QRectF(38, 30, 30, 20));
    return image;
}

// The default character: a round, smiling friend with big eyes and rosy cheeks.
QImage character()
{
    QImage image = canvas(kCharacterPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bodyColour(90, 190, 110);
    const QRectF body(6, 10, kCharacterPx - 12, kCharacterPx - 16);
    QRadialGradient shade(body.center(), body.width() / 2, body.topLeft() + QPointF(35, 30));
    shade.setColorAt(0.0, bodyColour.lighter(150));
    shade.setColorAt(1.0, bodyColour.darker(150));
    p.setPen(QPen(bodyColour.darker(220), 3));
    p.setBrush(shade);
    p.drawEllipse(body);

    // Eyes: white with a dark pupil looking slightly up, and a glint.
    for (const double x : {38.0, 70.0}) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(kHighlight);
        p.drawEllipse(QRectF(x - 2, 34, 24, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 40));
        p.drawEllipse(QRectF(x + 5, 40, 12, 16));
        p.setBrush(kHighlight);
        p.drawEllipse(QRectF(x + 8, 42, 5, 5));
    }
    // Cheeks and smile.
    p.setBrush(QColor(240, 130, 140));
    p.setOpacity(0.7);
    p.drawEllipse(QRectF(22, 66, 16, 10));
    p.drawEllipse(QRectF(82, 66, 16, 10));
    p.setOpacity(1.0);
    p.setPen(QPen(QColor(60, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(42, 60, 36, 26), 200 * 16, 140 * 16);
    return image;
}

bool save(const QImage &image, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (!image.save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ludora_make_pictures <folder>\n");
        return kExitUsage;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const int colour :
         {kColourMaroon, kColourRed, kColourGreen, kColourYellow, kColourFuchsia, kColourBlue}) {
        if (!save(ball(colourFromValue(colour)), folder, ballPictureName(colour)))
            return kExitWrite;
    }
    if (!save(character(), folder, QLatin1String(kDefaultCharacter)))
        return kExitWrite;
    return 0;
}

/*
 * Turns the contacts of a computed walk into bars measured in image numbers, then scales these to
 * pixels and paints them. phaseBars decides which bars exist; paintPhaseChart checks that results
 * and recording agree, then draws backgrounds, bars and texts in that order on the painter it is
 * given. renderPhaseChart does the same on a black picture of its own. Nothing is kept between
 * calls, and the caller's painter gets its settings back.
 */
#include "PhaseChart.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace vt::walk {

namespace {

// The header's kPhaseChartMinHeight repeats this 25 and the pitch of 24 as plain numbers, so a
// change here must be made there too: 25 + 24 x 3 + 18 = 115 pixels.
constexpr int kFirstBandTop = 25;
constexpr int kBandPitch = 24;
constexpr int kBandLabelX = 10;
constexpr int kBandLabelDown = 1;
constexpr int kBarLabelDown = 2;
// Labels start this far left of a bar's middle, so that "123 ms" sits about centred.
constexpr int kContactLabelShift = 10;
constexpr int kDoubleLabelShift = 12;
constexpr int kSingleLabelShift = 10;
constexpr int kFontPx = 13;
constexpr int kFontWeight = 500;
constexpr int kJapaneseFontWeight = 400;
constexpr double kMsPerSecond = 1000.0;

const QColor kLeftColour(255, 0, 0);
const QColor kRightColour(0, 128, 0);
const QColor kSupportColour(128, 0, 128);
const QColor kTextColour(255, 255, 255);
const QColor kOutlineColour(0, 0, 0);

// band indexes the table unchecked, so it must be 0..3, and the names must stay in the order of
// the kPhaseBand constants. The table holds the source texts only; each call looks the translation
// up again.
QString bandName(int band)
{
    static constexpr std::array<const char *, kPhaseBands> kNames = {
        QT_TRANSLATE_NOOP("VeltraWalkway", "Pied gauche"),
        QT_TRANSLATE_NOOP("VeltraWalkway", "Pied droit"),
        QT_TRANSLATE_NOOP("VeltraWalkway", "Double Appui"),
        QT_TRANSLATE_NOOP("VeltraWalkway", "Simple Appui")};
    return QCoreApplication::translate("VeltraWalkway", kNames[static_cast<size_t>(band)]);
}

QColor barColour(int band)
{
    if (band == kPhaseBandLeft)
        return kLeftColour;
    if (band == kPhaseBandRight)
        return kRightColour;
    return kSupportColour;
}

int labelShift(int band)
{
    if (band == kPhaseBandDouble)
        return kDoubleLabelShift;
    if (band == kPhaseBandSingle)
        return kSingleLabelShift;
    return kContactLabelShift;
}

bool known(const Contact &c)
{
    // Image 0 is a valid first image; only negative numbers mean unknown.
    return c.firstImage >= 0 && c.lastImage >= 0;
}

// A rectangle from x1 to x2 (either order) and y1 to y2, outlined and filled: the right
// and bottom edges excluded, like a bar that ends where the next one begins.
void drawBox(QPainter &p, int x1, int y1, int x2, int y2, const QColor &fill)
{
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    p.setBrush(fill);
    // A 1-pixel outline reaches one pixel beyond the rectangle's width, hence the - 1: x 10 to 20
    // gives a width of 9 and covers pixels 10 to 19. Very narrow bars are held at 0 rather than
    // going negative.
    p.drawRect(QRect(left, y1, std::max(right - left - 1, 0), std::max(y2 - y1 - 1, 0)));
}

// Text whose top-left corner is at (x, y).
void drawTextAt(QPainter &p, int x, int y, const QString &text)
{
    // drawText takes the baseline, so the font's ascent is added to the top. The painter's font
    // must be set before this is called.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

} // namespace

int phaseBandTop(int band)
{
    return kFirstBandTop + kBandPitch * band;
}

std::vector<PhaseBar> phaseBars(const TSxResults &r)
{
    std::vector<PhaseBar> bars;
    // The count is held to the array's size before it is used as an index; a negative count gives
    // no bars.
    const int count = std::clamp(r.contactCount, 0, kMaxContacts);
    const auto contact = [&](int i) -> const Contact & { return r.contacts[size_t(i)]; };
    for (int i = 0; i < count; ++i) {
        if (known(contact(i)))
            bars.push_back({r.isLeft(i) ? kPhaseBandLeft : kPhaseBandRight, contact(i).firstImage,
                            contact(i).lastImage});
    }
    // Contact 0 over images 0 to 30 and contact 1 from 25 give the bar 25 to 30. If contact 1
    // starts at 33 instead, the bar runs from 33 back to 30 and its duration is negative.
    for (int i = 1; i < count; ++i) {
        if (known(contact(i)) && known(contact(i - 1)))
            bars.push_back({kPhaseBandDouble, contact(i).firstImage, contact(i - 1).lastImage});
    }
    // Contact i ending at 30 and contact i + 2 starting at 50 give the bar 30 to 50. Contact i + 1
    // is not tested, so the bar is drawn even when that one's images are unknown.
    for (int i = 0; i + 2 < count; ++i) {
        if (known(contact(i)) && known(contact(i + 2)))
            bars.push_back({kPhaseBandSingle, contact(i).lastImage, contact(i + 2).firstImage});
    }
    return bars;
}

QString phaseDurationLabel(int images, float frequencyHz)
{
    // Written as a negation so that a rate that is not a number is refused as well as one below 1
    // Hz.
    if (!(frequencyHz >= 1.0f))
        return QStringLiteral(".. ms");
    // 5 images at 100 Hz give 50 ms; a flight of -3 images gives -30 ms. The double constant keeps
    // the division from being cut to whole numbers before rounding.
    const auto ms = std::lround(images * kMsPerSecond / frequencyHz);
    return QStringLiteral("%1 ms").arg(ms);
}

bool paintPhaseChart(QPainter &p, const QSize &size, const TSxResults &results, int recorded,
                     float frequencyHz, const PhaseChartStyle &style)
{
    // Image numbers are only meaningful on this axis if the results belong to this recording. The
    // test for at least one image also protects the division by recorded in xOf.
    if (recorded < 1 || static_cast<int>(results.images.size()) != recorded + 1) {
        qDebug().noquote() << QStringLiteral("display phases :  nb res %1, nb img %2")
                                  .arg(results.images.size())
                                  .arg(recorded);
        return false;
    }
    if (size.isEmpty())
        return false;
    const int width = size.width();
    // Image number recorded falls on the right edge: with 80 images on 400 pixels, image 20 is at
    // 100 and image 80 at 400. The product is taken in double so that it cannot overflow an int.
    const auto xOf = [&](int image) {
        return static_cast<int>(std::lround(static_cast<double>(image) * width / recorded));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPx);
    font.setWeight(static_cast<QFont::Weight>(style.japanese ? kJapaneseFontWeight : kFontWeight));
    p.setFont(font);
    p.setPen(QPen(kOutlineColour, 1));

    for (int band = 0; band < kPhaseBands; ++band) {
        const int top = phaseBandTop(band);
        drawBox(p, 0, top, width, top + kPhaseBandHeight, style.bandBackground);
    }
    const std::vector<PhaseBar> bars = phaseBars(results);
    for (const PhaseBar &bar : bars) {
        const int top = phaseBandTop(bar.band);
        drawBox(p, xOf(bar.fromImage), top, xOf(bar.toImage), top + kPhaseBandHeight,
                barColour(bar.band));
    }
    // The labels wait for a second pass, so that no bar drawn later can cover the text of an
    // earlier one.
    p.setPen(kTextColour);
    for (const PhaseBar &bar : bars) {
        const int from = xOf(bar.fromImage);
        // Half the signed length is added to the start, so a flight works too: from 120 to 110
        // gives 115.
        const int middle = from + (xOf(bar.toImage) - from) / 2;
        drawTextAt(p, middle - labelShift(bar.band), phaseBandTop(bar.band) + kBarLabelDown,
                   phaseDurationLabel(bar.toImage - bar.fromImage, frequencyHz));
    }
    // Band names come last, since a bar starting near the left edge would otherwise hide them.
    for (int band = 0; band < kPhaseBands; ++band)
        drawTextAt(p, kBandLabelX, phaseBandTop(band) + kBandLabelDown, bandName(band));
    p.restore();
    return true;
}

QImage renderPhaseChart(const QSize &size, const TSxResults &results, int recorded,
                        float frequencyHz, const PhaseChartStyle &style)
{
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::black);
    QPainter painter(&picture);
    if (!paintPhaseChart(painter, size, results, recorded, frequencyHz, style))
        return {};
    // Painting has to be finished before the picture is handed to the caller.
    painter.end();
    return picture;
}

} // namespace vt::walk

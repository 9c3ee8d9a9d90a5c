/*
 * Draws the colour scale as a strip of equal cells with percentage labels, on a caller's painter
 * or into an image file. The kind selects a matching pair of lists, one of colours and one of
 * label texts, whose entries correspond by index. Saving runs the same drawing code on a white
 * image with the file style switched on, so both outputs share one layout.
 */
#include "ColorLegend.h"

#include "ColorScale.h"
#include "WindowBinding.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>

namespace vt::colors {

namespace {

constexpr int kReddish = 5;
constexpr int kBluish = 6;
// Only for this kind does labelStep thin out the labels; for the others any nonzero step labels
// each cell except the last.
constexpr int kThinnedLabels = 1;

// Upper pressure percentage of each class, as printed.
constexpr std::array<const char *, 20> kTwentyLabels{
    " 18", " 25", " 29", " 33", " 36", " 40", " 44", " 48", " 51", " 55",
    " 59", " 63", " 67", " 75", " 77", " 79", " 84", " 88", " 94", "100"};
constexpr std::array<const char *, 7> kSevenLabels{" 15", " 31", " 47", " 63",
                                                   " 79", " 95", " 100"};

int roundPx(double v)
{
    // Halves round away from zero, so 2.5 becomes 3.
    return static_cast<int>(std::lround(v));
}

QColor fromValue(uint32_t c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

// Fills and outlines the cell from (l, t) to (r, b), right and bottom excluded.
void drawCell(QPainter &painter, int l, int t, int r, int b, const QColor &c)
{
    // When the strip has fewer pixels than cells, some cells round to zero thickness and are
    // skipped.
    if (r <= l || b <= t)
        return;
    // A QRect built from two points includes the second one, hence the - 1. Cells 0 to 14 and 14
    // to 29 then meet without sharing a pixel.
    painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), c);
}

// Draws text with its bottom edge on y, starting at x.
void drawLabel(QPainter &painter, int x, int y, const QString &text)
{
    // Measured with the painter's current font, so the font must be set before the first label.
    const QFontMetrics fm(painter.font());
    const QRect box(x, y - fm.height(), fm.horizontalAdvance(text), fm.height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom, text);
}

} // namespace

std::vector<QColor> legendColors(int kind)
{
    if (kind == kBluish) {
        std::vector<QColor> c;
        // Seven shades from light to dark: (160, 160, 255) down to (40, 40, 255), then pure blue
        // falling from 255 to 115.
        for (int v : {160, 120, 80, 40})
            c.emplace_back(v, v, 255);
        for (int w : {255, 185, 115})
            c.emplace_back(0, 0, w);
        return c;
    }
    if (kind == kReddish) {
        return {QColor(255, 175, 175), QColor(255, 125, 125), QColor(255, 75, 75),
                QColor(255, 25, 25),   QColor(220, 25, 25),   QColor(185, 25, 25),
                QColor(150, 25, 25)};
    }
    std::vector<QColor> c;
    // The palette is read on each call, so a colour set since the last drawing shows in the next
    // one.
    for (int i = kFirstClass; i <= kLastClass; ++i)
        c.push_back(fromValue(color(i)));
    return c;
}

QStringList legendLabels(int kind)
{
    QStringList labels;
    // This choice must stay in step with legendColors: the two seven-colour kinds take seven
    // labels, all others twenty.
    if (kind == kReddish || kind == kBluish) {
        for (const char *l : kSevenLabels)
            labels << QString::fromLatin1(l);
    } else {
        for (const char *l : kTwentyLabels)
            labels << QString::fromLatin1(l);
    }
    return labels;
}

void drawColorLegend(QPainter &painter, int left, int top, int right, int bottom,
                     const LegendStyle &style)
{
    const std::vector<QColor> cells = legendColors(style.kind);
    const QStringList labels = legendLabels(style.kind);
    const int count = static_cast<int>(cells.size());
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0)
        return;
    // The longer side carries the scale; a square area counts as vertical.
    const bool vertical = height >= width;
    // Kept as a fraction so that rounding errors do not add up. Seven cells over 100 pixels are
    // 14.29 each, with edges at 14, 29, 43, 57, 71, 86 and 100, so the strip ends exactly on its
    // border.
    const double cell = (vertical ? height : width) / static_cast<double>(count);

    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const auto c = cells[static_cast<size_t>(i)];
        if (vertical)
            drawCell(painter, left, roundPx(top + i * cell), right, roundPx(top + (i + 1) * cell), c);
        else
            drawCell(painter, left + roundPx(i * cell), top, roundPx(left + (i + 1) * cell),
                     bottom, c);
    }

    // Text needs the fonts of a GUI application; a host whose application object is a plain
    // QCoreApplication gets the cells without labels.
    const bool fonts = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    // A step of 0 switches labels off, which also keeps the modulo below from dividing by zero.
    if (style.labelStep != 0 && fonts) {
        painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        if (style.transparent) {
            painter.setBackgroundMode(Qt::TransparentMode);
            painter.setPen(style.kind == kThinnedLabels ? Qt::black : Qt::white);
        } else if (style.forFile) {
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(Qt::white);
            painter.setPen(Qt::black);
        } else {
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(fromValue(color(kBackground)));
            painter.setPen(fromValue(color(kText)));
        }
        // The last cell gets no label, so the 100 entry is not printed. With a step of 3, the
        // thinned kind labels cells 0, 3, 6 and so on.
        for (int i = 0; i < count - 1; ++i) {
            if (style.kind == kThinnedLabels && i % style.labelStep != 0)
                continue;
            const QString text = labels.value(i) + QStringLiteral(" %");
            // A vertical label sits on the lower edge of its cell; a horizontal one starts at the
            // cell's left edge, along the bottom.
            if (vertical)
                drawLabel(painter, left, roundPx(top + (i + 1) * cell), text);
            else
                drawLabel(painter, left + roundPx(i * cell), bottom, text);
        }
    }
    painter.restore();
}

bool saveColorLegend(int left, int top, int width, int height, const LegendStyle &style,
                     const QString &file)
{
    if (width <= 0 || height <= 0)
        return false;
    QImage image(width, height, QImage::Format_RGB32);
    // Qt returns a null image when the memory cannot be allocated, and a painter cannot begin on
    // it.
    if (image.isNull())
        return false;
    // A new QImage holds undefined pixels, so whatever the legend leaves uncovered needs this
    // fill.
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        LegendStyle fileStyle = style;
        fileStyle.forFile = true;
        drawColorLegend(painter, left, top, width, height, fileStyle);
    }
    return saveImageFile(image, file);
}

} // namespace vt::colors

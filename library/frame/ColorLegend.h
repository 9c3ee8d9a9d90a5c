// The colour legend drawn beside pressure pictures or saved as a picture file.
//
// A legend is a row (or column) of cells, one per colour class, optionally labelled with
// the upper pressure percentage of each class. Kinds: 5 seven reddish classes, 6 seven
// bluish classes, any other kind the twenty classes of the palette in use (kind 1 also
// thins the labels to every label-step-th cell and writes them black when transparent).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace vt::colors {

struct LegendStyle
{
    int labelStep = 0;       // 0: no labels
    bool transparent = false; // labels without background
    int kind = 0;
    bool forFile = false;    // opaque labels in file colours (black on white)
};

// Cell colours of a legend kind.
std::vector<QColor> legendColors(int kind);

// Label texts of a legend kind (without the " %" drawn after each).
QStringList legendLabels(int kind);

// Draws a legend into the area from (left, top) to (right, bottom) (right and bottom
// excluded), in pixels. Vertical (class 1 at the top) when the area is at least as high
// as it is wide, horizontal (class 1 at the left) otherwise.
void drawColorLegend(QPainter &painter, int left, int top, int right, int bottom,
                     const LegendStyle &style);

// Draws a legend into a new width x height picture (white, file colours) over the area
// from (left, top) to (width, height) and saves it to file (".bmp" by extension, JPEG
// otherwise). Returns false when the picture could not be written.
bool saveColorLegend(int left, int top, int width, int height, const LegendStyle &style,
                     const QString &file);

} // namespace vt::colors

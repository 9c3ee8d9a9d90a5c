// The phase chart of a walk: when each foot is on the ground and when the walker stands on
// both feet or on one, as four bands along a time axis, each bar labelled with its
// duration.
//
// Geometry (a picture of W x H pixels, N recorded images):
//   time axis   image i at x = round(i x W / N), image 0 at the left edge
//   band k      (0..3) from y = 25 + 24 k, 18 pixels high, across the whole width:
//               0 "Pied gauche": every left contact from its first image F to its last L
//                 (one past the last image in contact), red;
//               1 "Pied droit": every right contact, green;
//               2 "Double Appui": for each contact i >= 1, F(i) .. L(i - 1), purple (drawn
//                 backwards when contact i starts after contact i - 1 has ended: a flight);
//               3 "Simple Appui": for each contact i with i + 2 < contacts, L(i) .. F(i + 2),
//                 purple: the other foot alone on the ground.
//   labels      "%d ms" (duration in images x 1000 / frequency, rounded; ".. ms" below 1
//               Hz) in white near the middle of each bar; the band names at x = 10.
// Band backgrounds take the palette's grey (entry 36); outlines are black, 1 pixel.
// A contact whose first or last image is unknown draws no bar.
#pragma once

#include "GaitResults.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace vt::walk {

inline constexpr int kPhaseBands = 4;
inline constexpr int kPhaseBandLeft = 0;
inline constexpr int kPhaseBandRight = 1;
inline constexpr int kPhaseBandDouble = 2;
inline constexpr int kPhaseBandSingle = 3;

// Top of band k and the bands' height, pixels.
int phaseBandTop(int band);
inline constexpr int kPhaseBandHeight = 18;

// Lowest picture the four bands fit in, pixels.
inline constexpr int kPhaseChartMinHeight = 25 + 24 * 3 + kPhaseBandHeight;

struct PhaseBar
{
    int band = 0;
    int fromImage = 0; // where the bar starts on the time axis
    int toImage = 0;   // where it ends (before fromImage for a flight)
};

// The bars of the chart in drawing order: the contacts, then double, then single support.
std::vector<PhaseBar> phaseBars(const TSxResults &results);

// A bar's label for a duration in images.
QString phaseDurationLabel(int images, float frequencyHz);

struct PhaseChartStyle
{
    QColor bandBackground{128, 128, 128};
    bool japanese = false; // lighter weight and the Japanese character set
};

// Paints the chart of a walk of `recorded` images into a size picture at painter's origin.
// False, nothing drawn, when the results do not hold recorded + 1 images or the size is
// empty (the first logged as "display phases :  nb res %d, nb img %d").
bool paintPhaseChart(QPainter &painter, const QSize &size, const TSxResults &results, int recorded,
                     float frequencyHz, const PhaseChartStyle &style);

// The chart as a picture of size; a null picture when paintPhaseChart refuses.
QImage renderPhaseChart(const QSize &size, const TSxResults &results, int recorded,
                        float frequencyHz, const PhaseChartStyle &style);

} // namespace vt::walk

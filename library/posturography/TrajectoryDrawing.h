// The centre-of-pressure trajectory drawn into the drawing window.
//
// Scale: the window's drawing rectangle shows 440 mm of the plate at zoom 1, horizontally
// and vertically; the plate origin sits in the middle horizontally and 135.47/440 of the
// height above the bottom (the sensor base line 115.47 mm behind the origin plus 20 mm).
// The offsets move the picture by whole pixels; X grows to the right, Y to the top.
#pragma once

#include "PosturoState.h"

#include <QColor>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <span>

class QPainter;
class QWidget;

namespace vt::posturo {

inline constexpr double kViewWidthMm = 440.0;
inline constexpr double kOriginAboveBottomMm = 135.47;

// Millimetres of the force-plate frame to pixels of the drawing rectangle.
class PlotScale
{
public:
    PlotScale(const QRect &rect, float zoom, int offsetX, int offsetY);
    QPointF toPixels(double xMm, double yMm) const;
    double pixelsPerMmX() const { return m_sx; }
    double pixelsPerMmY() const { return m_sy; }

private:
    double m_sx;
    double m_sy;
    double m_originX;
    double m_originY;
};

// Grid spacing (mm) for a zoom: 50, 25, 15 or 10 for zoom 1, 2, 3 or more (rounded).
double gridSpacingMm(float zoom);

// Norm rectangle of a norm record: X from XMoy_Min to XMoy_Max, Y from YMoy_Min to
// YMoy_Max (mm).
struct NormRectangle
{
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// One trajectory of a picture: its samples (X, Y in mm) and its pens. An invalid line
// colour takes the palette's pen of the trajectory's place; an invalid tool colour (the
// ellipse of option bits 0 and 4) takes the line colour.
struct Trajectory
{
    std::span<const float> samples;
    QColor line;
    QColor tool;
};

// The picture of one or more trajectories: background, overlays of the option bits,
// the trajectories, the zoom text.
struct TrajectoryPicture
{
    DrawSettings settings;
    DrawOptions const *options = nullptr;
    std::vector<Trajectory> trajectories;
    int32_t shoeSize = 0;
    int32_t frequencyHz = 0;
    const NormRectangle *norm = nullptr;
};
void paintTrajectories(QPainter &painter, const QRect &rect, const TrajectoryPicture &picture);

// Fills the drawing window with the background colour of the colour scale.
void clearDrawingWindow();

// Live mode: draws the samples from..to-1 of the trial being recorded (the segment from
// the previous sample on), with points and the centre of the trace so far.
void drawLiveSamples(std::span<const float> samples, size_t from, size_t to);

// VTDrawCG, VTDrawMultiCG and VTDrawMultiCGColors.
int32_t drawCG(int32_t id, int32_t count, int32_t offsetX, int32_t offsetY, float zoom,
               uint8_t referenceKind, uint8_t background);
int32_t drawMultiCG(const int32_t *ids, int32_t loadId, int32_t offsetX, int32_t offsetY,
                    float zoom, uint8_t referenceKind, uint8_t background);
int32_t drawMultiCGColors(const int32_t *ids, const int32_t *imageCounts,
                          const int32_t *lineColours, const int32_t *toolColours,
                          int32_t loadId, int32_t offsetX, int32_t offsetY, float zoom,
                          uint8_t referenceKind, uint8_t background);

// VTSetOutilsDraw.
void setDrawTools(int32_t options, int32_t value, const char *firstBitmap,
                  const char *secondBitmap);

} // namespace vt::posturo

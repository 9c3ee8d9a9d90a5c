// The state that the measure buttons of the analysis, graph and comparison pages share, and
// the small rules of the analysis drawing: which measures are shown, which one is active
// and where it goes when it is hidden or unloaded, the drawing flags of the check boxes,
// the animation interval and the zoom rectangle. Pure: no widget, no library call.
#pragma once

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

namespace clinical {

struct MeasureSlot;

inline constexpr int kMeasureButtonCount = 8; // slots 1 to 8

// The buttons' hint: name - date - time - duration s - frequency Hz, then the situation.
QString measureHint(const MeasureSlot &slot);

class MeasureButtons
{
public:
    MeasureButtons();

    int count() const { return m_count; }
    int active() const { return m_active; }
    // The set holds count measures (slots 1 to count); a slot that becomes loaded is shown.
    void setCount(int count);
    // Makes slot n active when it is loaded and shown; false (nothing changes) otherwise.
    bool makeActive(int n);
    void setActive(int n);

    // Whether slot n is drawn (its swatch is visible).
    bool shown(int n) const;
    // Right button on measure n: shows or hides it. When the active measure becomes hidden,
    // the first shown measure after it (up to the count) becomes active, else the nearest
    // shown one before it; with none shown it stays active.
    void toggle(int n);

    // Measure n leaves the set: the later ones move one slot down with their state, and the
    // active slot stays where it is unless it was the last one.
    void unload(int n);
    void unloadAll();

private:
    int m_count = 0;
    int m_active = 1;
    std::array<bool, kMeasureButtonCount + 1> m_shown{}; // index 0 unused
};

// The check boxes of "Visualisation" and the flags they give the trajectory drawing.
struct DrawingSwitches
{
    bool stato = true;    // centre-of-pressure trajectory
    bool statoCG = false; // centre-of-gravity trajectory
    bool points = false;  // the samples as points
    bool ellipse = true;  // 90 % ellipse
    bool grid = false;    // graduated grid
    bool axes = true;     // axes through the reference and the centre mark
    bool slope = true;    // slope of the ellipse
    bool feet = false;    // foot outlines
};

int drawingFlags(const DrawingSwitches &s);
// "Points" only means something while a trajectory is drawn.
bool pointsAllowed(const DrawingSwitches &s);

// Milliseconds between two animation steps: 1000 div frequency - speed x 65, at least 1.
// A frequency of 0 keeps current.
int animationIntervalMs(int frequencyHz, int speed, int current);

// The zoom of the analysis drawing: offsets in pixels as the library takes them (added to
// its origin) and the scale (1 = 440 mm across the box).
struct DrawingZoom
{
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    float scale = 1.0f;
    bool operator==(const DrawingZoom &) const = default;
};

inline constexpr int kZoomMinRectPx = 20; // a smaller rectangle is a click, not a zoom
inline constexpr float kZoomScaleMax = 100.0f;

// The zoom after a rectangle dragged with the left button from start to end in a box of
// boxPx (square) pixels: leftwards gives back 1:1; a rectangle of kZoomMinRectPx or less,
// or a scale already at kZoomScaleMax, keeps the zoom; otherwise the rectangle's corner
// becomes the box's corner and its larger side the box's width.
DrawingZoom zoomForRectangle(const DrawingZoom &before, QPoint start, QPoint end, int boxPx);

} // namespace clinical

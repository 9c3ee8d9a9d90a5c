// The trace of the live centre-of-pressure window, without drawing: where a centre of
// pressure falls in the paint area, which warning and alarm its position against the
// limits raises, and which segment joins it to the previous point.
//
// Pixels: the paint area's, x to the right and y downwards; a plate of C columns and R rows
// spreads over it, so a cell is width / C by height / R pixels.
#pragma once

#include "PodoResults.h"

#include <optional>

namespace vt::podo {

struct LivePixel
{
    int x = 0;
    int y = 0;
};

// The rectangle of allowed positions, in pixels of the paint area (edges included).
struct LiveLimits
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The pixel of a centre (cells from 0) at the centre of its cell; none without a centre
// or without a plate (no columns or rows).
std::optional<LivePixel> livePixel(const CellPoint &centre, int columns, int rows,
                                   int areaWidth, int areaHeight);

// Which limit a point has crossed. Only the first that holds counts, tested in this order:
// left, right, above, below; a point left of and above the limits shows the left warning.
enum class LiveWarning { None, Left, Right, Up, Down };
LiveWarning liveWarning(LivePixel point, const std::optional<LiveLimits> &limits);

// The sound of a warning: lateral for left and right, antero-posterior for above and
// below.
enum class LiveAlarm { None, Lateral, AnteroPosterior };
LiveAlarm liveAlarm(LiveWarning warning);

// The pen of the trace: after a start or a reset the first point only moves it; every
// later point is joined to the one before.
class LivePen
{
public:
    // Moves the pen to the point; returns the start of the segment to draw, none for the
    // first point.
    std::optional<LivePixel> moveTo(LivePixel point);
    // The next point starts a new segment from itself.
    void reset() { m_hasPoint = false; }

private:
    bool m_hasPoint = false;
    LivePixel m_last;
};

} // namespace vt::podo

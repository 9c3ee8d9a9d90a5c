/*
 * Maps a centre of pressure to a pixel, compares that pixel with optional limits, and turns a
 * crossed limit into an alarm kind. The pen separately remembers the previous pixel, so that
 * successive points can be joined into segments.
 */
#include "LiveTrace.h"

#include <cmath>

namespace vt::podo {

std::optional<LivePixel> livePixel(const CellPoint &centre, int columns, int rows,
                                   int areaWidth, int areaHeight)
{
    if (columns <= 0 || rows <= 0 || !centre.valid)
        return std::nullopt;
    const double cellWidth = static_cast<double>(areaWidth) / columns;
    const double cellHeight = static_cast<double>(areaHeight) / rows;
    // Half a cell is added to reach the cell's middle: 10 columns over 200 pixels make cells 20
    // wide, so x = 3 gives 60 + 10 = 70.
    return LivePixel{
        static_cast<int>(std::lround(centre.x * cellWidth + cellWidth / 2.0)),
        static_cast<int>(std::lround(centre.y * cellHeight + cellHeight / 2.0))};
}

LiveWarning liveWarning(LivePixel point, const std::optional<LiveLimits> &limits)
{
    if (!limits)
        return LiveWarning::None;
    if (point.x < limits->left)
        return LiveWarning::Left;
    if (point.x > limits->right)
        return LiveWarning::Right;
    if (point.y < limits->top)
        return LiveWarning::Up;
    if (point.y > limits->bottom)
        return LiveWarning::Down;
    return LiveWarning::None;
}

LiveAlarm liveAlarm(LiveWarning warning)
{
    switch (warning) {
    case LiveWarning::Left:
    case LiveWarning::Right:
        return LiveAlarm::Lateral;
    case LiveWarning::Up:
    case LiveWarning::Down:
        return LiveAlarm::AnteroPosterior;
    case LiveWarning::None:
        break;
    }
    return LiveAlarm::None;
}

std::optional<LivePixel> LivePen::moveTo(LivePixel point)
{
    // The old point is copied out before m_last is overwritten; after a reset m_last is stale, and
    // m_hasPoint keeps it from being returned.
    std::optional<LivePixel> from;
    if (m_hasPoint)
        from = m_last;
    m_last = point;
    m_hasPoint = true;
    return from;
}

} // namespace vt::podo

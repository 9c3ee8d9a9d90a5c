/*
 * Tracks up to eight measure slots, with a visible flag for each and one active slot, and holds
 * the arithmetic of the trajectory drawing. The setters reject or clamp slot numbers, so the flags
 * are used within 1 to kMeasureButtonCount, and hiding or unloading a measure moves the active
 * slot when it has to. The free functions keep no state: they turn check boxes into a flag word, a
 * frequency into an animation interval, and a dragged rectangle into offsets and a scale.
 */
#include "MeasureButtons.h"

#include "TMesures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace clinical {

namespace {

// Values the drawing switches add to the flags of the trajectory drawing.
constexpr int kFlagEllipse = 0x01;
constexpr int kFlagGrid = 0x02;
constexpr int kFlagPoints = 0x04;
constexpr int kFlagAxes = 0x48; // axes through the reference and the red centre mark
constexpr int kFlagSlope = 0x10;
constexpr int kFlagFeet = 0x20;

constexpr int kMsPerSecond = 1000;
constexpr int kSpeedStepMs = 65; // one step of the speed bar

// The library's trajectory drawing: 440 mm across the box at scale 1, its origin 135.47 mm
// above the bottom edge (the sensor base line and 20 mm).
constexpr double kViewWidthMm = 440.0;
constexpr double kOriginAboveBottomMm = 135.47;

bool validSlot(int n)
{
    return n >= 1 && n <= kMeasureButtonCount;
}

// Clamping comes before rounding, so the cast to 16 bits cannot overflow: 40000.0 becomes 32767
// and -40000.0 becomes -32767.
int16_t toOffset(double px)
{
    const double limit = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(std::lround(std::clamp(px, -limit, limit)));
}

} // namespace

QString measureHint(const MeasureSlot &s)
{
    return s.name + QStringLiteral(" - ") + s.examDate + QStringLiteral(" - ") + s.measureTime +
           QStringLiteral(" - ") + QString::number(s.durationMs / double(kMsPerSecond)) +
           QStringLiteral("s - ") + QString::number(s.frequencyHz) + QStringLiteral("Hz\n") +
           s.situationLabel;
}

MeasureButtons::MeasureButtons()
{
    m_shown.fill(true);
}

void MeasureButtons::setCount(int count)
{
    count = std::clamp(count, 0, kMeasureButtonCount);
    // Growing from 2 to 4 makes 3 and 4 visible here, and the next loop resets 5 to 8, so no slot
    // beyond the count keeps an old hidden state.
    for (int n = m_count + 1; n <= count; ++n)
        m_shown[size_t(n)] = true;
    for (int n = count + 1; n <= kMeasureButtonCount; ++n)
        m_shown[size_t(n)] = true;
    m_count = count;
    // With no measure loaded the active slot is 1, not 0.
    m_active = std::clamp(m_active, 1, std::max(count, 1));
}

bool MeasureButtons::makeActive(int n)
{
    if (!validSlot(n) || n > m_count || !m_shown[size_t(n)])
        return false;
    m_active = n;
    return true;
}

void MeasureButtons::setActive(int n)
{
    // Unlike makeActive, this checks the slot range alone, so a hidden slot or one beyond the
    // count is accepted.
    if (validSlot(n))
        m_active = n;
}

bool MeasureButtons::shown(int n) const
{
    return validSlot(n) && n <= m_count && m_shown[size_t(n)];
}

void MeasureButtons::toggle(int n)
{
    if (!validSlot(n) || n > m_count)
        return;
    m_shown[size_t(n)] = !m_shown[size_t(n)];
    if (n != m_active || m_shown[size_t(n)])
        return;
    for (int k = n + 1; k <= m_count; ++k) {
        if (m_shown[size_t(k)]) {
            m_active = k;
            return;
        }
    }
    for (int k = n - 1; k >= 1; --k) {
        if (m_shown[size_t(k)]) {
            m_active = k;
            return;
        }
    }
}

void MeasureButtons::unload(int n)
{
    if (!validSlot(n) || n > m_count)
        return;
    // With four measures and slot 2 unloaded, the flags of 3 and 4 move to 2 and 3, and slot 4 is
    // visible again. An active slot 4 becomes 3, while an active slot 2 stays 2 and so names the
    // former measure 3.
    for (int k = n; k < m_count; ++k)
        m_shown[size_t(k)] = m_shown[size_t(k + 1)];
    m_shown[size_t(m_count)] = true;
    --m_count;
    if (m_active > m_count)
        m_active = std::max(m_count, 1);
}

void MeasureButtons::unloadAll()
{
    m_shown.fill(true);
    m_count = 0;
    m_active = 1;
}

int drawingFlags(const DrawingSwitches &s)
{
    // The flag values share no bit, so adding them is the same as combining them with OR.
    int flags = 0;
    if (s.points && pointsAllowed(s))
        flags += kFlagPoints;
    if (s.ellipse)
        flags += kFlagEllipse;
    if (s.grid)
        flags += kFlagGrid;
    if (s.axes)
        flags += kFlagAxes;
    if (s.slope)
        flags += kFlagSlope;
    if (s.feet)
        flags += kFlagFeet;
    return flags;
}

bool pointsAllowed(const DrawingSwitches &s)
{
    return s.stato || s.statoCG;
}

int animationIntervalMs(int frequencyHz, int speed, int current)
{
    if (frequencyHz <= 0)
        return current;
    // Integer arithmetic: 5 Hz at speed 1 gives 200 - 65 = 135 ms, and 100 Hz at speed 1 gives 10
    // - 65, raised to 1 ms.
    return std::max(1, kMsPerSecond / frequencyHz - speed * kSpeedStepMs);
}

DrawingZoom zoomForRectangle(const DrawingZoom &before, QPoint start, QPoint end, int boxPx)
{
    if (end.x() < start.x())
        return DrawingZoom{};
    const int d = std::max(std::abs(end.x() - start.x()), std::abs(end.y() - start.y()));
    if (d <= kZoomMinRectPx || before.scale >= kZoomScaleMax || boxPx <= 0)
        return before;
    // A point at pixel p lies at origin + offset + mm x scale; scaling by k about the
    // rectangle's top-left corner puts that corner at the box's corner.
    const double k = double(boxPx) / d;
    const double originX = boxPx / 2.0;
    const double originY = boxPx * (1.0 - kOriginAboveBottomMm / kViewWidthMm);
    const int top = std::min(start.y(), end.y());
    DrawingZoom z;
    z.scale = static_cast<float>(before.scale * k);
    // In a 440 px box at 1:1, a square of 110 px starting at x = 110 gives k = 4 and -220 - 4 x
    // (110 - 220) = 220. The point that was at pixel 110 then lies at 220 + 220 - 440 = 0.
    z.offsetX = toOffset(-originX - k * (start.x() - originX - before.offsetX));
    z.offsetY = toOffset(-originY - k * (top - originY - before.offsetY));
    return z;
}

} // namespace clinical

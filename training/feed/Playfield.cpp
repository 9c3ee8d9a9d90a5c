#include "Playfield.h"

#include <algorithm>
#include <cmath>

namespace training {

namespace {

// Largest lean taken into account, in mm: far beyond the plate (a few hundred mm across)
// and small enough that every product below stays an exact, representable pixel count.
constexpr double kMaxLeanMm = 1.0e6;
// The origin's height on the playfield, as a fraction of H.
constexpr double kOriginHeightFraction = 2.0 / 3.0;

double limitedLean(float mm)
{
    return std::clamp(double(mm), -kMaxLeanMm, kMaxLeanMm);
}

int nearest(double pixels)
{
    return int(std::lround(pixels));
}

} // namespace

QPoint targetPoint(float xMm, float yMm, QSize size)
{
    const double w = size.width();
    const double h = size.height();
    const double xs = w * limitedLean(xMm) / kPlayfieldWidthMm + w / 2.0;
    const double ys = kOriginHeightFraction * h - h * limitedLean(yMm) / kPlayfieldHeightMm;
    return {nearest(xs), nearest(ys)};
}

MoveMode moveModeFromValue(int value)
{
    if (value < 0 || value >= kMoveModeCount)
        return MoveMode::Absolute;
    return static_cast<MoveMode>(value);
}

bool isDifferential(MoveMode mode)
{
    return mode == MoveMode::Differential || mode == MoveMode::DifferentialTrail;
}

bool hasTrail(MoveMode mode)
{
    return mode == MoveMode::AbsoluteTrail || mode == MoveMode::DifferentialTrail;
}

QRect clampedInside(QRect rect, QSize size)
{
    if (rect.x() + rect.width() > size.width())
        rect.moveLeft(size.width() - rect.width());
    if (rect.x() < 0)
        rect.moveLeft(0);
    if (rect.y() + rect.height() > size.height())
        rect.moveTop(size.height() - rect.height());
    if (rect.y() < 0)
        rect.moveTop(0);
    return rect;
}

SteeredObject::SteeredObject(MoveMode mode, const QRect &head, int trailLength, int stepPx)
    : m_mode(mode)
    , m_stepPx(stepPx)
    , m_images(size_t(hasTrail(mode) ? std::max(1, trailLength) : 1), head)
{
}

bool SteeredObject::move(float xMm, float yMm, QSize size)
{
    if (!std::isfinite(xMm) || !std::isfinite(yMm))
        return false;
    if (xMm == 0.0f && yMm == 0.0f)
        return false;
    // The trail first: each image takes the place of the one before it, farthest first.
    for (size_t i = m_images.size() - 1; i > 0; --i)
        m_images[i] = m_images[i - 1];
    QRect &head = m_images.front();
    if (isDifferential(m_mode)) {
        // Each axis on its own: a lean to the right moves right, a forward lean moves up
        // (screen y grows downwards); an axis at exactly 0 stays.
        const int dx = xMm > 0.0f ? m_stepPx : (xMm < 0.0f ? -m_stepPx : 0);
        const int dy = yMm > 0.0f ? -m_stepPx : (yMm < 0.0f ? m_stepPx : 0);
        head.translate(dx, dy);
    } else {
        const QPoint target = targetPoint(xMm, yMm, size);
        head.moveTo(target.x() - head.width() / 2, target.y() - head.height() / 2);
    }
    head = clampedInside(head, size);
    return true;
}

} // namespace training

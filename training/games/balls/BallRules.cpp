/*
 * Turns a level's values into rectangles for balls, targets and the centre marker, and decides
 * when the character touches them. The layout functions give the places, while clockOrder and
 * targetCells turn the level's numbering into lists indexed by number - 1. A caller uses these to
 * line up the rectangles in catching order for a ChaseRound, which walks them from front to back.
 * Its step() waits for a ball or for the return to the marker, and showNextTarget() ends the wait
 * for a delayed target.
 */
#include "BallRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace training::balls {

namespace {

// Margin term of the game's layout radii, in pixels.
constexpr int kLayoutMarginPx = 110;
// The preview's radii are the distance plus this, in pixels.
constexpr int kPreviewExtraPx = 10;
constexpr double kFullTurnDeg = 360.0;
constexpr double kHalfTurnDeg = 180.0;
constexpr double kQuarterTurnDeg = 90.0;
// Angle of the first ball of each quarter layout, degrees (0 points left, 90 up).
constexpr double kFrontBaseDeg = 315.0;
constexpr double kBackBaseDeg = 135.0;
constexpr double kLeftBaseDeg = 45.0;
constexpr double kRightBaseDeg = 225.0;

// lround takes halves away from zero: 12.5 gives 13 and -2.5 gives -3.
int nearest(double pixels)
{
    return int(std::lround(pixels));
}

// k counts from 1 and count must not be 0 on the circle. Four balls on the circle get 90, 0, -90
// and -180 degrees, which clockBallRect turns into bottom, left, top and right.
double ballAngleDeg(int k, int count, ClockLayout layout)
{
    if (layout == ClockLayout::Circle)
        return kHalfTurnDeg - k * kFullTurnDeg / count;
    double base = kFrontBaseDeg;
    switch (layout) {
    case ClockLayout::QuarterBack:
        base = kBackBaseDeg;
        break;
    case ClockLayout::QuarterLeft:
        base = kLeftBaseDeg;
        break;
    case ClockLayout::QuarterRight:
        base = kRightBaseDeg;
        break;
    default:
        break;
    }
    // A quarter of one ball has nowhere to spread: it stays on the base.
    const int gaps = std::max(1, count - 1);
    // The first ball takes the base and the last one the base minus 90: five balls in front stand
    // at 315, 292.5, 270, 247.5 and 225.
    return base - kQuarterTurnDeg * (k - 1) / gaps;
}

// The edges are computed by hand because QRect::right() and bottom() give left + width - 1 and top
// + height - 1, one pixel short of the edges used here.
std::array<QPoint, 4> cornersOf(const QRect &r)
{
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    return {QPoint(r.x(), r.y()), QPoint(right, r.y()), QPoint(right, bottom),
            QPoint(r.x(), bottom)};
}

bool insideWithEdges(const QRect &r, QPoint p)
{
    return p.x() >= r.x() && p.x() <= r.x() + r.width() && p.y() >= r.y() &&
           p.y() <= r.y() + r.height();
}

} // namespace

int numberFontSize(int ballSize)
{
    struct FontOfSize
    {
        int ballSize;
        int points;
    };
    // Numbers grow with the balls; any other size gets the smallest.
    constexpr FontOfSize kFonts[] = {{30, 13}, {40, 16}, {50, 20}};
    constexpr int kSmallestPoints = 10;
    for (const FontOfSize &font : kFonts) {
        if (font.ballSize == ballSize)
            return font.points;
    }
    return kSmallestPoints;
}

// With a playfield 800 wide, a 60 pixel ball and distance 50, the radius across is 50 + 370 - 110
// = 310.
Radii gameRadii(int distance, QSize field, int ballPx)
{
    return {distance + (field.width() - ballPx) / 2 - kLayoutMarginPx,
            distance + (field.height() - ballPx) / 2 - kLayoutMarginPx};
}

Radii previewRadii(int distance)
{
    return {distance + kPreviewExtraPx, distance + kPreviewExtraPx};
}

QRect clockBallRect(int k, int count, ClockLayout layout, Radii radii, QSize field, int ballPx)
{
    // A count of 0 is raised to 1 so that the circle's division stays defined.
    const double theta =
        ballAngleDeg(k, std::max(1, count), layout) * std::numbers::pi / kHalfTurnDeg;
    const int cx = field.width() / 2;
    const int cy = field.height() / 2;
    // The sine is added because y grows downwards, and the cosine is subtracted because angle 0
    // points left. Halving by 2.0 keeps the half pixel of an odd ball size until the final
    // rounding.
    const int top = nearest(std::sin(theta) * radii.y + cy - ballPx / 2.0);
    const int left = nearest(cx - std::cos(theta) * radii.x - ballPx / 2.0);
    return {left, top, ballPx, ballPx};
}

std::vector<QRect> clockBallRects(const ClockLevel &level, QSize field)
{
    const int ballPx = ballPixels(level.ballSize);
    const Radii radii = gameRadii(level.distance, field, ballPx);
    std::vector<QRect> balls;
    for (int k = 1; k <= level.ballCount; ++k)
        balls.push_back(clockBallRect(k, level.ballCount, level.layout, radii, field, ballPx));
    return balls;
}

// On an 800 by 600 playfield cell 10 is column 2, row 1: its centre is (200 + 50, 75 + 37) = (250,
// 112), so a 60 pixel target starts at (220, 82).
QRect targetRect(int cell, QSize field, int ballPx)
{
    const int column = cell % kGridSide;
    const int row = cell / kGridSide;
    const int cx = column * field.width() / kGridSide + field.width() / (2 * kGridSide);
    const int cy = row * field.height() / kGridSide + field.height() / (2 * kGridSide);
    QRect r(cx - ballPx / 2, cy - ballPx / 2, ballPx, ballPx);
    if (r.x() + r.width() > field.width())
        r.moveLeft(field.width() - r.width());
    // The left edge is checked after the right one, so a target wider than the playfield ends at
    // 0. The same order holds for the height.
    if (r.x() < 0)
        r.moveLeft(0);
    if (r.y() + r.height() > field.height())
        r.moveTop(field.height() - r.height());
    if (r.y() < 0)
        r.moveTop(0);
    return r;
}

// Numbers outside 1 to the target count are skipped, a number without a cell keeps -1, and the
// later cell wins when two carry the same number.
std::vector<int> targetCells(const TargetLevel &level)
{
    std::vector<int> cells(size_t(targetCount(level)), -1);
    for (int cell = 0; cell < kGridCells; ++cell) {
        const int number = level.cells[size_t(cell)];
        if (number >= 1 && number <= int(cells.size()))
            cells[size_t(number - 1)] = cell;
    }
    return cells;
}

QRect centreMarkerRect(QSize field, int sidePx)
{
    return {field.width() / 2 - sidePx / 2, field.height() / 2 - sidePx / 2, sidePx, sidePx};
}

std::vector<int> clockOrder(const ClockLevel &level, std::mt19937 &random)
{
    const int count = std::clamp(level.ballCount, 0, kClockBalls);
    // numbers[k]: the number ball k carries.
    std::vector<int> numbers(static_cast<size_t>(count));
    if (level.randomOrder) {
        std::iota(numbers.begin(), numbers.end(), 1);
        std::shuffle(numbers.begin(), numbers.end(), random);
    } else {
        std::copy_n(level.numbers.begin(), count, numbers.begin());
    }
    // This inverts the numbering: balls numbered 3, 1, 2 give the order 1, 2, 0. A number that no
    // ball carries leaves -1, which callers cannot use as an index.
    std::vector<int> order(size_t(count), -1);
    for (int ball = 0; ball < count; ++ball) {
        const int number = numbers[size_t(ball)];
        if (number >= 1 && number <= count)
            order[size_t(number - 1)] = ball;
    }
    return order;
}

bool circleHit(const QRect &object, const QRect &character)
{
    const int cx = (object.x() + object.x() + object.width()) / 2;
    const int cy = (object.y() + object.y() + object.height()) / 2;
    const int radius = object.width() / 2;
    for (const QPoint &corner : cornersOf(character)) {
        const double distance = std::hypot(double(corner.x() - cx), double(corner.y() - cy));
        // Rounding widens the reach by under half a pixel: with radius 30, a corner 21 across and
        // 21 down is 29.7 away and hits, while 22 and 22 gives 31.1 and misses.
        if (std::lround(distance) <= radius)
            return true;
    }
    return false;
}

bool rectangleHit(const QRect &marker, const QRect &character, QPoint lastMove)
{
    // Undoing the move tests the earlier position, so entering the marker registers on the next
    // step that is tested.
    const QRect before = character.translated(-lastMove);
    for (const QPoint &corner : cornersOf(before)) {
        if (insideWithEdges(marker, corner))
            return true;
    }
    const QPoint centre((before.x() + before.x() + before.width()) / 2,
                        (before.y() + before.y() + before.height()) / 2);
    return insideWithEdges(marker, centre);
}

ChaseRound::ChaseRound(std::vector<QRect> balls, QRect centreMarker, Rules rules)
    : m_balls(std::move(balls))
    , m_marker(centreMarker)
    , m_rules(rules)
{
}

ChaseRound::Event ChaseRound::step(const QRect &character, QPoint lastMove)
{
    if (finished())
        return Event::None;
    // The return comes first: until the character is home, touching the next ball has no effect.
    if (m_returning) {
        const bool home = m_rules.marker == Marker::Circle
                              ? circleHit(m_marker, character)
                              : rectangleHit(m_marker, character, lastMove);
        if (!home)
            return Event::None;
        m_returning = false;
        if (m_rules.targetsAppear)
            m_appearancePending = true;
        return Event::Returned;
    }
    // finished() was ruled out above, so m_caught is a valid index here.
    if (!m_targetVisible || !circleHit(m_balls[size_t(m_caught)], character))
        return Event::None;
    ++m_caught;
    if (m_rules.centred)
        m_returning = true;
    if (m_rules.targetsAppear) {
        m_targetVisible = false;
        // With the return to the centre the delay runs from the return.
        m_appearancePending = !m_rules.centred && !finished();
    }
    // The last catch ends the round without a return to the centre.
    if (finished())
        m_returning = false;
    return Event::Caught;
}

// Does nothing unless a target is pending, so a late or repeated call cannot reveal one early.
void ChaseRound::showNextTarget()
{
    if (!m_appearancePending)
        return;
    m_appearancePending = false;
    m_targetVisible = !finished();
}

} // namespace training::balls

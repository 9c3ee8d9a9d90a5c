// The rules of the two ball chase games: where the balls lie on a playfield, when the
// character catches one, the order of catching and the return to the centre. Pure code: no
// widget, no I/O, no clock (the game window owns the timers).
//
// Rectangles are a left, top, width and height in playfield pixels (y downwards); the
// right and bottom edges are left + width and top + height.
#pragma once

#include "BallLevels.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <random>
#include <vector>

namespace training::balls {

// Size in pixels of a drawn ball for a level's ball size.
inline int ballPixels(int ballSize)
{
    return kBallScale * ballSize;
}
// Point size of the numbers on balls of a level's ball size.
int numberFontSize(int ballSize);

// ---- Layout -------------------------------------------------------------------------

// The radii of the ball layout in pixels (horizontal, vertical).
struct Radii
{
    int x = 0;
    int y = 0;
};
// In the game: Distance + (W - b) div 2 - 110 across, Distance + (H - b) div 2 - 110 down,
// b the drawn ball size: the outer balls keep 110 - Distance pixels from the edges.
Radii gameRadii(int distance, QSize field, int ballPx);
// In the editor's preview: Distance + 10 both ways.
Radii previewRadii(int distance);

// Ball k (1 to count) of a layout centred on the playfield, ballPx square. On the circle
// ball k is at 180 - k * 360 / N degrees; on a quarter from its base (315 front, 135 back,
// 45 left, 225 right) down by 90 / (N - 1) per ball.
QRect clockBallRect(int k, int count, ClockLayout layout, Radii radii, QSize field, int ballPx);
// Every visible ball of a level on a playfield, ball 1 first.
std::vector<QRect> clockBallRects(const ClockLevel &level, QSize field);

// Target on grid cell (row * 8 + column), ballPx square: centred on the cell's centre,
// then moved back inside the playfield.
QRect targetRect(int cell, QSize field, int ballPx);
// The cell that carries each number (index number - 1) of a level.
std::vector<int> targetCells(const TargetLevel &level);

// The marker the character goes back to between two balls: centred on the playfield.
QRect centreMarkerRect(QSize field, int sidePx);

// ---- Order of catching --------------------------------------------------------------

// For each number n (index n - 1), the ball (from 0) that carries it: the level's own
// numbers, or a permutation drawn afresh when the level asks for a random order.
std::vector<int> clockOrder(const ClockLevel &level, std::mt19937 &random);

// ---- Hit tests ----------------------------------------------------------------------

// A round object (ball, target, game 1's centre marker) is hit when one corner of the
// character is, to the nearest whole pixel, no farther from the object's centre than its
// radius ((right - left) div 2).
bool circleHit(const QRect &object, const QRect &character);
// The centre marker of game 2 is hit when a corner or the centre of the character as it
// stood before its last move lies inside the marker, edges included.
bool rectangleHit(const QRect &marker, const QRect &character, QPoint lastMove);

// ---- A round ------------------------------------------------------------------------

// One game from the first ball to the last. The window moves the character, then hands its
// rectangle to step(); the round says what happened.
class ChaseRound
{
public:
    enum class Marker { Circle, Rectangle };
    struct Rules
    {
        bool centred = false; // back to the centre marker between two balls
        Marker marker = Marker::Circle;
        bool targetsAppear = false; // game 2: the next target shows after a delay
    };
    enum class Event { None, Caught, Returned };

    // balls: the ball to catch for each number, number 1 first.
    ChaseRound(std::vector<QRect> balls, QRect centreMarker, Rules rules);

    // The character stands at character after a move of lastMove pixels.
    Event step(const QRect &character, QPoint lastMove);
    // Game 2: the delay after a catch (or after the return) has passed.
    void showNextTarget();

    int count() const { return int(m_balls.size()); }
    int caught() const { return m_caught; }
    bool finished() const { return m_caught >= count(); }
    // The number to catch next, from 1 (count() + 1 once finished).
    int nextNumber() const { return m_caught + 1; }
    bool returning() const { return m_returning; }
    bool targetVisible() const { return m_targetVisible; }
    // Game 2: a target waits for its delay before it is shown.
    bool appearancePending() const { return m_appearancePending; }

private:
    std::vector<QRect> m_balls;
    QRect m_marker;
    Rules m_rules;
    int m_caught = 0;
    bool m_returning = false;
    bool m_targetVisible = true;
    bool m_appearancePending = false;
};

} // namespace training::balls

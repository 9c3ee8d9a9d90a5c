// The playfield of a game: where a centre-of-pressure sample lands on it, and how a steered
// object (and its trail) follows the samples. Pure code: no widget, no I/O.
//
// The playfield is a panel W pixels wide and H pixels high, origin at its top-left corner,
// y growing downwards. It shows the force plate's x from -50 mm (left edge) to +50 mm
// (right edge) and y from -57.7 mm (bottom edge) to +115.3 mm (top edge): the point
// (0, 0) sits at mid-width and two thirds of the height, since a patient leans forward
// further than backward.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace training {

// Pixels across the playfield per 100 mm of x, and per 173 mm of y: the playfield's width
// is 100 mm of x, its height 173 mm of y.
inline constexpr double kPlayfieldWidthMm = 100.0;
inline constexpr double kPlayfieldHeightMm = 173.0;

// The target point of a sample (mm, x to the patient's right, y forward) on a playfield of
// size pixels: Xs = W x / 100 + W / 2, Ys = 2H / 3 - H y / 173, each to the nearest integer
// (halves away from zero). Samples far outside the plate give points far outside the
// playfield, never an overflow.
QPoint targetPoint(float xMm, float yMm, QSize size);

// Movement modes of a steered object, as the level stores them. Centred means the
// top-left corner at (Xs - width / 2, Ys - height / 2), halves of odd sizes dropped.
enum class MoveMode {
    Absolute = 0,          // "Absolu": centred on the target point
    Differential = 1,      // "Différentiel": a fixed step per sample towards the lean
    AbsoluteTrail = 2,     // "Absolu & Traine"
    DifferentialTrail = 3, // "Différentiel & Traine"
};
inline constexpr int kMoveModeCount = 4;

// The mode of a stored value; Absolute for a value outside 0 to 3.
MoveMode moveModeFromValue(int value);
bool isDifferential(MoveMode mode);
bool hasTrail(MoveMode mode);

// An object steered by the samples: its head and, in a trail mode, the images that follow
// it. All rectangles share the head's size.
class SteeredObject
{
public:
    // head: where the object starts; trailLength: images in all (head included), 1 for
    // none; stepPx: the differential step in pixels per sample (the level's speed).
    SteeredObject(MoveMode mode, const QRect &head, int trailLength, int stepPx);

    // Moves the object for one sample on a playfield of size pixels. A sample of exactly
    // (0, 0), or one that is not a number, moves nothing (trail included): false then.
    bool move(float xMm, float yMm, QSize size);

    const QRect &head() const { return m_images.front(); }
    // Head first, then the trail images from nearest to farthest.
    const std::vector<QRect> &images() const { return m_images; }
    MoveMode mode() const { return m_mode; }

private:
    MoveMode m_mode;
    int m_stepPx;
    std::vector<QRect> m_images;
};

// rect moved inside a playfield of size: right edge at most W, left edge at least 0,
// bottom edge at most H, top edge at least 0 (left and top win for an object larger than
// the playfield).
QRect clampedInside(QRect rect, QSize size);

} // namespace training

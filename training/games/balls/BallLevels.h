// The levels of the two ball chase games: "Poursuite de Balles" (all balls on screen, caught
// in their numbered order) and "Apparition de Balles" (numbered targets shown one at a time
// on an 8 x 8 grid). A level is stored as its parameters joined with ";" in a fixed order;
// this file reads and writes that text and checks every value against its allowed set.
// Pure code: no widget, no I/O.
//
// A check box is written "-1" when ticked and "0" otherwise, and read back as ticked when not
// 0. A colour is the decimal value of a 24-bit colour, blue in the most significant byte.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace training::balls {

// Why a level text was refused. field is the 1-based position of the first wrong value in
// the text (0 for a wrong count of values).
enum class LevelFault {
    None = 0,
    FieldCount,  // not exactly the game's number of values
    NotANumber,  // a value that is not a whole number
    OutOfRange,  // a number outside its allowed set
    BallNumbers, // the ball numbers are not 1 to N, each once, on the visible balls
    Grid,        // the grid is not 64 cells of "xx", "z1".."z9", "10".."18"
    GridNumbers, // the grid's numbers are not 1 to n, each once, with n at least 1
};

struct LevelCheck
{
    LevelFault fault = LevelFault::None;
    int field = 0;
    bool ok() const { return fault == LevelFault::None; }
};

// ---- Allowed values, in the order the editors offer them -------------------------------

inline constexpr std::array kTrailLengths = {5, 10};                  // images, head included
inline constexpr std::array kCharacterSizesPx = {15, 20, 30, 40};     // square side
inline constexpr std::array kSpeedsPx = {1, 2, 5, 7, 10, 12, 15, 20}; // per sample
inline constexpr std::array kBallSizes = {20, 30, 40, 50};            // drawn 3 times this, px
inline constexpr std::array kCircleBallCounts = {4, 8, 12, 16};
inline constexpr std::array kQuarterBallCounts = {3, 5};
inline constexpr std::array kDelaysS = {1, 2, 3}; // before the next target appears
inline constexpr int kDistanceMin = 20;
inline constexpr int kDistanceMax = 100;
inline constexpr int kDistanceStep = 10;
// Speed and trail written for a mode that hides them.
inline constexpr int kHiddenSpeedPx = 10;
inline constexpr int kHiddenTrail = 10;
inline constexpr int kMoveModes = 4;
inline constexpr uint32_t kColourMax = 0xFFFFFF;

// A ball is drawn this many times the level's ball size, in pixels.
inline constexpr int kBallScale = 3;

// ---- "Poursuite de Balles" ------------------------------------------------------------

inline constexpr int kClockBalls = 16;
inline constexpr int kClockFields = 19;

enum class ClockLayout {
    Circle = 0,       // "Cercle"
    QuarterFront = 1, // "1/4 de Cercle Avant": upper quarter of the screen
    QuarterBack = 2,  // "1/4 de Cercle Arrière": lower quarter
    QuarterLeft = 3,  // "1/4 de Cercle Gauche"
    QuarterRight = 4, // "1/4 de Cercle Droit"
};
inline constexpr int kClockLayouts = 5;

// The ball counts a layout offers.
std::span<const int> ballCountsOf(ClockLayout layout);

struct ClockLevel
{
    // numbers[k - 1]: the number ball k carries, the order of catching (1 to ballCount on
    // the visible balls). Boxes of hidden balls carry their own position.
    std::array<int, kClockBalls> numbers{};
    int moveMode = 0;
    bool crossHair = false; // "Mire"
    bool centred = false;   // back to the centre between two balls
    bool diagonals = false;
    bool sound = true;
    bool randomOrder = false; // "Aléatoire": numbered afresh at each start
    int trail = kHiddenTrail;
    int characterPx = 30;
    int speedPx = kHiddenSpeedPx;
    int ballSize = 30;
    ClockLayout layout = ClockLayout::Circle;
    int ballCount = 8;
    int distance = 60;
    uint32_t targetColour = 255;    // red
    uint32_t numberColour = 0;      // black
    uint32_t ballColour = 16711680; // blue
};

// The level's text; the ball numbers as 32 digits, two per ball.
QString formatClockLevel(const ClockLevel &level);
// Reads and checks a level text; nothing when it is refused (check says why).
std::optional<ClockLevel> parseClockLevel(const QString &text, LevelCheck *check = nullptr);
// Checks the values of a level (the text's rules without the text).
LevelCheck checkClockLevel(const ClockLevel &level);

// ---- "Apparition de Balles" -----------------------------------------------------------

inline constexpr int kGridSide = 8;
inline constexpr int kGridCells = kGridSide * kGridSide;
inline constexpr int kMaxTargets = 18;
inline constexpr int kTargetFields = 14;

struct TargetLevel
{
    // cells[row * 8 + column], top row first: the target number shown there, 0 for none.
    std::array<int, kGridCells> cells{};
    int moveMode = 0;
    bool crossHair = false;
    bool centred = false;
    bool diagonals = false;
    bool sound = true;
    int trail = kHiddenTrail;
    int characterPx = 30;
    int speedPx = kHiddenSpeedPx;
    int delayS = 1; // "Temporisation": seconds before the next target is shown
    int ballSize = 30;
    uint32_t targetColour = 255;
    uint32_t numberColour = 0;
};

// The grid as 128 characters: "xx" for an empty cell, "z" and the digit for 1 to 9, the two
// digits for 10 to 18.
QString formatGrid(const std::array<int, kGridCells> &cells);
// The cells of a grid text; nothing when it is not 64 cells of the forms above.
std::optional<std::array<int, kGridCells>> parseGrid(const QString &grid);
QString formatTargetLevel(const TargetLevel &level);
std::optional<TargetLevel> parseTargetLevel(const QString &text, LevelCheck *check = nullptr);
LevelCheck checkTargetLevel(const TargetLevel &level);
// The count of numbered cells: the targets of a round.
int targetCount(const TargetLevel &level);

} // namespace training::balls

// The rules of the ball chase games: level texts read, written and refused; where the balls
// and targets lie; the hit tests; the order of catching and the return to the centre.
#include "BallLevels.h"
#include "BallRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace training::balls;

namespace {

// Four balls on a circle, caught in the order 2, 1, 3, 4 (ball 2 carries number 1); the
// boxes of the twelve hidden balls carry their own position.
const QString kClockText = QStringLiteral(
    "02010304050607080910111213141516;1;-1;0;-1;0;-1;0;0;5;30;05;30;0;4;60;255;0;16711680");

// A grid text with the given numbers on the given cells, "xx" elsewhere.
QString gridText(const std::map<int, QString> &cells)
{
    // The result holds exactly kGridCells cells of two characters, 128 for the 64 cells of the
    // grid. A key outside that range is silently dropped, and a value that is not two characters
    // long shifts the cells after it.
    QString grid;
    for (int cell = 0; cell < kGridCells; ++cell)
        grid += cells.count(cell) ? cells.at(cell) : QStringLiteral("xx");
    return grid;
}

// The grid becomes value 1 of the text, so the first value in rest is value 2. The field numbers
// in the target tests count this way.
QString targetText(const QString &grid, const QString &rest)
{
    return grid + QLatin1Char(';') + rest;
}

// Values 2 to 14 of a target text. Value 8 is the trail (10), 9 the character (20), 10 the speed
// (10), 11 the delay (2), 12 the ball size (40) and 13 the target colour.
const QString kTargetRest = QStringLiteral("0;0;-1;0;0;-1;10;20;10;2;40;65535;0");
// Three consecutive targets in the first cell, an inner cell and the last cell, so both ends of
// the grid are read.
const QString kTargetGrid = gridText({{0, "z1"}, {27, "z2"}, {63, "z3"}});

// Replaces value `field` (from 1) of a level text.
QString withField(const QString &text, int field, const QString &value)
{
    // The split keeps empty values, which holds the field numbers steady even when a value is
    // blank, as in the "check box empty" case.
    QStringList values = text.split(QLatin1Char(';'));
    // The list counts from 0 and field from 1. The field must exist in the text, since the list
    // does not grow here.
    values[field - 1] = value;
    return values.join(QLatin1Char(';'));
}

// ---- Level texts ----------------------------------------------------------------------

TEST(BallLevels, AClockLevelReadsByPositionAndWritesBackTheSameText)
{
    LevelCheck check;
    const auto level = parseClockLevel(kClockText, &check);
    // The assertion ends the test on a refusal, so the lines below never dereference an empty
    // optional; the message gives the fault and its field.
    ASSERT_TRUE(level) << int(check.fault) << " at " << check.field;
    // The first two digits, "02", belong to ball 1: the index is the ball and the value is its
    // place in the order of catching.
    EXPECT_EQ(level->numbers[0], 2);
    EXPECT_EQ(level->numbers[1], 1);
    EXPECT_EQ(level->numbers[15], 16);
    EXPECT_EQ(level->moveMode, 1);
    // A check box is stored as -1 when set and as 0 when clear.
    EXPECT_TRUE(level->crossHair);
    EXPECT_FALSE(level->centred);
    EXPECT_TRUE(level->diagonals);
    EXPECT_TRUE(level->sound);
    EXPECT_FALSE(level->randomOrder);
    EXPECT_EQ(level->trail, 5);
    EXPECT_EQ(level->characterPx, 30);
    // The text holds "05". The leading zero is lost in the number, so the writer has to put it
    // back for the comparison at the end to hold.
    EXPECT_EQ(level->speedPx, 5);
    EXPECT_EQ(level->ballSize, 30);
    EXPECT_EQ(level->layout, ClockLayout::Circle);
    EXPECT_EQ(level->ballCount, 4);
    EXPECT_EQ(level->distance, 60);
    EXPECT_EQ(level->targetColour, 255u);
    EXPECT_EQ(level->ballColour, 16711680u);
    // Comparing the whole text also covers the values that have no expectation of their own above.
    EXPECT_EQ(formatClockLevel(*level), kClockText);
}

// The grid carries all 18 possible numbers: 1 to 9 are spelled "z1" to "z9", and 10 to 18 as plain
// digits. Most sit on a cell whose index differs from their number, so mixing up index and number
// would show.
TEST(BallLevels, ATargetLevelReadsByPositionAndWritesBackTheSameText)
{
    const QString text = targetText(gridText({{0, "z1"},
                                              {9, "z9"},
                                              {10, "10"},
                                              {11, "18"},
                                              {12, "z2"},
                                              {13, "z3"},
                                              {14, "z4"},
                                              {15, "z5"},
                                              {16, "z6"},
                                              {17, "z7"},
                                              {18, "z8"},
                                              {19, "11"},
                                              {20, "12"},
                                              {21, "13"},
                                              {22, "14"},
                                              {23, "15"},
                                              {24, "16"},
                                              {25, "17"}}),
                                    kTargetRest);
    LevelCheck check;
    const auto level = parseTargetLevel(text, &check);
    ASSERT_TRUE(level) << int(check.fault) << " at " << check.field;
    EXPECT_EQ(targetCount(*level), 18);
    EXPECT_EQ(level->cells[0], 1);
    EXPECT_EQ(level->cells[9], 9);
    EXPECT_EQ(level->cells[11], 18);
    // An "xx" cell is stored as 0, which is free to mean "no target" because the numbers start at
    // 1.
    EXPECT_EQ(level->cells[1], 0);
    EXPECT_TRUE(level->centred);
    EXPECT_TRUE(level->sound);
    EXPECT_EQ(level->trail, 10);
    EXPECT_EQ(level->characterPx, 20);
    EXPECT_EQ(level->speedPx, 10);
    EXPECT_EQ(level->delayS, 2);
    EXPECT_EQ(level->ballSize, 40);
    EXPECT_EQ(level->targetColour, 65535u);
    // Writing must restore both spellings, "z9" for 9 and "10" for 10, as well as "xx" for the
    // empty cells.
    EXPECT_EQ(formatTargetLevel(*level), text);
}

TEST(BallLevels, ClockTextsThatAreMalformedTooShortOrOutOfRangeAreRefused)
{
    // A valid quarter of three balls. The case built on it changes only the count to 4, which a
    // circle accepts, so the refusal shows that the permitted counts depend on the layout.
    const QString quarter = withField(withField(kClockText, 14, "2"), 15, "3");
    // Apart from the field count cases, a row spoils one value of a level that is otherwise
    // accepted, so the expected fault can only come from that value. Limits are tested closely:
    // 16777216 is one more than 24 bits hold, and in "a number above N" the fourth of four balls
    // carries 5.
    const struct
    {
        const char *what;
        QString text;
        // The kind of fault separates text that cannot be converted from a number that is not
        // permitted. The 20-digit distance overflows the conversion and so counts as NotANumber,
        // not as OutOfRange.
        LevelFault fault;
        // Counts from 1 like withField; 0 means that the fault concerns the whole text and not a
        // single value.
        int field;
    } kCases[] = {
        {"empty", QString(), LevelFault::FieldCount, 0},
        {"one value short", kClockText.section(';', 0, 17), LevelFault::FieldCount, 0},
        {"one value too many", kClockText + ";0", LevelFault::FieldCount, 0},
        {"numbers too short", withField(kClockText, 1, "0201030405"), LevelFault::BallNumbers, 1},
        {"a letter in the numbers", withField(kClockText, 1, "0a010304050607080910111213141516"),
         LevelFault::BallNumbers, 1},
        {"a dot in the numbers", withField(kClockText, 1, "0.010304050607080910111213141516"),
         LevelFault::BallNumbers, 1},
        {"a number twice", withField(kClockText, 1, "02020304050607080910111213141516"),
         LevelFault::BallNumbers, 1},
        {"a number above N", withField(kClockText, 1, "02010305040607080910111213141516"),
         LevelFault::BallNumbers, 1},
        {"an empty visible box", withField(kClockText, 1, "00010304050607080910111213141516"),
         LevelFault::BallNumbers, 1},
        {"movement not a number", withField(kClockText, 2, "x"), LevelFault::NotANumber, 2},
        {"movement 4", withField(kClockText, 2, "4"), LevelFault::OutOfRange, 2},
        {"movement -1", withField(kClockText, 2, "-1"), LevelFault::OutOfRange, 2},
        {"check box empty", withField(kClockText, 3, ""), LevelFault::NotANumber, 3},
        {"trail 7", withField(kClockText, 10, "7"), LevelFault::OutOfRange, 10},
        {"character 25", withField(kClockText, 11, "25"), LevelFault::OutOfRange, 11},
        {"speed 3", withField(kClockText, 12, "03"), LevelFault::OutOfRange, 12},
        {"ball size 35", withField(kClockText, 13, "35"), LevelFault::OutOfRange, 13},
        {"layout 5", withField(kClockText, 14, "5"), LevelFault::OutOfRange, 14},
        {"a circle of 3", withField(kClockText, 15, "3"), LevelFault::OutOfRange, 15},
        {"a quarter of 4", withField(quarter, 15, "4"), LevelFault::OutOfRange, 15},
        {"distance 25", withField(kClockText, 16, "25"), LevelFault::OutOfRange, 16},
        {"distance 110", withField(kClockText, 16, "110"), LevelFault::OutOfRange, 16},
        {"distance 10", withField(kClockText, 16, "10"), LevelFault::OutOfRange, 16},
        {"negative colour", withField(kClockText, 17, "-1"), LevelFault::OutOfRange, 17},
        {"colour of 25 bits", withField(kClockText, 18, "16777216"), LevelFault::OutOfRange, 18},
        {"colour not a number", withField(kClockText, 19, "bleu"), LevelFault::NotANumber, 19},
        {"huge number", withField(kClockText, 16, "99999999999999999999"), LevelFault::NotANumber,
         16},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // A new record for each case, so a fault left by the previous text cannot make this one
        // pass.
        LevelCheck check;
        // A non-fatal expectation lets the remaining cases run after a failure; the trace above
        // tells which case it was.
        EXPECT_FALSE(parseClockLevel(c.text, &check));
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.field, c.field);
    }
}

TEST(BallLevels, ClockNumbersCountOnlyOnVisibleBallsAndNotAtAllInRandomOrder)
{
    // Three balls on a quarter: the hidden boxes may hold anything of two digits.
    const QString quarter = withField(withField(kClockText, 14, "1"), 15, "3");
    // The visible boxes hold 3, 1, 2, which is a full set for three balls. The zeros and the 99
    // behind them would be refused in a visible box.
    EXPECT_TRUE(parseClockLevel(withField(quarter, 1, "03010200000000000000000000000099")));
    // Random order: the boxes are not read.
    const QString random = withField(kClockText, 8, "-1");
    EXPECT_TRUE(parseClockLevel(withField(random, 1, "00000000000000000000000000000000")));
    // A quarter of five balls with a one-ball gap in its numbers.
    const QString five = withField(withField(kClockText, 14, "4"), 15, "5");
    // The five visible boxes hold 1, 2, 3, 4, 6: the 5 is missing and 6 exceeds the ball count.
    EXPECT_FALSE(parseClockLevel(withField(five, 1, "01020304060607080910111213141516")));
    // Any arrangement of 1 to 5 will do, here in reverse; the numbers need not rise from ball to
    // ball.
    EXPECT_TRUE(parseClockLevel(withField(five, 1, "05040302010607080910111213141516")));
}

// Two faults share value 1. Grid means that the text has the wrong length or a cell is misspelled;
// GridNumbers means that the cells can be read but their numbers do not run from 1 upwards without
// gaps or repeats.
TEST(BallLevels, TargetTextsThatAreMalformedTooShortOrOutOfRangeAreRefused)
{
    const QString good = targetText(kTargetGrid, kTargetRest);
    // The grid has 128 characters, so left(126) removes one whole cell and the added "x" makes the
    // length odd. "09" is refused because 9 is spelled "z9", and "19" because 18 is the highest
    // number. A valid "z1" stays in cell 0 of the misspelled grids, so the second cell alone
    // causes the refusal.
    const struct
    {
        const char *what;
        QString text;
        LevelFault fault;
        int field;
    } kCases[] = {
        {"empty", QString(), LevelFault::FieldCount, 0},
        {"grid only", kTargetGrid, LevelFault::FieldCount, 0},
        {"one value short", good.section(';', 0, 12), LevelFault::FieldCount, 0},
        {"grid one cell short", withField(good, 1, kTargetGrid.left(126)), LevelFault::Grid, 1},
        {"grid one character long", withField(good, 1, kTargetGrid + "x"), LevelFault::Grid, 1},
        {"cell z0", targetText(gridText({{0, "z1"}, {1, "z0"}}), kTargetRest), LevelFault::Grid, 1},
        {"cell 09", targetText(gridText({{0, "z1"}, {1, "09"}}), kTargetRest), LevelFault::Grid, 1},
        {"cell 19", targetText(gridText({{0, "z1"}, {1, "19"}}), kTargetRest), LevelFault::Grid, 1},
        {"cell ab", targetText(gridText({{0, "z1"}, {1, "ab"}}), kTargetRest), LevelFault::Grid, 1},
        {"cell x1", targetText(gridText({{0, "z1"}, {1, "x1"}}), kTargetRest), LevelFault::Grid, 1},
        {"no number", targetText(gridText({}), kTargetRest), LevelFault::GridNumbers, 1},
        {"a gap in the numbers", targetText(gridText({{0, "z1"}, {1, "z3"}}), kTargetRest),
         LevelFault::GridNumbers, 1},
        {"a number twice", targetText(gridText({{0, "z1"}, {1, "z1"}}), kTargetRest),
         LevelFault::GridNumbers, 1},
        {"no number 1", targetText(gridText({{0, "z2"}}), kTargetRest), LevelFault::GridNumbers, 1},
        {"movement 9", withField(good, 2, "9"), LevelFault::OutOfRange, 2},
        {"trail 0", withField(good, 8, "0"), LevelFault::OutOfRange, 8},
        {"character 10", withField(good, 9, "10"), LevelFault::OutOfRange, 9},
        {"speed 0", withField(good, 10, "00"), LevelFault::OutOfRange, 10},
        {"delay 4", withField(good, 11, "4"), LevelFault::OutOfRange, 11},
        {"delay 0", withField(good, 11, "0"), LevelFault::OutOfRange, 11},
        {"delay decimal", withField(good, 11, "1.5"), LevelFault::NotANumber, 11},
        {"ball size 60", withField(good, 12, "60"), LevelFault::OutOfRange, 12},
        {"colour of 25 bits", withField(good, 13, "16777216"), LevelFault::OutOfRange, 13},
        {"colour empty", withField(good, 14, ""), LevelFault::NotANumber, 14},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        LevelCheck check;
        EXPECT_FALSE(parseTargetLevel(c.text, &check));
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.field, c.field);
    }
    // Shows that the base text is accepted, so the refusals above come from the changed values and
    // not from a fault they all share.
    EXPECT_TRUE(parseTargetLevel(good));
}

// ---- Layout ---------------------------------------------------------------------------

TEST(BallRules, BallsOfEachLayoutOnA800By600Playfield)
{
    // Distance 60, balls of 90 px: radii 305 across and 205 down around (400, 300); the
    // outer balls keep 50 px from the edges.
    const QSize field(800, 600);
    constexpr int kBallPx = 90;
    // Half the field, less half a ball, less the 50 px margin: 400 - 45 - 50 = 305 across and 300
    // - 45 - 50 = 205 down.
    const Radii radii = gameRadii(60, field, kBallPx);
    EXPECT_EQ(radii.x, 305);
    EXPECT_EQ(radii.y, 205);
    // Angle 0 is left and 90 is below, so a centre lies at x = 400 - 305 cos and y = 300 + 205
    // sin; the top-left corner is 45 px less each way. At 292.5 degrees this gives about 238.3 and
    // 65.6, hence (238, 66): positions are rounded to the nearest pixel, not cut off.
    const struct
    {
        // Balls count from 1. Four on a circle are 90 degrees apart; a quarter spans 90 degrees
        // from its first to its last ball, so three balls are 45 degrees apart and five are 22.5.
        int k, count;
        ClockLayout layout;
        QPoint topLeft;
    } kCases[] = {
        {1, 4, ClockLayout::Circle, {355, 460}},       // 90 degrees: below the centre
        {2, 4, ClockLayout::Circle, {50, 255}},        // 0: left
        {3, 4, ClockLayout::Circle, {355, 50}},        // -90: above
        {4, 4, ClockLayout::Circle, {660, 255}},       // -180: right
        {1, 3, ClockLayout::QuarterFront, {139, 110}}, // 315: upper left
        {2, 3, ClockLayout::QuarterFront, {355, 50}},  // 270: top
        {3, 3, ClockLayout::QuarterFront, {571, 110}}, // 225: upper right
        {1, 3, ClockLayout::QuarterBack, {571, 400}},  // 135: lower right
        {3, 3, ClockLayout::QuarterBack, {139, 400}},  // 45: lower left
        {2, 3, ClockLayout::QuarterLeft, {50, 255}},   // 0: left
        {1, 3, ClockLayout::QuarterLeft, {139, 400}},  // 45: lower left
        {2, 3, ClockLayout::QuarterRight, {660, 255}}, // 180: right
        {2, 5, ClockLayout::QuarterFront, {238, 66}},  // 292.5
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "ball " << c.k << " of " << c.count << " layout " << int(c.layout));
        const QRect ball = clockBallRect(c.k, c.count, c.layout, radii, field, kBallPx);
        EXPECT_EQ(ball.topLeft(), c.topLeft);
        EXPECT_EQ(ball.size(), QSize(kBallPx, kBallPx));
    }
    // The preview's radii: the distance plus 10.
    EXPECT_EQ(previewRadii(40).x, 50);
    // Both radii are equal, so the preview shows a true circle, while the game stretches the
    // layout to the shape of the playfield.
    EXPECT_EQ(previewRadii(40).y, 50);
}

// Runs through every combination of layout, permitted count, ball size and distance. A new size or
// a wider distance range is therefore checked here without a change to the test.
TEST(BallRules, EveryBallOfEveryLevelLiesInsideTheSmallestGameWindow)
{
    const QSize field(770, 490); // an 800 x 600 window less the buttons and margins
    // The cast relies on the layouts being numbered from 0 without gaps, the same numbers that
    // value 14 of a level text uses.
    for (int layout = 0; layout < kClockLayouts; ++layout) {
        for (int count : ballCountsOf(ClockLayout(layout))) {
            for (int ballSize : kBallSizes) {
                for (int distance = kDistanceMin; distance <= kDistanceMax;
                     distance += kDistanceStep) {
                    // The level is filled in directly, without a text, and only with the four
                    // values that vary here.
                    ClockLevel level;
                    level.layout = ClockLayout(layout);
                    level.ballCount = count;
                    level.ballSize = ballSize;
                    level.distance = distance;
                    // A ball that touches the edge still counts as inside. The assertion stops at
                    // the first ball outside, so one wrong radius does not flood the output.
                    for (const QRect &ball : clockBallRects(level, field))
                        ASSERT_TRUE(QRect(QPoint(0, 0), field).contains(ball))
                            << layout << " " << count << " " << ballSize << " " << distance;
                }
            }
        }
    }
}

// The grid is 8 by 8, counted row by row, so on this field a cell measures 100 by 75. A target is
// centred on its cell and then pushed back inside if it sticks out.
TEST(BallRules, TargetsSitOnTheirCellsAndStayInsideThePlayfield)
{
    const QSize field(800, 600);
    constexpr int kBallPx = 90;
    // Cell 63 is row 7, column 7. Its centre (750, 562) puts the top at 562 - 45 = 517, but a 90
    // px target must start at 600 - 90 = 510 or higher. Cell 0 would start at 37 - 45 = -8 and is
    // moved to 0.
    const struct
    {
        int cell;
        QPoint topLeft;
    } kCases[] = {
        {0, {5, 0}},      // centre (50, 37): the top edge would be at -8
        {27, {305, 217}}, // row 3, column 3: centre (350, 262)
        {7, {705, 0}},    // top right
        {63, {705, 510}}, // bottom right: centre (750, 562), moved up from 517
        {56, {5, 510}},   // bottom left
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(targetRect(c.cell, field, kBallPx).topLeft(), c.topLeft);
    }
    // A playfield smaller than a target: the target keeps its size, at the top-left.
    EXPECT_EQ(targetRect(63, QSize(50, 50), kBallPx), QRect(0, 0, kBallPx, kBallPx));
}

TEST(BallRules, NumberFontFollowsTheBallSize)
{
    // The last pair is a size of 0, which still gets the smallest font instead of one of no size.
    const std::pair<int, int> kCases[] = {{20, 10}, {30, 13}, {40, 16}, {50, 20}, {0, 10}};
    for (const auto &[size, points] : kCases)
        EXPECT_EQ(numberFontSize(size), points) << size;
}

// ---- Hit tests ------------------------------------------------------------------------

TEST(BallRules, ACornerOfTheCharacterInsideTheBallsCircleCatchesIt)
{
    // This centre is the top-left corner plus half the size. QRect::center() would give (144,
    // 144), and the case at exactly 45 px would then miss.
    const QRect ball(100, 100, 90, 90); // centre (145, 145), radius 45
    // The distance is rounded before it is compared with the radius. Offsets of 32 and 32 give
    // 45.25, which becomes 45 and hits; 32 and 33 give 45.97, which becomes 46 and misses. Only
    // corners count: the covering character has all four about 141 px or more from the centre, so
    // it misses.
    const struct
    {
        const char *what;
        // The far corner is position plus size: {70, 115, 30, 30} ends at (100, 145), 45 px from
        // the centre. QRect::bottomRight() lies one pixel short of that, at (99, 144), and would
        // miss.
        QRect character;
        bool hit;
    } kCases[] = {
        {"on the centre", {140, 140, 30, 30}, true},
        {"top-left corner at 45 px", {190, 145, 30, 30}, true},
        {"top-left corner at 46 px", {191, 145, 30, 30}, false},
        {"top-left corner at 45.25 px", {177, 177, 30, 30}, true},
        {"top-left corner at 45.97 px", {177, 178, 30, 30}, false},
        {"bottom-right corner at 45 px", {70, 115, 30, 30}, true}, // (100, 145)
        {"larger than the ball, covering it", {45, 45, 200, 200}, false},
        {"far away", {400, 400, 30, 30}, false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(circleHit(ball, c.character), c.hit);
    }
}

// Unlike the circle test, this one takes the last move off the character's position first, and it
// tests the character's centre as well as its corners.
TEST(BallRules, TheRectangleTestLooksAtTheCharacterBeforeItsLastMove)
{
    const QRect marker(100, 100, 50, 50); // edges 100 and 150 included
    // In the first case 200 - 60 = 140 puts a corner inside. In the fourth, 120 + 100 = 220 puts
    // the whole character to the right of the marker, although it is inside now. In the last, the
    // corners lie at 80 and 180, both outside, and only the centre (130, 130) hits.
    const struct
    {
        const char *what;
        QRect character;
        // Pixels moved across and down in the last step; subtracting them gives the earlier
        // position.
        QPoint lastMove;
        bool hit;
    } kCases[] = {
        {"a corner inside before the move", {200, 200, 20, 20}, {60, 60}, true},
        {"a corner on the edge before the move", {150, 150, 20, 20}, {0, 0}, true},
        {"just outside before the move", {151, 151, 20, 20}, {0, 0}, false},
        {"inside now but not before", {120, 120, 20, 20}, {-100, 0}, false},
        {"covering the marker: its centre", {80, 80, 100, 100}, {0, 0}, true},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rectangleHit(marker, c.character, c.lastMove), c.hit);
    }
}

// ---- Order of catching ----------------------------------------------------------------

TEST(BallRules, TheOrderComesFromTheLevelOrIsDrawnAfreshInRandomOrder)
{
    // A fixed seed makes the drawn orders the same on each run with a given library, so the
    // comparison below cannot fail by chance now and then.
    std::mt19937 random(7);
    ClockLevel level = *parseClockLevel(kClockText);
    // Ball 2 carries 1, ball 1 carries 2, then 3 and 4.
    EXPECT_EQ(clockOrder(level, random), (std::vector<int>{1, 0, 2, 3}));

    // From here the level's own numbers no longer matter. Sixteen balls leave so many possible
    // orders that two equal draws would point to a generator that is not advancing.
    level.randomOrder = true;
    level.ballCount = 16;
    // Both calls share one generator, and the first moves it on. An order drawn from a copy or a
    // new seed would come out the same twice.
    const std::vector<int> first = clockOrder(level, random);
    const std::vector<int> second = clockOrder(level, random);
    EXPECT_NE(first, second);
    // Sixteen different values with 0 as the lowest and 15 as the highest can only be each ball
    // index exactly once.
    for (const auto &order : {first, second}) {
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 16u);
        EXPECT_EQ(*std::min_element(order.begin(), order.end()), 0);
        EXPECT_EQ(*std::max_element(order.begin(), order.end()), 15);
    }
}

// Shared scene for the round tests. The three balls and the marker lie well apart, so a small
// character on one of them touches none of the others and each step has one possible outcome.
class Round : public ::testing::Test
{
protected:
    const QRect kMarker{190, 190, 20, 20};
    // The position in this list is the place in the order of catching: the round expects index 0
    // first.
    const std::vector<QRect> kBalls{{0, 0, 60, 60}, {300, 0, 60, 60}, {0, 300, 60, 60}};

    // Gives a 10 px character in the middle of the object. It is small enough for its corners to
    // fall within the 20 px marker both as a circle of radius 10 and as a rectangle.
    static QRect on(const QRect &object)
    {
        return {object.center().x() - 5, object.center().y() - 5, 10, 10};
    }
};

TEST_F(Round, BallsAreCaughtOnlyInTheirOrder)
{
    ChaseRound round(kBalls, kMarker, {});
    // Touching a later ball is ignored and costs nothing: the right ball is caught on the next
    // step.
    EXPECT_EQ(round.step(on(kBalls[1]), {}), ChaseRound::Event::None); // 2 before 1
    EXPECT_EQ(round.step(on(kBalls[0]), {}), ChaseRound::Event::Caught);
    EXPECT_EQ(round.step(on(kBalls[0]), {}), ChaseRound::Event::None); // already caught
    EXPECT_EQ(round.step(on(kBalls[2]), {}), ChaseRound::Event::None);
    EXPECT_EQ(round.step(on(kBalls[1]), {}), ChaseRound::Event::Caught);
    EXPECT_FALSE(round.finished());
    // Numbers count from 1, so after two catches the next is 3.
    EXPECT_EQ(round.nextNumber(), 3);
    EXPECT_EQ(round.step(on(kBalls[2]), {}), ChaseRound::Event::Caught);
    EXPECT_TRUE(round.finished());
    EXPECT_EQ(round.caught(), 3);
    // A finished round accepts further steps and reports nothing, so a late step cannot count the
    // last ball twice.
    EXPECT_EQ(round.step(on(kBalls[2]), {}), ChaseRound::Event::None);
}

TEST_F(Round, CentredRoundsGoBackToTheMarkerBetweenTwoBalls)
{
    for (const auto marker : {ChaseRound::Marker::Circle, ChaseRound::Marker::Rectangle}) {
        SCOPED_TRACE(int(marker));
        // The options are, in order: return to the marker between balls, the marker's form, and a
        // delay before the next target appears.
        ChaseRound round(kBalls, kMarker, {true, marker, false});
        EXPECT_EQ(round.step(on(kBalls[0]), {}), ChaseRound::Event::Caught);
        // The catch itself starts the return. Until the marker is reached, the next ball cannot be
        // caught even when the character is on it.
        EXPECT_TRUE(round.returning());
        EXPECT_EQ(round.step(on(kBalls[1]), {}), ChaseRound::Event::None); // not back yet
        EXPECT_EQ(round.step(on(kMarker), {}), ChaseRound::Event::Returned);
        EXPECT_FALSE(round.returning());
        EXPECT_EQ(round.step(on(kBalls[1]), {}), ChaseRound::Event::Caught);
        EXPECT_EQ(round.step(on(kMarker), {}), ChaseRound::Event::Returned);
        // The last ball ends the round without a return.
        EXPECT_EQ(round.step(on(kBalls[2]), {}), ChaseRound::Event::Caught);
        EXPECT_TRUE(round.finished());
        EXPECT_FALSE(round.returning());
    }
}

// The round keeps no clock. It reports that an appearance is pending, and the caller has to call
// showNextTarget once the delay is over, which lets the test run without waiting.
TEST_F(Round, TargetsAppearAfterTheirDelayFromTheCatchOrFromTheReturn)
{
    // Without the return: the delay runs from the catch.
    ChaseRound plain(kBalls, kMarker, {false, ChaseRound::Marker::Rectangle, true});
    // The first target is there from the start; the delay applies only to those that follow a
    // catch.
    EXPECT_TRUE(plain.targetVisible());
    EXPECT_EQ(plain.step(on(kBalls[0]), {}), ChaseRound::Event::Caught);
    EXPECT_FALSE(plain.targetVisible());
    EXPECT_TRUE(plain.appearancePending());
    // A hidden target cannot be caught, even by a character already standing on its place.
    EXPECT_EQ(plain.step(on(kBalls[1]), {}), ChaseRound::Event::None); // not shown yet
    plain.showNextTarget();
    EXPECT_TRUE(plain.targetVisible());
    EXPECT_EQ(plain.step(on(kBalls[1]), {}), ChaseRound::Event::Caught);

    // With the return: nothing waits until the character is back.
    ChaseRound centred(kBalls, kMarker, {true, ChaseRound::Marker::Rectangle, true});
    EXPECT_EQ(centred.step(on(kBalls[0]), {}), ChaseRound::Event::Caught);
    EXPECT_FALSE(centred.appearancePending());
    centred.showNextTarget(); // a stray timer: nothing to show
    EXPECT_FALSE(centred.targetVisible());
    // Reaching the marker is what makes the next appearance pending, so the caller should start
    // its delay at this event and not at the catch.
    EXPECT_EQ(centred.step(on(kMarker), {}), ChaseRound::Event::Returned);
    EXPECT_TRUE(centred.appearancePending());
    centred.showNextTarget();
    EXPECT_TRUE(centred.targetVisible());
}

// Return and delay are both on, yet neither starts after the last catch. Otherwise a finished
// round would still be waiting for the marker or for a target that does not exist.
TEST_F(Round, ASingleTargetEndsTheRoundAtItsCatch)
{
    ChaseRound round({kBalls[0]}, kMarker, {true, ChaseRound::Marker::Rectangle, true});
    EXPECT_EQ(round.step(on(kBalls[0]), {}), ChaseRound::Event::Caught);
    EXPECT_TRUE(round.finished());
    EXPECT_FALSE(round.appearancePending());
    EXPECT_FALSE(round.returning());
}

} // namespace

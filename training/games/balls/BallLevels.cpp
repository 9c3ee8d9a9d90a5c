/*
 * Turns level values into their stored text and back, and judges whether a game accepts them.
 * Reading goes through Reader, which splits the text once, keeps the first fault and answers with
 * neutral values from then on, so the parse functions run straight down without a test after each
 * field. When the text itself reads well, they pass the level to their game's check function for
 * the allowed sets and the numbering. Writing makes no checks, so code that builds a level itself
 * has to run the check function.
 */
#include "BallLevels.h"

#include <algorithm>

namespace training::balls {

namespace {

constexpr QChar kSeparator = QLatin1Char(';');
constexpr int kDigitsPerBall = 2;
constexpr int kCharsPerCell = 2;
constexpr int kTicked = -1;
constexpr int kUnticked = 0;
// The values that no control edits (kept as the level editors write them).
constexpr int kUnusedValue = 0;
const QString kEmptyCell = QStringLiteral("xx");
constexpr QChar kSmallNumberMark = QLatin1Char('z');

// Field positions in a level text, from 1.
namespace clock {
// This order is the stored format: formatClockLevel lists its values in it, Reader picks them by
// it, and the last entry, 19, has to equal kClockFields. Inserting an entry shifts the later
// positions, so texts already stored would be refused or misread.
enum Field {
    Numbers = 1,
    Move,
    Cross,
    Centred,
    Diagonals,
    Unused6,
    Sound,
    Random,
    Unused9,
    Trail,
    Character,
    Speed,
    BallSize,
    Layout,
    Count,
    Distance,
    TargetColour,
    NumberColour,
    BallColour
};
}
namespace target {
// The positions part from the clock's after Sound: Trail is 8 here and 10 there. The enumerator
// names overlap, hence the two namespaces, of which a function opens one.
enum Field {
    Grid = 1,
    Move,
    Cross,
    Centred,
    Diagonals,
    Unused6,
    Sound,
    Trail,
    Character,
    Speed,
    Delay,
    BallSize,
    TargetColour,
    NumberColour
};
}

template <typename Range> bool isOneOf(int value, const Range &allowed)
{
    return std::find(std::begin(allowed), std::end(allowed), value) != std::end(allowed);
}

QString flag(bool ticked)
{
    return QString::number(ticked ? kTicked : kUnticked);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, kDigitsPerBall, 10, QLatin1Char('0'));
}

// Reads the values of a level text by position, remembering the first fault.
class Reader
{
public:
    // Splitting keeps empty values, so an empty text counts as one value and "1;;3" as three. A
    // wrong count is a fault from the start, which stops the getters from indexing a list that is
    // too short.
    Reader(const QString &text, int fields)
        : m_values(text.split(kSeparator))
    {
        if (m_values.size() != fields)
            fail(LevelFault::FieldCount, 0);
    }

    bool ok() const { return m_check.ok(); }
    const LevelCheck &check() const { return m_check; }
    void fail(LevelFault fault, int field)
    {
        if (m_check.ok())
            m_check = {fault, field};
    }

    QString text(int field) const { return ok() ? m_values.at(field - 1) : QString(); }
    // After a fault this returns 0 without touching the list. An empty value, or one too large for
    // int, counts as not a number; "05" reads as 5.
    int number(int field)
    {
        if (!ok())
            return 0;
        bool isNumber = false;
        const int value = m_values.at(field - 1).toInt(&isNumber);
        if (!isNumber)
            fail(LevelFault::NotANumber, field);
        return value;
    }
    bool ticked(int field) { return number(field) != kUnticked; }
    // Read as 64 bits so that a value beyond the int range can still be compared with the limit:
    // 4294967296 gives OutOfRange, where narrowing first would have made it 0.
    uint32_t colour(int field)
    {
        if (!ok())
            return 0;
        bool isNumber = false;
        const qlonglong value = m_values.at(field - 1).toLongLong(&isNumber);
        if (!isNumber)
            fail(LevelFault::NotANumber, field);
        else if (value < 0 || value > qlonglong(kColourMax))
            fail(LevelFault::OutOfRange, field);
        return ok() ? uint32_t(value) : 0;
    }

private:
    QStringList m_values;
    LevelCheck m_check;
};

// The checks both games share: movement, trail, character, speed and ball size.
struct CommonFields
{
    int move, trail, character, speed, ballSize;
};

// Stops at the first refused value. The caller passes the positions because the same value sits
// elsewhere in each game's text, such as speed at 12 for the clock and 10 for the targets.
LevelCheck checkCommon(int moveMode, int trail, int characterPx, int speedPx, int ballSize,
                       const CommonFields &field)
{
    if (moveMode < 0 || moveMode >= kMoveModes)
        return {LevelFault::OutOfRange, field.move};
    if (!isOneOf(trail, kTrailLengths))
        return {LevelFault::OutOfRange, field.trail};
    if (!isOneOf(characterPx, kCharacterSizesPx))
        return {LevelFault::OutOfRange, field.character};
    if (!isOneOf(speedPx, kSpeedsPx))
        return {LevelFault::OutOfRange, field.speed};
    if (!isOneOf(ballSize, kBallSizes))
        return {LevelFault::OutOfRange, field.ballSize};
    return {};
}

bool isColour(uint32_t colour)
{
    return colour <= kColourMax;
}

// A grid cell's text: its number, 0 when empty, -1 when it is not a cell.
int cellNumber(QStringView cell)
{
    if (cell == kEmptyCell)
        return 0;
    // The second character must be 1 to 9 here: "z7" gives 7, while "z0" and "zx" give -1.
    if (cell.at(0) == kSmallNumberMark) {
        const int digit = cell.at(1).digitValue();
        return digit >= 1 && digit <= 9 ? digit : -1;
    }
    if (!cell.at(0).isDigit() || !cell.at(1).isDigit())
        return -1;
    // Numbers below 10 are refused in this form, so "07" does not replace "z7"; "18" passes and
    // "19" is above kMaxTargets.
    const int number = cell.toInt();
    return number >= 10 && number <= kMaxTargets ? number : -1;
}

} // namespace

// The span points at constants that live as long as the program, so callers may keep it. Whatever
// is not Circle gets the quarter counts, even a value outside the enum, which is why
// checkClockLevel tests the layout first.
std::span<const int> ballCountsOf(ClockLayout layout)
{
    if (layout == ClockLayout::Circle)
        return kCircleBallCounts;
    return kQuarterBallCounts;
}

// ---- "Poursuite de Balles" ------------------------------------------------------------

QString formatClockLevel(const ClockLevel &level)
{
    QString numbers;
    for (int number : level.numbers)
        numbers += twoDigits(number);
    const QStringList values = {
        numbers,
        QString::number(level.moveMode),
        flag(level.crossHair),
        flag(level.centred),
        flag(level.diagonals),
        QString::number(kUnusedValue),
        flag(level.sound),
        flag(level.randomOrder),
        QString::number(kUnusedValue),
        QString::number(level.trail),
        QString::number(level.characterPx),
        twoDigits(level.speedPx),
        QString::number(level.ballSize),
        QString::number(int(level.layout)),
        QString::number(level.ballCount),
        QString::number(level.distance),
        QString::number(level.targetColour),
        QString::number(level.numberColour),
        QString::number(level.ballColour),
    };
    return values.join(kSeparator);
}

LevelCheck checkClockLevel(const ClockLevel &level)
{
    using namespace clock;
    const LevelCheck common =
        checkCommon(level.moveMode, level.trail, level.characterPx, level.speedPx, level.ballSize,
                    {Move, Trail, Character, Speed, BallSize});
    if (!common.ok())
        return common;
    const int layout = int(level.layout);
    if (layout < 0 || layout >= kClockLayouts)
        return {LevelFault::OutOfRange, Layout};
    // The count is judged against its own layout: 8 balls pass on a circle and fail on a quarter.
    if (!isOneOf(level.ballCount, ballCountsOf(level.layout)))
        return {LevelFault::OutOfRange, Count};
    if (level.distance < kDistanceMin || level.distance > kDistanceMax ||
        level.distance % kDistanceStep != 0)
        return {LevelFault::OutOfRange, Distance};
    if (!isColour(level.targetColour))
        return {LevelFault::OutOfRange, TargetColour};
    if (!isColour(level.numberColour))
        return {LevelFault::OutOfRange, NumberColour};
    if (!isColour(level.ballColour))
        return {LevelFault::OutOfRange, BallColour};
    // A drawn order must give each visible ball its own number from 1 to N, or a round could
    // never end.
    if (!level.randomOrder) {
        // The count has passed its test, so it is at most 16 and the indexes stay inside numbers
        // and seen. N different numbers from 1 to N leave no gap: with four balls 2, 4, 1, 3
        // passes, and 1, 2, 2, 3 stops at the third. The range test must come before seen is
        // indexed.
        std::array<bool, kClockBalls + 1> seen{};
        for (int k = 0; k < level.ballCount; ++k) {
            const int number = level.numbers[size_t(k)];
            if (number < 1 || number > level.ballCount || seen[size_t(number)])
                return {LevelFault::BallNumbers, Numbers};
            seen[size_t(number)] = true;
        }
    }
    return {};
}

std::optional<ClockLevel> parseClockLevel(const QString &text, LevelCheck *check)
{
    using namespace clock;
    Reader in(text, kClockFields);
    ClockLevel level;
    const QString numbers = in.text(Numbers);
    if (in.ok() && numbers.size() != kClockBalls * kDigitsPerBall)
        in.fail(LevelFault::BallNumbers, Numbers);
    // Each ball takes the next two characters, so a text starting "0302" gives ball 1 number 3 and
    // ball 2 number 2. Testing the characters keeps out forms such as "+5" that toInt accepts.
    for (int k = 0; in.ok() && k < kClockBalls; ++k) {
        const QStringView digits = QStringView(numbers).mid(k * kDigitsPerBall, kDigitsPerBall);
        if (!digits.at(0).isDigit() || !digits.at(1).isDigit())
            in.fail(LevelFault::BallNumbers, Numbers);
        else
            level.numbers[size_t(k)] = digits.toInt();
    }
    level.moveMode = in.number(Move);
    level.crossHair = in.ticked(Cross);
    level.centred = in.ticked(Centred);
    level.diagonals = in.ticked(Diagonals);
    // Read just for the test: the value is dropped, but one that is not a whole number refuses the
    // level.
    in.number(Unused6);
    level.sound = in.ticked(Sound);
    level.randomOrder = in.ticked(Random);
    in.number(Unused9);
    level.trail = in.number(Trail);
    level.characterPx = in.number(Character);
    level.speedPx = in.number(Speed);
    level.ballSize = in.number(BallSize);
    const int layout = in.number(Layout);
    // Tested before the cast, so that ClockLayout holds one of its named values. After a fault
    // Circle stands in, and the level is dropped below anyway.
    if (in.ok() && (layout < 0 || layout >= kClockLayouts))
        in.fail(LevelFault::OutOfRange, Layout);
    level.layout = in.ok() ? ClockLayout(layout) : ClockLayout::Circle;
    level.ballCount = in.number(Count);
    level.distance = in.number(Distance);
    level.targetColour = in.colour(TargetColour);
    level.numberColour = in.colour(NumberColour);
    level.ballColour = in.colour(BallColour);

    // The level's rules are tested only when reading found no fault, as the zeros returned after
    // one would be judged as real values. The caller's check is written on success too, which
    // clears an old fault.
    LevelCheck result = in.check();
    if (result.ok())
        result = checkClockLevel(level);
    if (check)
        *check = result;
    if (!result.ok())
        return std::nullopt;
    return level;
}

// ---- "Apparition de Balles" -----------------------------------------------------------

QString formatGrid(const std::array<int, kGridCells> &cells)
{
    QString grid;
    // Each number fills exactly two characters as long as it is below 100: 0, 7, 12 become
    // "xxz712". Zero and negative numbers both become an empty cell.
    for (int number : cells) {
        if (number <= 0)
            grid += kEmptyCell;
        else if (number < 10)
            grid += kSmallNumberMark + QString::number(number);
        else
            grid += QString::number(number);
    }
    return grid;
}

std::optional<std::array<int, kGridCells>> parseGrid(const QString &grid)
{
    // The length test guarantees cellNumber its two characters. Only the form is judged here; gaps
    // and repeats among the numbers are left to checkTargetLevel.
    if (grid.size() != kGridCells * kCharsPerCell)
        return std::nullopt;
    std::array<int, kGridCells> cells{};
    for (int cell = 0; cell < kGridCells; ++cell) {
        const int number = cellNumber(QStringView(grid).mid(cell * kCharsPerCell, kCharsPerCell));
        if (number < 0)
            return std::nullopt;
        cells[size_t(cell)] = number;
    }
    return cells;
}

QString formatTargetLevel(const TargetLevel &level)
{
    const QStringList values = {
        formatGrid(level.cells),
        QString::number(level.moveMode),
        flag(level.crossHair),
        flag(level.centred),
        flag(level.diagonals),
        QString::number(kUnusedValue),
        flag(level.sound),
        QString::number(level.trail),
        QString::number(level.characterPx),
        twoDigits(level.speedPx),
        QString::number(level.delayS),
        QString::number(level.ballSize),
        QString::number(level.targetColour),
        QString::number(level.numberColour),
    };
    return values.join(kSeparator);
}

int targetCount(const TargetLevel &level)
{
    return int(std::count_if(level.cells.begin(), level.cells.end(),
                             [](int number) { return number > 0; }));
}

LevelCheck checkTargetLevel(const TargetLevel &level)
{
    using namespace target;
    const LevelCheck common =
        checkCommon(level.moveMode, level.trail, level.characterPx, level.speedPx, level.ballSize,
                    {Move, Trail, Character, Speed, BallSize});
    if (!common.ok())
        return common;
    if (!isOneOf(level.delayS, kDelaysS))
        return {LevelFault::OutOfRange, Delay};
    if (!isColour(level.targetColour))
        return {LevelFault::OutOfRange, TargetColour};
    if (!isColour(level.numberColour))
        return {LevelFault::OutOfRange, NumberColour};
    // The targets are shown by number: 1 to n must each be on the grid once.
    const int count = targetCount(level);
    if (count < 1 || count > kMaxTargets)
        return {LevelFault::GridNumbers, Grid};
    // With n numbered cells, staying within 1 to n without a repeat means that none is missing: 1,
    // 2, 4 has n = 3 and stops at 4. Negative cells are not in the count, so the loop refuses them
    // itself.
    std::array<bool, kMaxTargets + 1> seen{};
    for (int number : level.cells) {
        if (number == 0)
            continue;
        if (number < 0 || number > count || seen[size_t(number)])
            return {LevelFault::GridNumbers, Grid};
        seen[size_t(number)] = true;
    }
    return {};
}

std::optional<TargetLevel> parseTargetLevel(const QString &text, LevelCheck *check)
{
    using namespace target;
    Reader in(text, kTargetFields);
    TargetLevel level;
    // A badly formed grid is reported as Grid; a well formed one with a gap or a repeat gets
    // through here and ends as GridNumbers.
    if (in.ok()) {
        const std::optional<std::array<int, kGridCells>> cells = parseGrid(in.text(Grid));
        if (cells)
            level.cells = *cells;
        else
            in.fail(LevelFault::Grid, Grid);
    }
    level.moveMode = in.number(Move);
    level.crossHair = in.ticked(Cross);
    level.centred = in.ticked(Centred);
    level.diagonals = in.ticked(Diagonals);
    in.number(Unused6);
    level.sound = in.ticked(Sound);
    level.trail = in.number(Trail);
    level.characterPx = in.number(Character);
    level.speedPx = in.number(Speed);
    level.delayS = in.number(Delay);
    level.ballSize = in.number(BallSize);
    level.targetColour = in.colour(TargetColour);
    level.numberColour = in.colour(NumberColour);

    LevelCheck result = in.check();
    if (result.ok())
        result = checkTargetLevel(level);
    if (check)
        *check = result;
    if (!result.ok())
        return std::nullopt;
    return level;
}

} // namespace training::balls

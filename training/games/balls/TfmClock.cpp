/*
 * Plays the chase in which the level's balls are visible from the start and disappear as they are
 * caught in number order. readLevel checks the level text and hands the shared settings to the
 * base class, then placeBalls parses it again, draws the balls and builds the round. The order it
 * stores in m_order links numbers to balls, and onCaught relies on it to hide one ball and colour
 * the next.
 */
#include "TfmClock.h"

#include "GameCatalogue.h"

#include <limits>

namespace training::balls {

games::LevelLayout clockLayout()
{
    using games::LevelField;
    // Negating the largest int stays in range, whereas negating the smallest would overflow.
    constexpr int kAnyWhole = std::numeric_limits<int>::max();
    QStringList distances;
    for (int d = kDistanceMin; d <= kDistanceMax; d += kDistanceStep)
        distances << QString::number(d);
    QStringList counts = choiceTexts(kQuarterBallCounts) + choiceTexts(kCircleBallCounts);
    // The sort compares texts, not values, so "12" would come before "4".
    counts.sort();
    return {
        LevelField::text(kClockBalls * 2, QStringLiteral("0123456789")),
        LevelField::choiceIndex(TfmBallChase::moveModeNames()),
        LevelField::check(),
        LevelField::check(),
        LevelField::check(),
        LevelField::whole(-kAnyWhole, kAnyWhole),
        LevelField::check(),
        LevelField::check(),
        LevelField::whole(-kAnyWhole, kAnyWhole),
        LevelField::choiceText(choiceTexts(kTrailLengths)),
        LevelField::choiceText(choiceTexts(kCharacterSizesPx)),
        LevelField::choiceText(choiceTexts(kSpeedsPx, true)),
        LevelField::choiceText(choiceTexts(kBallSizes)),
        LevelField::choiceIndex(TfmBallChase::clockLayoutNames()),
        LevelField::choiceText(counts),
        LevelField::choiceText(distances),
        LevelField::colour(),
        LevelField::colour(),
        LevelField::colour(),
    };
}

TfmClock::TfmClock(const games::GameContext &context, QWidget *parent)
    : TfmBallChase(games::kTypeClock, clockLayout(), kClockBalls, context, parent)
{
    setObjectName(QStringLiteral("fmClock"));
    setWindowTitle(games::gameName(games::kTypeClock));
}

// On failure settings stays untouched and why must point to a string. The initialiser follows the
// declaration order of ChaseSettings, where neighbours of the same type would swap without an
// error.
bool TfmClock::readLevel(const QString &param, ChaseSettings *settings, QString *why) const
{
    LevelCheck check;
    const std::optional<ClockLevel> level = parseClockLevel(param, &check);
    if (!level) {
        *why = levelFaultText(check);
        return false;
    }
    *settings = {moveModeFromValue(level->moveMode),
                 level->crossHair,
                 level->centred,
                 level->diagonals,
                 level->sound,
                 level->trail,
                 level->characterPx,
                 level->speedPx,
                 level->ballSize,
                 level->numberColour};
    return true;
}

ChaseRound TfmClock::placeBalls(const QString &param, QSize field)
{
    m_level = *parseClockLevel(param);
    // m_random keeps its state between loads, so a level with a random order is shuffled afresh
    // each time.
    m_order = clockOrder(m_level, m_random);
    const std::vector<QRect> rects = clockBallRects(m_level, field);
    // numberOf[ball]: the number the ball carries.
    std::vector<int> numberOf(rects.size(), 0);
    // Turns the order round again: order 1, 2, 0 gives the balls the numbers 3, 1, 2. It needs a
    // valid ball for each number.
    for (size_t n = 0; n < m_order.size(); ++n)
        numberOf[size_t(m_order[n])] = int(n) + 1;
    for (size_t ball = 0; ball < rects.size(); ++ball) {
        // Placing comes before painting because the picture takes its size from the label.
        placeBall(int(ball), rects[ball], numberOf[ball]);
        paintBall(int(ball), numberOf[ball] == 1 ? m_level.targetColour : m_level.ballColour);
        showBall(int(ball), true);
    }
    std::vector<QRect> byNumber;
    for (int ball : m_order)
        byNumber.push_back(rects[size_t(ball)]);
    const QRect marker = centreMarkerRect(field, ballPixels(m_level.ballSize));
    return ChaseRound(byNumber, marker, {m_level.centred, ChaseRound::Marker::Circle, false});
}

void TfmClock::onCaught(int number)
{
    // After catch 1 this hides the ball at m_order[0], and the one at m_order[1] is next.
    showBall(m_order[size_t(number - 1)], false);
    // The ball carrying the next number takes the target colour.
    if (number < int(m_order.size()))
        paintBall(m_order[size_t(number)], m_level.targetColour);
}

} // namespace training::balls

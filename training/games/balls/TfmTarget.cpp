/*
 * Plays the chase in which targets appear one at a time, with a delay before each new one.
 * placeBalls lays out the targets but shows just the first. After a catch, or after the return to
 * the centre when the level asks for it, the round marks a target as pending and a single-shot
 * timer runs the delay before showNextTarget reveals it. A pause moves the time left from the
 * timer into m_heldMs, and stopping or clearing the level drops it.
 */
#include "TfmTarget.h"

#include "GameCatalogue.h"

#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace training::balls {

namespace {

constexpr int kMsPerSecond = 1000;

} // namespace

games::LevelLayout targetLayout()
{
    using games::LevelField;
    constexpr int kAnyWhole = std::numeric_limits<int>::max();
    // The first text is sized at two characters per grid cell.
    return {
        LevelField::text(kGridCells * 2, QStringLiteral("xz0123456789")),
        LevelField::choiceIndex(TfmBallChase::moveModeNames()),
        LevelField::check(),
        LevelField::check(),
        LevelField::check(),
        LevelField::whole(-kAnyWhole, kAnyWhole),
        LevelField::check(),
        LevelField::choiceText(choiceTexts(kTrailLengths)),
        LevelField::choiceText(choiceTexts(kCharacterSizesPx)),
        LevelField::choiceText(choiceTexts(kSpeedsPx, true)),
        LevelField::choiceText(choiceTexts(kDelaysS)),
        LevelField::choiceText(choiceTexts(kBallSizes)),
        LevelField::colour(),
        LevelField::colour(),
    };
}

// The base constructor has finished when the timer is created, so this can be its parent and the
// stop button can be looked up by name. Without such a button nothing is connected.
TfmTarget::TfmTarget(const games::GameContext &context, QWidget *parent)
    : TfmBallChase(games::kTypeTarget, targetLayout(), kMaxTargets, context, parent)
    , m_appearance(new QTimer(this))
{
    setObjectName(QStringLiteral("fmTarget"));
    setWindowTitle(games::gameName(games::kTypeTarget));
    m_appearance->setSingleShot(true);
    connect(m_appearance, &QTimer::timeout, this, &TfmTarget::showNextTarget);
    // A stopped game shows no more targets.
    if (auto *stop = findChild<QPushButton *>(QStringLiteral("B_Stop")))
        connect(stop, &QPushButton::clicked, this, &TfmTarget::cancelAppearance);
}

bool TfmTarget::appearanceWaiting() const
{
    return appearanceRemainingMs() >= 0;
}

// A paused delay answers from m_heldMs. Otherwise the timer does, and it gives -1 when it is not
// running, which appearanceWaiting reads as no wait.
int TfmTarget::appearanceRemainingMs() const
{
    return m_heldMs >= 0 ? m_heldMs : m_appearance->remainingTime();
}

void TfmTarget::pauseChanged(bool paused)
{
    if (paused && m_appearance->isActive()) {
        // The time must be read before stop(), after which it would be -1. The floor of 0 keeps a
        // held delay apart from the negative value that means none: a 3 second delay paused after
        // 1 second holds about 2000.
        m_heldMs = std::max(0, m_appearance->remainingTime());
        m_appearance->stop();
    } else if (!paused && m_heldMs >= 0) {
        m_appearance->start(m_heldMs);
        m_heldMs = -1;
    }
}

void TfmTarget::cancelAppearance()
{
    m_appearance->stop();
    m_heldMs = -1;
}

void TfmTarget::clearLevel()
{
    // Cancelling first keeps a delay of the old level from running on into the next one.
    cancelAppearance();
    TfmBallChase::clearLevel();
}

bool TfmTarget::readLevel(const QString &param, ChaseSettings *settings, QString *why) const
{
    LevelCheck check;
    const std::optional<TargetLevel> level = parseTargetLevel(param, &check);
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

// The text must be one that readLevel accepted, since the parse result is used unchecked. Targets
// go in by number, so target n has index n - 1 in the labels and in the round.
ChaseRound TfmTarget::placeBalls(const QString &param, QSize field)
{
    cancelAppearance();
    m_level = *parseTargetLevel(param);
    const int ballPx = ballPixels(m_level.ballSize);
    const std::vector<int> cells = targetCells(m_level);
    std::vector<QRect> byNumber;
    for (size_t n = 0; n < cells.size(); ++n) {
        const QRect rect = targetRect(cells[n], field, ballPx);
        byNumber.push_back(rect);
        placeBall(int(n), rect, int(n) + 1);
        paintBall(int(n), m_level.targetColour);
    }
    // Target 1 shows at once; the others wait for their turn.
    showBall(0, true);
    const QRect marker = centreMarkerRect(field, ballPx);
    return ChaseRound(byNumber, marker, {m_level.centred, ChaseRound::Marker::Rectangle, true});
}

void TfmTarget::onCaught(int number)
{
    showBall(number - 1, false);
    scheduleNextTarget();
}

void TfmTarget::onReturned()
{
    scheduleNextTarget();
}

// Both hooks call this, and the round decides which one starts the delay: the catch without a
// return to the centre, the return with one. After the last catch nothing is pending.
void TfmTarget::scheduleNextTarget()
{
    if (chaseRound() && chaseRound()->appearancePending())
        m_appearance->start(m_level.delayS * kMsPerSecond);
}

void TfmTarget::showNextTarget()
{
    std::optional<ChaseRound> &round = chaseRound();
    if (!round || !round->appearancePending())
        return;
    // The round is updated first, since a target cannot be caught until it counts as visible
    // there. After one catch nextNumber() is 2, so the label at index 1 appears.
    round->showNextTarget();
    if (round->targetVisible())
        showBall(round->nextNumber() - 1, true);
}

} // namespace training::balls

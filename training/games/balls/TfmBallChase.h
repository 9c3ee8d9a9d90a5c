// What the two ball chase windows share over the game frame: the character steered by the
// centre of pressure with its trail, the balls with their number labels, the centre
// marker, the cross and diagonals of the playfield, the sounds and the round (which ball
// is next, the return to the centre). TfmClock and TfmTarget place the balls and say what
// happens at a catch.
//
// A level whose values do not hold together (see BallLevels.h) leaves the playfield empty
// and cannot be started; the frame says why.
#pragma once

#include "BallRules.h"
#include "Playfield.h"
#include "TfmGame.h"

#include <optional>
#include <vector>

class QLabel;

namespace training::balls {

// The values of a level that both games read.
struct ChaseSettings
{
    MoveMode mode = MoveMode::Absolute;
    bool crossHair = false;
    bool centred = false;
    bool diagonals = false;
    bool sound = false;
    int trail = kHiddenTrail;
    int characterPx = 30;
    int speedPx = kHiddenSpeedPx;
    int ballSize = 30;
    uint32_t numberColour = 0;
};

// The texts of a list of whole numbers as a level stores them (two digits for the speeds).
QStringList choiceTexts(std::span<const int> values, bool twoDigits = false);

class TfmBallChase : public games::TfmGame
{
    Q_OBJECT

public:
    // balls: the most balls the game shows (16 or 18).
    TfmBallChase(int type, games::LevelLayout layout, int balls, const games::GameContext &context,
                 QWidget *parent = nullptr);

    // The texts of the movement modes and of the ball layouts, in their stored order.
    static QStringList moveModeNames();
    static QStringList clockLayoutNames();
    // Why a level text was refused, in French.
    static QString levelFaultText(const LevelCheck &check);

    // For tests and the screenshots: the round of the game (none before a level loads),
    // the character's rectangle and the balls' pictures and labels.
    const ChaseRound *round() const { return m_round ? &*m_round : nullptr; }
    QRect characterRect() const;
    QLabel *ballPicture(int index) const { return m_balls.at(size_t(index)); }
    QLabel *numberLabel(int index) const { return m_numbers.at(size_t(index)); }
    QLabel *centreMarker() const { return m_marker; }

protected:
    // The level's values (false when they do not hold together: *why says it, in French).
    virtual bool readLevel(const QString &param, ChaseSettings *settings, QString *why) const = 0;
    // Places the balls of the level (a text readLevel accepted) and their labels for the
    // playfield's size, and builds the round.
    virtual ChaseRound placeBalls(const QString &param, QSize field) = 0;
    // A ball was caught (number from 1); the round has counted it.
    virtual void onCaught(int number) = 0;
    // The character came back to the centre.
    virtual void onReturned() {}

    QString levelProblem(const games::LevelRecord &level) const override;
    void loadLevel(const games::LevelRecord &level) override;
    void clearLevel() override;
    void onSample(float xMm, float yMm) override;
    void drawPlayfield(QPainter &painter) override;
    bool levelHasSound() const override { return m_settings.sound; }

    // Shows or hides ball index (from 0) with its label; gives it a picture of colour.
    void showBall(int index, bool visible);
    void paintBall(int index, uint32_t colour);
    // Centres the ball and its label on rect, the label showing number.
    void placeBall(int index, const QRect &rect, int number);
    std::optional<ChaseRound> &chaseRound() { return m_round; }
    const ChaseSettings &settings() const { return m_settings; }
    int ballCapacity() const { return int(m_balls.size()); }

private:
    void placeCharacter();

    ChaseSettings m_settings;
    std::optional<ChaseRound> m_round;
    std::optional<SteeredObject> m_steered;
    QLabel *m_character = nullptr;
    std::vector<QLabel *> m_trail;
    std::vector<QLabel *> m_balls;
    std::vector<QLabel *> m_numbers;
    QLabel *m_marker = nullptr;
};

} // namespace training::balls

// TfmClock, "Poursuite de Balles" (game type 1): every ball of the level is on the
// playfield at once, laid out on a circle or a quarter of one, and the patient catches them
// in their numbered order; the ball to catch next has the target colour. The score is the
// seconds taken.
#pragma once

#include "TfmBallChase.h"

#include <random>

namespace training::balls {

// The level layout of "Poursuite de Balles", for the level list and the editor.
games::LevelLayout clockLayout();

class TfmClock : public TfmBallChase
{
    Q_OBJECT

public:
    explicit TfmClock(const games::GameContext &context, QWidget *parent = nullptr);

    // The ball (from 0) that carries each number, number 1 first, as last drawn.
    const std::vector<int> &order() const { return m_order; }

protected:
    bool readLevel(const QString &param, ChaseSettings *settings, QString *why) const override;
    ChaseRound placeBalls(const QString &param, QSize field) override;
    void onCaught(int number) override;

private:
    ClockLevel m_level;
    std::vector<int> m_order;
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace training::balls

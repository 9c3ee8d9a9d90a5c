// TfmTarget, "Apparition de Balles" (game type 2): numbered targets appear one at a time
// on the cells of an 8 x 8 grid; each shows a delay ("Temporisation") after the previous
// one was caught, or after the character came back to the centre when the level asks for
// it. The score is the seconds taken.
#pragma once

#include "TfmBallChase.h"

class QTimer;

namespace training::balls {

// The level layout of "Apparition de Balles", for the level list and the editor.
games::LevelLayout targetLayout();

class TfmTarget : public TfmBallChase
{
    Q_OBJECT

public:
    explicit TfmTarget(const games::GameContext &context, QWidget *parent = nullptr);

    // True while a target waits for its delay before it shows (paused or not).
    bool appearanceWaiting() const;
    // What is left of that delay (ms), held while the game is paused; -1 when none waits.
    int appearanceRemainingMs() const;

protected:
    bool readLevel(const QString &param, ChaseSettings *settings, QString *why) const override;
    ChaseRound placeBalls(const QString &param, QSize field) override;
    void onCaught(int number) override;
    void onReturned() override;
    void pauseChanged(bool paused) override;
    void clearLevel() override;

private:
    void scheduleNextTarget();
    void showNextTarget();
    void cancelAppearance();

    TargetLevel m_level;
    QTimer *m_appearance;
    // What was left of the appearance delay when "Pause" went down (ms); -1 when none.
    int m_heldMs = -1;
};

} // namespace training::balls

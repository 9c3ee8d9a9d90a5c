// TfmGame: the window of a local game, which every game derives from. It owns the
// playfield panel, the level list, "Lancer", "Pause", "Stop", "&Quitter" and "Score :",
// the one-second game timer, the sampling loop through the feed (TAcqCg), the record of a
// finished game and the scenario mode; a game adds its pictures and rules through the
// hooks below.
//
// States: idle (level list and "Lancer" enabled), running (the loop reads the plate),
// paused ("Pause" down: no loop, no timer, the plate halted), ended (the record written,
// the question pending). "Lancer" starts the plate (VTStartAcquiCG) and runs the loop
// inside its click; pause, "Stop", the end of a game and the window's closing halt it
// (VTStopAcquiCG) and no read follows. Closing is refused while a game runs or pauses.
//
// A game:
//   - gives its type and level layout to the constructor and sets its objectName;
//   - loadLevel(): places its pictures for the current playfield size (on show, on a level
//     change, on a resize while idle, at each start);
//   - clearLevel(): removes them when the level selected cannot be loaded, or none is;
//   - onSample(): moves its objects for one fresh sample (mm) and calls endGame() when
//     the game is won;
//   - onSecond(): by default counts the elapsed seconds up in the score label and, in
//     scenario mode, the step's seconds down (countScenarioDown()); games that count
//     their own duration override it;
//   - pauseChanged(): holds, then resumes, the game's own timers with "Pause";
//   - scoreText(): the SCORE of the record, by default the elapsed seconds;
//   - drawPlayfield(): what it paints under its pictures (crosses, grids).
//
// Ownership: the window owns its widgets and its sounds; the context's database and feed
// belong to the caller and outlive the window.
#pragma once

#include "GameContext.h"
#include "GameRecords.h"
#include "LevelList.h"

#include <QDialog>

#include <functional>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QTimer;

namespace training {
class TAcqCg;
}

namespace training::games {

class GameSounds;

// The playfield panel: the game's pictures are its children; it paints the game's
// background drawing.
class GamePlayfield : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &)>;
    explicit GamePlayfield(QWidget *parent = nullptr);
    void setPainter(Painter painter) { m_painter = std::move(painter); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};

class TfmGame : public QDialog
{
    Q_OBJECT

public:
    enum class State { Idle, Running, Paused, Ended };

    // Layout of the window: the buttons' top edge this far above the bottom edge, the
    // playfield this far from the right edge and above the buttons (pixels).
    static constexpr int kButtonsAboveBottomPx = 50;
    static constexpr int kPlayfieldRightMarginPx = 30;
    static constexpr int kPlayfieldAboveButtonsPx = 60;
    static constexpr int kMinimumWidthPx = 800;
    static constexpr int kMinimumHeightPx = 600;
    // In scenario mode: the game starts this long after the window opens, and the window
    // closes this long after the record (ms).
    static constexpr int kScenarioDelayMs = 1000;

    TfmGame(int type, LevelLayout layout, const GameContext &context, QWidget *parent = nullptr);
    ~TfmGame() override;

    int gameType() const { return m_type; }
    State state() const { return m_state; }
    const GameContext &context() const { return m_context; }

    // The level list, read again from the level table (when the level editor closes).
    void refreshLevels();
    const std::vector<LevelRecord> &levels() const { return m_levels; }
    // The level selected; null when the list is empty.
    const LevelRecord *currentLevel() const;
    bool selectLevel(const QString &name);

    int elapsedSeconds() const { return m_elapsed; }
    int scenarioRemaining() const { return m_scenarioRemaining; }
    // Records written by this window, in order; and the sounds asked for.
    const std::vector<GameRecord> &records() const { return m_records; }
    const GameSounds &sounds() const { return *m_sounds; }
    TAcqCg &feed() const { return *m_feed; }

    QWidget *playfield() const;

public Q_SLOTS:
    void B_LancerClick();
    void B_PauseClick(bool down);
    void B_StopClick();
    void cbNiveauChange(int index);
    void reject() override;

protected:
    virtual void loadLevel(const LevelRecord &level) = 0;
    // The playfield left empty: nothing of the level shown before stays on it.
    virtual void clearLevel() {}
    // Why a level that fits the layout still cannot be played (values that do not hold
    // together, in French); empty when it can.
    virtual QString levelProblem(const LevelRecord &level) const;
    virtual void onSample(float xMm, float yMm) = 0;
    virtual void onSecond();
    // "Pause" went down (true) or up (false): a game's own delays stop where they are and
    // go on from there.
    virtual void pauseChanged(bool paused) { Q_UNUSED(paused); }
    virtual QString scoreText() const;
    virtual void drawPlayfield(QPainter &painter);
    // Whether the level plays sounds ("Config\Ballmissed.wav" at its end).
    virtual bool levelHasSound() const { return false; }

    // The game is over (won, or its time ran out): the record, then the question or, in
    // scenario mode, the window's closing.
    void endGame();
    // In scenario mode, one second of the step counted down; the game ends below 1.
    void countScenarioDown();
    void setScoreText(const QString &text);
    void playSound(const QString &fileName);
    // The current level loaded again (after a size change or a level change).
    void reloadLevel();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setState(State state);
    void startGame();
    void runLoop();
    void stopFeed();
    void secondTick();
    void layoutControls();
    void fillLevelList();
    bool writeRecord();
    bool storeUnsaved();

    int m_type;
    LevelLayout m_layout;
    GameContext m_context;
    TAcqCg *m_feed;
    State m_state = State::Idle;
    bool m_played = false;
    bool m_shown = false;
    int m_elapsed = 0;
    int m_scenarioRemaining = 0;
    std::vector<LevelRecord> m_levels;
    std::vector<GameRecord> m_records;
    std::vector<GameRecord> m_unsaved; // finished games not stored yet, oldest first
    std::unique_ptr<GameSounds> m_sounds;

    GamePlayfield *m_playfield;
    QComboBox *m_levelList;
    QPushButton *m_btLancer;
    QPushButton *m_btPause;
    QPushButton *m_btStop;
    QPushButton *m_btQuitter;
    QLabel *m_scoreCaption;
    QLabel *m_score;
    QTimer *m_timer;
};

} // namespace training::games

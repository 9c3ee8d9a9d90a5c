/*
 * Carries a game through its states, with m_state as the gate that slots, timer ticks and samples
 * test before acting. The first show lays out the window and reads the levels. A start then checks
 * the selected level, resets the counters and enters the feed's loop, which hands samples to the
 * game's hook while a one-second timer drives the score. Ending a game queues its record before
 * asking about a replay, and records leave the queue only once stored. Anything that ends the loop
 * goes through the same feed pointer, so state, timer and feed have to be changed together.
 */
#include "TfmGame.h"

#include "GameAssets.h"
#include "GameCatalogue.h"
#include "GameSounds.h"
#include "TAcqCg.h"

#include "Dialogs.h"
#include "MessageBoxes.h"

#include <veltra.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace training::games {

namespace {

namespace messages = practice::messages;

// The confirmation box's answer for "yes".
constexpr int kConfirmOk = 1;
constexpr int kSecondMs = 1000;
// The controls of the bottom row (pixels).
constexpr int kMarginPx = 10;
constexpr int kSpacingPx = 10;
constexpr int kButtonWidthPx = 90;
constexpr int kButtonHeightPx = 28;
constexpr int kLevelListWidthPx = 220;
constexpr int kScoreCaptionWidthPx = 60;
constexpr int kScoreWidthPx = 80;

} // namespace

GamePlayfield::GamePlayfield(QWidget *parent)
    : QWidget(parent)
{
    // Lets Qt fill the panel with its palette's Window colour before paintEvent; without it the
    // colour set by TfmGame would not be painted.
    setAutoFillBackground(true);
}

void GamePlayfield::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // An empty std::function throws when called, so a panel without a painter draws its background
    // only.
    if (m_painter) {
        QPainter painter(this);
        m_painter(painter);
    }
}

// A null context.feed falls back to the shared training::feed(), so m_feed can be used without a
// test. No level is loaded here: loadLevel() is pure virtual and the derived part does not exist
// yet, which is why the first show does it.
TfmGame::TfmGame(int type, LevelLayout layout, const GameContext &context, QWidget *parent)
    : QDialog(parent)
    , m_type(type)
    , m_layout(std::move(layout))
    , m_context(context)
    , m_feed(context.feed ? context.feed : &training::feed())
    , m_sounds(std::make_unique<GameSounds>(context.appFolder))
{
    setWindowTitle(gameName(type));
    setMinimumSize(kMinimumWidthPx, kMinimumHeightPx);
    setModal(true);

    m_playfield = new GamePlayfield(this);
    m_playfield->setObjectName(QStringLiteral("P_Jeu"));
    m_playfield->setPainter([this](QPainter &painter) { drawPlayfield(painter); });
    QPalette palette = m_playfield->palette();
    palette.setColor(QPalette::Window, m_context.playfield);
    m_playfield->setPalette(palette);

    m_levelList = new QComboBox(this);
    m_levelList->setObjectName(QStringLiteral("cbNiveau"));
    m_levelList->setEditable(false);
    m_btLancer = new QPushButton(tr("Lancer"), this);
    m_btLancer->setObjectName(QStringLiteral("B_Lancer"));
    m_btPause = new QPushButton(tr("Pause"), this);
    m_btPause->setObjectName(QStringLiteral("B_Pause"));
    m_btPause->setCheckable(true);
    m_btStop = new QPushButton(tr("Stop"), this);
    m_btStop->setObjectName(QStringLiteral("B_Stop"));
    m_btQuitter = new QPushButton(tr("&Quitter"), this);
    m_btQuitter->setObjectName(QStringLiteral("B_Quitter"));
    m_scoreCaption = new QLabel(tr("Score :"), this);
    m_scoreCaption->setObjectName(QStringLiteral("L_Score"));
    m_score = new QLabel(QStringLiteral("0"), this);
    m_score->setObjectName(QStringLiteral("L_ScoreValue"));
    QFont bold = m_score->font();
    bold.setBold(true);
    m_score->setFont(bold);
    // Auto-default buttons of a QDialog react to Enter; switching this off keeps a stray Enter
    // from starting or stopping a game.
    for (QPushButton *button : {m_btLancer, m_btPause, m_btStop, m_btQuitter})
        button->setAutoDefault(false);

    m_timer = new QTimer(this);
    m_timer->setInterval(kSecondMs);
    connect(m_timer, &QTimer::timeout, this, &TfmGame::secondTick);
    connect(m_btLancer, &QPushButton::clicked, this, &TfmGame::B_LancerClick);
    connect(m_btPause, &QPushButton::clicked, this, &TfmGame::B_PauseClick);
    connect(m_btStop, &QPushButton::clicked, this, &TfmGame::B_StopClick);
    // close() ends in closeEvent() and then reject(), so this button obeys the same refusals as
    // the window's close box.
    connect(m_btQuitter, &QPushButton::clicked, this, &QWidget::close);
    connect(m_levelList, &QComboBox::currentIndexChanged, this, &TfmGame::cbNiveauChange);

    setState(State::Idle);
    resize(kMinimumWidthPx, kMinimumHeightPx);
}

TfmGame::~TfmGame()
{
    // A window destroyed while its feed streams still halts the plate.
    stopFeed();
}

QWidget *TfmGame::playfield() const
{
    return m_playfield;
}

// List rows and m_levels share their indexes. The pointer goes into m_levels, so it must not be
// kept across refreshLevels().
const LevelRecord *TfmGame::currentLevel() const
{
    const int index = m_levelList->currentIndex();
    if (index < 0 || index >= int(m_levels.size()))
        return nullptr;
    return &m_levels[size_t(index)];
}

// An unknown name returns false and leaves the selection alone. A changed index fires
// cbNiveauChange(), which loads the level when idle.
bool TfmGame::selectLevel(const QString &name)
{
    const int index = levelIndex(m_levels, name);
    if (index < 0)
        return false;
    m_levelList->setCurrentIndex(index);
    return true;
}

void TfmGame::refreshLevels()
{
    // The name is copied before readLevels() gets the vector, since currentLevel() points into it.
    // On the first call nothing is selected yet and the context's level is used.
    const QString selected = currentLevel() ? currentLevel()->name : m_context.level;
    QString error;
    if (!readLevels(m_context.database, m_type, m_layout, &m_levels, &error))
        messages::error(error, this);
    {
        // Clearing and filling the list move its current index; unblocked, each move would reload
        // the playfield. One reload follows below instead.
        const QSignalBlocker block(m_levelList);
        m_levelList->clear();
        for (const LevelRecord &level : m_levels)
            m_levelList->addItem(level.name);
        const int index = levelIndex(m_levels, selected);
        // If the level selected before is gone, the first one takes its place: with three levels
        // left, -1 becomes 0. An empty list keeps -1, so currentLevel() gives null.
        m_levelList->setCurrentIndex(index >= 0 ? index : (m_levels.empty() ? -1 : 0));
    }
    if (m_state == State::Idle)
        reloadLevel();
}

QString TfmGame::levelProblem(const LevelRecord &) const
{
    return QString();
}

void TfmGame::reloadLevel()
{
    const LevelRecord *level = currentLevel();
    if (level && level->valid())
        loadLevel(*level);
    else
        clearLevel();
    m_playfield->update();
}

void TfmGame::cbNiveauChange(int)
{
    if (m_state == State::Idle)
        reloadLevel();
}

// Ended counts as not idle, so "Pause" and "Stop" stay enabled while the question is open; their
// slots test the state and ignore such clicks.
void TfmGame::setState(State state)
{
    m_state = state;
    const bool idle = state == State::Idle;
    m_levelList->setEnabled(idle);
    m_btLancer->setEnabled(idle);
    m_btQuitter->setEnabled(idle);
    m_btPause->setEnabled(!idle);
    m_btStop->setEnabled(!idle);
    if (idle) {
        // "Stop" pressed during a pause leaves the button down; it is raised here for the next
        // game.
        const QSignalBlocker block(m_btPause);
        m_btPause->setChecked(false);
    }
}

void TfmGame::B_LancerClick()
{
    const LevelRecord *level = currentLevel();
    // An empty level list leaves every action without effect.
    if (m_state != State::Idle || !level)
        return;
    // levelProblem() is asked only about levels that are already valid, so an override need not
    // check the layout again.
    const QString problem = level->valid() ? levelProblem(*level) : level->reason;
    if (!problem.isEmpty()) {
        messages::error(tr("Ce niveau ne peut pas être joué : %1").arg(problem), this);
        return;
    }
    if (m_played && practice::TF_Confirm::ask(tr("Voulez-vous rejouer ?"), this) != kConfirmOk)
        return;
    startGame();
    runLoop();
}

// The level is reloaded even if it is already shown, which puts the pictures back at their
// starting places. The score is reset after loadLevel(), so any text that hook sets is replaced by
// 0.
void TfmGame::startGame()
{
    m_played = true;
    setState(State::Running);
    reloadLevel();
    m_elapsed = 0;
    m_scenarioRemaining = m_context.scenarioSeconds;
    setScoreText(QStringLiteral("0"));
    m_timer->start();
}

void TfmGame::runLoop()
{
    // The loop runs inside this call until pause, stop or the end; a call made from an
    // event of a loop that still runs only starts the plate again.
    const int32_t started = m_feed->start([this](float xMm, float yMm) {
        // A sample that still arrives after a pause, stop or end is dropped here.
        if (m_state == State::Running)
            onSample(xMm, yMm);
    });
    // A failed start matters only while the game still counts as running; if the state changed
    // inside the call, the result is ignored.
    if (started != VT_OK && m_state == State::Running) {
        m_timer->stop();
        setState(State::Idle);
        messages::error(tr("Plate-forme absente ou défectueuse !"), this);
    }
}

void TfmGame::B_PauseClick(bool down)
{
    if (down && m_state == State::Running) {
        m_feed->pause();
        m_timer->stop();
        setState(State::Paused);
        pauseChanged(true);
    } else if (!down && m_state == State::Paused) {
        // State, timer and the game's own delays are resumed before runLoop(), because that call
        // returns only when the loop is over, and samples are dropped unless the state is Running.
        setState(State::Running);
        m_timer->start();
        pauseChanged(false);
        runLoop();
    } else {
        // A click that does not fit the state leaves the button as the state says.
        const QSignalBlocker block(m_btPause);
        m_btPause->setChecked(m_state == State::Paused);
    }
}

// A stopped game does not pass through endGame(), so it leaves no record and asks no question.
void TfmGame::B_StopClick()
{
    if (m_state != State::Running && m_state != State::Paused)
        return;
    stopFeed();
    m_timer->stop();
    setState(State::Idle);
}

// The test makes repeated calls harmless, so closing, stopping and destruction can each call it
// without knowing what ran before.
void TfmGame::stopFeed()
{
    if (m_feed->streaming() || m_feed->running())
        m_feed->stop();
}

void TfmGame::secondTick()
{
    if (m_state == State::Running)
        onSecond();
}

void TfmGame::onSecond()
{
    // The second is counted before the scenario check, so a record written by endGame() in this
    // tick includes it.
    ++m_elapsed;
    setScoreText(QString::number(m_elapsed));
    countScenarioDown();
}

void TfmGame::countScenarioDown()
{
    // An override of onSecond() may already have ended the game in this tick; the state test keeps
    // the countdown from going on.
    if (!m_context.scenario || m_state != State::Running)
        return;
    // With scenarioSeconds at 30, the first tick leaves 29 and the thirtieth leaves 0, which ends
    // the game at 30 elapsed seconds.
    --m_scenarioRemaining;
    if (m_scenarioRemaining < 1)
        endGame();
}

QString TfmGame::scoreText() const
{
    return QString::number(m_elapsed);
}

void TfmGame::drawPlayfield(QPainter &) {}

void TfmGame::setScoreText(const QString &text)
{
    m_score->setText(text);
}

void TfmGame::playSound(const QString &fileName)
{
    m_sounds->play(fileName);
}

// The state leaves Running before anything slow happens, so a second call from the same sample, or
// a tick while the question is open, has no effect and one game gives one record.
void TfmGame::endGame()
{
    if (m_state != State::Running)
        return;
    m_timer->stop();
    setState(State::Ended);
    if (levelHasSound())
        playSound(QLatin1String(kSoundBallMissed));
    writeRecord();
    if (m_context.scenario) {
        stopFeed();
        setState(State::Idle);
        // The timer is bound to this window and dies with it. If another game was started during
        // the delay, the state is no longer Idle and the window stays open.
        QTimer::singleShot(kScenarioDelayMs, this, [this] {
            if (m_state == State::Idle)
                done(QDialog::Accepted);
        });
        return;
    }
    if (practice::TF_Confirm::ask(tr("Partie terminée ! Voulez-vous rejouer ?"), this) ==
        kConfirmOk) {
        // A fresh game at once; the loop that called goes on reading.
        setState(State::Idle);
        startGame();
        // When a sample ended the game, its loop is still below this call and serves the new game;
        // when no loop is active, one has to be entered here.
        if (!m_feed->inLoop())
            runLoop();
        return;
    }
    stopFeed();
    setState(State::Idle);
}

bool TfmGame::writeRecord()
{
    const LevelRecord *level = currentLevel();
    m_unsaved.push_back(finishedGame(m_context.patient, m_context.user, m_type,
                                     level ? level->name : QString(), scoreText(),
                                     QDateTime::currentDateTime(), m_context.dateFormat));
    return storeUnsaved();
}

bool TfmGame::storeUnsaved()
{
    // Oldest first, so that the order of play stays the order of the keys.
    while (!m_unsaved.empty()) {
        // A copy is passed because appendGameRecord() may change it; the copy is what m_records
        // keeps. With two games queued and the first failing, both stay queued in order.
        GameRecord record = m_unsaved.front();
        QString error;
        if (!appendGameRecord(m_context.database, &record, &error)) {
            messages::error(tr("La partie n'a pas pu être enregistrée : %1").arg(error), this);
            return false;
        }
        m_records.push_back(record);
        m_unsaved.erase(m_unsaved.begin());
    }
    return true;
}

// The result of the last storing attempt does not hold the window back: it closes either way.
void TfmGame::reject()
{
    // Escape and the window's close box come here: refused while a game runs.
    if (m_state == State::Running || m_state == State::Paused)
        return;
    stopFeed();
    // A record that could not be stored is tried once more before the window goes.
    storeUnsaved();
    QDialog::reject();
}

void TfmGame::closeEvent(QCloseEvent *event)
{
    if (m_state == State::Running || m_state == State::Paused) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfmGame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    // The playfield needs its size before refreshLevels(), because loading a level places pictures
    // by that size.
    layoutControls();
    refreshLevels();
    if (m_context.scenario) {
        // A scenario step plays its game by itself, one second after the window opens.
        QTimer::singleShot(kScenarioDelayMs, this, [this] {
            // The user may have pressed "Lancer" within that second; m_played keeps the game from
            // being started twice.
            if (m_state == State::Idle && !m_played)
                B_LancerClick();
        });
    }
}

// Resizes that come before the first show only move the controls, as m_shown is still false and no
// level has been read.
void TfmGame::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
    // A running game keeps its objects where they are: the level is reloaded when idle.
    if (m_shown && m_state == State::Idle)
        reloadLevel();
}

void TfmGame::layoutControls()
{
    // At the minimum 800 by 600 the buttons start at 550 and the playfield is 760 by 480 from (10,
    // 10). In the row, the list ends at 230, the buttons start at 240, 340, 440 and 540, and the
    // score ends at 790, just inside the width. The lower bound of 1 keeps the panel's size
    // positive in a tiny window.
    const int buttonsTop = height() - kButtonsAboveBottomPx;
    m_playfield->setGeometry(kMarginPx, kMarginPx,
                             std::max(1, width() - kPlayfieldRightMarginPx - kMarginPx),
                             std::max(1, buttonsTop - kPlayfieldAboveButtonsPx - kMarginPx));
    int x = kMarginPx;
    m_levelList->setGeometry(x, buttonsTop, kLevelListWidthPx, kButtonHeightPx);
    x += kLevelListWidthPx + kSpacingPx;
    for (QPushButton *button : {m_btLancer, m_btPause, m_btStop, m_btQuitter}) {
        button->setGeometry(x, buttonsTop, kButtonWidthPx, kButtonHeightPx);
        x += kButtonWidthPx + kSpacingPx;
    }
    x += kSpacingPx;
    m_scoreCaption->setGeometry(x, buttonsTop, kScoreCaptionWidthPx, kButtonHeightPx);
    x += kScoreCaptionWidthPx;
    m_score->setGeometry(x, buttonsTop, kScoreWidthPx, kButtonHeightPx);
}

} // namespace training::games

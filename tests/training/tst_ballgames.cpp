// The ball chase games played to their end on the simulated force plate: a level defined
// through each level editor's controls, then "Poursuite de Balles" and "Apparition de
// Balles" at that level, the plate streaming a path through every ball in its order. Every
// ball is caught in order, the score is the seconds counted, one Jeu row is stored; pause,
// stop and closing halt the plate with no read after. Level texts that do not hold
// together are refused by the editors with a message and by the games without a crash.
// Screenshots of each game in play and of each editor go to build/screenshots.
#include "BallEditors.h"
#include "BallGames.h"
#include "BallLevels.h"
#include "BallRules.h"
#include "GameCatalogue.h"
#include "GameRecords.h"
#include "GameSounds.h"
#include "Playfield.h"
#include "TfmClock.h"
#include "TfmTarget.h"

#include "PlateFixture.h"

#include "MessageBoxes.h"
#include "TF_Data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace training;
using namespace training::balls;
using namespace training::games;
using namespace training::test;
namespace messages = practice::messages;

namespace {

const QString kFinished = QStringLiteral("Partie terminée ! Voulez-vous rejouer ?");
const QString kNotPlayable = QStringLiteral("Ce niveau ne peut pas être joué : ");
constexpr int kUser = 1;
// How long the path stays on each ball, and on the centre, in seconds.
constexpr double kDwellOnBallS = 0.6;
constexpr double kDwellOnCentreS = 0.5;
// A target appears a second after the return; the path waits a little longer on it.
constexpr double kDwellOnTargetS = 1.3;

// The patient's path: from one point of the playfield to the next, staying a while on
// each, round and round; the points are set once the playfield's size is known.
class BallPath : public fpsim::Source
{
public:
    struct Stop
    {
        double xMm;
        double yMm;
        double seconds;
    };

    void setStops(std::vector<Stop> stops)
    {
        std::lock_guard lock(m_mutex);
        m_stops = std::move(stops);
    }
    void restart(int rateHz) override
    {
        std::lock_guard lock(m_mutex);
        m_rateHz = std::max(1, rateHz);
        m_frame = 0;
    }
    fpsim::CopPoint next() override
    {
        constexpr double kLoadN = 700.0;
        std::lock_guard lock(m_mutex);
        if (m_stops.empty())
            return {0.0, 0.0, kLoadN};
        // Where the path stands at this frame of its round.
        double round = 0.0;
        for (const Stop &stop : m_stops)
            round += stop.seconds;
        double at = std::fmod(double(m_frame++) / m_rateHz, round);
        for (const Stop &stop : m_stops) {
            if (at < stop.seconds)
                return {stop.xMm, stop.yMm, kLoadN};
            at -= stop.seconds;
        }
        return {m_stops.back().xMm, m_stops.back().yMm, kLoadN};
    }

private:
    std::mutex m_mutex;
    std::vector<Stop> m_stops;
    int m_rateHz = 1;
    long m_frame = 0;
};

// The centre of pressure (mm) that puts the character's centre on a playfield point.
BallPath::Stop stopAt(QPoint point, QSize field, double seconds)
{
    const double w = field.width();
    const double h = field.height();
    return {(point.x() - w / 2.0) * kPlayfieldWidthMm / w,
            (2.0 * h / 3.0 - point.y()) * kPlayfieldHeightMm / h, seconds};
}

template <typename T> T *child(const QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void screenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Runs step at each turn of the event loop (inside the game's sampling loop) until it
// returns true.
class Stepper : public QObject
{
public:
    explicit Stepper(std::function<bool()> step)
        : m_step(std::move(step))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_step())
                m_timer.stop();
        });
        m_timer.start(0);
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
};

void choose(QWidget &editor, const QString &box, const QString &text)
{
    auto *combo = child<QComboBox>(editor, box);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(text);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else {
        ASSERT_TRUE(combo->isEditable()) << box.toStdString() << " " << text.toStdString();
        combo->setEditText(text);
    }
}

void tick(QWidget &editor, const QString &box, bool ticked)
{
    child<QCheckBox>(editor, box)->setChecked(ticked);
}

void click(QWidget &window, const QString &button)
{
    child<QPushButton>(window, button)->click();
}

class BallGames : public PlateFixture
{
protected:
    void SetUp() override
    {
        m_source = m_route;
        PlateFixture::SetUp();
        if (HasFatalFailure())
            return;
        messages::reset();
        registerBallGames();
        m_data = std::make_unique<practice::TF_Data>(m_app + QStringLiteral("/DATA"),
                                                     QStringLiteral("ballgames"));
        QString error;
        ASSERT_TRUE(m_data->open(&error)) << error.toStdString();
        QSqlQuery query(db());
        ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, FK_USE, POINTURE, TAILLE) "
                           "VALUES ('Durand', 'Paul', '1955-02-11', 1, '42', '175')")))
            << query.lastError().text().toStdString();
        m_context.database = db();
        m_context.appFolder = m_app;
        m_context.patient = query.lastInsertId().toInt();
        m_context.user = kUser;
        m_context.playfield = QColor(0xF4, 0xF0, 0xE0);
        m_context.feed = &m_feed;
    }
    void TearDown() override
    {
        m_context = GameContext();
        m_data.reset();
        messages::reset();
        clearGameRegistry();
        PlateFixture::TearDown();
    }

    QSqlDatabase db() const { return m_data->database(); }

    std::unique_ptr<TfmGameParam> editor(int type)
    {
        return std::unique_ptr<TfmGameParam>(gameFactories(type)->editor(m_context, nullptr));
    }
    std::unique_ptr<TfmGame> window(int type)
    {
        return std::unique_ptr<TfmGame>(gameFactories(type)->window(m_context, nullptr));
    }
    QStringList storedParams(int type) const
    {
        QSqlQuery query(db());
        query.prepare(QStringLiteral("SELECT PARAM FROM ParamJeu WHERE TYPE = ? ORDER BY 1"));
        query.addBindValue(type);
        query.exec();
        QStringList params;
        while (query.next())
            params << query.value(0).toString();
        return params;
    }
    void addLevel(int type, const QString &name, const QString &param)
    {
        LevelRecord level;
        level.type = type;
        level.name = name;
        level.param = param;
        ASSERT_EQ(saveLevel(db(), &level), LevelSave::Saved);
    }
    // No read follows the last halt, even after the pending events ran.
    void expectNoMoreReads()
    {
        EXPECT_TRUE(plateHalted());
        ASSERT_FALSE(m_calls.log.empty());
        EXPECT_EQ(m_calls.log.back(), 'h');
        const int reads = m_calls.count('r');
        QCoreApplication::processEvents();
        EXPECT_EQ(m_calls.count('r'), reads);
    }
    // The one record of a game: its fields as the game window wrote them.
    void expectOneRecord(const TfmGame &game, int type, const QString &level)
    {
        const std::vector<GameRecord> stored = gameRecords(db(), m_context.patient);
        ASSERT_EQ(stored.size(), 1u);
        const GameRecord &r = stored.front();
        EXPECT_EQ(r.type, type);
        EXPECT_EQ(r.level, level);
        EXPECT_EQ(r.score, QString::number(game.elapsedSeconds()));
        EXPECT_EQ(r.score, child<QLabel>(game, QStringLiteral("L_ScoreValue"))->text());
        EXPECT_EQ(r.patient, m_context.patient);
        EXPECT_EQ(r.user, kUser);
        EXPECT_EQ(r.plate, 0);
        EXPECT_EQ(r.date, QDate::currentDate().toString(m_context.dateFormat));
        EXPECT_TRUE(QTime::fromString(r.time, QStringLiteral("hh:mm:ss")).isValid())
            << r.time.toStdString();
    }

    std::shared_ptr<BallPath> m_route = std::make_shared<BallPath>();
    std::unique_ptr<practice::TF_Data> m_data;
    LoggedCalls m_calls;
    TAcqCg m_feed{m_calls.calls()};
    GameContext m_context;
};

// ---- "Poursuite de Balles" -----------------------------------------------------------

TEST_F(BallGames, ALevelDefinedInTheEditorIsPlayedToItsEndWithEveryBallInOrder)
{
    // Four balls on a circle; ball 1 carries number 2, ball 2 number 1, ball 3 number 4 and
    // ball 4 number 3.
    const QString expected = QStringLiteral(
        "02010403050607080910111213141516;0;-1;0;-1;0;-1;0;0;10;30;10;30;0;4;60;255;0;32768");
    {
        auto param = editor(kTypeClock);
        param->show();
        click(*param, QStringLiteral("B_Nouveau"));
        child<QLineEdit>(*param, QStringLiteral("E_Niveau"))->setText(QStringLiteral("Cercle"));
        const QStringList numbers = {"2", "1", "4", "3"};
        for (int k = 0; k < numbers.size(); ++k)
            QTest::keyClicks(child<QLineEdit>(*param, QStringLiteral("edBalle%1").arg(k + 1)),
                             numbers[k]);
        choose(*param, QStringLiteral("cbMouvement"), QStringLiteral("Absolu"));
        tick(*param, QStringLiteral("cbMire"), true);
        tick(*param, QStringLiteral("cbDiagonales"), true);
        tick(*param, QStringLiteral("cbSon"), true);
        choose(*param, QStringLiteral("cbTaillePerso"), QStringLiteral("30"));
        choose(*param, QStringLiteral("cbTailleBalles"), QStringLiteral("30"));
        choose(*param, QStringLiteral("cbType"), QStringLiteral("Cercle"));
        choose(*param, QStringLiteral("cbNombreBalles"), QStringLiteral("4"));
        choose(*param, QStringLiteral("cbDistance"), QStringLiteral("60"));
        // Four balls: the boxes of the twelve others are hidden.
        EXPECT_FALSE(child<QLineEdit>(*param, QStringLiteral("edBalle4"))->isHidden());
        EXPECT_TRUE(child<QLineEdit>(*param, QStringLiteral("edBalle5"))->isHidden());
        // Speed and trail are hidden in the absolute mode.
        EXPECT_TRUE(child<QComboBox>(*param, QStringLiteral("cbVitesse"))->isHidden());
        EXPECT_TRUE(child<QComboBox>(*param, QStringLiteral("cbChenille"))->isHidden());
        // The ball colour from the colour chooser (its answer: the colour value).
        messages::queueInput(QStringLiteral("32768"));
        click(*param, QStringLiteral("pnCouleurBalles"));
        messages::reset();

        // A typed distance out of range, then a ball number missing, are refused.
        choose(*param, QStringLiteral("cbDistance"), QStringLiteral("250"));
        click(*param, QStringLiteral("B_Valider"));
        choose(*param, QStringLiteral("cbDistance"), QStringLiteral("60"));
        child<QLineEdit>(*param, QStringLiteral("edBalle4"))->clear();
        click(*param, QStringLiteral("B_Valider"));
        EXPECT_EQ(messages::shown(),
                  (QStringList{QStringLiteral("Distance : valeur incorrecte."),
                               QStringLiteral("Veuillez remplir tous les numéros de balle !")}));
        EXPECT_TRUE(storedParams(kTypeClock).isEmpty());
        QTest::keyClicks(child<QLineEdit>(*param, QStringLiteral("edBalle4")), "3");
        screenshot(*param, QStringLiteral("ludora-clock-editor"));
        click(*param, QStringLiteral("B_Valider"));
        EXPECT_FALSE(param->editing());
        EXPECT_EQ(storedParams(kTypeClock), QStringList{expected});
        param->close();
    }
    messages::reset();

    auto game = window(kTypeClock);
    game->show();
    QCoreApplication::processEvents();
    auto *clock = dynamic_cast<TfmClock *>(game.get());
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(game->levels().size(), 1u);
    const QSize field = game->playfield()->size();
    const ClockLevel level = *parseClockLevel(expected);
    const std::vector<QRect> balls = clockBallRects(level, field);
    // The path goes through the balls in the order of their numbers.
    const std::vector<int> order = {1, 0, 3, 2};
    std::vector<BallPath::Stop> stops;
    for (int ball : order)
        stops.push_back(stopAt(balls[size_t(ball)].center(), field, kDwellOnBallS));
    m_route->setStops(stops);

    std::vector<int> caughtBalls;
    bool shot = false;
    Stepper watch([&] {
        const ChaseRound *round = clock->round();
        if (!round || game->state() != TfmGame::State::Running)
            return false;
        // A catch hides exactly the ball of the next number.
        for (size_t n = caughtBalls.size(); n < size_t(round->caught()); ++n) {
            caughtBalls.push_back(clock->order()[n]);
            EXPECT_TRUE(clock->ballPicture(clock->order()[n])->isHidden()) << n;
        }
        for (size_t n = size_t(round->caught()); n < clock->order().size(); ++n)
            EXPECT_TRUE(clock->ballPicture(clock->order()[n])->isVisible()) << n;
        if (!shot && round->caught() == 2) {
            shot = true;
            screenshot(*game, QStringLiteral("ludora-clock-game"));
        }
        return false;
    });
    messages::queueAnswer(QMessageBox::Cancel); // "Partie terminée !": not again
    click(*game, QStringLiteral("B_Lancer"));

    EXPECT_EQ(game->state(), TfmGame::State::Idle);
    EXPECT_EQ(messages::shown(), QStringList{kFinished});
    ASSERT_NE(clock->round(), nullptr);
    // The last catch ends the game at once.
    for (size_t n = caughtBalls.size(); n < size_t(clock->round()->caught()); ++n)
        caughtBalls.push_back(clock->order()[n]);
    EXPECT_EQ(clock->order(), order);
    EXPECT_EQ(caughtBalls, order);
    EXPECT_TRUE(clock->round()->finished());
    EXPECT_GE(game->elapsedSeconds(), 1);
    expectOneRecord(*game, kTypeClock, QStringLiteral("Cercle"));
    expectNoMoreReads();
    EXPECT_EQ(m_calls.count('s'), 1);
    // A sound at each catch, and the end's.
    EXPECT_EQ(game->sounds().played().count(QStringLiteral("BallGot.wav")), 4);
    EXPECT_EQ(game->sounds().played().count(QStringLiteral("Ballmissed.wav")), 1);
    std::cout << "[ measured ] " << m_feed.samplesPerSecond() << " samples per second, "
              << game->elapsedSeconds() << " s to catch 4 balls" << std::endl;
}

// ---- "Apparition de Balles" ----------------------------------------------------------

TEST_F(BallGames, TargetsDefinedOnTheEditorsGridAreCaughtOneAfterTheOtherWithReturns)
{
    // Targets 1, 2, 3 on cells 10, 29 and 52; back to the centre between two.
    const std::vector<int> cells = {10, 29, 52};
    {
        auto param = editor(kTypeTarget);
        param->show();
        click(*param, QStringLiteral("B_Nouveau"));
        child<QLineEdit>(*param, QStringLiteral("E_Niveau"))->setText(QStringLiteral("Trois"));
        auto *grid = child<TargetGrid>(*param, QStringLiteral("grGrille"));
        // A click on an empty cell writes the next number; a second click on it does not.
        for (int cell : {10, 29, 61})
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(cell).center());
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(10).center());
        EXPECT_EQ(grid->cells()[61], 3);
        click(*param, QStringLiteral("btEffacerDernier"));
        EXPECT_EQ(grid->cells()[61], 0);
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(52).center());
        choose(*param, QStringLiteral("cbMouvement"), QStringLiteral("Absolu & Traine"));
        EXPECT_FALSE(child<QComboBox>(*param, QStringLiteral("cbChenille"))->isHidden());
        EXPECT_TRUE(child<QComboBox>(*param, QStringLiteral("cbVitesse"))->isHidden());
        choose(*param, QStringLiteral("cbChenille"), QStringLiteral("5"));
        tick(*param, QStringLiteral("cbCentre"), true);
        tick(*param, QStringLiteral("cbMire"), true);
        choose(*param, QStringLiteral("cbTaillePerso"), QStringLiteral("30"));
        choose(*param, QStringLiteral("cbTempo"), QStringLiteral("1"));
        choose(*param, QStringLiteral("cbTailleBalles"), QStringLiteral("30"));
        messages::queueInput(QStringLiteral("65535")); // targets yellow
        click(*param, QStringLiteral("pnCouleurCibles"));
        messages::queueInput(QStringLiteral("128")); // numbers maroon
        click(*param, QStringLiteral("pnCouleurChiffres"));
        screenshot(*param, QStringLiteral("ludora-target-editor"));
        click(*param, QStringLiteral("B_Valider"));
        EXPECT_FALSE(param->editing());
        EXPECT_TRUE(messages::pendingAnswers() == 0);
        param->close();
    }
    const QStringList stored = storedParams(kTypeTarget);
    ASSERT_EQ(stored.size(), 1);
    const std::optional<TargetLevel> level = parseTargetLevel(stored.front());
    ASSERT_TRUE(level) << stored.front().toStdString();
    EXPECT_EQ(targetCells(*level), cells);
    EXPECT_EQ(level->moveMode, 2);
    EXPECT_EQ(level->trail, 5);
    EXPECT_TRUE(level->centred);
    EXPECT_EQ(level->targetColour, 65535u);
    EXPECT_EQ(level->numberColour, 128u);
    messages::reset();

    auto game = window(kTypeTarget);
    game->show();
    QCoreApplication::processEvents();
    auto *target = dynamic_cast<TfmTarget *>(game.get());
    ASSERT_NE(target, nullptr);
    const QSize field = game->playfield()->size();
    const QPoint centre = centreMarkerRect(field, ballPixels(level->ballSize)).center();
    // From the centre to each target and back.
    std::vector<BallPath::Stop> stops = {stopAt(centre, field, kDwellOnCentreS)};
    for (int cell : cells) {
        stops.push_back(stopAt(targetRect(cell, field, ballPixels(level->ballSize)).center(), field,
                               kDwellOnTargetS));
        stops.push_back(stopAt(centre, field, kDwellOnCentreS));
    }
    m_route->setStops(stops);

    int caught = 0;
    bool waited = false;
    bool shot = false;
    Stepper watch([&] {
        const ChaseRound *round = target->round();
        if (!round || game->state() != TfmGame::State::Running)
            return false;
        if (round->caught() > caught) {
            caught = round->caught();
            // Caught: the target hides, the next one waits for the return and its delay.
            EXPECT_TRUE(target->ballPicture(caught - 1)->isHidden());
            if (caught < 3) {
                EXPECT_TRUE(round->returning());
                EXPECT_TRUE(target->centreMarker()->isVisible());
                EXPECT_TRUE(target->ballPicture(caught)->isHidden());
                EXPECT_FALSE(target->appearanceWaiting());
            }
        }
        // Back at the centre: the marker hides and the delay runs.
        if (caught == 1 && target->appearanceWaiting()) {
            waited = true;
            EXPECT_FALSE(target->centreMarker()->isVisible());
            EXPECT_TRUE(target->ballPicture(1)->isHidden());
        }
        if (!shot && caught == 0 && m_feed.samples() > 5) {
            shot = true;
            screenshot(*game, QStringLiteral("ludora-target-game"));
        }
        return false;
    });
    messages::queueAnswer(QMessageBox::Cancel);
    click(*game, QStringLiteral("B_Lancer"));

    EXPECT_EQ(game->state(), TfmGame::State::Idle);
    EXPECT_EQ(messages::shown(), QStringList{kFinished});
    ASSERT_NE(target->round(), nullptr);
    EXPECT_EQ(target->round()->caught(), 3);
    EXPECT_EQ(caught, 2); // the last catch ends the game at once
    EXPECT_TRUE(waited);
    EXPECT_TRUE(shot);
    EXPECT_GE(game->elapsedSeconds(), 2); // two delays of a second
    expectOneRecord(*game, kTypeTarget, QStringLiteral("Trois"));
    expectNoMoreReads();
    std::cout << "[ measured ] " << m_feed.samplesPerSecond() << " samples per second, "
              << game->elapsedSeconds() << " s to catch 3 targets" << std::endl;
}

TEST_F(BallGames, PauseStopAndClosingHaltThePlateWithNoReadAfter)
{
    addLevel(kTypeTarget, QStringLiteral("Un"),
             QStringLiteral("z1") + QString(QStringLiteral("xx")).repeated(kGridCells - 1) +
                 QStringLiteral(";0;0;0;0;0;0;10;30;10;1;30;255;0"));
    auto game = window(kTypeTarget);
    game->show();
    QCoreApplication::processEvents();
    // The path stays far from the target: the game goes on until it is stopped.
    m_route->setStops({{-40.0, -40.0, 1.0}, {-30.0, -45.0, 1.0}});
    auto *pause = child<QPushButton>(*game, QStringLiteral("B_Pause"));

    // A few samples, then "Pause": the loop ends, the plate halts, no read follows.
    Stepper pauser([&] {
        if (m_feed.samples() < 10)
            return false;
        pause->click();
        return true;
    });
    click(*game, QStringLiteral("B_Lancer"));
    EXPECT_EQ(game->state(), TfmGame::State::Paused);
    expectNoMoreReads();
    EXPECT_EQ(m_calls.count('h'), 1);
    // Closing is refused while the game is paused.
    game->close();
    EXPECT_TRUE(game->isVisible());

    // "Pause" released: the plate streams again; "Stop" halts it for good.
    const int readsAtPause = m_calls.count('r');
    Stepper stopper([&] {
        if (m_calls.count('r') < readsAtPause + 10)
            return false;
        click(*game, QStringLiteral("B_Stop"));
        return true;
    });
    pause->click();
    EXPECT_EQ(game->state(), TfmGame::State::Idle);
    EXPECT_EQ(m_calls.count('s'), 2);
    EXPECT_EQ(m_calls.count('h'), 2);
    expectNoMoreReads();
    EXPECT_TRUE(gameRecords(db(), m_context.patient).empty());

    // Closed when idle: nothing more is read, nothing is recorded.
    game->close();
    EXPECT_FALSE(game->isVisible());
    expectNoMoreReads();
    EXPECT_FALSE(m_feed.streaming());
    EXPECT_TRUE(gameRecords(db(), m_context.patient).empty());
}

TEST_F(BallGames, RandomOrderNumbersTheBallsAfreshAtEachLoad)
{
    // Sixteen balls numbered at random, a cross; then a level whose numbers repeat.
    const QString random = QStringLiteral(
        "00000000000000000000000000000000;0;-1;0;0;0;0;-1;0;10;20;10;20;0;16;40;255;0;16711680");
    addLevel(kTypeClock, QStringLiteral("Hasard"), random);
    addLevel(kTypeClock, QStringLiteral("Doublons"),
             QStringLiteral("01010304050607080910111213141516;0;0;0;0;0;0;0;0;10;20;10;20;0;"
                            "16;40;255;0;16711680"));
    m_context.level = QStringLiteral("Hasard");
    auto game = window(kTypeClock);
    game->show();
    QCoreApplication::processEvents();
    auto &clock = dynamic_cast<TfmClock &>(*game);
    ASSERT_NE(clock.round(), nullptr);
    const std::vector<int> first = clock.order();
    // Each ball's label shows the number it carries; number 1 is the ball to catch.
    for (size_t n = 0; n < first.size(); ++n)
        EXPECT_EQ(clock.numberLabel(first[n])->text(), QString::number(n + 1));
    game->resize(game->size() + QSize(20, 20)); // loaded again for the new size
    QCoreApplication::processEvents();
    EXPECT_NE(clock.order(), first);

    // The cross of the playfield is drawn for a level that asks for it only.
    const auto crossDrawn = [&game] {
        const QImage field = game->playfield()->grab().toImage();
        const QColor line = field.pixelColor(field.width() / 2, 2);
        return line != field.pixelColor(field.width() / 2 + 3, 2);
    };
    EXPECT_TRUE(crossDrawn());
    ASSERT_TRUE(game->selectLevel(QStringLiteral("Doublons")));
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.round(), nullptr);
    EXPECT_TRUE(clock.ballPicture(0)->isHidden());
    EXPECT_FALSE(crossDrawn());
}

TEST_F(BallGames, StopCancelsTheNextTargetsAppearance)
{
    // Two targets a second apart; the path stays on the first one.
    const QString grid =
        QStringLiteral("z1") + QString(QStringLiteral("xx")).repeated(62) + QStringLiteral("z2");
    addLevel(kTypeTarget, QStringLiteral("Deux"),
             grid + QStringLiteral(";0;0;0;0;0;0;10;30;10;1;30;255;0"));
    auto game = window(kTypeTarget);
    game->show();
    QCoreApplication::processEvents();
    auto &target = dynamic_cast<TfmTarget &>(*game);
    const QSize field = game->playfield()->size();
    m_route->setStops({stopAt(targetRect(0, field, ballPixels(30)).center(), field, 1.0)});
    Stepper stopper([&] {
        if (!target.round() || target.round()->caught() < 1 || !target.appearanceWaiting())
            return false;
        click(*game, QStringLiteral("B_Stop"));
        return true;
    });
    click(*game, QStringLiteral("B_Lancer"));
    EXPECT_EQ(game->state(), TfmGame::State::Idle);
    EXPECT_FALSE(target.appearanceWaiting());
    EXPECT_TRUE(target.ballPicture(1)->isHidden());
    expectNoMoreReads();
}

TEST_F(BallGames, PauseFreezesTheNextTargetsAppearance)
{
    // Two targets a second apart; the path stays on the first one.
    constexpr int kDelayMs = 1000;
    const QString grid =
        QStringLiteral("z1") + QString(QStringLiteral("xx")).repeated(62) + QStringLiteral("z2");
    addLevel(kTypeTarget, QStringLiteral("Deux"),
             grid + QStringLiteral(";0;0;0;0;0;0;10;30;10;1;30;255;0"));
    auto game = window(kTypeTarget);
    game->show();
    QCoreApplication::processEvents();
    auto &target = dynamic_cast<TfmTarget &>(*game);
    const QSize field = game->playfield()->size();
    m_route->setStops({stopAt(targetRect(0, field, ballPixels(30)).center(), field, 1.0)});
    auto *pause = child<QPushButton>(*game, QStringLiteral("B_Pause"));

    // "Pause" as soon as target 1 is caught: the delay stops where it was.
    Stepper pauser([&] {
        if (!target.round() || target.round()->caught() < 1 || !target.appearanceWaiting())
            return false;
        pause->click();
        return true;
    });
    click(*game, QStringLiteral("B_Lancer"));
    ASSERT_EQ(game->state(), TfmGame::State::Paused);
    const int left = target.appearanceRemainingMs();
    EXPECT_GT(left, 0);
    // Longer than the whole delay: still paused, target 2 does not show.
    QTest::qWait(kDelayMs + kDelayMs / 2);
    EXPECT_TRUE(target.ballPicture(1)->isHidden());
    EXPECT_TRUE(target.appearanceWaiting());
    EXPECT_EQ(target.appearanceRemainingMs(), left);

    // "Pause" up: the rest of the delay runs, then target 2 shows.
    bool resumedFromLeft = false;
    const QDeadlineTimer deadline(kDeadlineMs);
    Stepper stopper([&] {
        if (!resumedFromLeft) {
            resumedFromLeft = true;
            EXPECT_LE(target.appearanceRemainingMs(), left);
        }
        if (target.ballPicture(1)->isHidden() && !deadline.hasExpired())
            return false;
        click(*game, QStringLiteral("B_Stop"));
        return true;
    });
    pause->click();
    EXPECT_EQ(game->state(), TfmGame::State::Idle);
    EXPECT_FALSE(target.ballPicture(1)->isHidden());
    EXPECT_FALSE(target.appearanceWaiting());
    expectNoMoreReads();
}

// ---- Levels that do not hold together ------------------------------------------------

TEST_F(BallGames, ALevelThatDoesNotFitItsGameShowsAnEmptyPlayfield)
{
    // A level each game plays, with the cross and the diagonals; then one whose text does
    // not have the game's values at all, chosen in the level list; then no level.
    const QString grid =
        QStringLiteral("z1") + QString(QStringLiteral("xx")).repeated(kGridCells - 1);
    const struct
    {
        int type;
        QString playable;
    } kGames[] = {
        {kTypeClock, QStringLiteral("02010403050607080910111213141516;0;-1;0;-1;0;0;0;0;10;30;"
                                    "10;30;0;4;60;255;0;32768")},
        {kTypeTarget, grid + QStringLiteral(";0;-1;0;-1;0;0;10;30;10;1;30;255;0")},
    };
    for (const auto &g : kGames) {
        SCOPED_TRACE(g.type);
        addLevel(g.type, QStringLiteral("Jouable"), g.playable);
        addLevel(g.type, QStringLiteral("Court"), QStringLiteral("abc;def"));
        m_context.level = QStringLiteral("Jouable");
        auto game = window(g.type);
        game->show();
        QCoreApplication::processEvents();
        auto &chase = dynamic_cast<TfmBallChase &>(*game);
        // Nothing but the playfield's colour: no ball, number, character, marker or line.
        const auto playfieldEmpty = [&] {
            const QImage field = game->playfield()->grab().toImage();
            for (int y = 0; y < field.height(); ++y)
                for (int x = 0; x < field.width(); ++x)
                    if (field.pixelColor(x, y) != m_context.playfield)
                        return false;
            return chase.round() == nullptr;
        };
        ASSERT_NE(chase.round(), nullptr);
        EXPECT_TRUE(chase.ballPicture(0)->isVisible());
        EXPECT_FALSE(playfieldEmpty());

        ASSERT_TRUE(game->selectLevel(QStringLiteral("Court")));
        QCoreApplication::processEvents();
        EXPECT_TRUE(chase.ballPicture(0)->isHidden());
        EXPECT_TRUE(playfieldEmpty());

        ASSERT_TRUE(game->selectLevel(QStringLiteral("Jouable")));
        QCoreApplication::processEvents();
        EXPECT_FALSE(playfieldEmpty());
        for (const LevelRecord &level : game->levels())
            ASSERT_TRUE(deleteLevel(db(), level.key));
        game->refreshLevels();
        QCoreApplication::processEvents();
        EXPECT_EQ(game->currentLevel(), nullptr);
        EXPECT_TRUE(playfieldEmpty());
    }
}

TEST_F(BallGames, LevelTextsThatDoNotHoldTogetherAreRefusedAndNeverCrashAGame)
{
    const QString clock = QStringLiteral(
        "02010403050607080910111213141516;0;0;0;0;0;0;0;0;10;30;10;30;0;4;60;255;0;32768");
    const QString grid = QStringLiteral("z1") + QString(QStringLiteral("xx")).repeated(63);
    const QString target = grid + QStringLiteral(";0;0;0;0;0;0;10;30;10;1;30;255;0");
    const auto field = [](const QString &text, int position, const QString &value) {
        QStringList values = text.split(QLatin1Char(';'));
        values[position - 1] = value;
        return values.join(QLatin1Char(';'));
    };
    const struct
    {
        const char *what;
        int type;
        QString param;
    } kCases[] = {
        {"empty", kTypeClock, QString()},
        {"too short", kTypeClock, clock.section(QLatin1Char(';'), 0, 10)},
        {"letters", kTypeClock, QStringLiteral("abc;def")},
        {"numbers cut short", kTypeClock, field(clock, 1, QStringLiteral("0201"))},
        {"a ball number twice", kTypeClock,
         field(clock, 1, QStringLiteral("02020403050607080910111213141516"))},
        {"distance out of range", kTypeClock, field(clock, 16, QStringLiteral("900"))},
        {"four balls on a quarter", kTypeClock, field(clock, 14, QStringLiteral("2"))},
        {"huge colour", kTypeClock, field(clock, 17, QStringLiteral("99999999999"))},
        {"empty", kTypeTarget, QString()},
        {"grid only", kTypeTarget, grid},
        {"grid cut short", kTypeTarget, field(target, 1, grid.left(100))},
        {"no target", kTypeTarget, field(target, 1, QString(QStringLiteral("xx")).repeated(64))},
        {"target 2 without 1", kTypeTarget, field(target, 1, QStringLiteral("z2") + grid.mid(2))},
        {"delay out of range", kTypeTarget, field(target, 11, QStringLiteral("7"))},
    };
    int n = 0;
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Bad %1").arg(++n);
        addLevel(c.type, name, c.param);
        m_context.level = name;
        messages::reset();

        // The game shows an empty playfield and refuses to start, with a message.
        {
            auto game = window(c.type);
            game->show();
            QCoreApplication::processEvents();
            ASSERT_NE(game->currentLevel(), nullptr);
            EXPECT_EQ(game->currentLevel()->name, name);
            click(*game, QStringLiteral("B_Lancer"));
            EXPECT_EQ(game->state(), TfmGame::State::Idle);
            ASSERT_EQ(messages::shown().size(), 1);
            EXPECT_TRUE(messages::shown().front().startsWith(kNotPlayable))
                << messages::shown().front().toStdString();
            EXPECT_EQ(m_calls.count('s'), 0);
            EXPECT_EQ(dynamic_cast<TfmBallChase &>(*game).round(), nullptr);
            game->resize(game->size() + QSize(40, 40)); // a reload at another size
            QCoreApplication::processEvents();
        }
        messages::reset();

        // The editor shows what it can; validating it as it stands is refused.
        {
            auto param = editor(c.type);
            param->show();
            const int row = int(param->levels().size()) - 1;
            param->selectRow(row);
            click(*param, QStringLiteral("B_Modifier"));
            click(*param, QStringLiteral("B_Valider"));
            EXPECT_EQ(messages::shown().size(), 1);
            EXPECT_TRUE(param->editing());
            click(*param, QStringLiteral("B_Annuler"));
            EXPECT_EQ(param->levels()[size_t(row)].param, c.param);
        }
    }
    EXPECT_TRUE(gameRecords(db(), m_context.patient).empty());
}

} // namespace

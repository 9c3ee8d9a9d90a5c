// The game window and the level editor that every game derives from, driven through a
// small test game against the simulated force plate: a game stopped in the middle leaves
// no record, a finished game leaves exactly one whether or not it is played again, pause,
// stop and the end halt the plate with no read after, closing is refused while a game
// runs, a scenario step plays and closes by itself; level names are unique per game, the
// editor's edit-mode rules hold, and closing the editor refreshes the game's level list.
// Screenshots of the window and of the editor go to build/screenshots.
#include "GameAssets.h"
#include "GameCatalogue.h"
#include "GameRecords.h"
#include "GameSounds.h"
#include "Playfield.h"
#include "TfmColor.h"
#include "TfmGame.h"
#include "TfmGameParam.h"

#include "PlateFixture.h"

#include "MessageBoxes.h"
#include "TF_Data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

using namespace training;
using namespace training::games;
using namespace training::test;
namespace messages = practice::messages;

namespace {

// These texts are compared word for word with messages::shown(), so a change of wording in the
// game or the editor has to be made here too.
const QString kPlayAgain = QStringLiteral("Voulez-vous rejouer ?");
const QString kFinished = QStringLiteral("Partie terminée ! Voulez-vous rejouer ?");
const QString kNameUsed = QStringLiteral("Ce code est déjà utilisé ! Veuillez le modifier.");
const QString kFillAll = QStringLiteral("Veuillez remplir tous les champs !");
const QString kEditing = QStringLiteral("Mode édition activé ... Vous devez valider ou annuler !");
constexpr int kUser = 1;

// The test game's level: the samples that win it, the sound, the movement mode, the speed.
LevelLayout testLayout()
{
    // The order of the fields is the contract of this whole test: loadLevel(), showValues() and
    // collectValues() address them by index, and the levels are stored in the same order.
    // "15;-1;1;05" reads as 15 samples to win, sound on, the second movement mode and speed 05.
    return {LevelField::whole(1, 1000), LevelField::check(),
            LevelField::choiceIndex({QStringLiteral("Absolu"), QStringLiteral("Différentiel")}),
            LevelField::choiceText({QStringLiteral("05"), QStringLiteral("10")})};
}

// A game won after a number of samples; the character follows the centre of pressure.
class TestGame : public TfmGame
{
public:
    static constexpr int kCharacterPx = 30;

    // Game and editor below are both built on testLayout(), so a level written by one can be read
    // by the other.
    TestGame(int type, const GameContext &context)
        : TfmGame(type, testLayout(), context)
    {
        setObjectName(QStringLiteral("fmTestGame"));
        // The label is a child of the playfield, which owns it, so its geometry is in playfield
        // coordinates and compares directly with the playfield's size.
        m_character = new QLabel(playfield());
        m_character->setObjectName(QStringLiteral("Personnage"));
        m_character->setStyleSheet(QStringLiteral("background: orange; border-radius: 15px"));
    }

    // The counters are the tests' view into the sampling: moves() counts the samples since the
    // last load, loads() counts how often a level was put on the playfield.
    int moves() const { return m_moves; }
    int loads() const { return m_loads; }
    QRect character() const { return m_character->geometry(); }

protected:
    void loadLevel(const LevelRecord &level) override
    {
        ++m_loads;
        // The values are read without a check, so the base class must pass valid levels only; the
        // malformed-level test verifies this by expecting loads() to stay at 0.
        m_toWin = level.values->whole(0);
        m_sound = level.values->checked(1);
        const QSize size = playfield()->size();
        // The start position depends on the playfield's current size, so a resize needs a new load
        // to centre the character again. In a field 600 px wide the left edge is (600 - 30) / 2 =
        // 285.
        const QRect head((size.width() - kCharacterPx) / 2, (size.height() - kCharacterPx) / 2,
                         kCharacterPx, kCharacterPx);
        // The speed is stored as the text of its drop-down entry; toInt() reads base 10, so "05"
        // becomes 5 in spite of the leading zero.
        m_object = SteeredObject(moveModeFromValue(level.values->whole(2)), head, 1,
                                 level.values->text(3).toInt());
        m_character->setGeometry(head);
        // Each load starts the count over. Without this a game played again would be won by its
        // first sample, since the count would already have reached m_toWin.
        m_moves = 0;
    }
    void onSample(float xMm, float yMm) override
    {
        // The character is moved before the count is tested, so the winning sample is still shown.
        // With m_toWin at 15 it is the fifteenth call that ends the game.
        m_object.move(xMm, yMm, playfield()->size());
        m_character->setGeometry(m_object.head());
        if (++m_moves >= m_toWin)
            endGame();
    }
    // This gives the base class the check box of the loaded level; the finished-game test turns it
    // on with -1 and expects a sound in sounds().played().
    bool levelHasSound() const override { return m_sound; }
    void drawPlayfield(QPainter &painter) override
    {
        // A centre cross, as the ball games draw it.
        const QRect r = playfield()->rect();
        painter.drawLine(r.center().x(), 0, r.center().x(), r.height());
        painter.drawLine(0, r.center().y(), r.width(), r.center().y());
    }

private:
    QLabel *m_character;
    // A placeholder without a size or a real speed, replaced by loadLevel() before the first
    // sample can move it.
    SteeredObject m_object{MoveMode::Absolute, QRect(), 1, 1};
    int m_toWin = 1;
    bool m_sound = false;
    int m_moves = 0;
    int m_loads = 0;
};

// The editor counterpart of TestGame: it builds one input per layout field, fills them from a
// level in showValues() and turns them back into texts in collectValues().
class TestGameParam : public TfmGameParam
{
public:
    TestGameParam(int type, const GameContext &context)
        : TfmGameParam(type, testLayout(), context, true)
    {
        setObjectName(QStringLiteral("fmTestGameParam"));
        // The numeric box is editable, so its three entries are suggestions and other numbers,
        // such as 15 or 1000, can be typed.
        m_samples = addDropDown(QStringLiteral("cbEchantillons"), QStringLiteral("Echantillons :"),
                                {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50")},
                                DropDown::Numeric);
        m_sound = addCheck(QStringLiteral("cbSon"), QStringLiteral("Son :"));
        m_mode = addDropDown(QStringLiteral("cbMouvement"), QStringLiteral("Mouvement :"),
                             {QStringLiteral("Absolu"), QStringLiteral("Différentiel")},
                             DropDown::ListOnly);
        // The last argument is the value a new level starts with, where the other drop-downs start
        // empty. It matters because this row can be hidden: an absolute-mode level would otherwise
        // carry an empty speed that the user has no way to fill in.
        m_speed = addDropDown(QStringLiteral("cbVitesse"), QStringLiteral("Vitesse :"),
                              {QStringLiteral("05"), QStringLiteral("10")}, DropDown::ListOnly,
                              QStringLiteral("10"));
        // Speed is offered in the differential mode only.
        connect(m_mode, &QComboBox::currentIndexChanged, this,
                [this](int index) { setRowVisible(m_speed, index == 1); });
        // Connecting does not call the handler, so the first state is set by hand. Afterwards
        // index 1 shows the row, while 0 and the unselected -1 both hide it.
        setRowVisible(m_speed, false);
    }

protected:
    void showValues(const LevelRecord &level) override
    {
        // An unreadable level has no values to show; returning here leaves the inputs as they
        // were.
        if (!level.valid())
            return;
        // The edit text is set instead of an index because a stored number need not be among the
        // suggestions.
        m_samples->setEditText(level.values->text(0));
        m_sound->setChecked(level.values->checked(1));
        m_mode->setCurrentIndex(level.values->whole(2));
        // The stored text has to match an entry exactly: "05" is found, while "5" would leave the
        // selection of a list-only box unchanged.
        m_speed->setCurrentText(level.values->text(3));
    }
    QStringList collectValues() const override
    {
        // The texts must follow the order of testLayout(). 20 samples, no sound, "Absolu" and
        // speed 10 give 20, 0, 0, 10, which the editor test finds stored as "20;0;0;10".
        return {m_samples->currentText(), checkText(m_sound->isChecked()),
                QString::number(m_mode->currentIndex()), m_speed->currentText()};
    }

private:
    QComboBox *m_samples;
    QCheckBox *m_sound;
    QComboBox *m_mode;
    QComboBox *m_speed;
};

// Looks a widget up by object name at any depth below the parent. A missing one is recorded as a
// failure and null is returned; ASSERT_NE cannot be used here, as it needs a function returning
// void.
template <typename T> T *child(const QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void screenshot(QWidget &widget, const QString &name)
{
    // Pending layout and resize events are handled first, so the picture shows the widget in its
    // final arrangement.
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    // The result of mkpath() is not looked at: if the folder could not be made, save() fails and
    // is reported here.
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Runs step each turn of the event loop (inside the game's sampling loop) until it
// returns true.
class Stepper : public QObject
{
public:
    // A click on "Lancer" returns only when the sampling loop has ended, so a test must act from
    // inside that loop. It creates a Stepper before the click; the step waits for its condition by
    // returning false, then acts once and returns true. Steps capture locals by reference, so
    // those are declared before the Stepper and outlive it.
    explicit Stepper(std::function<bool()> step)
        : m_step(std::move(step))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_step())
                m_timer.stop();
        });
        // With an interval of 0 the timer fires whenever the event loop has worked off its pending
        // events. Starting it runs nothing yet; the first step comes with the next turn of the
        // loop.
        m_timer.start(0);
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
};

// Every test gets its own database with one patient, a plate whose calls are logged, and a context
// joining them. Tests adjust m_context before they build a game or an editor from it.
class GameFrame : public PlateFixture
{
protected:
    void SetUp() override
    {
        PlateFixture::SetUp();
        // A failed ASSERT in the base SetUp() leaves only that function, so it has to be checked
        // here before m_app is used.
        if (HasFatalFailure())
            return;
        messages::reset();
        m_data = std::make_unique<practice::TF_Data>(m_app + QStringLiteral("/DATA"),
                                                     QStringLiteral("gameframe"));
        QString error;
        ASSERT_TRUE(m_data->open(&error)) << error.toStdString();
        QSqlQuery query(db());
        ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, FK_USE, POINTURE, TAILLE) "
                           "VALUES ('Martin', 'Jeanne', '1960-05-04', 1, '38', '160')")))
            << query.lastError().text().toStdString();
        // The generated key is kept because the games are stored for this patient and read back
        // with gameRecords() under the same key.
        m_patient = query.lastInsertId().toInt();
        m_context.database = db();
        m_context.appFolder = m_app;
        m_context.patient = m_patient;
        m_context.user = kUser;
        m_context.playfield = QColor(0xF4, 0xF0, 0xE0);
        m_context.feed = &m_feed;
    }
    void TearDown() override
    {
        // The context holds a database handle, and Qt expects no handle to be left when a
        // connection is removed, so it is cleared before m_data goes.
        m_context = GameContext();
        m_data.reset();
        // Answers queued but not used would otherwise be taken by the next test.
        messages::reset();
        PlateFixture::TearDown();
    }

    QSqlDatabase db() const { return m_data->database(); }

    void addLevel(int type, const QString &name, const QString &param)
    {
        // The parameter text is stored as given, without being held against a layout; this is how
        // the malformed-level test gets a level with too few values into the database.
        LevelRecord level;
        level.type = type;
        level.name = name;
        level.param = param;
        ASSERT_EQ(saveLevel(db(), &level), LevelSave::Saved);
    }
    int records() const
    {
        // Counts the games of all patients and types. A failed query gives -1, which cannot be
        // mistaken for "no record".
        QSqlQuery query(db());
        query.exec(QStringLiteral("SELECT COUNT(*) FROM Jeu"));
        return query.next() ? query.value(0).toInt() : -1;
    }
    // No read follows the last halt, even after the pending events ran.
    void expectNoMoreReads()
    {
        // The log has one letter per plate call: s for start, r for read, h for halt. The last
        // must be a halt; then the event loop is turned once so that a left-over timer could still
        // read, and the number of reads must not change.
        EXPECT_TRUE(plateHalted());
        ASSERT_FALSE(m_calls.log.empty());
        EXPECT_EQ(m_calls.log.back(), 'h');
        const int reads = m_calls.count('r');
        QCoreApplication::processEvents();
        EXPECT_EQ(m_calls.count('r'), reads);
    }

    std::unique_ptr<practice::TF_Data> m_data;
    int m_patient = 0;
    LoggedCalls m_calls;
    // Members are built in the order of declaration, so m_calls has to stay above m_feed, which
    // takes its calls from it.
    TAcqCg m_feed{m_calls.calls()};
    GameContext m_context;
};

// The level needs 1000 samples and is stopped from a Stepper after 20, so the game can end only
// through "Stop". All checks after the click on "Lancer" see the state once the loop is over.
TEST_F(GameFrame, StopInTheMiddleLeavesNoRecordAndHaltsThePlate)
{
    addLevel(kTypeClock, QStringLiteral("Long"), QStringLiteral("1000;0;0;10"));
    TestGame game(kTypeClock, m_context);
    game.show();
    ASSERT_EQ(game.levels().size(), 1u);
    auto *stop = child<QPushButton>(game, QStringLiteral("B_Stop"));
    auto *lancer = child<QPushButton>(game, QStringLiteral("B_Lancer"));
    EXPECT_FALSE(stop->isEnabled());
    QRect moved;
    Stepper stepper([&] {
        if (game.moves() < 20)
            return false;
        EXPECT_EQ(game.state(), TfmGame::State::Running);
        EXPECT_FALSE(lancer->isEnabled());
        EXPECT_FALSE(child<QComboBox>(game, QStringLiteral("cbNiveau"))->isEnabled());
        screenshot(game, QStringLiteral("ludora-game-frame"));
        // The position is kept before "Stop", since any later load puts the character back in the
        // centre.
        moved = game.character();
        stop->click();
        return true;
    });
    lancer->click();

    EXPECT_EQ(game.state(), TfmGame::State::Idle);
    EXPECT_TRUE(lancer->isEnabled());
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(game.records().empty());
    expectNoMoreReads();
    // Exactly one start and one halt: stopping must not halt the plate a second time when the loop
    // ends.
    EXPECT_EQ(m_calls.count('s'), 1);
    EXPECT_EQ(m_calls.count('h'), 1);
    // The character followed the path: 20 mm forward is above the origin, at two thirds of
    // the playfield's height.
    EXPECT_LT(moved.center().y(), game.playfield()->height() * 2 / 3);
    EXPECT_NE(moved.center().x(), game.playfield()->width() / 2);
    std::cout << "[ measured ] " << m_feed.samplesPerSecond() << " samples per second" << std::endl;

    // A new size: the buttons 50 px above the bottom edge, the playfield 30 px from the
    // right edge and 60 px above the buttons, the level loaded again for that size.
    const int loads = game.loads();
    // A maximised or full-screen state is left first so that resize() decides the size. The ASSERT
    // below stops the test if the window got another size, as the positions are worked out from
    // 1000 x 700.
    game.setWindowState(Qt::WindowNoState);
    game.resize(1000, 700);
    QCoreApplication::processEvents();
    ASSERT_EQ(game.size(), QSize(1000, 700));
    EXPECT_EQ(lancer->geometry().top(), 700 - TfmGame::kButtonsAboveBottomPx);
    const QRect field = game.playfield()->geometry();
    // QRect::right() and bottom() give the last pixel inside, hence the + 1. The playfield ends at
    // 1000 - 30 = 970, so right() is 969; the buttons start at 650 and the playfield ends at 590,
    // so bottom() is 589.
    EXPECT_EQ(field.right() + 1, 1000 - TfmGame::kPlayfieldRightMarginPx);
    EXPECT_EQ(field.bottom() + 1, lancer->geometry().top() - TfmGame::kPlayfieldAboveButtonsPx);
    EXPECT_GT(game.loads(), loads);
    // The character's position is relative to the playfield, so the field is moved to the origin
    // before the centres are compared.
    EXPECT_EQ(game.character().center(), field.translated(-field.topLeft()).center());
}

// Three finished games with different answers to the question at the end. The answers are queued
// before each click, because the whole game and its questions run inside click().
TEST_F(GameFrame, AFinishedGameLeavesOneRecordWhetherOrNotItIsPlayedAgain)
{
    addLevel(kTypeClock, QStringLiteral("Court"), QStringLiteral("15;-1;1;05"));
    // The same format is used further down to read the stored date back.
    m_context.dateFormat = QStringLiteral("dd/MM/yyyy");
    TestGame game(kTypeClock, m_context);
    game.show();
    auto *lancer = child<QPushButton>(game, QStringLiteral("B_Lancer"));

    // Refused: the game ends, one record, the plate halts.
    messages::queueAnswer(QMessageBox::Cancel);
    // The stored time has whole seconds. A game begun at 10:00:00.7 and ended in the same second
    // is stored as 10:00:00, earlier than its start; the second taken off here allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    lancer->click();
    EXPECT_EQ(game.state(), TfmGame::State::Idle);
    EXPECT_EQ(messages::shown(), QStringList{kFinished});
    ASSERT_EQ(records(), 1);
    expectNoMoreReads();
    const std::vector<GameRecord> stored = gameRecords(db(), m_patient, kTypeClock);
    ASSERT_EQ(stored.size(), 1u);
    const GameRecord &r = stored.front();
    EXPECT_EQ(r.level, QStringLiteral("Court"));
    EXPECT_EQ(r.score, QString::number(game.elapsedSeconds()));
    EXPECT_EQ(r.user, kUser);
    EXPECT_EQ(r.plate, 0);
    const QDateTime end(QDate::fromString(r.date, QStringLiteral("dd/MM/yyyy")),
                        QTime::fromString(r.time, QStringLiteral("hh:mm:ss")));
    EXPECT_TRUE(end.isValid()) << r.date.toStdString() << ' ' << r.time.toStdString();
    EXPECT_GE(end, before);
    // The level has its sound switched on, and the whole game plays this one sound only.
    EXPECT_EQ(game.sounds().played(), QStringList{QLatin1String(kSoundBallMissed)});

    // "Lancer" again asks first; a refusal starts nothing.
    messages::reset();
    messages::queueAnswer(QMessageBox::Cancel);
    lancer->click();
    EXPECT_EQ(messages::shown(), QStringList{kPlayAgain});
    EXPECT_EQ(m_calls.count('s'), 1);

    // Accepted, then played again at the end without a new start of the plate: two more.
    messages::reset();
    // The first answer goes to the question before the start, the other two to the ends of the
    // games. That makes two more records, 1 + 2 = 3, but only one more start and one more halt, as
    // the replay keeps the plate running.
    for (auto answer : {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Cancel})
        messages::queueAnswer(answer);
    lancer->click();
    EXPECT_EQ(messages::shown(), (QStringList{kPlayAgain, kFinished, kFinished}));
    EXPECT_EQ(records(), 3);
    EXPECT_EQ(m_calls.count('s'), 2);
    EXPECT_EQ(m_calls.count('h'), 2);
    expectNoMoreReads();
}

TEST_F(GameFrame, PauseHaltsThePlateAndClosingIsRefusedWhileAGameRuns)
{
    addLevel(kTypeClock, QStringLiteral("Long"), QStringLiteral("1000;0;1;10"));
    TestGame game(kTypeClock, m_context);
    game.show();
    auto *pause = child<QPushButton>(game, QStringLiteral("B_Pause"));
    int paused = 0;
    Stepper pauser([&] {
        if (game.moves() < 10)
            return false;
        // close() returns false when the window refuses, here from inside the running loop and
        // below once more while paused.
        EXPECT_FALSE(game.close());
        EXPECT_TRUE(game.isVisible());
        pause->click();
        // Taken right after the click, so the comparison below shows that no sample was delivered
        // after the pause.
        paused = game.moves();
        return true;
    });
    child<QPushButton>(game, QStringLiteral("B_Lancer"))->click();

    // The loop ended with the pause: the plate halts and nothing moves.
    EXPECT_EQ(game.state(), TfmGame::State::Paused);
    EXPECT_TRUE(pause->isChecked());
    expectNoMoreReads();
    EXPECT_EQ(game.moves(), paused);
    EXPECT_FALSE(game.close());
    EXPECT_TRUE(game.isVisible());

    // Released: the plate streams again until "Stop".
    Stepper stopper([&] {
        // Ten samples beyond the paused count show that the plate really streams again before
        // "Stop" is pressed.
        if (game.moves() < paused + 10)
            return false;
        child<QPushButton>(game, QStringLiteral("B_Stop"))->click();
        return true;
    });
    pause->click();
    EXPECT_EQ(game.state(), TfmGame::State::Idle);
    EXPECT_FALSE(pause->isChecked());
    // Resuming is a new start of the plate, so pause and stop together give two starts and two
    // halts.
    EXPECT_EQ(m_calls.count('s'), 2);
    expectNoMoreReads();
    EXPECT_EQ(records(), 0);

    // Idle: the window closes.
    EXPECT_TRUE(game.close());
    EXPECT_FALSE(game.isVisible());
    EXPECT_EQ(m_calls.count('h'), 2);
}

TEST_F(GameFrame, AScenarioStepPlaysItsLevelForItsDurationAndClosesItself)
{
    addLevel(kTypeClock, QStringLiteral("Premier"), QStringLiteral("1000;0;0;10"));
    // The two levels differ in name only, and the scenario asks for the second, so a game that
    // simply took the first would be noticed.
    addLevel(kTypeClock, QStringLiteral("Scénario"), QStringLiteral("1000;0;0;10"));
    m_context.scenario = true;
    m_context.scenarioSeconds = 2;
    m_context.level = QStringLiteral("Scénario");
    TestGame game(kTypeClock, m_context);
    game.show();
    EXPECT_EQ(game.currentLevel()->name, QStringLiteral("Scénario"));

    // Nothing is clicked: the game has to start by itself, so the test turns the event loop until
    // the window closes. The deadline keeps a game that never closes from hanging the test.
    QDeadlineTimer deadline(kDeadlineMs);
    while (game.isVisible() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(game.isVisible());
    // A scenario step ends without the question whether to play again; no answer is queued for
    // one.
    EXPECT_TRUE(messages::shown().isEmpty());
    const std::vector<GameRecord> stored = gameRecords(db(), m_patient);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().level, QStringLiteral("Scénario"));
    EXPECT_EQ(stored.front().score, QStringLiteral("2"));
    expectNoMoreReads();
}

TEST_F(GameFrame, AMalformedLevelIsListedButNeverPlayed)
{
    // Two values where the layout has four: the level is saved and listed, but its values cannot
    // be read.
    addLevel(kTypeClock, QStringLiteral("Abîmé"), QStringLiteral("15;-1"));
    TestGame game(kTypeClock, m_context);
    game.show();
    ASSERT_EQ(game.levels().size(), 1u);
    EXPECT_FALSE(game.levels().front().valid());
    EXPECT_EQ(game.loads(), 0);
    child<QPushButton>(game, QStringLiteral("B_Lancer"))->click();
    EXPECT_EQ(game.state(), TfmGame::State::Idle);
    ASSERT_EQ(messages::shown().size(), 1);
    EXPECT_TRUE(messages::shown().front().contains(QStringLiteral("2 valeurs sur 4")))
        << messages::shown().front().toStdString();
    // An empty log means that the level is refused before the plate is even started.
    EXPECT_TRUE(m_calls.log.empty());
}

TEST_F(GameFrame, APlateThatDoesNotStartLeavesTheGameIdle)
{
    addLevel(kTypeClock, QStringLiteral("Court"), QStringLiteral("5;0;0;10"));
    int reads = 0;
    // A plate whose start returns an error. Its own counter replaces the call log, as m_calls
    // belongs to the other feed. It is declared before the game, which uses it through the
    // context's pointer.
    TAcqCg silent({[] { return int32_t(-6); },
                   [&](float *, float *, float *) {
                       ++reads;
                       return int32_t(-6);
                   },
                   [] { return int32_t(VT_OK); }});
    m_context.feed = &silent;
    TestGame game(kTypeClock, m_context);
    game.show();
    child<QPushButton>(game, QStringLiteral("B_Lancer"))->click();
    EXPECT_EQ(game.state(), TfmGame::State::Idle);
    EXPECT_EQ(messages::shown(),
              QStringList{QStringLiteral("Plate-forme absente ou défectueuse !")});
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(game.elapsedSeconds(), 0);
    EXPECT_TRUE(game.close());
}

TEST_F(GameFrame, ARecordThatCouldNotBeStoredIsKeptAndStoredLater)
{
    addLevel(kTypeClock, QStringLiteral("Court"), QStringLiteral("10;0;0;10"));
    // RAISE(IGNORE) makes SQLite skip the row without reporting an error, so the INSERT seems to
    // succeed. The game has to notice that nothing was stored.
    QSqlQuery(db()).exec(QStringLiteral(
        "CREATE TRIGGER drop_games BEFORE INSERT ON Jeu BEGIN SELECT RAISE(IGNORE); END"));
    TestGame game(kTypeClock, m_context);
    game.show();
    messages::queueAnswer(QMessageBox::Cancel);
    child<QPushButton>(game, QStringLiteral("B_Lancer"))->click();
    // Two messages: first the failed storing, then the usual question, which takes the queued
    // refusal.
    ASSERT_EQ(messages::shown().size(), 2);
    EXPECT_TRUE(messages::shown().front().startsWith(
        QStringLiteral("La partie n'a pas pu être enregistrée")));
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(game.records().empty());
    expectNoMoreReads();

    // The database takes writes again: the kept game is stored when the window closes.
    QSqlQuery(db()).exec(QStringLiteral("DROP TRIGGER drop_games"));
    EXPECT_TRUE(game.close());
    EXPECT_EQ(records(), 1);
    ASSERT_EQ(game.records().size(), 1u);
    EXPECT_EQ(game.records().front().level, QStringLiteral("Court"));
}

TEST_F(GameFrame, LevelEditorRulesAndTheGamesLevelList)
{
    addLevel(kTypeClock, QStringLiteral("Facile"), QStringLiteral("10;0;0;10"));
    TestGame game(kTypeClock, m_context);
    game.show();
    ASSERT_EQ(game.levels().size(), 1u);
    TestGameParam editor(kTypeClock, m_context);
    // Game and editor do not know each other; this connection is what carries a change of levels
    // to the game.
    QObject::connect(&editor, &TfmGameParam::levelsChanged, &game, &TfmGame::refreshLevels);
    editor.show();
    ASSERT_EQ(editor.levels().size(), 1u);
    auto *name = child<QLineEdit>(editor, QStringLiteral("E_Niveau"));
    auto *samples = child<QComboBox>(editor, QStringLiteral("cbEchantillons"));
    auto *mode = child<QComboBox>(editor, QStringLiteral("cbMouvement"));
    auto *speed = child<QComboBox>(editor, QStringLiteral("cbVitesse"));
    auto *group = child<QWidget>(editor, QStringLiteral("GB_Param"));
    auto *grid = child<QTableWidget>(editor, QStringLiteral("DBGrid"));
    EXPECT_EQ(name->text(), QStringLiteral("Facile"));
    EXPECT_FALSE(group->isEnabled());

    // "Nouveau": edit mode, everything cleared, the hidden speed box at "10".
    child<QPushButton>(editor, QStringLiteral("B_Nouveau"))->click();
    EXPECT_TRUE(editor.editing());
    EXPECT_TRUE(group->isEnabled());
    EXPECT_FALSE(grid->isEnabled());
    // The new level already has its row in the grid before it is validated.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(samples->currentText().isEmpty());
    EXPECT_EQ(mode->currentIndex(), -1);
    EXPECT_EQ(speed->currentText(), QStringLiteral("10"));
    // Numeric drop-downs take digits and "." only; list-only ones take no typing.
    EXPECT_TRUE(samples->isEditable());
    EXPECT_FALSE(mode->isEditable());
    // validate() takes its arguments by reference and may change them, so both have to be
    // variables.
    QString typed = QStringLiteral("2a");
    int at = 0;
    EXPECT_EQ(samples->validator()->validate(typed, at), QValidator::Invalid);

    // An empty drop-down, then a name the game already has, are refused; edit mode stays.
    name->setText(QStringLiteral("Facile"));
    // The name is also a duplicate at this point, but only the message about empty fields appears:
    // completeness is checked first, uniqueness after it.
    child<QPushButton>(editor, QStringLiteral("B_Valider"))->click();
    EXPECT_EQ(messages::shown(), QStringList{kFillAll});
    samples->setEditText(QStringLiteral("20"));
    mode->setCurrentIndex(0);
    messages::reset();
    child<QPushButton>(editor, QStringLiteral("B_Valider"))->click();
    EXPECT_EQ(messages::shown(), QStringList{kNameUsed});
    EXPECT_TRUE(editor.editing());

    // Closing is refused in edit mode.
    messages::reset();
    EXPECT_FALSE(editor.close());
    EXPECT_EQ(messages::shown(), QStringList{kEditing});

    // Another name is stored, with the character picked with "...".
    name->setText(QStringLiteral("Moyen"));
    messages::queueInput(QStringLiteral("/tmp/perso.bmp"));
    // The queued input stands for the file the user would pick. Nothing here creates that file;
    // the test follows only its path into the stored level.
    child<QPushButton>(editor, QStringLiteral("B_Fichier"))->click();
    EXPECT_EQ(editor.characterFile()->text(), QStringLiteral("/tmp/perso.bmp"));
    messages::reset();
    child<QPushButton>(editor, QStringLiteral("B_Valider"))->click();
    EXPECT_TRUE(messages::shown().isEmpty()) << messages::shown().join(' ').toStdString();
    EXPECT_FALSE(editor.editing());
    ASSERT_EQ(editor.levels().size(), 2u);
    EXPECT_EQ(editor.levels()[1].param, QStringLiteral("20;0;0;10"));
    EXPECT_EQ(editor.levels()[1].file, QStringLiteral("/tmp/perso.bmp"));
    screenshot(editor, QStringLiteral("ludora-level-editor"));

    // "Annuler" drops an appended level.
    child<QPushButton>(editor, QStringLiteral("B_Nouveau"))->click();
    child<QPushButton>(editor, QStringLiteral("B_Annuler"))->click();
    EXPECT_FALSE(editor.editing());
    EXPECT_EQ(grid->rowCount(), 2);

    // Closing the editor refreshes the game's level list at once.
    EXPECT_EQ(game.levels().size(), 1u);
    // The game still has one level after the save: the editor reports its changes on closing, not
    // on each save.
    EXPECT_TRUE(editor.close());
    ASSERT_EQ(game.levels().size(), 2u);
    EXPECT_TRUE(game.selectLevel(QStringLiteral("Moyen")));
    EXPECT_EQ(child<QComboBox>(game, QStringLiteral("cbNiveau"))->count(), 2);

    // The same name in another game is accepted.
    TestGameParam other(kTypeTarget, m_context);
    other.show();
    EXPECT_TRUE(other.levels().empty());
    child<QPushButton>(other, QStringLiteral("B_Nouveau"))->click();
    child<QLineEdit>(other, QStringLiteral("E_Niveau"))->setText(QStringLiteral("Facile"));
    // With "Différentiel" chosen the speed row is visible and keeps its starting value, so the
    // level becomes "50;0;1;10".
    child<QComboBox>(other, QStringLiteral("cbEchantillons"))->setEditText(QStringLiteral("50"));
    child<QComboBox>(other, QStringLiteral("cbMouvement"))->setCurrentIndex(1);
    messages::reset();
    child<QPushButton>(other, QStringLiteral("B_Valider"))->click();
    EXPECT_TRUE(messages::shown().isEmpty()) << messages::shown().join(' ').toStdString();
    ASSERT_EQ(other.levels().size(), 1u);
    EXPECT_EQ(other.levels()[0].param, QStringLiteral("50;0;1;10"));

    // "Supprimer" asks; a refusal keeps the level.
    messages::reset();
    messages::queueAnswer(QMessageBox::Cancel);
    child<QPushButton>(other, QStringLiteral("B_Supprimer"))->click();
    EXPECT_EQ(messages::shown(),
              QStringList{QStringLiteral("Voulez-vous vraiment supprimer Facile ?")});
    EXPECT_EQ(other.levels().size(), 1u);
    // The second question takes the acceptance; only then is the level removed.
    messages::queueAnswer(QMessageBox::Ok);
    child<QPushButton>(other, QStringLiteral("B_Supprimer"))->click();
    EXPECT_TRUE(other.levels().empty());
}

TEST_F(GameFrame, TheColourChooserReturnsTheChosenPanel)
{
    TfmColor chooser;
    chooser.show();
    EXPECT_FALSE(chooser.selected());
    chooser.selectPanel(5);
    EXPECT_EQ(chooser.selected(), kColourRed);
    EXPECT_EQ(child<QFrame>(chooser, QStringLiteral("P_Rouge"))->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(child<QFrame>(chooser, QStringLiteral("P_Bleu"))->frameShadow(), QFrame::Raised);
    screenshot(chooser, QStringLiteral("ludora-colour-chooser"));

    messages::queueInput(QString::number(kColourGreen));
    EXPECT_EQ(TfmColor::choose(), kColourGreen);
    // The final false makes the queued input count as cancelled: choose() then returns no colour,
    // although a valid one was queued.
    messages::queueInput(QString::number(kColourGreen), QString(), false);
    EXPECT_FALSE(TfmColor::choose());
}

} // namespace

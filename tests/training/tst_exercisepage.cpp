// Ludora's exercise page, offscreen, over the main window on the simulated force plate:
// the game buttons and 3D menus, the records grid and the progression chart, "Supprimer",
// "Paramètres" and "Lancer" (local games through their openers and through the windows
// the games registered, the 3D exercises through "Paramètres 3D" and the stand-in 3D
// program), and the patient search dialog with the patient's game records.
#include "LudoraFixture.h"

#include "BallGames.h"
#include "ExercisePage.h"
#include "GameCatalogue.h"
#include "GameRecords.h"
#include "LoadGameRecords.h"
#include "PatientModel.h"
#include "TfmGame.h"
#include "TfmGameParam.h"
#include "TfmLoad.h"
#include "TfmParam3D.h"

#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

using namespace training;
using namespace ludoratest;

namespace {

// The messages are compared as whole strings with what takeShown() returns, so a change of
// wording, accent or punctuation in the page has to be repeated here.
const QString kNoLevel = QStringLiteral("Aucun niveau n'est défini pour cet exercice !");
const QString kLimits = QStringLiteral("Les LIMITES de stabilité du patient sont obligatoires. "
                                       "Merci de renseigner ces champs.");
// Asked both by the exercise page's "Supprimer" and by the search dialog's record page, so this
// one constant serves two tests.
const QString kDeleteRecord = QStringLiteral("Voulez-vous vraiment supprimer cette séquence ?");

// Each test starts the plate and the window itself, because some of them write Equorix.INI or
// register the games before the window exists. Patients and records go straight into the database,
// and the page is then driven through its buttons, its slots and the grid's model.
class ExercisePageTest : public LudoraFixture
{
protected:
    // The runners and the game registry belong to the process, not to the fixture. The runners
    // installed by the tests are lambdas that hold references to the test's local variables, so
    // they have to go before a later test could call them.
    void TearDown() override
    {
        TfmParam3D::setRunner(nullptr);
        practice::TfmLoad::setRunner(nullptr);
        games::clearGameRegistry();
        LudoraFixture::TearDown();
    }

    // A patient written into the table becomes the current one.
    void choosePatient(int patient)
    {
        // Reloads the table model first, so that a row inserted since its last select can be
        // found. The ASSERT below leaves only this helper when it fails, and the calling test goes
        // on.
        m_start->dataModule()->patients()->select();
        m_window->showPatient(patient);
        ASSERT_EQ(m_window->currentPatientKey(), patient);
    }

    // Writes the record past the page, which therefore shows it only at its next reload: the tests
    // add rows before they choose the patient, or inside an opener, after which the page is
    // expected to list the new game.
    void addRecord(int patient, int type, const QString &level, const QString &score)
    {
        games::GameRecord record =
            games::finishedGame(patient, 1, type, level, score, QDateTime::currentDateTime(),
                                QStringLiteral("dd/MM/yyyy"));
        QString error;
        ASSERT_TRUE(games::appendGameRecord(m_start->dataModule()->database(), &record, &error))
            << error.toStdString();
    }
    // Reads through the model of the grid rather than page.records(), so the texts come in the row
    // order and with the filter that the user sees.
    QStringList column(const ExercisePage &page, int c) const
    {
        auto *grid = page.findChild<QTableView *>(QStringLiteral("DBGridJeu"));
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, c).data().toString();
        return texts;
    }
    // Only the orientation counts: AlignLeft gives the first vertical axis, any other side the
    // first horizontal one. The result is null if there is no such axis or if it is not a value
    // axis.
    static QValueAxis *axis(QChart *chart, Qt::Alignment side)
    {
        const QList<QAbstractAxis *> axes =
            chart->axes(side == Qt::AlignLeft ? Qt::Vertical : Qt::Horizontal);
        return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(axes.first());
    }
    // Looks at the first series only and gives an empty list for a chart without one. The
    // static_cast relies on the page drawing its progression as a QLineSeries.
    static QList<QPointF> points(QChart *chart)
    {
        const QList<QAbstractSeries *> series = chart->series();
        return series.isEmpty() ? QList<QPointF>()
                                : static_cast<QLineSeries *>(series.first())->points();
    }

    // Null until the test assigns the result of startWindow(). The helpers above use it unchecked,
    // so each test asserts it right after the start.
    TfmLudorixMain *m_window = nullptr;
};

TEST_F(ExercisePageTest, GameButtonsAndThe3DMenus)
{
    startPlate();
    m_window = startWindow();
    ASSERT_NE(m_window, nullptr);
    ExercisePage *page = m_window->exercisePage();
    ASSERT_NE(page, nullptr);
    // Ping Pong is selected at first.
    EXPECT_EQ(page->gameType(), games::kTypePingPong);
    // The types are written as plain numbers on purpose of comparison: they are stored in the TYPE
    // column of Jeu and ParamJeu, so renumbering a game would detach its existing records and
    // levels.
    const struct
    {
        const char *button;
        int type;
        const char *name;
    } kButtons[] = {
        {"B_PingPong", 0, "Ping Pong"},          {"B_Clock", 1, "Poursuite de Balles"},
        {"B_Target", 2, "Apparition de Balles"}, {"B_PacMan", 4, "PacMan"},
        {"B_Stabi", 5, "Stabilisation"},         {"B_Marche", 6, "Initiation à la marche"},
    };
    auto *title = child<QLabel>(*page, QStringLiteral("L_Titre"));
    auto *param = child<QToolButton>(*m_window, QStringLiteral("B_Exos_Param"));
    for (const auto &b : kButtons) {
        SCOPED_TRACE(b.button);
        auto *button = child<QToolButton>(*m_window, QLatin1String(b.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.name));
        button->click();
        EXPECT_EQ(page->gameType(), b.type);
        EXPECT_EQ(title->text(), QString::fromUtf8(b.name));
        // "Paramètres" is available for these six local games; the menu loop below expects it
        // disabled for the 3D exercises.
        EXPECT_TRUE(param->isEnabled());
        EXPECT_TRUE(button->isChecked());
    }
    // The types stand in menu order and are not one run per menu: 14 and 15 belong to the third
    // menu, so the second goes from 13 to 16.
    const struct
    {
        const char *button;
        const char *hint;
        std::vector<int> types;
    } kMenus[] = {
        {"B_3D_S", "Stabilisation 3D", {7, 8, 9, 10, 11}},
        {"B_3D_T", "Transfert d'appuis 3D", {12, 13, 16, 17, 18, 19, 26, 31}},
        {"B_3D_M", "Stabilisation et Transfert d'appuis 3D", {14, 15}},
    };
    for (const auto &m : kMenus) {
        SCOPED_TRACE(m.button);
        auto *button = child<QToolButton>(*m_window, QLatin1String(m.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(m.hint));
        ASSERT_NE(button->menu(), nullptr);
        // Each menu action carries its game type as data. Comparing the whole list makes a
        // missing, an extra and a moved entry fail alike.
        std::vector<int> types;
        for (QAction *item : button->menu()->actions())
            types.push_back(item->data().toInt());
        EXPECT_EQ(types, m.types);
        button->menu()->actions().first()->trigger();
        EXPECT_EQ(page->gameType(), m.types.front());
        EXPECT_EQ(title->text(), games::gameName(m.types.front()));
        EXPECT_FALSE(param->isEnabled());
    }
    const QList<QAction *> transfer =
        child<QToolButton>(*m_window, QStringLiteral("B_3D_T"))->menu()->actions();
    // Index 3 counts from zero in 12, 13, 16, 17, so this is the text of type 17.
    EXPECT_EQ(transfer.at(3)->text(), QStringLiteral("Jeu sonore haut-parleur"));
    // These two buttons stay disabled even though a game has been chosen by now.
    for (const char *later : {"B_Exos_Print", "B_Exos_Calibration"})
        EXPECT_FALSE(child<QToolButton>(*m_window, QLatin1String(later))->isEnabled());
}

TEST_F(ExercisePageTest, RecordsGridProgressionChartOrderAndDelete)
{
    // Written before the window starts. The pen checks below go with these values: the colour 255
    // is expected as pure red, and PenWidth as a width of 3.
    writeFile(QStringLiteral("Equorix.INI"),
              "[Main]\r\nLanguage=12\r\n[Couleurs]\r\nshHistorique=255\r\n"
              "[Graphes]\r\nPenWidth=3\r\n");
    startPlate();
    m_window = startWindow();
    ASSERT_NE(m_window, nullptr);
    const int patient = addPatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    const int other = addPatient(QStringLiteral("DURAND"), QStringLiteral("Paul"));
    // The rows give each filter something to leave out: four "Facile" records with a "Difficile"
    // one played between the third and the fourth, one record of another game, and one of another
    // patient whose 99 must not appear.
    for (const char *score : {"40", "35", "31"})
        addRecord(patient, games::kTypeClock, QStringLiteral("Facile"), QLatin1String(score));
    addRecord(patient, games::kTypeClock, QStringLiteral("Difficile"), QStringLiteral("52"));
    addRecord(patient, games::kTypeClock, QStringLiteral("Facile"), QStringLiteral("28"));
    addRecord(patient, games::kTypePingPong, QStringLiteral("Facile"), QStringLiteral("12"));
    addRecord(other, games::kTypeClock, QStringLiteral("Facile"), QStringLiteral("99"));
    m_window->resize(1200, 760);
    m_window->show();
    choosePatient(patient);
    ASSERT_TRUE(m_window->changePage(TfmLudorixMain::PageExos));
    ExercisePage *page = m_window->exercisePage();
    child<QToolButton>(*m_window, QStringLiteral("B_Clock"))->click();

    // The patient's records of the game, in the order of play; the last one selected.
    EXPECT_EQ(column(*page, ExercisePage::ColumnScore),
              (QStringList{"40", "35", "31", "52", "28"}));
    EXPECT_EQ(column(*page, ExercisePage::ColumnDate).first(),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The time of day cannot be predicted, so only its length of eight characters is checked, as
    // in hh:mm:ss.
    EXPECT_EQ(column(*page, ExercisePage::ColumnTime).first().size(), 8);
    EXPECT_EQ(page->selectedRow(), 4);
    // This pointer is used to the end of the test, across changes of record, order and game, so it
    // relies on the page refilling one chart instead of replacing it.
    QChart *chart = page->chart();
    // The chart follows the selected record: its level becomes the title and only records of that
    // level are drawn.
    EXPECT_EQ(chart->title(), QStringLiteral("Facile"));
    EXPECT_EQ(axis(chart, Qt::AlignLeft)->titleText(), QStringLiteral("Temps (s)"));
    EXPECT_EQ(axis(chart, Qt::AlignBottom)->titleText(), QStringLiteral("Numéro de séquence"));
    // The sequence number counts within the level, not within the grid: the score 28 is the fifth
    // game played but the fourth "Facile" one, hence the point (4, 28).
    EXPECT_EQ(points(chart), (QList<QPointF>{{1, 40}, {2, 35}, {3, 31}, {4, 28}}));
    auto *series = static_cast<QLineSeries *>(chart->series().first());
    EXPECT_EQ(series->pen().color(), QColor(Qt::red));
    EXPECT_EQ(series->pen().width(), 3);
    // Automatic axis by default: every point shows.
    EXPECT_LE(axis(chart, Qt::AlignLeft)->min(), 28.0);
    EXPECT_GE(axis(chart, Qt::AlignLeft)->max(), 40.0);
    screenshot(*m_window, QStringLiteral("ludora-exercise-records"));

    // A record of a level with one record: the axis spans its score plus and minus 1.
    page->selectRow(3);
    EXPECT_EQ(chart->title(), QStringLiteral("Difficile"));
    // Row 3 of the grid is point 1 here, because the numbering starts again for each level.
    EXPECT_EQ(points(chart), (QList<QPointF>{{1, 52}}));
    EXPECT_EQ(axis(chart, Qt::AlignLeft)->min(), 51.0);
    EXPECT_EQ(axis(chart, Qt::AlignLeft)->max(), 53.0);

    // The options' axis when not automatic.
    HistorySettings fixed;
    // The range 10 to 60 is far wider than the "Facile" scores, which run from 28 to 40, so an
    // axis fitted to the points is not mistaken for the fixed one.
    fixed.autoAxis = false;
    fixed.minimum = 10;
    fixed.maximum = 60;
    fixed.step = 5;
    page->setChartSettings(fixed);
    page->selectRow(0);
    EXPECT_EQ(axis(chart, Qt::AlignLeft)->min(), 10.0);
    EXPECT_EQ(axis(chart, Qt::AlignLeft)->max(), 60.0);

    // "Niveau" orders by level, then play; "Date" back to the order of play.
    page->setOrder(ExercisePage::Order::Level);
    EXPECT_EQ(column(*page, ExercisePage::ColumnLevel),
              (QStringList{"Difficile", "Facile", "Facile", "Facile", "Facile"}));
    // The selected record, score 40, was row 0 and moves to row 1 behind the "Difficile" one. If
    // the page kept the row number instead of the record, the title would now be "Difficile".
    EXPECT_EQ(chart->title(), QStringLiteral("Facile")); // the selection stays
    page->setOrder(ExercisePage::Order::Play);
    EXPECT_EQ(column(*page, ExercisePage::ColumnScore),
              (QStringList{"40", "35", "31", "52", "28"}));

    // Another game: its records, "Score" on the left axis.
    child<QToolButton>(*m_window, QStringLiteral("B_PingPong"))->click();
    EXPECT_EQ(column(*page, ExercisePage::ColumnScore), QStringList{"12"});
    EXPECT_EQ(axis(chart, Qt::AlignLeft)->titleText(), QStringLiteral("Score"));

    // "Supprimer" asks; refused, nothing changes; accepted, the record goes and the chart
    // follows.
    child<QToolButton>(*m_window, QStringLiteral("B_Clock"))->click();
    page->selectRow(1);
    // The answer has to be queued before the click, because the question is asked and answered
    // inside B_DeleteClick().
    messages::queueAnswer(QMessageBox::Cancel);
    page->B_DeleteClick();
    EXPECT_EQ(takeShown(), QStringList{kDeleteRecord});
    EXPECT_EQ(page->records().size(), 5u);
    messages::queueAnswer(QMessageBox::Ok);
    page->B_DeleteClick();
    EXPECT_EQ(column(*page, ExercisePage::ColumnScore), (QStringList{"40", "31", "52", "28"}));
    // Row 1 was the deleted score 35; the same row now holds its successor, 31.
    EXPECT_EQ(page->selectedRow(), 1);
    // The remaining points are numbered again without a gap, so 31 moves from 3 to 2 and 28 from 4
    // to 3.
    EXPECT_EQ(points(chart), (QList<QPointF>{{1, 40}, {2, 31}, {3, 28}}));
    // The patient started with five records of this game and one of Ping Pong; six less the
    // deleted one leaves five. The other patient's row is outside the condition.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM Jeu WHERE FK_PAT=%1").arg(patient)).toInt(), 5);
}

TEST_F(ExercisePageTest, ParametersAndLaunchOfALocalGame)
{
    writeFile(QStringLiteral("Equorix.INI"),
              "[Main]\r\nLanguage=12\r\n[Options]\r\nDelaiActif=1\r\nVerrou=10\r\n");
    startPlate();
    m_window = startWindow();
    ASSERT_NE(m_window, nullptr);
    const int patient = addPatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    addRecord(patient, games::kTypeTarget, QStringLiteral("Rapide"), QStringLiteral("30"));
    addRecord(patient, games::kTypeTarget, QStringLiteral("Lent"), QStringLiteral("45"));
    m_window->show();
    choosePatient(patient);
    ASSERT_TRUE(m_window->changePage(TfmLudorixMain::PageExos));
    ExercisePage *page = m_window->exercisePage();

    // What an opener was given, together with the state of the idle lock at that moment. The lock
    // flag starts as true, the value that the checks reject.
    struct Opened
    {
        int type = -1;
        games::GameContext context;
        bool idleLockRan = true;
    };
    std::vector<Opened> windows, editors;
    // The first opener stands for the game window, the second for the level editor. Both return at
    // once, which the page takes as the window having been closed.
    page->setOpeners(
        [&](int type, const games::GameContext &context) {
            // The lock is read inside the call because the page starts it again once the opener
            // returns; afterwards the stop could no longer be seen.
            windows.push_back({type, context, m_window->idleLockRunning()});
            // The game ends: its record.
            addRecord(context.patient, type, QStringLiteral("Lent"), QStringLiteral("41"));
        },
        [&](int type, const games::GameContext &context) {
            editors.push_back({type, context, m_window->idleLockRunning()});
            // Adds the game's first level, as a user would in the editor. TYPE 2 is the type of
            // "Apparition de Balles", so the second "Lancer" finds a level where the first found
            // none.
            QSqlQuery insert(context.database);
            ASSERT_TRUE(insert.exec(QStringLiteral(
                "INSERT INTO ParamJeu (TYPE, PARAM, FICHIER, NIVEAU) VALUES (2, '', '', 'Lent')")));
        });
    child<QToolButton>(*m_window, QStringLiteral("B_Target"))->click();

    // No level yet: the message, no game.
    page->B_LancerClick();
    // The patient's records name the levels "Rapide" and "Lent", but that is not enough to play:
    // the level has to be defined in ParamJeu, which has no row for this game yet.
    EXPECT_EQ(takeShown(), QStringList{kNoLevel});
    EXPECT_TRUE(windows.empty());

    // "Paramètres": the game's editor, the idle lock stopped meanwhile.
    page->B_ParamClick();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0].type, games::kTypeTarget);
    EXPECT_FALSE(editors[0].idleLockRan);
    EXPECT_TRUE(m_window->idleLockRunning());

    // "Lancer": the game window on the level of the last game, for the patient; the new
    // record is listed and selected afterwards.
    page->B_LancerClick();
    EXPECT_TRUE(takeShown().isEmpty());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].type, games::kTypeTarget);
    EXPECT_EQ(windows[0].context.level, QStringLiteral("Lent"));
    EXPECT_EQ(windows[0].context.patient, patient);
    EXPECT_FALSE(windows[0].context.scenario);
    EXPECT_FALSE(windows[0].idleLockRan);
    EXPECT_TRUE(m_window->idleLockRunning());
    EXPECT_EQ(column(*page, ExercisePage::ColumnScore), (QStringList{"30", "45", "41"}));
    EXPECT_EQ(page->selectedRow(), 2);
    // The new record is of level "Lent", so the chart shows 45 and 41 and leaves out the "Rapide"
    // score 30.
    EXPECT_EQ(points(page->chart()), (QList<QPointF>{{1, 45}, {2, 41}}));
}

TEST_F(ExercisePageTest, TheRegisteredEditorAndGameWindowOpenAndShareTheLevels)
{
    // The games register their windows and editors at the program's start.
    balls::registerBallGames();
    startPlate();
    m_window = startWindow();
    ASSERT_NE(m_window, nullptr);
    const int patient = addPatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    // A template for one level of "Poursuite de Balles" (TYPE 1): %1 takes the name, and the
    // parameters are the same for each level the test adds.
    const QString level = QStringLiteral("INSERT INTO ParamJeu (TYPE, PARAM, FICHIER, NIVEAU) "
                                         "VALUES (1, '02010403050607080910111213141516;0;0;0;0;"
                                         "0;0;0;0;10;30;10;30;0;4;60;255;0;32768', '', '%1')");
    // value() is called for the effect of the INSERT; its result is not needed.
    value(level.arg(QStringLiteral("Lent")));
    m_window->show();
    choosePatient(patient);
    ASSERT_TRUE(m_window->changePage(TfmLudorixMain::PageExos));
    child<QToolButton>(*m_window, QStringLiteral("B_Clock"))->click();
    auto *param = child<QToolButton>(*m_window, QStringLiteral("B_Exos_Param"));
    // Checked up front because click() does nothing on a disabled button: the window would not
    // open and the failure would show only further down.
    ASSERT_TRUE(m_window->exercisePage()->launchButton()->isEnabled());
    // The modal dialog on top, as the page opened it; one of another name is closed.
    const auto modal = [](const char *name) -> QWidget * {
        QWidget *top = QApplication::activeModalWidget();
        EXPECT_NE(top, nullptr) << name;
        if (!top)
            return nullptr;
        EXPECT_EQ(top->objectName(), QLatin1String(name));
        if (top->objectName() == QLatin1String(name))
            return top;
        // A dialog with another name must be closed here, otherwise its modal event loop would
        // keep running and the test would hang.
        top->close();
        return nullptr;
    };

    // "Paramètres": the level editor of "Poursuite de Balles", closed by its close box.
    bool edited = false;
    // The timer is set before the click because the click blocks in the dialog's event loop. It
    // can fire only once that loop runs, when the editor is the active modal widget.
    QTimer::singleShot(0, m_window, [&] {
        auto *editor = qobject_cast<games::TfmGameParam *>(modal("fmClockParam"));
        if (!editor)
            return;
        EXPECT_EQ(editor->levels().size(), 1u);
        // Stays false if the timer found no editor or if the editor refused to close, so the check
        // after the click covers both.
        edited = editor->close();
    });
    param->click();
    EXPECT_TRUE(edited);

    // "Lancer": its game window. A level added in the editor opened meanwhile is in the
    // window's list once the editor closes; "&Quitter" closes the window.
    size_t levelsAfterEdit = 0;
    // Two modal loops are nested here. This timer fires in the loop of the game window and sets a
    // second one, which fires in the loop of the editor that param->click() opens on top.
    QTimer::singleShot(0, m_window, [&] {
        auto *game = qobject_cast<games::TfmGame *>(modal("fmClock"));
        if (!game)
            return;
        // No game has been recorded, so the window starts on the only level there is. The null
        // check turns a missing level into a failed comparison instead of a crash.
        EXPECT_EQ(game->currentLevel() ? game->currentLevel()->name : QString(),
                  QStringLiteral("Lent"));
        QTimer::singleShot(0, m_window, [&] {
            if (QWidget *editor = modal("fmClockParam")) {
                // The level goes directly into the table while the editor is open, so the game
                // window can know of it only by reading the levels again after the editor closes.
                value(level.arg(QStringLiteral("Rapide")));
                editor->close();
            }
        });
        param->click();
        // Read after the editor has closed and before "&Quitter" ends the window; one level from
        // the start and one added make two.
        levelsAfterEdit = game->levels().size();
        child<QPushButton>(*game, QStringLiteral("B_Quitter"))->click();
    });
    m_window->exercisePage()->launchButton()->click();
    EXPECT_EQ(levelsAfterEdit, 2u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(takeShown().isEmpty());
    // The window was closed without a game being played, so it must not leave a record.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Jeu")).toInt(), 0);
}

TEST_F(ExercisePageTest, A3DExerciseNeedsTheLimitsThenStoresTheProgramsScore)
{
    writeFile(QStringLiteral("Equorix.INI"),
              "[Main]\r\nLanguage=12\r\n[Options]\r\nProgramme3D=" VT_BIN_DIR "/solvane-sim\r\n");
    // The started program takes its environment from this process, so both variables must be set
    // before "Lancer". The score 25 set here is the one expected in the record.
    qputenv("SOLVANE_RUN_MS", "0");
    qputenv("SOLVANE_SCORE", "25");
    startPlate();
    m_window = startWindow();
    ASSERT_NE(m_window, nullptr);
    // The empty QVariant leaves out the second of the four limits; a single missing value is
    // enough to block the launch.
    const int without =
        addPatient(QStringLiteral("SANS"), QStringLiteral("Limites"), {4, QVariant(), 3, 3});
    const int with = addPatient(QStringLiteral("AVEC"), QStringLiteral("Limites"), {4, 2, 3, 3});
    m_window->show();
    ExercisePage *page = m_window->exercisePage();
    int dialogs = 0;
    // Accepts the dialog as it opens, without a choice, so the level stored later is the one the
    // dialog proposes. The counter shows whether the dialog was reached at all.
    TfmParam3D::setRunner([&](TfmParam3D &dialog) {
        ++dialogs;
        dialog.B_OkClick();
    });

    choosePatient(without);
    ASSERT_TRUE(m_window->changePage(TfmLudorixMain::PageExos));
    // Index 2 of the types 7, 8, 9, 10, 11 is type 9.
    child<QToolButton>(*m_window, QStringLiteral("B_3D_S"))->menu()->actions().at(2)->trigger();
    EXPECT_EQ(page->gameType(), 9);
    page->B_LancerClick();
    EXPECT_EQ(takeShown(), QStringList{kLimits});
    // The limits are checked before "Paramètres 3D" opens, so the runner has not been called.
    EXPECT_EQ(dialogs, 0);

    choosePatient(with);
    // The exercise is not chosen again: type 9 has to survive the change of patient. The table is
    // read straight after this call, so the score must be stored by the time it returns.
    page->B_LancerClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(takeShown().isEmpty());
    QSqlQuery row(m_start->dataModule()->database());
    // The values below are read by position, so their indices depend on the order of the columns
    // in this SELECT.
    ASSERT_TRUE(row.exec(
        QStringLiteral("SELECT FK_PAT, TYPE, NIVEAU, SCORE, FK_USE, ID_Pla, DATE_JEU FROM Jeu")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), with);
    EXPECT_EQ(row.value(1).toInt(), 9);
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("Moyen"));
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("25"));
    EXPECT_EQ(row.value(4).toInt(), m_start->dataModule()->currentUser());
    EXPECT_EQ(row.value(5).toInt(), 0);
    EXPECT_EQ(row.value(6).toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(row.next());
    EXPECT_EQ(column(*page, ExercisePage::ColumnScore), QStringList{"25"});

    // A program that cannot start: the system's reason, no record.
    writeFile(QStringLiteral("Equorix.INI"),
              "[Main]\r\nLanguage=12\r\n[Options]\r\nProgramme3D=/nowhere/Solvane\r\n");
    // The window was not restarted after the file changed, so the path of the 3D program has to be
    // read again at each launch.
    page->B_LancerClick();
    const QStringList shown = takeShown();
    ASSERT_EQ(shown.size(), 1);
    // Only the beginning is compared, because the reason that follows comes from the system and
    // varies with it.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Le programme 3D n'a pas pu être lancé")));
    // The one record is that of the successful launch above.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Jeu")).toInt(), 1);
    // The variables belong to the whole process and would otherwise reach programs started by
    // later tests.
    for (const char *name : {"SOLVANE_RUN_MS", "SOLVANE_SCORE"})
        qunsetenv(name);
}

TEST_F(ExercisePageTest, TheSearchDialogListsEveryGameOfThePatient)
{
    startPlate();
    m_window = startWindow();
    ASSERT_NE(m_window, nullptr);
    const int martin = addPatient(QStringLiteral("MARTIN"), QStringLiteral("Léa"));
    const int durand = addPatient(QStringLiteral("DURAND"), QStringLiteral("Paul"));
    // Each patient has one record of "Poursuite de Balles" and one of another game, so the
    // dialog's full list and the page's filtered one differ for both of them.
    addRecord(martin, games::kTypeClock, QStringLiteral("Facile"), QStringLiteral("40"));
    addRecord(martin, 12, QStringLiteral("Moyen"), QStringLiteral("7"));
    addRecord(durand, games::kTypeClock, QStringLiteral("Lent"), QStringLiteral("33"));
    addRecord(durand, games::kTypeTarget, QStringLiteral("Lent"), QStringLiteral("21"));
    m_window->resize(1200, 760);
    m_window->show();
    choosePatient(martin);
    ASSERT_TRUE(m_window->changePage(TfmLudorixMain::PageExos));
    ExercisePage *page = m_window->exercisePage();
    child<QToolButton>(*m_window, QStringLiteral("B_Clock"))->click();
    ASSERT_TRUE(m_window->changePage(TfmLudorixMain::PagePatient));

    // The runner takes the place of the user in the dialog: its steps run inside the click on
    // B_Load below, with the real dialog and its detail page.
    practice::TfmLoad::setRunner([&](practice::TfmLoad &dialog) {
        auto *detail = static_cast<LoadGameRecords *>(dialog.detail());
        // Every game of the selected patient, the newest first, whatever the page's filter.
        EXPECT_EQ(dialog.selectedPatient(), martin);
        EXPECT_EQ(detail->recordList()->model()->rowCount(), 2);
        // Row 0 is the record added last, type 12, whose name is "Poursuite"; it must not be
        // confused with "Poursuite de Balles", type 1, in the row below.
        EXPECT_EQ(detail->recordList()->model()->index(0, LoadGameRecords::ColumnGame).data(),
                  QStringLiteral("Poursuite"));
        // "&Supprimer" on the record page deletes the record after the page's question.
        detail->recordClicked(0);
        messages::queueAnswer(QMessageBox::Ok);
        dialog.deleteClick();
        EXPECT_EQ(takeShown(), QStringList{kDeleteRecord});
        EXPECT_EQ(detail->recordList()->model()->rowCount(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Jeu WHERE TYPE=12")).toInt(), 0);
        // The search by the start of the name moves the selection to DURAND, and the record list
        // follows to that patient's two games.
        dialog.search(QStringLiteral("DU"));
        EXPECT_EQ(dialog.selectedPatient(), durand);
        EXPECT_EQ(detail->recordList()->model()->rowCount(), 2);
        // With the newest first, row 1 is the older record, that of type 1, hence the name
        // expected on the record page.
        detail->recordClicked(1);
        EXPECT_EQ(dialog.page(), kGameRecordPage);
        EXPECT_EQ(child<QLabel>(dialog, QStringLiteral("T_TYPE"))->text(),
                  QStringLiteral("Poursuite de Balles"));
        screenshot(dialog, QStringLiteral("ludora-search-records"));
        // Accepting the dialog makes its selected patient the current one of the main window,
        // which the checks after the click rely on.
        dialog.okClick();
    });
    child<QToolButton>(*m_window, QStringLiteral("B_Load"))->click();
    EXPECT_EQ(m_window->currentPatientKey(), durand);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Ludora - DURAND Paul"));
    // The exercise page shows the filtered game again, for the new patient.
    EXPECT_EQ(page->gameType(), games::kTypeClock);
    ASSERT_TRUE(m_window->changePage(TfmLudorixMain::PageExos));
    // The new patient also has a score of 21 in another game; only 33 may show, since the page
    // still filters on the game chosen before the dialog.
    EXPECT_EQ(column(*page, ExercisePage::ColumnScore), QStringList{"33"});
}

} // namespace

// The training program's start and main window, offscreen, over a data folder made by
// `equorix-db init` and the library on the simulated force plate. Message and confirmation
// boxes are answered through the message helper's queue; every page leaves a screenshot in
// build/screenshots.
//
// The library fixes its application folder when it is loaded, so every test works in the
// one folder ctest gives this program (EQUORIX_HOME), made anew for each test.
#include "LudoraFixture.h"

#include "InstanceGuard.h"
#include "PatientModel.h"
#include "TestSupport.h"

#include <veltra.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace training;
using namespace ludoratest;

namespace {

// These texts are compared in full with what the message helper recorded, so a change of wording
// in the program has to be repeated here.
const QString kMandatory = QStringLiteral("Les champs en couleur sont obligatoires !");
const QString kEditing = QStringLiteral("Mode édition activé ... Vous devez valider ou annuler !");
const QString kPlateAbsent = QStringLiteral("Plate-forme absente ou défectueuse !");
const QString kEquora = QStringLiteral(
    "Attention ! Equora est ouvert : vous ne pourrez pas lancer les exercices dans Ludora.");
const QString kQuit = QStringLiteral("Voulez-vous quitter ?");
const QString kDelete =
    QStringLiteral("Voulez-vous supprimer ce patient et les séquences associées ?");

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class LudoraMain : public ludoratest::LudoraFixture
{
};

TEST_F(LudoraMain, PagesToolbarsAndMenuOfTheMainWindow)
{
    // The simulated plate has to be there before the window is started, since the start is what
    // looks for it and settles the library status.
    startPlate();
    TfmLudorixMain *window = startWindow();
    ASSERT_NE(window, nullptr) << takeShown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->objectName(), QStringLiteral("fmLudorixMain"));
    EXPECT_EQ(window->libraryStatus(), VT_OK);
    EXPECT_TRUE(window->acquisitionsAllowed());
    // The library's live display is on while Ludora runs.
    EXPECT_EQ(veltraIni(QStringLiteral("VisuRealTime")), QStringLiteral("1"));
    window->show();
    // takeShown hands over the messages since its previous call and empties the list, so this
    // check covers the start and leaves nothing for the later ones.
    EXPECT_TRUE(takeShown().isEmpty());
    // The title ends with a blank because no patient is open; the name follows once there is one,
    // as in "Ludora - MARTIN Léa".
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ludora - "));

    auto *pages = child<QTabWidget>(*window, QStringLiteral("PC_PAGE"));
    ASSERT_NE(pages, nullptr);
    // The rows stand in tab order and are read by tab index, so a page added to the window needs
    // its row here as well.
    const struct
    {
        const char *sheet;
        const char *caption;
        const char *toolbar;
        const char *shot;
    } kPages[] = {
        {"TS_Patient", "Patient", "TB_Patient", "ludora-patient"},
        {"TS_Eval", "Evaluation", "TB_Eval", "ludora-evaluation"},
        {"TS_Exos", "Exercices", "TB_Exos", "ludora-exercices"},
        {"TS_Scenar", "Scénarios", "TB_Scenar", "ludora-scenarios"},
    };
    ASSERT_EQ(pages->count(), TfmLudorixMain::kPageCount);
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(kPages[i].sheet);
        EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(kPages[i].sheet));
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(kPages[i].caption));
        // The toolbar is looked up inside its own sheet, so one placed on another page is not
        // accepted.
        EXPECT_NE(child<QWidget>(*pages->widget(i), QLatin1String(kPages[i].toolbar)), nullptr);
        // The page must be in front before the screenshot is taken, or the picture would show
        // another one under this name.
        ASSERT_TRUE(window->changePage(i));
        screenshot(*window, QLatin1String(kPages[i].shot));
    }
    // The launchers are enabled because the plate answered; the test with Equora running expects
    // the same three to be disabled.
    for (const char *launcher : {"B_Eval_Lancer", "B_Exos_Lancer", "B_Scenar_Lancer"})
        EXPECT_TRUE(child<QToolButton>(*window, QLatin1String(launcher))->isEnabled());
    QStringList menus;
    for (QAction *menu : window->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("Fichiers"), QStringLiteral("Utilitaires"),
                                  QStringLiteral("Configuration"), QStringLiteral("Aide")}));

    // Closing asks; "Annuler" keeps the window, "&Ok" closes it and sets the live display
    // back.
    messages::queueAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(takeShown(), QStringList{kQuit});
    messages::queueAnswer(QMessageBox::Ok);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(veltraIni(QStringLiteral("VisuRealTime")), QStringLiteral("0"));
}

TEST_F(LudoraMain, ASecondStartEndsAndOtherProgramsAreHeard)
{
    // Both starts use the same runtime folder, and the first object stays alive while the second
    // one checks, as a running program would.
    LudoraStart first(m_runtime.path());
    ASSERT_EQ(first.checkInstances(), LudoraStart::Instances::Alone);
    LudoraStart second(m_runtime.path());
    EXPECT_EQ(second.checkInstances(), LudoraStart::Instances::SecondStart);
    // The second start ends without a message, unlike the case of another program below.
    EXPECT_TRUE(takeShown().isEmpty());

    // A separate folder keeps the first start of this test out of sight, so the server listening
    // here is the one thing that can be found.
    QTemporaryDir other;
    QLocalServer molta;
    ASSERT_TRUE(molta.listen(other.path() + QStringLiteral("/Molta")));
    LudoraStart withMolta(other.path());
    EXPECT_EQ(withMolta.checkInstances(), LudoraStart::Instances::OtherProgram);
    EXPECT_EQ(takeShown(),
              QStringList{QStringLiteral("Veuillez fermer les autres applications Kelvane !")});
}

TEST_F(LudoraMain, WithEquoraRunningTheStartWarnsOnceAndNothingCanBeLaunched)
{
    // Equora holds the plate: its server answers, and the plate does not for Ludora.
    startPlate(fpsim::Fault::Silence);
    QLocalServer equora;
    // The server must listen before the window is started, because the warning belongs to the
    // start.
    ASSERT_TRUE(equora.listen(m_runtime.path() + QStringLiteral("/Equora")));
    TfmLudorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    // One message, not two: the plate is silent as well, but with Equora running that is expected
    // and the warning about an absent plate is left out.
    EXPECT_EQ(takeShown(), QStringList{kEquora});
    EXPECT_EQ(window->libraryStatus(), kStatusEquoraRunning);
    EXPECT_FALSE(window->acquisitionsAllowed());
    // The live display is Equora's business while it runs.
    EXPECT_EQ(veltraIni(QStringLiteral("VisuRealTime")), QStringLiteral("0"));
    window->show();
    // Calibration needs the plate just as the exercises do, so its buttons are disabled along with
    // the launchers.
    for (const char *launcher : {"B_Eval_Lancer", "B_Eval_Calibration", "B_Exos_Lancer",
                                 "B_Exos_Calibration", "B_Scenar_Lancer"})
        EXPECT_FALSE(child<QToolButton>(*window, QLatin1String(launcher))->isEnabled());
    screenshot(*window, QStringLiteral("ludora-equora-running"));
}

TEST_F(LudoraMain, WithoutAPlateTheProgramRunsWithoutAcquisition)
{
    startPlate(fpsim::Fault::Silence);
    // Written without VisuRealTime on purpose, to follow what happens to a setting that was not
    // there at the start.
    writeFile(QStringLiteral("VELTRA.INI"), "[PlatePosturo]\r\nTypePlate=2\r\nPortComm=3\r\n");
    // The port entry goes into the file just written, so the two steps cannot change places.
    ASSERT_TRUE(
        m_sim->writePortsEntry((m_app + QStringLiteral("/VELTRA.INI")).toStdString(), kSimPort));
    TfmLudorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    // A silent plate is reported but does not stop the start: the window exists and only the
    // acquisitions are refused.
    EXPECT_EQ(takeShown(), QStringList{kPlateAbsent});
    EXPECT_EQ(window->libraryStatus(), 0);
    EXPECT_FALSE(window->acquisitionsAllowed());
    // VisuRealTime was missing: it is set while Ludora runs, then set back as "-1".
    EXPECT_EQ(veltraIni(QStringLiteral("VisuRealTime")), QStringLiteral("1"));
    messages::queueAnswer(QMessageBox::Ok);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(veltraIni(QStringLiteral("VisuRealTime")), QStringLiteral("-1"));
}

TEST_F(LudoraMain, PatientPageNewValidateEditRulesAndDelete)
{
    startPlate();
    TfmLudorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    // Drops what the start may have shown, so the lists compared below hold just the messages of
    // the patient page.
    takeShown();

    window->B_NewClick();
    EXPECT_TRUE(window->editing());
    // The first menu is closed while a patient is being edited, so the edit cannot be left that
    // way.
    EXPECT_FALSE(window->menuBar()->actions().at(0)->isEnabled());
    // Leaving the page while editing is refused.
    EXPECT_FALSE(window->changePage(TfmLudorixMain::PageExos));
    EXPECT_EQ(window->currentPage(), TfmLudorixMain::PagePatient);
    EXPECT_EQ(takeShown(), QStringList{kEditing});
    // No field is filled in yet, so validation is refused and the page stays in edit mode, ready
    // for the missing values.
    window->B_ValidClick();
    EXPECT_EQ(takeShown(), QStringList{kMandatory});
    EXPECT_TRUE(window->editing());

    child<QLineEdit>(*window, QStringLiteral("T_NOM"))->setText(QStringLiteral("MARTIN"));
    child<QLineEdit>(*window, QStringLiteral("T_PRENOM"))->setText(QStringLiteral("Léa"));
    child<QLineEdit>(*window, QStringLiteral("T_BIRTHDT"))->setText(QStringLiteral("02/03/1960"));
    // The shoe size is typed with a decimal comma, as the French form expects it.
    child<QLineEdit>(*window, QStringLiteral("T_POINTURE"))->setText(QStringLiteral("38,5"));
    child<QLineEdit>(*window, QStringLiteral("T_TAILLE"))->setText(QStringLiteral("165"));
    screenshot(*window, QStringLiteral("ludora-patient-new"));
    window->B_ValidClick();
    EXPECT_TRUE(takeShown().isEmpty());
    EXPECT_FALSE(window->editing());
    // The key is read from the table and then compared with the window's, which shows that the row
    // was written and that the window opened that very patient.
    const int key = value(QStringLiteral("SELECT PK_PAT FROM Patient WHERE NOM='MARTIN'")).toInt();
    ASSERT_GT(key, 0);
    EXPECT_EQ(window->currentPatientKey(), key);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ludora - MARTIN Léa"));
    // After a new patient the evaluation page is shown.
    EXPECT_EQ(window->currentPage(), TfmLudorixMain::PageEval);
    EXPECT_EQ(value(QStringLiteral("SELECT FLAG FROM Patient")).toString(), QStringLiteral("A"));

    // "Supprimer" asks; refused nothing changes, accepted the patient is gone.
    window->changePage(TfmLudorixMain::PagePatient);
    messages::queueAnswer(QMessageBox::Cancel);
    window->B_DeleteClick();
    EXPECT_EQ(takeShown(), QStringList{kDelete});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Patient")).toInt(), 1);
    messages::queueAnswer(QMessageBox::Ok);
    window->B_DeleteClick();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Patient")).toInt(), 0);
    // Key 0 stands for no patient, so the window does not keep pointing at the row that was
    // deleted.
    EXPECT_EQ(window->currentPatientKey(), 0);
}

TEST_F(LudoraMain, IdleLockAsksForALoginUntilOneIsAccepted)
{
    // The settings are written before the start, which is when they are read. DelaiActif is in
    // minutes, hence the limit of 60 seconds for a value of 1.
    writeFile(QStringLiteral("Equorix.INI"),
              "[Main]\r\nLanguage=12\r\n[Options]\r\nDelaiActif=1\r\nVerrou=1\r\n");
    startPlate();
    TfmLudorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->idleLockRunning());
    EXPECT_EQ(window->idleLimitSeconds(), 60);
    int prompts = 0;
    window->setLoginPrompt([&] { return ++prompts == 3; }); // two wrong passwords first
    // The ticks are made by hand, one for each second, so the test does not wait a minute. After
    // 59 of them nobody has been asked; the next one reaches the limit.
    for (int i = 0; i < 59; ++i)
        window->idleTick();
    EXPECT_EQ(prompts, 0);
    window->idleTick();
    // A single tick asked three times: it does not return until a login is accepted, so a wrong
    // password cannot get past the lock. The counter then starts again from 0.
    EXPECT_EQ(prompts, 3);
    EXPECT_EQ(window->idleCounter(), 0);
    EXPECT_TRUE(window->idleLockRunning());
    // A game window stops the lock while it is open.
    window->suspendIdleLock(true);
    EXPECT_FALSE(window->idleLockRunning());
    window->suspendIdleLock(false);
    EXPECT_TRUE(window->idleLockRunning());
}

TEST_F(LudoraMain, TheBackupAtCloseIsAConsistentCopyEverySaveFreqRuns)
{
    QTemporaryDir saves;
    const QString target = saves.path() + QStringLiteral("/data.sav");
    // SaveIndex starts equal to SaveFreq, so the first closing is due for a backup. It sets the
    // index to 0, and the second closing only raises it to 1.
    writeFile(QStringLiteral("Equorix.INI"),
              QStringLiteral("[Main]\r\nLanguage=12\r\n[Options]\r\nSaveActive=1\r\nSaveFreq=1\r\n"
                             "SaveIndex=1\r\nSaveDir=%1\r\n")
                  .arg(target)
                  .toUtf8());
    startPlate();
    for (const int expectedIndex : {0, 1}) {
        SCOPED_TRACE(expectedIndex);
        TfmLudorixMain *window = startWindow();
        ASSERT_NE(window, nullptr);
        // The patient is added through the program's own connection while it runs, so the backup
        // made at closing has to include a row written in the same session.
        QSqlQuery insert(m_start->dataModule()->database());
        insert.prepare(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, "
                                      "TAILLE) VALUES ('SAVE', ?, '1970-01-01', '38,0', '170')"));
        insert.addBindValue(QString::number(expectedIndex));
        ASSERT_TRUE(insert.exec());
        messages::queueAnswer(QMessageBox::Ok);
        ASSERT_TRUE(window->close());
        // Ends the run completely before its settings are read and before the next turn of the
        // loop starts the program again on the same folder.
        m_start.reset();
        EXPECT_EQ(practice::readPracticeSettings(m_app).saveIndex, expectedIndex);
    }
    // The first run made the backup: a database that opens and holds the first patient.
    {
        // A connection name of its own keeps the default connection untouched. The block ends the
        // handle and the query before the connection is removed, as Qt requires.
        QSqlDatabase copy =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup-check"));
        copy.setDatabaseName(target + QStringLiteral("/equorix.sqlite"));
        ASSERT_TRUE(copy.open());
        QSqlQuery check(copy);
        ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
        // SQLite can create a missing file when it is opened, and an empty database passes the
        // integrity check. Finding the Patient table is what proves that a copy was made.
        ASSERT_TRUE(check.exec(QStringLiteral("SELECT COUNT(*) FROM Patient")) && check.next());
        // Two patients were added in the two runs, but the copy holds one, so the second closing
        // made no new backup.
        EXPECT_EQ(check.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup-check"));
}

// With the tables on a server, the backup at closing copies the workstation's own files of
// <app>/DATA and reports them, never the address taken as a folder (which holds nothing).
TEST(LudoraBackup, ServerTablesLeaveTheWorkstationFilesToCopy)
{
    QTemporaryDir app;
    QTemporaryDir saves;
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("DATA")));
    QFile note(app.path() + QStringLiteral("/DATA/BilanParam.csv"));
    // The write is checked by its length, and the file is closed afterwards so that its five bytes
    // are on disk before the backup reads them.
    ASSERT_TRUE(note.open(QIODevice::WriteOnly) && note.write("bilan") == 5);
    note.close();
    // The address contains the path of a real folder after "host=", so code that took it for a
    // path would have something to go wrong with.
    const QString address = QStringLiteral("postgresql:///equorix?host=") + app.path();
    const QString target = saves.path() + QStringLiteral("/data.sav");
    EXPECT_TRUE(backupAtClose(app.path(), address + QLatin1Char('/'), target));
    // The file has to arrive directly in the target folder, without a DATA folder in between, and
    // with its content unchanged.
    EXPECT_EQ(vt::test::readFile(target + QStringLiteral("/BilanParam.csv")), "bilan");
    // The application folder must still hold DATA and nothing else, so the backup left no stray
    // folder behind in it.
    EXPECT_EQ(QDir(app.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("DATA")});
}

} // namespace

// The clinical program's start and main window, offscreen, over a data folder made by
// `equorix-db init` and the library on the simulated force plate. Message, confirmation and
// input boxes are answered through the message helper's queue; every page leaves a
// screenshot in build/screenshots.
//
// The library fixes its application folder when it is loaded, so every test works in the
// one folder ctest gives this program (EQUORIX_HOME), made anew for each test.
#include "EquoraStart.h"
#include "EquoraWindowFixture.h"
#include "InstanceGuard.h"
#include "TfmEquorixMain.h"
#include "TfmExamen.h"

#include "ForcePlateSim.h"

#include "LoginDialog.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "PatientModel.h"
#include "PracticeSettings.h"
#include "Program.h"
#include "TF_Data.h"

#include "TestSupport.h"

#include "veltra.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace equoratest;

namespace {

// Tests compare these texts with takeShown() as whole strings, accents and spacing included, so a
// wording changed in the program has to be changed here too.
const QString kMandatory = QStringLiteral("Les champs en couleur sont obligatoires !");
const QString kBadWeight =
    QStringLiteral("Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
const QString kBadShoeSize =
    QStringLiteral("Format incorrect pour la pointure du patient ... Corrigez S.V.P. !");
const QString kBadHeight =
    QStringLiteral("Format incorrect pour la taille du patient ... Corrigez S.V.P. !");
const QString kDuplicate =
    QStringLiteral("Patient existant ... Annuler les modifications et rechercher le patient !");
const QString kEditing = QStringLiteral("Mode édition activé ... Vous devez valider ou annuler !");
const QString kInUse =
    QStringLiteral("Cette référence est en cours d'utilisation ... Suppression impossible !");
const QString kPlateAbsent = QStringLiteral("Plate-forme absente ou défectueuse !");
const QString kLudora = QStringLiteral(
    "Attention ! Ludora est ouvert : vous ne pourrez pas faire d'acquisition dans Equora.");

// It adds nothing to EquoraWindowTest; GoogleTest takes the suite name from the class, so these
// tests run and filter as EquoraMain.
class EquoraMain : public equoratest::EquoraWindowTest
{
protected:
};

// ---- The window -----------------------------------------------------------------------------

TEST_F(EquoraMain, PagesToolbarsAndMenuOfTheMainWindow)
{
    // The plate comes before the window because startWindow() already settles libraryResult(): 1
    // with an answering plate, 0 with a silent one.
    startPlate();
    TfmEquorixMain *window = startWindow();
    // On failure the boxes shown so far are printed, since they usually say why the start stopped.
    // ASSERT ends the test here, before the pointer is used.
    ASSERT_NE(window, nullptr) << takeShown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->objectName(), QStringLiteral("fmEquorixMain"));
    EXPECT_EQ(window->libraryResult(), 1);
    EXPECT_TRUE(window->acquisitionsAllowed());
    addPatientWithMeasure(QStringLiteral("DURAND"));
    window->showPatient(value(QStringLiteral("SELECT MIN(PK_PAT) FROM Patient")).toInt());
    window->show();
    EXPECT_TRUE(takeShown().isEmpty());

    auto *pages = child<QTabWidget>(*window, QStringLiteral("PC_PAGE"));
    ASSERT_NE(pages, nullptr);
    // The row number is the tab index and also the page number given to changePage(), so the rows
    // have to stay in tab order.
    const struct
    {
        const char *sheet;
        const char *caption;
        const char *toolbar;
    } kPages[] = {
        {"TS_Patient", "Patient", "TB_Patient"},  {"TS_Examen", "Examen", "TB_Examen"},
        {"TS_Mesure", "Acquisition", "TB_Acqui"}, {"TS_Detail", "Analyse détaillée", "TB_Analyse"},
        {"TS_Graph", "Graphes", "TB_Graph"},      {"TS_Compare", "Comparaison", "P_Compare"},
        {"TS_Rapport", "Rapport", "TB_Rapport"},  {"TS_Courrier", "Courrier", "TB_Courrier"},
    };
    // The loop below indexes kPages by tab, so a different tab count has to end the test first. A
    // page added to the window needs a row in the table as well.
    ASSERT_EQ(pages->count(), TfmEquorixMain::kPageCount);
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(kPages[i].sheet);
        EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(kPages[i].sheet));
        // The captions hold accented letters ("Analyse détaillée") and are decoded as UTF-8; the
        // object names are plain ASCII, for which QLatin1String is enough.
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(kPages[i].caption));
        auto *bar = child<QWidget>(*pages->widget(i), QLatin1String(kPages[i].toolbar));
        ASSERT_NE(bar, nullptr);
        // The colour is read from the palette, not from painted pixels, so it can be checked
        // before the page has been on screen.
        EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(0, 0, 0x40));
        ASSERT_TRUE(window->changePage(i));
        screenshot(*window, QStringLiteral("equora_%1").arg(i));
    }
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PagePatient));

    // The controls the other commands and the tests find by name.
    for (const char *name : {"B_Acqui", "B_Test", "B_Etal"})
        EXPECT_TRUE(child<QPushButton>(*window, QLatin1String(name))->isEnabled()) << name;
    // Looking for QWidget accepts edits, combo boxes, buttons and paint areas alike; only the name
    // has to exist.
    for (const char *name : {"cbTypeAcq", "pbDessin1", "pbDessin2", "pbDessin6", "ePoids",
                             "eInclinaison", "eDeport", "eHeure", "TM_Note3", "T_Nom", "T_Prof",
                             "B_Pat_New", "B_Exa_Del", "B_Mes_Modif", "fmExamen"})
        EXPECT_NE(window->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_FALSE(child<QWidget>(*window, QStringLiteral("ePoids"))->isVisible());
    // Printing comes later: shown, disabled.
    EXPECT_FALSE(child<QToolButton>(*window, QStringLiteral("B_Pat_Print"))->isEnabled());
    auto *menu = child<QMenuBar>(*window, QStringLiteral("mnuMain"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 5);
    EXPECT_FALSE(child<QAction>(*window, QStringLiteral("mnuParam"))->isEnabled());
    EXPECT_TRUE(child<QAction>(*window, QStringLiteral("mnuTypes"))->isEnabled());
    // The protocols of the table, the first one chosen.
    auto *protocols = child<QComboBox>(*window, QStringLiteral("cbTypeAcq"));
    // The list has one entry for each row of Type. The current protocol is then compared with the
    // first entry, without naming a protocol that could change in the table.
    EXPECT_EQ(protocols->count(), value(QStringLiteral("SELECT COUNT(*) FROM Type")).toInt());
    EXPECT_EQ(window->protocol().code, protocols->itemText(0));
}

// ---- Patient page -----------------------------------------------------------------------------

struct PatientTyped
{
    // The defaults make a patient that passes validation, so a case changes only the field it is
    // about. Shoe size and weight use the decimal comma, and the birth date is day/month/year.
    QString nom = QStringLiteral("MARTIN");
    QString prenom = QStringLiteral("Paul");
    QString pointure = QStringLiteral("42,5");
    QString taille = QStringLiteral("178");
    QString birth = QStringLiteral("02/03/1970");
    QString poids = QStringLiteral("72,5");
};

// All six fields are overwritten on each call, so nothing typed by an earlier case remains. The
// patient page has to be in edit already; the callers click B_NewClick() first.
void typePatient(TfmEquorixMain &window, const PatientTyped &p)
{
    child<QLineEdit>(window, QStringLiteral("T_Nom"))->setText(p.nom);
    child<QLineEdit>(window, QStringLiteral("T_Prenom"))->setText(p.prenom);
    child<QLineEdit>(window, QStringLiteral("T_Pointure"))->setText(p.pointure);
    child<QLineEdit>(window, QStringLiteral("T_Taille"))->setText(p.taille);
    child<QLineEdit>(window, QStringLiteral("T_BirthDT"))->setText(p.birth);
    child<QLineEdit>(window, QStringLiteral("T_Poids"))->setText(p.poids);
}

// Each case opens a new patient, types it, validates, expects one message with the edit still
// open, then cancels. The table stays empty throughout, so the cases don't depend on their order.
TEST_F(EquoraMain, PatientValidationRefusesMissingAndMalformedFields)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    takeShown();
    // Each lambda is called on the spot and returns the default patient with one field spoiled, or
    // two in the last case. The message expected is therefore due to that field alone.
    const struct
    {
        const char *what;
        PatientTyped typed;
        QString message;
    } kCases[] = {
        {"no name",
         [] {
             PatientTyped p;
             p.nom.clear();
             return p;
         }(),
         kMandatory},
        {"blank first name",
         [] {
             PatientTyped p;
             // Two spaces count as an empty field: the text is not empty, yet the answer is the
             // message for mandatory fields.
             p.prenom = QStringLiteral("  ");
             return p;
         }(),
         kMandatory},
        {"no shoe size",
         [] {
             PatientTyped p;
             p.pointure.clear();
             return p;
         }(),
         kMandatory},
        {"no height",
         [] {
             PatientTyped p;
             p.taille.clear();
             return p;
         }(),
         kMandatory},
        {"no birth date",
         [] {
             PatientTyped p;
             p.birth.clear();
             return p;
         }(),
         kMandatory},
        {"impossible birth date",
         [] {
             PatientTyped p;
             // The date has the right shape but February has no 31st. It is answered like a
             // missing date, not with a format message of its own.
             p.birth = QStringLiteral("31/02/1970");
             return p;
         }(),
         kMandatory},
        {"weight not a number",
         [] {
             PatientTyped p;
             // The second character is the letter O, not a zero, so the text is no number although
             // it looks like 70.
             p.poids = QStringLiteral("7O");
             return p;
         }(),
         kBadWeight},
        {"weight zero",
         [] {
             PatientTyped p;
             // Zero is a valid number but not a valid weight, and it gets the same message as text
             // that cannot be read.
             p.poids = QStringLiteral("0");
             return p;
         }(),
         kBadWeight},
        {"shoe size zero",
         [] {
             PatientTyped p;
             // With its decimal comma this reads as 0.0. The field is filled, so the mandatory
             // check lets it through and the shoe size check refuses it.
             p.pointure = QStringLiteral("00,0");
             return p;
         }(),
         kBadShoeSize},
        {"height zero",
         [] {
             PatientTyped p;
             p.taille = QStringLiteral("000");
             return p;
         }(),
         kBadHeight},
        // The first failing check speaks: a missing name before a bad weight.
        {"first check wins",
         [] {
             PatientTyped p;
             p.nom.clear();
             p.poids = QStringLiteral("x");
             return p;
         }(),
         kMandatory},
    };
    // The order inside the loop matters: B_CancelClick() has to end the refused edit, or the next
    // B_NewClick() would start from a page still being edited.
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        window->B_NewClick();
        ASSERT_TRUE(window->editing(TfmEquorixMain::PagePatient));
        typePatient(*window, c.typed);
        window->B_ValidClick();
        // Comparing the whole list proves that one message came and no second one followed it.
        // takeShown() also empties the list for the next case.
        EXPECT_EQ(takeShown(), QStringList{c.message});
        EXPECT_TRUE(window->editing(TfmEquorixMain::PagePatient));
        // A refused validation must leave no half-written row behind, so the table is counted
        // while the edit is still open.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Patient")).toInt(), 0);
        window->B_CancelClick();
        EXPECT_FALSE(window->editing(TfmEquorixMain::PagePatient));
    }
    screenshot(*window, QStringLiteral("equora_patient_browse"));
}

// Two patients on either side of the age limit are created through the page, and their rows read
// back. The second one is then typed again to reach the duplicate check.
TEST_F(EquoraMain, ValidatedPatientGetsItsClassAndOpensANewExamination)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    takeShown();
    // The birth dates and the check of DATE_PAT share this one value, so they are worked out from
    // the same day.
    const QDate today = QDate::currentDate();
    // With AgeAdulte 14, a patient of exactly 14 is a child, one of 15 an adult.
    const struct
    {
        const char *nom;
        int years;
        int classe;
    } kCases[] = {{"ENFANT", 14, 0}, {"ADULTE", 15, 1}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.nom);
        // Validating a patient moves the window to the Examen page, so the second round has to
        // come back here before B_NewClick() can mean a new patient.
        ASSERT_TRUE(window->changePage(TfmEquorixMain::PagePatient));
        window->B_NewClick();
        PatientTyped typed;
        typed.nom = QLatin1String(c.nom);
        // The birthday falls on the day of the test, the edge of the rule: born 10/05/2012, the
        // patient is exactly 14 on 10/05/2026 and gets class 0; born 10/05/2011, exactly 15 and
        // class 1. From a 29 February, addYears() falls back to the 28th when the target year has
        // none, so the age still holds.
        typed.birth = today.addYears(-c.years).toString(QStringLiteral("dd/MM/yyyy"));
        typePatient(*window, typed);
        if (c.classe == 1)
            screenshot(*window, QStringLiteral("equora_patient_edit"));
        window->B_ValidClick();
        EXPECT_TRUE(takeShown().isEmpty());
        EXPECT_FALSE(window->editing(TfmEquorixMain::PagePatient));
        QSqlQuery row(db());
        ASSERT_TRUE(row.exec(QStringLiteral("SELECT PK_PAT, CLASSE, FLAG, DATE_PAT, POINTURE, "
                                            "POIDS FROM Patient WHERE NOM = '%1'")
                                 .arg(QLatin1String(c.nom))));
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(1).toInt(), c.classe);
        EXPECT_EQ(row.value(2).toString(), QStringLiteral("A"));
        EXPECT_EQ(row.value(3).toDate(), today);
        // The shoe size comes back as the text that was typed, comma included, not as a converted
        // number.
        EXPECT_EQ(row.value(4).toString(), QStringLiteral("42,5"));
        // The window has to follow the row just posted, because the examination opened next is
        // attached to the current patient.
        EXPECT_EQ(window->currentPatientKey(), row.value(0).toInt());
        // The Examen page with a new examination in edit.
        EXPECT_EQ(window->currentPage(), TfmEquorixMain::PageExamen);
        EXPECT_TRUE(window->editing(TfmEquorixMain::PageExamen));
        // The new examination already has its row while it is still in edit. That is why
        // cancelling has to delete it and not merely leave the edit.
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?"), {row.value(0)})
                .toInt(),
            1);
        if (c.classe == 1)
            screenshot(*window, QStringLiteral("equora_examen_edit"));
        // Cancelling the new examination removes it.
        window->B_CancelClick();
        EXPECT_FALSE(window->editing(TfmEquorixMain::PageExamen));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Examen")).toInt(), 0);
    }
    // The same name, first name and birth date again: refused, nothing posted.
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PagePatient));
    // The first name is the default of PatientTyped, the same as in the loop, so name, first name
    // and birth date all match the stored ADULTE.
    window->B_NewClick();
    PatientTyped again;
    again.nom = QStringLiteral("ADULTE");
    again.birth = today.addYears(-15).toString(QStringLiteral("dd/MM/yyyy"));
    typePatient(*window, again);
    window->B_ValidClick();
    EXPECT_EQ(takeShown(), QStringList{kDuplicate});
    EXPECT_TRUE(window->editing(TfmEquorixMain::PagePatient));
    // The two rows are ENFANT and ADULTE from the loop; the refused patient added none, and its
    // edit stays open for correction.
    EXPECT_EQ(patientCount(), 2);
    window->B_CancelClick();
    // Back on the patient that was current before "Nouveau".
    EXPECT_EQ(child<QLineEdit>(*window, QStringLiteral("T_Nom"))->text(), QStringLiteral("ADULTE"));
}

// The three kinds of edit are tried in turn: patient, examination, measure. Each has to hold its
// page until it is validated or cancelled, and each refusal shows the one message kEditing.
TEST_F(EquoraMain, PageChangesAreRefusedDuringAnEdit)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    const Stored stored = addPatientWithMeasure(QStringLiteral("DURAND"));
    window->showPatient(stored.patient);
    window->show();
    // The boxes of the start are dropped here, because the checks below compare complete lists.
    takeShown();

    // A patient edit holds the page, and the menus wait.
    window->B_ModifClick();
    ASSERT_TRUE(window->editing(TfmEquorixMain::PagePatient));
    EXPECT_FALSE(child<QMenu>(*window, QStringLiteral("mnuFichiers"))->menuAction()->isEnabled());
    // These are tab indexes: 1 Examen, 2 Acquisition, 3 Analyse détaillée, 7 Courrier. After each
    // refusal the window must still be on the patient page, not merely have returned false.
    for (int page : {1, 2, 3, 7}) {
        EXPECT_FALSE(window->changePage(page)) << page;
        EXPECT_EQ(takeShown(), QStringList{kEditing});
        EXPECT_EQ(window->currentPage(), TfmEquorixMain::PagePatient);
    }
    // Closing is refused too.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(takeShown(), QStringList{kEditing});
    window->B_CancelClick();
    EXPECT_TRUE(child<QMenu>(*window, QStringLiteral("mnuFichiers"))->menuAction()->isEnabled());

    // An examination edit.
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PageExamen));
    // B_ModifClick() takes its subject from the current page: the same command edited the patient
    // above, edits the examination here and the measure further down.
    window->B_ModifClick();
    ASSERT_TRUE(window->editing(TfmEquorixMain::PageExamen));
    EXPECT_FALSE(window->changePage(TfmEquorixMain::PageAcquisition));
    EXPECT_EQ(takeShown(), QStringList{kEditing});
    window->B_CancelClick();

    // A measure edit holds the acquisition page; its note is posted on validation.
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PageAcquisition));
    // No measure was chosen by hand: showPatient() brought the patient's measure along, and the
    // edit below works on it.
    EXPECT_EQ(window->currentMeasureKey(), stored.measure);
    window->B_ModifClick();
    ASSERT_TRUE(window->editing(TfmEquorixMain::PageAcquisition));
    // The plate answers in this test, so it is the edit that disables these three buttons, not a
    // missing plate.
    for (const char *name : {"B_Acqui", "B_Test", "B_Etal"})
        EXPECT_FALSE(child<QPushButton>(*window, QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(window->changePage(TfmEquorixMain::PageAnalyse));
    EXPECT_EQ(takeShown(), QStringList{kEditing});
    child<QPlainTextEdit>(*window, QStringLiteral("TM_Note3"))
        ->setPlainText(QStringLiteral("Instable"));
    window->B_ValidClick();
    EXPECT_FALSE(window->editing(TfmEquorixMain::PageAcquisition));
    // The note is read from the table and not from the page, which would show the typed text even
    // if nothing had been posted.
    EXPECT_EQ(value(QStringLiteral("SELECT NOTE FROM Mesure WHERE PK_MES = ?"), {stored.measure})
                  .toString(),
              QStringLiteral("Instable"));
    EXPECT_TRUE(window->changePage(TfmEquorixMain::PageAnalyse));
    EXPECT_TRUE(takeShown().isEmpty());
}

// One loaded measure serves both halves: it gives the title its text, and it blocks deletion of
// itself, its examination and its patient.
TEST_F(EquoraMain, TitleNamesTheActiveMeasureAndLoadedRowsCannotBeDeleted)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    const Stored stored = addPatientWithMeasure(QStringLiteral("DURAND"));
    window->showPatient(stored.patient);
    window->show();
    takeShown();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Equora"));
    // loadMeasures() returns how many measures it loaded, so 1 means the single key was accepted.
    ASSERT_EQ(window->loadMeasures({stored.measure}), 1);
    EXPECT_TRUE(takeShown().isEmpty());
    // Only DURAND is chosen in this test; the first name, date and time come from
    // addPatientWithMeasure(), and this text has to change with them.
    const QString active = QStringLiteral("Equora - DURAND Anne - 11/02/2026 - 09:30:00");
    // Patient and Examen pages add nothing; the others name the active measure.
    const struct
    {
        // The comparison page also keeps the bare title, as its row expects; the Courrier page is
        // not in the table.
        int page;
        QString title;
    } kPages[] = {{TfmEquorixMain::PagePatient, QStringLiteral("Equora")},
                  {TfmEquorixMain::PageExamen, QStringLiteral("Equora")},
                  {TfmEquorixMain::PageAcquisition, active},
                  {TfmEquorixMain::PageAnalyse, active},
                  {TfmEquorixMain::PageGraphes, active},
                  {TfmEquorixMain::PageComparaison, QStringLiteral("Equora")},
                  {TfmEquorixMain::PageRapport, active}};
    for (const auto &c : kPages) {
        ASSERT_TRUE(window->changePage(c.page));
        EXPECT_EQ(window->windowTitle(), c.title) << c.page;
    }

    // The loaded measure, its examination and its patient stay.
    const struct
    {
        // The tag tells B_DeleteClick() what to delete: 2 the measure, 1 its examination, 0 the
        // patient. The order goes from the loaded row up to the rows that own it.
        int page;
        int tag;
    } kDeletes[] = {{TfmEquorixMain::PageAcquisition, 2},
                    {TfmEquorixMain::PageExamen, 1},
                    {TfmEquorixMain::PagePatient, 0}};
    for (const auto &c : kDeletes) {
        ASSERT_TRUE(window->changePage(c.page));
        // No answer is queued, and kInUse must be the only text: the refusal comes before the
        // question about deleting is asked.
        window->B_DeleteClick(c.tag);
        EXPECT_EQ(takeShown(), QStringList{kInUse}) << c.tag;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Mesure")).toInt(), 1);
    EXPECT_EQ(patientCount(), 1);
}

// Two patients with the same kind of records are stored, so the counts afterwards show both that
// one set went entirely and that the other was left alone.
TEST_F(EquoraMain, DeletingAPatientRemovesItsExaminationsMeasuresAndTrials)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    const Stored kept = addPatientWithMeasure(QStringLiteral("ARNAUD"));
    const Stored gone = addPatientWithMeasure(QStringLiteral("DURAND"));
    window->showPatient(gone.patient);
    window->show();
    takeShown();
    // Refused at the question: everything stays, the pages paint again.
    messages::queueAnswer(QMessageBox::Cancel);
    // The answer is queued before the command, because the question is asked and answered inside
    // this call.
    window->B_DeleteClick(0);
    EXPECT_EQ(patientCount(), 2);
    // A widget left with updates disabled no longer repaints, so the path that gives up has to
    // enable them again just as the successful one does.
    EXPECT_TRUE(child<QTabWidget>(*window, QStringLiteral("PC_PAGE"))->updatesEnabled());
    // The question of the refused attempt is dropped here; otherwise the next comparison would
    // find it twice.
    takeShown();
    messages::queueAnswer(QMessageBox::Ok);
    window->B_DeleteClick(0);
    EXPECT_EQ(takeShown(),
              QStringList{QStringLiteral("Voulez-vous supprimer ce patient, les examens et les "
                                         "mesures associés ?")});
    EXPECT_EQ(patientCount(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?"), {gone.patient})
                  .toInt(),
              0);
    // One measure and one Posturo row remain, those of ARNAUD. Rows left over from the deleted
    // patient would make the count 2.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Mesure")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Posturo")).toInt(), 1);
    // The deleted patient was the current one, so the window has to move to a patient that still
    // exists.
    EXPECT_EQ(window->currentPatientKey(), kept.patient);
}

// The exit handlers are called directly, so the test does not depend on focus moving between
// fields offscreen. The edit opened first stays open until B_ValidClick(), which posts the
// profession and the town.
TEST_F(EquoraMain, ProfessionPostcodeAndTownExits)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    const Stored stored = addPatientWithMeasure(QStringLiteral("DURAND"));
    window->showPatient(stored.patient);
    window->show();
    takeShown();
    window->B_ModifClick();
    auto *prof = child<QComboBox>(*window, QStringLiteral("T_Prof"));
    // A recorded profession: its key, no question.
    const QString known = value(QStringLiteral("SELECT Nom FROM Prof ORDER BY PK_PRO")).toString();
    ASSERT_FALSE(known.isEmpty());
    // The name is taken from the table itself, so it is known to exist and leaving the field must
    // not ask anything.
    prof->setEditText(known);
    window->T_ProfExit();
    EXPECT_TRUE(takeShown().isEmpty());
    // A new one, added on OK.
    prof->setEditText(QStringLiteral("Funambule"));
    messages::queueAnswer(QMessageBox::Ok);
    window->T_ProfExit();
    EXPECT_EQ(takeShown(), QStringList{QStringLiteral("Ajout de la profession : \"Funambule\"")});
    // The profession gets its row as soon as the question is answered, before the patient is
    // validated. The key is kept to compare with the patient's FK_PRO later.
    const int added =
        value(QStringLiteral("SELECT PK_PRO FROM Prof WHERE Nom = 'Funambule'")).toInt();
    EXPECT_GT(added, 0);
    // A town typed for a postcode is recorded once.
    child<QLineEdit>(*window, QStringLiteral("T_CP"))->setText(QStringLiteral("99999"));
    window->T_CPExit();
    auto *town = child<QComboBox>(*window, QStringLiteral("T_Ville"));
    // No town is recorded for this postcode yet, so the list is empty and the town has to be
    // typed.
    EXPECT_EQ(town->count(), 0);
    town->setEditText(QStringLiteral("Villeneuve"));
    // Leaving the field twice with the same town must not add a second row: the first call records
    // it, the second has to find it.
    window->T_VilleExit();
    window->T_VilleExit();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Ville WHERE CP = '99999'")).toInt(), 1);
    window->B_ValidClick();
    EXPECT_TRUE(takeShown().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT FK_PRO FROM Patient WHERE PK_PAT = ?"), {stored.patient})
                  .toInt(),
              added);
    EXPECT_EQ(value(QStringLiteral("SELECT VILLE FROM Patient WHERE PK_PAT = ?"), {stored.patient})
                  .toString(),
              QStringLiteral("Villeneuve"));
    // Another patient's postcode fills the town list, the first town chosen.
    window->B_ModifClick();
    child<QLineEdit>(*window, QStringLiteral("T_CP"))->setText(QStringLiteral("99999"));
    // The town is emptied first, so the name found after T_CPExit() must come from the list filled
    // for the postcode and not from the earlier edit.
    town->setEditText(QString());
    window->T_CPExit();
    EXPECT_EQ(town->currentText(), QStringLiteral("Villeneuve"));
    window->B_CancelClick();
}

// ---- Start and end ----------------------------------------------------------------------------

// An absent plate: one that does not answer, or whose port another process holds (the
// library then runs without it). The program runs without acquisitions.
TEST_F(EquoraMain, AbsentPlateRunsWithoutAcquisitions)
{
    // The silent plate is the first round and the held port the second; both have to end in the
    // same message, result and disabled buttons.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "port held" : "silent plate");
        // In the held round the plate itself is healthy, so the lock taken below is the only
        // reason it cannot be used.
        startPlate(held ? fpsim::Fault::None : fpsim::Fault::Silence);
        int holder = -1;
        if (held) {
            // The device path is read from the VELTRA.INI of the application folder, so
            // startPlate() has to run first.
            const QString device =
                practice::readIniValue(m_app + QStringLiteral("/VELTRA.INI"),
                                       QStringLiteral("Ports"), QStringLiteral("COM3"));
            // O_NOCTTY keeps the opened port from becoming the controlling terminal of the test
            // program.
            holder = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
            ASSERT_GE(holder, 0);
            // A flock belongs to the open descriptor, so a second open of the same device is
            // refused the lock even within this one process. LOCK_NB makes a failure show at once
            // instead of waiting, and the lock has to be held before startWindow() opens the port.
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        TfmEquorixMain *window = startWindow();
        ASSERT_NE(window, nullptr) << takeShown().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(takeShown(), QStringList{kPlateAbsent});
        EXPECT_EQ(window->libraryResult(), 0);
        EXPECT_FALSE(window->acquisitionsAllowed());
        window->show();
        // The port is configured: nothing more to say.
        EXPECT_TRUE(takeShown().isEmpty());
        for (const char *name : {"B_Acqui", "B_Test", "B_Etal"})
            EXPECT_FALSE(child<QPushButton>(*window, QLatin1String(name))->isEnabled()) << name;
        if (!held) {
            ASSERT_TRUE(window->changePage(TfmEquorixMain::PageAcquisition));
            screenshot(*window, QStringLiteral("equora_no_plate"));
        }
        // The program's side is ended before the simulated plate it talks to. Closing the
        // descriptor afterwards also drops the lock on the port.
        m_start.reset();
        m_sim.reset();
        if (holder >= 0)
            ::close(holder);
    }
}

// The plate is silent on purpose: alone, that would show kPlateAbsent. Seeing only kLudora proves
// that the running program is detected and replaces the plate message.
TEST_F(EquoraMain, RunningLudoraHoldsThePlateWithoutThePlateMessage)
{
    startPlate(fpsim::Fault::Silence);
    // A stand-in for the training program: its server.
    QLocalServer ludora;
    // The server listens under the full path in the runtime folder given to the start, and has to
    // be there before startWindow() looks for it.
    ASSERT_TRUE(ludora.listen(m_runtime.filePath(QLatin1String(kLudoraServer))));
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(m_start->ludoraRunning());
    EXPECT_EQ(takeShown(), QStringList{kLudora});
    // 100 sets this case apart from 0, the result for an absent plate, and 1, the result for a
    // working one.
    EXPECT_EQ(window->libraryResult(), 100);
    window->show();
    for (const char *name : {"B_Acqui", "B_Test", "B_Etal"})
        EXPECT_FALSE(child<QPushButton>(*window, QLatin1String(name))->isEnabled()) << name;
}

// Only the instance check is run, with neither plate nor database opened: the other program has to
// be found at this first step.
TEST_F(EquoraMain, OtherProgramsOfTheMakerStopTheStart)
{
    QLocalServer molta;
    ASSERT_TRUE(molta.listen(m_runtime.filePath(QLatin1String(kMoltaServer))));
    EquoraStart start(m_runtime.path());
    EXPECT_EQ(start.checkInstances(), EquoraStart::Instances::OtherProgram);
    EXPECT_EQ(takeShown(),
              QStringList{QStringLiteral("Veuillez fermer les autres applications Kelvane !")});
}

TEST_F(EquoraMain, MissingPortIsNamedAtFirstShow)
{
    // No VELTRA.INI: no port, so no plate.
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    // The boxes of the start itself are put aside here, so that what follows holds only what the
    // first show() says.
    takeShown();
    EXPECT_FALSE(window->acquisitionsAllowed());
    window->show();
    const QStringList shown = takeShown();
    // The size is checked before first() is called, which must not be used on an empty list. Only
    // the section and key are compared, so the sentence around them may change.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("[PlatePosturo] PortComm")))
        << shown.first().toStdString();
}

TEST_F(EquoraMain, OldDatabaseStopsAtTheCheck)
{
    // The alias kept as it is, on tables older than version 2.5.
    writeFile(QStringLiteral("Equorix.INI"), "[Main]\r\nCreateAlias=0\r\n");
    {
        // The connection has its own name, which leaves the default connection and the program's
        // own untouched. The block around it ends the database and query objects before
        // removeDatabase(); Qt warns and breaks queries when a connection is removed while still
        // in use.
        QSqlDatabase old =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        old.setDatabaseName(m_app + QStringLiteral("/DATA/equorix.sqlite"));
        ASSERT_TRUE(old.open());
        QSqlQuery update(old);
        // 2.4 is just below the 2.5 required, and only the row named Data is changed, so that row
        // alone must stop the start.
        ASSERT_TRUE(update.exec(QStringLiteral("UPDATE Version SET Version = 2.4 WHERE "
                                               "NomTable = 'Data'")));
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    EquoraStart start(m_runtime.path());
    ASSERT_EQ(start.checkInstances(), EquoraStart::Instances::Alone);
    EXPECT_FALSE(start.openDatabase());
    // A refused database leaves no data module, so a caller has to look at the result of
    // openDatabase() before using it.
    EXPECT_EQ(start.dataModule(), nullptr);
    EXPECT_EQ(takeShown(), QStringList{QStringLiteral("Version des tables incompatible ! Veuillez "
                                                      "faire la mise à jour de la base de "
                                                      "données.")});
}

TEST_F(EquoraMain, FirstStartSetsTheAdministratorPassword)
{
    // The steps of the start are called one by one in place of startWindow(), because the test
    // needs the login dialog before login() runs it.
    m_start = std::make_unique<EquoraStart>(m_runtime.path());
    ASSERT_EQ(m_start->checkInstances(), EquoraStart::Instances::Alone);
    ASSERT_TRUE(m_start->openDatabase());
    practice::TfmLogin *login = m_start->loginDialog();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->firstStart());
    // login() blocks while the dialog waits for the user, so the typing is scheduled beforehand
    // and runs once its event loop turns. With the dialog as context object, the call is dropped
    // if the dialog is destroyed first.
    QTimer::singleShot(0, login, [login] {
        QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("edPassword")),
                         QStringLiteral("Secret42"));
        QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("edConfirm")),
                         QStringLiteral("Secret42"));
        login->okClick();
        // A refused login would wait for the user: the test ends it.
        if (login->isVisible())
            login->reject();
    });
    ASSERT_TRUE(m_start->login());
    const int admin = m_start->dataModule()->userKey(QStringLiteral("ADMIN"));
    EXPECT_GT(admin, 0);
    // No last user is named yet: the administrator is the current user.
    EXPECT_EQ(m_start->dataModule()->currentUser(), admin);
}

// Two users are stored and the second is named as the last one, so offering DUPONT cannot come
// from simply taking the first row.
TEST_F(EquoraMain, LoginOffersTheLastUserOfTheWorkstation)
{
    m_start = std::make_unique<EquoraStart>(m_runtime.path());
    ASSERT_EQ(m_start->checkInstances(), EquoraStart::Instances::Alone);
    ASSERT_TRUE(m_start->openDatabase());
    for (const char *name : {"ADMIN", "DUPONT"}) {
        insert(QStringLiteral("INSERT INTO Users (NOM, PASS_WD) VALUES (?, ?)"),
               {QLatin1String(name), practice::hashPassword(QStringLiteral("Mot2passe"))});
    }
    // The key is given by the database, so it is looked up and not assumed before it goes into the
    // settings file.
    const int dupont = m_start->dataModule()->userKey(QStringLiteral("DUPONT"));
    // The library has not read its settings yet: the program reads the last user itself.
    writeFile(QStringLiteral("VELTRA.INI"),
              QStringLiteral("[Main]\r\nLastUser=%1\r\n").arg(dupont).toLatin1());
    // The settings file was written after openDatabase() and before this call, so the name found
    // in the dialog was read from it in between.
    practice::TfmLogin *login = m_start->loginDialog();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->findChild<QLineEdit *>(QStringLiteral("edUser"))->text(),
              QStringLiteral("DUPONT"));
    // Only the password is typed: the login succeeds with the user name the dialog already offers.
    QTimer::singleShot(0, login, [login] {
        QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("edPassword")),
                         QStringLiteral("Mot2passe"));
        login->okClick();
        // A refused login would wait for the user: the test ends it.
        if (login->isVisible())
            login->reject();
    });
    ASSERT_TRUE(m_start->login());
    EXPECT_EQ(m_start->dataModule()->currentUser(), dupont);
}

TEST_F(EquoraMain, ClosingReleasesTheLibraryAndKeepsTheLastUser)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr);
    // 7 is only a value to find again in the file; the test stores no user with that key.
    m_start->dataModule()->setCurrentUser(7);
    window->show();
    EXPECT_TRUE(window->close());
    // The file is read after close(), so the value has to be written by the closing itself and not
    // by a later destructor.
    EXPECT_EQ(practice::readIniValue(m_app + QStringLiteral("/VELTRA.INI"), QStringLiteral("Main"),
                                     QStringLiteral("LastUser")),
              QStringLiteral("7"));
    // The library is free for another start.
    EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
    // This balances the VTInit() above. Without it the library would stay in use for the tests
    // that follow in this process.
    EXPECT_EQ(VTExit(), 1);
}

TEST_F(EquoraMain, SecondProgramEndsSilently)
{
    // Two real programs on one application folder and one session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both programs get the same application folder and the same runtime folder; the second is
    // what lets them find each other.
    env.insert(QStringLiteral("EQUORIX_HOME"), m_app);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VT_BIN_DIR "/equora"), {});
    ASSERT_TRUE(first.waitForStarted(kDeadlineMs));
    const QString folder = m_runtime.path() + QStringLiteral("/equorix");
    QDeadlineTimer deadline(kDeadlineMs);
    // The wait goes in steps of 50 ms and ends in three ways: the server answers, the time is up,
    // or the first program has ended. The last saves waiting out the deadline after a failed
    // start.
    while (!InstanceGuard::isRunning(QLatin1String(kEquoraServer), folder) &&
           !deadline.hasExpired() && first.state() == QProcess::Running)
        first.waitForFinished(50);
    // The loop does not say which of its ends was reached, so the server is asked again; on
    // failure the error output of the first program is printed.
    ASSERT_TRUE(InstanceGuard::isRunning(QLatin1String(kEquoraServer), folder))
        << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(VT_BIN_DIR "/equora"), {});
    ASSERT_TRUE(second.waitForFinished(kDeadlineMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // The second start ends normally but with an exit code of its own, by which a caller can tell
    // it from a finished session or a crash.
    EXPECT_EQ(second.exitCode(), kExitSecondStart);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    // The first one still runs (waiting at its login).
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first program waits at its login and would not end by itself. Waiting after the kill
    // lets it finish before its QProcess and the folders it uses are removed.
    first.kill();
    first.waitForFinished(kDeadlineMs);
}

} // namespace

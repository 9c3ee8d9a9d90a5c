// The search dialog "Chargement" in its Equora form, offscreen, over a data folder made by
// `equorix-db init`: the search box, the results and their refusals, the host's delete
// command and the wheel. Messages are answered through the message helper's queue; each
// page leaves a screenshot in build/screenshots.
#include "LoadExaminations.h"
#include "TfmLoad.h"

#include "MessageBoxes.h"
#include "Program.h"
#include "TF_Data.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace clinical;
namespace messages = practice::messages;

namespace {

// Both refusals are compared as whole texts with what the message queue holds, so a change of
// wording in the dialog must be repeated here.
const QString kTooMany = QStringLiteral("Vous pouvez charger au maximum 8 mesures !");
const QString kNotEquora = QStringLiteral("Veuillez sélectionner une mesure Equora");

// The search goes through all descendants and needs both the object name and the widget type to
// match. Because the helper returns a value it can only use EXPECT: a missing widget is reported
// by name, and the null pointer still reaches the caller.
template <typename T> T *child(const QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void screenshot(QWidget &widget, const char *name)
{
    // Pending layout and paint events run first, so that the grab shows the page in the state the
    // test has just reached.
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QStringLiteral("/%1.png").arg(QLatin1String(name))));
}

// One notch of the wheel over a list; a negative delta is turned towards the user.
void turnWheel(QAbstractItemView *view, int delta)
{
    // An item view takes its mouse and wheel input through its viewport, so the event goes there
    // and its position is in viewport coordinates. sendEvent delivers it before returning, which
    // lets the caller read the current row on the next line.
    QWidget *viewport = view->viewport();
    const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// Each test gets its own data folder and database, and holds at most one dialog at a time. The
// tests fill the tables by SQL, drive the dialog through its widgets and its detail part, then
// read back the result code, the chosen keys, the database and the messages shown.
class LoadDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Under this program the tests expect measures of type "W" to be accepted and those of
        // type "S" to be refused.
        practice::setProgram(practice::Program::Equora);
        // Messages left by an earlier test would otherwise be counted in the first takeShown of
        // this one.
        messages::reset();
        const QString data = m_app.file(QStringLiteral("DATA"));
        QProcess tool;
        // The database is made by a separate process, which must have ended before TF_Data opens
        // the folder. A failed assertion here keeps the test body from running, and the tool's
        // error output becomes the failure text.
        tool.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), {QStringLiteral("init"), data});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        m_data = std::make_unique<practice::TF_Data>(data, QStringLiteral("load-test"));
        QString error;
        ASSERT_TRUE(m_data->open(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        // The dialog was given a raw pointer to the data module, so it has to go first.
        m_dialog.reset();
        m_data.reset();
        messages::reset();
    }

    // Values are bound by position, the first "?" being index 0. A failing statement is reported
    // with its text but does not stop the test. The returned query stands before its first row, so
    // callers that read a result must call next().
    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_data->database());
        EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        EXPECT_TRUE(query.exec()) << sql.toStdString() << ": "
                                  << query.lastError().text().toStdString();
        return query;
    }
    // Returns the key of the new row, or 0 when the driver has none to give.
    int insert(const QString &sql, const QVariantList &values)
    {
        return exec(sql, values).lastInsertId().toInt();
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query = exec(sql, values);
        // A query without a row gives -1, so a failed statement cannot pass for a count of zero.
        return query.next() ? query.value(0).toInt() : -1;
    }
    // Only the names differ between patients, since the tests tell patients apart by name or key;
    // the other columns hold fixed values.
    int addPatient(const QString &name, const QString &firstName = QStringLiteral("Jean"))
    {
        return insert(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, FK_USE, "
                                     "POINTURE, TAILLE, POIDS, CLASSE, SEXE) VALUES (?, ?, "
                                     "'1970-01-01', 1, '42,0', '175', '70', 1, 'M')"),
                      {name, firstName});
    }
    int addExamination(int patient, const QString &title, const QDate &date)
    {
        return insert(QStringLiteral("INSERT INTO Examen (FK_PAT, INTITULE, DATE_EXA, NOTE) "
                                     "VALUES (?, ?, ?, 'Contrôle après rééducation')"),
                      {patient, title, date});
    }
    // Measures of one type; their trials do not exist (the dialog only reads the keys).
    QList<int> addMeasures(int exam, int n, const QString &type = QStringLiteral("W"))
    {
        QList<int> keys;
        // The keys are returned in the order of insertion, and the times rise by a minute from
        // 9:30, so the tests can take index i of this list for row i of the measure list. The
        // minute must stay below 60, which allows at most 30 measures per call.
        for (int i = 0; i < n; ++i) {
            // The figures agree with each other: 2048 images at 40 per second last 51.2 s, stored
            // as 51200 ms.
            keys << insert(QStringLiteral("INSERT INTO Mesure (HEURE, NOTE, TYPE, NBIMAGE, "
                                          "DUREE, FREQUENCE, FK_EXA, FK_USE, FK_DAT) VALUES "
                                          "(?, ?, ?, 2048, 51200, 40, ?, 1, 0)"),
                           {QTime(9, 30 + i), QStringLiteral("Mesure %1").arg(i + 1), type, exam});
        }
        return keys;
    }
    // Reading also empties the record, so each call returns only the messages shown since the
    // previous one, and one case cannot inherit the message of another.
    QStringList takeShown()
    {
        const QStringList shown = messages::shown();
        messages::reset();
        return shown;
    }

    // Opens the dialog with `loaded` measures already in the set.
    practice::TfmLoad &open(int loaded = 0, practice::DeleteCommand command = {})
    {
        // The dialog gets a callback rather than the number itself, so it reads the value of
        // m_loaded at the moment it asks.
        m_loaded = loaded;
        // The new dialog is built before reset destroys the previous one, and the fixture owns it
        // from then on. A reference returned by an earlier call to open is no longer valid after
        // this line.
        m_dialog.reset(LoadExaminations::createDialog(
            m_data.get(), [this] { return m_loaded; }, std::move(command)));
        // The dialog is shown, not executed, so control returns to the test, which clicks and then
        // reads result(). The events are processed to give the lists their geometry before any
        // cell position is asked for.
        m_dialog->show();
        QCoreApplication::processEvents();
        return *m_dialog;
    }
    // The cast is unchecked. It relies on the fixture's dialogs all coming from
    // LoadExaminations::createDialog, and a dialog must be open.
    LoadExaminations &detail() { return *static_cast<LoadExaminations *>(m_dialog->detail()); }
    // The name is looked up in the database from the selected key, so it has the stored case, not
    // the upper case of the search box. It is empty when no patient has that key.
    QString selectedName()
    {
        QSqlQuery q = exec(QStringLiteral("SELECT NOM FROM Patient WHERE PK_PAT=?"),
                           {m_dialog->selectedPatient()});
        return q.next() ? q.value(0).toString() : QString();
    }

    // Members are destroyed in reverse order, so the folder outlives the database and the dialog
    // that use it.
    vt::test::TempAppFolder m_app;
    std::unique_ptr<practice::TF_Data> m_data;
    std::unique_ptr<practice::TfmLoad> m_dialog;
    int m_loaded = 0;
};

TEST_F(LoadDialog, SearchBoxMovesToTheFirstNameEqualToOrFollowingTheText)
{
    // The names are inserted unsorted and in mixed case. Without regard to case they stand as
    // ABEL, DTOR, DU, DUBOIS, dufour, Durand, EMERY; "DV" sorts after Durand and so lands on
    // EMERY.
    for (const char *name : {"ABEL", "Durand", "DTOR", "DUBOIS", "DU", "EMERY", "dufour"})
        addPatient(QString::fromLatin1(name));
    practice::TfmLoad &dialog = open();
    auto *box = child<QLineEdit>(dialog, "eSearch");
    const struct
    {
        const char *typed;
        const char *shown; // the box, upper case
        const char *selected;
    } kCases[] = {
        {"DU", "DU", "DU"},                              // an equal name
        {"dub", "DUB", "DUBOIS"},                        // typed in lower case
        {"duf", "DUF", "dufour"},                        // a name stored in lower case
        {"DUR", "DUR", "Durand"}, {"DV", "DV", "EMERY"}, // no name starts so: the next one
        {"A", "A", "ABEL"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.typed);
        // Without this the next keys would be added to the text of the previous case.
        box->clear();
        // The keys arrive one by one, so "dub" passes through "D" and "DU" before it is complete;
        // only the final selection is checked.
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(selectedName(), QString::fromLatin1(c.selected));
    }
    // Beyond every name, and an empty box, leave the selection where it was.
    dialog.search(QStringLiteral("ZZ"));
    // ABEL is the selection left by the last case of the table; "ZZ" sorts after EMERY, so there
    // is no name to move to.
    EXPECT_EQ(selectedName(), QStringLiteral("ABEL"));
    dialog.search(QString());
    EXPECT_EQ(selectedName(), QStringLiteral("ABEL"));
    // With "DU" typed, the patient "DU" is listed first of the D names that follow.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("DU"));
    screenshot(dialog, "load_patient_page");
}

TEST_F(LoadDialog, ResultsSayWhereTheMainWindowGoesAndWhatWasChosen)
{
    // Each block below opens a fresh dialog on the same data, so no selection is carried over from
    // one way of closing to the next. The second patient is there to give the cancel case
    // somewhere to move.
    const int patient = addPatient(QStringLiteral("MARTIN"));
    addPatient(QStringLiteral("BERNARD"));
    const int first = addExamination(patient, QStringLiteral("Bilan initial"), QDate(2026, 3, 2));
    const int second = addExamination(patient, QStringLiteral("Contrôle"), QDate(2026, 6, 1));
    const QList<int> firstMeasures = addMeasures(first, 2);
    const QList<int> secondMeasures = addMeasures(second, 3);

    // "&Ok" on the patient page: 11, nothing chosen, the patient current.
    {
        practice::TfmLoad &dialog = open();
        ASSERT_TRUE(dialog.selectPatient(patient));
        child<QPushButton>(dialog, "B_Ok")->click();
        EXPECT_EQ(dialog.result(), kLoadPatientPage);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(detail().chosen().isEmpty());
        EXPECT_EQ(m_data->currentPatient(), patient);
    }
    // A double click in the patient list: 11 too.
    {
        practice::TfmLoad &dialog = open();
        auto *list = child<QTableView>(dialog, "DBGridPat");
        dialog.selectPatient(patient);
        // The rectangle is in viewport coordinates, which is why the clicks are sent to the
        // viewport and not to the list.
        const QRect cell = list->visualRect(list->currentIndex());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(dialog.result(), kLoadPatientPage);
    }
    // A double click on an examination: 12 with its measures; it becomes current.
    {
        practice::TfmLoad &dialog = open();
        dialog.selectPatient(patient);
        // Row 1 is the later examination, "Contrôle", so its three measures are expected and not
        // the two of row 0.
        detail().examinationDoubleClicked(1);
        EXPECT_EQ(dialog.result(), kLoadExamPage);
        EXPECT_EQ(detail().chosenMeasureKeys(), secondMeasures);
        EXPECT_EQ(m_data->currentExamination(), second);
    }
    // "&Ok" on the examination page with both selected: 13 with every measure, in order.
    {
        practice::TfmLoad &dialog = open();
        dialog.selectPatient(patient);
        // Both rows are selected first; the click then brings the examination page forward, and
        // the selection of two must survive it.
        detail().selectExaminations({0, 1});
        detail().examinationClicked(1);
        EXPECT_EQ(dialog.page(), kExamPage);
        // Several examinations: the measure list gives way to the examination list.
        EXPECT_FALSE(detail().measureList()->isVisible());
        screenshot(dialog, "load_examination_page");
        child<QPushButton>(dialog, "B_Ok")->click();
        EXPECT_EQ(dialog.result(), kLoadMeasures);
        // Two and three measures make five, within the limit of eight. The keys follow the order
        // of the examinations, then that of the measures.
        EXPECT_EQ(detail().chosenMeasureKeys(), firstMeasures + secondMeasures);
    }
    // "&Ok" on the measure page: 13 with the selected measures.
    {
        // Five already loaded and two chosen make seven, so the limit does not interfere here.
        practice::TfmLoad &dialog = open(5);
        dialog.selectPatient(patient);
        // The examination is clicked first because the measure rows selected below are those of
        // the current examination.
        detail().examinationClicked(1);
        EXPECT_TRUE(detail().measureList()->isVisible());
        detail().selectMeasures({0, 2});
        detail().measureClicked(2);
        EXPECT_EQ(dialog.page(), kMeasurePage);
        screenshot(dialog, "load_measure_page");
        child<QPushButton>(dialog, "B_Ok")->click();
        EXPECT_EQ(dialog.result(), kLoadMeasures);
        EXPECT_EQ(detail().chosenMeasureKeys(), (QList<int>{secondMeasures[0], secondMeasures[2]}));
    }
    // "&Annuler": a cancel that changes nothing.
    {
        // The current patient is set explicitly, then typing "B" moves the selection to BERNARD.
        // The cancel has to leave MARTIN current although another row is selected.
        m_data->setCurrentPatient(patient);
        practice::TfmLoad &dialog = open();
        QTest::keyClicks(child<QLineEdit>(dialog, "eSearch"), QStringLiteral("B"));
        detail().selectExaminations({});
        child<QPushButton>(dialog, "B_Cancel")->click();
        EXPECT_EQ(dialog.result(), practice::kLoadCancel);
        EXPECT_TRUE(detail().chosen().isEmpty());
        EXPECT_EQ(m_data->currentPatient(), patient);
    }
    // None of the ways of closing above may have shown a message.
    EXPECT_TRUE(takeShown().isEmpty());
}

TEST_F(LoadDialog, ChoicesBeyondEightMeasuresOrOfAnotherProgramAreRefused)
{
    const int patient = addPatient(QStringLiteral("PETIT"));
    const int first = addExamination(patient, QStringLiteral("Bilan"), QDate(2026, 1, 5));
    const int second = addExamination(patient, QStringLiteral("Contrôle"), QDate(2026, 2, 5));
    addMeasures(first, 5);
    addMeasures(second, 5);
    // This examination mixes types: row 0 is the "S" measure and row 1 the "W" one. The cases
    // below refer to them by these rows.
    const int other = addExamination(patient, QStringLiteral("Podologie"), QDate(2026, 3, 5));
    addMeasures(other, 1, QStringLiteral("S"));
    const QList<int> own = addMeasures(other, 1);

    // The limit counts loaded and chosen measures together: 0 + 10, 4 + 5 and 8 + 1 exceed eight
    // and are refused, while 3 + 5 is exactly eight and passes. A choice that contains one measure
    // of another type is refused whole, even with an Equora measure beside it.
    const struct
    {
        const char *what;
        int loaded;
        QList<int> exams;    // chosen on the examination page; empty: the measure page
        QList<int> measures; // rows chosen on the measure page of the third examination
        int result;          // -1: refused, the dialog stays
        QString message;
    } kCases[] = {
        {"two examinations of five, none loaded", 0, {0, 1}, {}, -1, kTooMany},
        {"one examination of five, four loaded", 4, {0}, {}, -1, kTooMany},
        {"one examination of five, three loaded", 3, {0}, {}, kLoadMeasures, QString()},
        {"a measure of another program", 0, {}, {0}, -1, kNotEquora},
        {"an Equora measure beside it", 0, {}, {1}, kLoadMeasures, QString()},
        {"both", 0, {}, {0, 1}, -1, kNotEquora},
        {"an Equora measure, eight loaded", 8, {}, {1}, -1, kTooMany},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        practice::TfmLoad &dialog = open(c.loaded);
        dialog.selectPatient(patient);
        if (!c.exams.isEmpty()) {
            detail().selectExaminations(c.exams);
            // Clicking one of the rows already selected makes the examination page the one that
            // "&Ok" acts on.
            detail().examinationClicked(c.exams.last());
        } else {
            detail().examinationClicked(2);
            detail().selectMeasures(c.measures);
            detail().measureClicked(c.measures.last());
        }
        child<QPushButton>(dialog, "B_Ok")->click();
        // A refusal must leave the dialog open with nothing chosen, and show exactly one message.
        if (c.result < 0) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(detail().chosen().isEmpty());
            EXPECT_EQ(takeShown(), QStringList{c.message});
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), c.result);
            EXPECT_TRUE(takeShown().isEmpty());
        }
    }
    // The double click on an examination is held to the same limit.
    practice::TfmLoad &dialog = open(4);
    // Four loaded and the five of row 0 make nine.
    dialog.selectPatient(patient);
    detail().examinationDoubleClicked(0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(takeShown(), QStringList{kTooMany});
    // The third examination chooses only its Equora measure.
    detail().examinationDoubleClicked(2);
    // The same dialog still accepts a choice after the refusal. Here the "S" measure is left out
    // silently, whereas selecting it on the measure page is refused; four loaded and one chosen
    // stay within the limit.
    EXPECT_EQ(dialog.result(), kLoadExamPage);
    EXPECT_EQ(detail().chosenMeasureKeys(), own);
}

TEST_F(LoadDialog, DeleteGoesThroughTheHostCommandAndEndsInCancel)
{
    const int kept = addPatient(QStringLiteral("AUBERT"));
    const int patient = addPatient(QStringLiteral("ROUX"));
    const int exam = addExamination(patient, QStringLiteral("Bilan"), QDate(2026, 4, 1));
    const QList<int> measures = addMeasures(exam, 2);
    const int empty = addPatient(QStringLiteral("VIDAL"));

    // Each request is recorded before it is answered, so refused ones appear in the list too.
    QList<std::pair<practice::DeleteTarget, int>> asked;
    bool answer = false; // the host's question: refused first
    // The lambda captures by reference, so changing answer later also changes the reply of the
    // copy held by the dialog. It returns true only when the data module reports the deletion as
    // done.
    auto command = [&](practice::DeleteTarget target, int key) {
        asked.append({target, key});
        if (!answer)
            return false;
        QString error;
        switch (target) {
        case practice::DeleteTarget::Patient:
            return m_data->deletePatient(key, &error);
        case practice::DeleteTarget::Examination:
            return m_data->deleteExamination(key, &error);
        case practice::DeleteTarget::Measure:
            return m_data->deleteMeasure(key, &error);
        default:
            return false;
        }
    };
    practice::TfmLoad &dialog = open(0, command);
    auto *del = child<QPushButton>(dialog, "B_Del");
    dialog.selectPatient(patient);
    // The page in front decides what the delete button asks for: after this click it is the second
    // measure, measures[1].
    detail().measureClicked(1);
    EXPECT_TRUE(del->isEnabled());

    // Refused by the host: nothing deleted, and the dialog may still choose.
    del->click();
    // A refusal must not count as a deletion, since that flag goes with closes that end in cancel.
    EXPECT_FALSE(dialog.deleted());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mesure")), 2);

    answer = true;
    del->click();
    EXPECT_TRUE(dialog.deleted());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mesure WHERE PK_MES=?"), {measures[1]}),
              0);
    // The list must have followed the database: one of the two measures remains.
    EXPECT_EQ(detail().measureList()->model()->rowCount(), 1);

    // The examination is deleted while it still holds its remaining measure.
    detail().examinationClicked(0);
    del->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Examen")), 0);
    // The examination page's list is empty now: nothing more to delete there.
    EXPECT_FALSE(del->isEnabled());

    // The page is changed before the patient is chosen, so that the button asks for a patient and
    // no longer for an examination.
    dialog.showPage(practice::kPatientPage);
    dialog.selectPatient(empty);
    del->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE PK_PAT=?"), {empty}), 0);
    EXPECT_TRUE(dialog.isVisible());

    // The second measure appears twice, once for the refused request and once for the accepted
    // one.
    const QList<std::pair<practice::DeleteTarget, int>> expected = {
        {practice::DeleteTarget::Measure, measures[1]},
        {practice::DeleteTarget::Measure, measures[1]},
        {practice::DeleteTarget::Examination, exam},
        {practice::DeleteTarget::Patient, empty},
    };
    EXPECT_EQ(asked, expected);

    // After a deletion every close is a cancel: the main window refreshes by itself.
    dialog.selectPatient(kept);
    // With a patient selected, this button would otherwise end in kLoadPatientPage.
    child<QPushButton>(dialog, "B_Ok")->click();
    EXPECT_EQ(dialog.result(), practice::kLoadCancel);

    // Without a patient the patient page has nothing to delete.
    exec(QStringLiteral("DELETE FROM Patient"));
    // The rows were removed by SQL behind the dialog's back, so a new dialog is opened to start
    // from the empty table. It replaces the previous one, whose reference must not be used any
    // more.
    practice::TfmLoad &again = open(0, command);
    EXPECT_FALSE(child<QPushButton>(again, "B_Del")->isEnabled());
}

TEST_F(LoadDialog, WheelMovesTheCurrentRowOfEachList)
{
    const int patient = addPatient(QStringLiteral("AUBRY"));
    addPatient(QStringLiteral("BLANC"));
    addPatient(QStringLiteral("CARON"));
    const int exam = addExamination(patient, QStringLiteral("Bilan"), QDate(2026, 4, 1));
    addExamination(patient, QStringLiteral("Contrôle"), QDate(2026, 5, 1));
    addMeasures(exam, 3);
    practice::TfmLoad &dialog = open();
    dialog.selectPatient(patient);
    auto *patients = child<QTableView>(dialog, "DBGridPat");

    // A negative delta moves one row down. The third turn finds CARON already last and must stay
    // there without wrapping to AUBRY.
    const struct
    {
        int delta;
        const char *selected;
    } kTurns[] = {{-120, "BLANC"}, {-120, "CARON"}, {-120, "CARON"}, {120, "BLANC"}};
    for (const auto &t : kTurns) {
        turnWheel(patients, t.delta);
        EXPECT_EQ(selectedName(), QString::fromLatin1(t.selected));
    }
    // The turns ended on BLANC, who has no examination, so AUBRY is selected again before the
    // other lists are tried.
    dialog.selectPatient(patient);
    detail().examinationClicked(0);
    turnWheel(detail().measureList(), -120);
    EXPECT_EQ(detail().measureList()->currentIndex().row(), 1);
    // Turning the wheel over a list also brings its page forward, as a click there does: the
    // measure page here, the examination page below.
    EXPECT_EQ(dialog.page(), kMeasurePage);
    turnWheel(detail().examinationList(), -120);
    EXPECT_EQ(detail().examinationList()->currentIndex().row(), 1);
    EXPECT_EQ(dialog.page(), kExamPage);
    // The second examination has no measure.
    EXPECT_EQ(detail().measureList()->model()->rowCount(), 0);
}

} // namespace

namespace {

TEST_F(LoadDialog, DynamicRecordingsAreSteppedAndPlayedImageByImage)
{
    const int patient = addPatient(QStringLiteral("MOREL"));
    const int exam = addExamination(patient, QStringLiteral("Podologie"), QDate(2026, 4, 1));
    addMeasures(exam, 1, QStringLiteral("S"));
    // Three images are enough to test stepping and wrapping in both directions. Added after the
    // "S" measure and with a later time, the recording stands in row 1.
    const int dynamic = insert(QStringLiteral("INSERT INTO Mesure (HEURE, TYPE, NBIMAGE, "
                                              "FREQUENCE, FK_EXA, FK_DAT) VALUES "
                                              "('10:00:00', 'D', 3, 50, ?, 0)"),
                               {exam});
    ASSERT_GT(dynamic, 0);
    practice::TfmLoad &dialog = open();
    dialog.selectPatient(patient);
    auto *previous = child<QPushButton>(dialog, "B_Prev");
    auto *play = child<QPushButton>(dialog, "B_Play");
    auto *next = child<QPushButton>(dialog, "B_Next");

    // A static image has nothing to step through.
    detail().measureClicked(0);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(play->isEnabled());

    detail().measureClicked(1);
    ASSERT_TRUE(next->isEnabled());
    // Choosing a recording starts at image 1; the numbering does not begin at zero.
    EXPECT_EQ(detail().previewImage(), 1);
    // The steps wrap at both ends: next goes from 3 to 1, and previous from 1 back to 3. They
    // finish on image 2, where the play below begins.
    const struct
    {
        QPushButton *button;
        int image;
    } kSteps[] = {{next, 2}, {next, 3}, {next, 1}, {previous, 3}, {previous, 2}};
    for (const auto &s : kSteps) {
        s.button->click();
        EXPECT_EQ(detail().previewImage(), s.image);
    }
    // Playing steps on by itself and loops past the last image.
    play->click();
    EXPECT_TRUE(detail().playing());
    // From image 2, reaching 1 means the play has gone past image 3 and wrapped; reaching 2
    // afterwards shows that it goes on. qWaitFor runs the event loop while it waits and returns as
    // soon as the condition holds, so the 10 s are only an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return detail().previewImage() == 1; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return detail().previewImage() == 2; }, 10000));
    // The same button starts and stops the play.
    play->click();
    EXPECT_FALSE(detail().playing());
    // Another measure stops the play.
    play->click();
    detail().measureClicked(0);
    EXPECT_FALSE(detail().playing());
}

} // namespace

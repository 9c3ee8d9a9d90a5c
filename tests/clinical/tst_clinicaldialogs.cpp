// The clinical program's dialogs, offscreen, over a data folder made by `equorix-db init`.
// Message, confirmation and input boxes are answered through the message helper's queue;
// each dialog leaves a screenshot in build/screenshots.
#include "TfmBilan.h"
#include "TfmDefNormes.h"
#include "TfmExamen.h"
#include "TfmGestionTypes.h"
#include "TfmNotes.h"
#include "TfmPres.h"

#include "MessageBoxes.h"
#include "PracticeSettings.h"
#include "Program.h"
#include "TF_Data.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace clinical;
namespace messages = practice::messages;

namespace {

// These texts are compared whole, accents and the space before the exclamation mark included, so
// rewording one in a dialog means rewording it here. They are source strings: no translator is
// installed in the tests that compare them.
const QString kFillAll = QStringLiteral("Veuillez remplir tous les champs !");
const QString kCodeUsed = QStringLiteral("Ce code est déjà utilisé ! Veuillez le modifier.");
const QString kEditing = QStringLiteral("Mode édition activé ... Vous devez valider ou annuler !");
const QString kExisting = QStringLiteral("Référence existante !");

// Looks a widget up by type and object name among the descendants of parent, so renaming a widget
// in a dialog breaks the tests that ask for it. A miss is reported with the name that was sought,
// and the null pointer is still returned to the caller.
template <typename T> T *child(const QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Shows the widget and leaves it shown, which matters to later visibility checks in the same test.
// A failed save is reported without stopping the test.
void screenshot(QWidget &widget, const char *name)
{
    widget.show();
    // Lets the pending show, layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    // Saving a pixmap does not create missing folders. A folder that already exists counts as
    // success here, so each test can ask for it again.
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QStringLiteral("/%1.png").arg(QLatin1String(name))));
}

// One notch of the wheel over widget; a negative delta is turned towards the user.
void turnWheel(QWidget *widget, int delta)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    // The pixel delta stays empty and the turn goes in the angle delta, where 120 is one notch of
    // an ordinary wheel. A vertical value of -120 is therefore one notch towards the user.
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered synchronously: the receiver has handled the wheel when this returns, so callers
    // can read the new row straight away.
    QApplication::sendEvent(widget, &wheel);
}

// Gives each test a data folder and an open database of its own, so rows written by one test
// cannot reach another. The helpers below write and read through that same database, which lets a
// test check what a dialog really stored instead of what it displays.
class ClinicalDialogs : public ::testing::Test
{
protected:
    // The assertions here are fatal: when the folder cannot be made or opened, the test body does
    // not run on a half-prepared fixture.
    void SetUp() override
    {
        practice::setProgram(practice::Program::Equora);
        // The message helper's state is shared by the whole process, so what an earlier test left
        // there must go before this one starts.
        messages::reset();
        const QString data = m_app.file(QStringLiteral("DATA"));
        QProcess tool;
        tool.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), {QStringLiteral("init"), data});
        // A tool that cannot start fails here as well as one that takes more than a minute. The
        // exit code means something only after this wait, hence the separate check that follows
        // with the tool's error output.
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        m_data = std::make_unique<practice::TF_Data>(data, QStringLiteral("dialogs-test"));
        QString error;
        ASSERT_TRUE(m_data->open(&error)) << error.toStdString();
    }
    void TearDown() override
    {
        // Released before m_app is destroyed, so nothing of the data object is still in use when
        // its folder object goes. Dialogs are locals of the test bodies and are already gone by
        // now.
        m_data.reset();
        messages::reset();
    }

    // Binds values to the '?' marks in order, the first value to the first mark. An SQL error is
    // reported with its text but the test goes on. The query comes back placed before its first
    // row, so a caller has to call next() before reading a column.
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
    // First column of the first row. Without a row the result is an invalid QVariant, which reads
    // as 0 or as an empty string, so a missing row and a stored 0 look alike; tests that must tell
    // them apart count rows.
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query = exec(sql, values);
        return query.next() ? query.value(0) : QVariant();
    }
    // Returns the key the database gave to the new row, for use as a foreign key or to look the
    // row up later.
    int insert(const QString &sql, const QVariantList &values)
    {
        return exec(sql, values).lastInsertId().toInt();
    }
    // The shoe size is text with a decimal comma, '42,0', and the examination form is expected to
    // show it unchanged. CLASSE starts at 1 so that a test choosing the child button can see it
    // change to 0.
    int addPatient(const QString &name)
    {
        return insert(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, FK_USE, "
                                     "POINTURE, TAILLE, POIDS, CLASSE) VALUES (?, 'Jean', "
                                     "'1970-01-01', 1, '42,0', '175', '70', 1)"),
                      {name});
    }
    int addExamination(int patient, const QString &title, const QDate &date,
                       const QString &note = QString())
    {
        return insert(QStringLiteral("INSERT INTO Examen (FK_PAT, INTITULE, DATE_EXA, NOTE) "
                                     "VALUES (?, ?, ?, ?)"),
                      {patient, title, date, note});
    }
    // Texts shown since the last call.
    QStringList takeShown()
    {
        // Copied before the reset, so the returned list keeps its texts. Because every call
        // empties the record, comparing the result with a one-item list also proves that no second
        // message was shown.
        const QStringList shown = messages::shown();
        messages::reset();
        return shown;
    }

    // Declared before m_data so that it is destroyed after it: members go in reverse order, and
    // the database lies inside this folder.
    vt::test::TempAppFolder m_app;
    std::unique_ptr<practice::TF_Data> m_data;
};

// ---- Protocols ------------------------------------------------------------------------------

TEST_F(ClinicalDialogs, ProtocolDialogRefusesIncompleteOrDuplicateProtocols)
{
    // Each row spoils one field and leaves the others valid, so the message identifies the check
    // that refused. "Romberg adulte" is not inserted by the test: it has to be among the protocols
    // the init tool writes. "5..1" is made of characters a duration may contain and fails only
    // when read as a number.
    const struct
    {
        const char *what;
        QString code;
        QString duration;
        int frequency; // item index, -1 none
        int count;     // item index, -1 none
        QString message;
    } kCases[] = {
        {"empty code", QString(), QStringLiteral("51.2"), 1, 1, kFillAll},
        {"blank code", QStringLiteral("   "), QStringLiteral("51.2"), 1, 1, kFillAll},
        {"no duration", QStringLiteral("P"), QString(), 1, 1, kFillAll},
        {"no frequency", QStringLiteral("P"), QStringLiteral("51.2"), -1, 1, kFillAll},
        {"no measure count", QStringLiteral("P"), QStringLiteral("51.2"), 1, -1, kFillAll},
        {"duplicate code", QStringLiteral("Romberg adulte"), QStringLiteral("51.2"), 1, 1,
         kCodeUsed},
        {"unreadable duration", QStringLiteral("P"), QStringLiteral("5..1"), 1, 1,
         QStringLiteral("Format incorrect pour la durée ... Corrigez S.V.P. !")},
    };
    // Counted once for the whole table of cases: if a single refused protocol were stored, the
    // final count would differ.
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM Type")).toInt();
    TfmGestionTypes dialog(m_data.get());
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // Every case starts a new protocol and ends with a cancel, so no case inherits the edit
        // mode or the entries of the one before.
        dialog.newClick();
        child<QLineEdit>(dialog, "T_Code")->setText(c.code);
        child<QComboBox>(dialog, "T_Duree")->setEditText(c.duration);
        child<QComboBox>(dialog, "T_Freq")->setCurrentIndex(c.frequency);
        child<QComboBox>(dialog, "T_NbMes")->setCurrentIndex(c.count);
        EXPECT_FALSE(dialog.validateClick());
        EXPECT_EQ(takeShown(), QStringList{c.message});
        // A refusal leaves the dialog in edit mode, so the entries can be corrected. The refused
        // closing just below depends on that state.
        EXPECT_TRUE(dialog.editing());
        // Closing is refused while a protocol is edited.
        dialog.close();
        EXPECT_EQ(takeShown(), QStringList{kEditing});
        dialog.cancelClick();
        EXPECT_FALSE(dialog.editing());
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Type")).toInt(), before);
}

TEST_F(ClinicalDialogs, ProtocolDialogStoresEveryPanelAndLimitsTheDuration)
{
    // Fills a two-measure protocol, stores it and reads the row back. Box positions and stored
    // values differ: item 1 of the frequency list is stored as 40, and item 1 of the measure count
    // as 2.
    TfmGestionTypes dialog(m_data.get());
    dialog.newClick();
    child<QLineEdit>(dialog, "T_Code")->setText(QStringLiteral("Mousse"));
    child<QComboBox>(dialog, "T_Freq")->setCurrentIndex(1);
    child<QComboBox>(dialog, "T_NbMes")->setCurrentIndex(1); // two measures
    // The dialog has not been shown yet, so isVisible() would be false for both frames.
    // isVisibleTo() tells whether a frame would appear once the dialog is shown: two measures give
    // panel 2 but not panel 3.
    EXPECT_TRUE(child<QFrame>(dialog, "p2")->isVisibleTo(&dialog));
    EXPECT_FALSE(child<QFrame>(dialog, "p3")->isVisibleTo(&dialog));
    // The choice boxes take no typed key: "4" or "F" would pick an item by its text.
    for (const char *name : {"T_NbMes", "T_Freq", "cbStimu_21", "T_Norm1"}) {
        QComboBox *box = child<QComboBox>(dialog, QLatin1String(name));
        // The starting choice is read rather than assumed, since the four boxes need not start on
        // the same item.
        const int kept = box->currentIndex();
        QTest::keyClicks(box, QStringLiteral("4FA"));
        EXPECT_EQ(box->currentIndex(), kept) << name;
    }
    // The first digit names the panel and the second the place in its seven-character code. Boxes
    // 21 and 22 set to item 1 give MES_2 = "1100000"; box 37 gives MES_3 = "0000001", which shows
    // that a panel hidden by the measure count is stored too.
    child<QComboBox>(dialog, "cbStimu_21")->setCurrentIndex(1);
    child<QComboBox>(dialog, "cbStimu_22")->setCurrentIndex(1);
    child<QComboBox>(dialog, "cbStimu_37")->setCurrentIndex(1); // a hidden panel
    // Item 2 is stored as norm key 2, while the first norm box, left as it was, is stored as 0.
    child<QComboBox>(dialog, "T_Norm2")->setCurrentIndex(2);
    // Typed durations: "500" is brought back to the longest one, the decimal comma reads.
    QLineEdit *duration = child<QComboBox>(dialog, "T_Duree")->lineEdit();
    duration->clear();
    // The keys go in one by one through the key filter: 'x' is dropped, leaving 500, which is
    // above the limit. The text becomes 409.6 and one message is shown.
    QTest::keyClicks(duration, QStringLiteral("5x00"));
    EXPECT_EQ(child<QComboBox>(dialog, "T_Duree")->currentText(), "409.6");
    EXPECT_EQ(takeShown(), QStringList{QStringLiteral("La durée est limitée à 409.6 s !")});
    duration->clear();
    // The limit itself is allowed: typing exactly 409.6 brings no message, not even while the
    // number is still incomplete.
    QTest::keyClicks(duration, QStringLiteral("409.6"));
    EXPECT_TRUE(takeShown().isEmpty());
    // Entered with a comma and stored with a point: the row read back below holds "31.6".
    child<QComboBox>(dialog, "T_Duree")->setEditText(QStringLiteral("31,6"));
    screenshot(dialog, "protocols-edit");
    ASSERT_TRUE(dialog.validateClick());
    EXPECT_TRUE(takeShown().isEmpty());

    QSqlQuery row = exec(QStringLiteral("SELECT Duree, Freq, Nb_Mesures, MES_1, MES_2, MES_3, "
                                        "MES_4, FK_NORM_1, FK_NORM_2 FROM Type WHERE "
                                        "Code='Mousse'"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "31.6");
    EXPECT_EQ(row.value(1).toInt(), 40);
    EXPECT_EQ(row.value(2).toInt(), 2);
    EXPECT_EQ(row.value(3).toString(), "0000000");
    EXPECT_EQ(row.value(4).toString(), "1100000");
    EXPECT_EQ(row.value(5).toString(), "0000001");
    EXPECT_EQ(row.value(6).toString(), "0000000");
    EXPECT_EQ(row.value(7).toInt(), 0);
    EXPECT_EQ(row.value(8).toInt(), 2);
    // The spy is set after the validation, so the single signal counted here comes from closing
    // the dialog, not from storing the protocol.
    QSignalSpy closed(&dialog, &TfmGestionTypes::protocolsChanged);
    dialog.accept();
    EXPECT_EQ(closed.count(), 1);
}

// Row A holds well-formed codes and row B three malformed ones: six characters, eight characters,
// and seven with a '2' at the end. Moving from A to B must leave the panels showing A's codes,
// which is why A is a mixed pattern and not the default zeros.
TEST_F(ClinicalDialogs, ProtocolDialogLeavesPanelsAloneForACodeOfTheWrongLength)
{
    // Only rows of the test: a stored code of six or eight characters, or not of '0'/'1'.
    exec(QStringLiteral("DELETE FROM Type"));
    exec(QStringLiteral("INSERT INTO Type (Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, MES_3) "
                        "VALUES ('A', '51.2', 40, 3, '1000001', '1111111', '0000001')"));
    exec(QStringLiteral("INSERT INTO Type (Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, MES_3) "
                        "VALUES ('B', '51.2', 40, 3, '000000', '00000000', '0000002')"));
    TfmGestionTypes dialog(m_data.get());
    // The dialog opens on the first row, so the panels hold A's codes before any move. Without
    // this check, the comparison after showRow(1) could pass on panels that were never filled.
    EXPECT_EQ(dialog.panelCode(1), "1000001");
    EXPECT_EQ(dialog.panelCode(2), "1111111");
    dialog.showRow(1);
    EXPECT_EQ(dialog.panelCode(1), "1000001");
    EXPECT_EQ(dialog.panelCode(2), "1111111");
    EXPECT_EQ(dialog.panelCode(3), "0000001");
    // The colour follows the code: panel 1 still reads "1000001", so its first box is a '1' and is
    // written in red, while its second is a '0' and is not.
    EXPECT_EQ(child<QComboBox>(dialog, "cbStimu_11")->palette().color(QPalette::Text),
              QColor(Qt::red));
    EXPECT_NE(child<QComboBox>(dialog, "cbStimu_12")->palette().color(QPalette::Text),
              QColor(Qt::red));
}

// ---- Norms ----------------------------------------------------------------------------------

TEST_F(ClinicalDialogs, NormDialogRefusesDuplicateNamesAndUnreadableValues)
{
    TfmDefNormes dialog(m_data.get());
    // The duplicate name is taken from the table the init tool filled, so the test does not depend
    // on what the first norm is called.
    const QString existing =
        value(QStringLiteral("SELECT NOM FROM Norme ORDER BY PK_NORME")).toString();
    // "1-2" contains only characters the key filter lets through, so nothing but the validation
    // can refuse it. As with protocols, one field is wrong per case.
    const struct
    {
        const char *what;
        QString name;
        QString surfaceMin;
        QString message;
    } kCases[] = {
        {"empty name", QString(), QStringLiteral("1"), kFillAll},
        {"duplicate name", existing, QStringLiteral("1"), kCodeUsed},
        {"unreadable value", QStringLiteral("N"), QStringLiteral("1-2"),
         QStringLiteral("Format incorrect pour la valeur ... Corrigez S.V.P. !")},
    };
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM Norme")).toInt();
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        dialog.newClick();
        child<QLineEdit>(dialog, "T_NOM")->setText(c.name);
        child<QLineEdit>(dialog, "SURF_Min")->setText(c.surfaceMin);
        EXPECT_FALSE(dialog.validateClick());
        EXPECT_EQ(takeShown(), QStringList{c.message});
        dialog.close();
        EXPECT_EQ(takeShown(), QStringList{kEditing});
        dialog.cancelClick();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Norme")).toInt(), before);

    // Typed keys: only digits, '-', '.' and ','.
    dialog.newClick();
    // The name is one the table does not hold, so this edit can be validated after the three
    // refusals above.
    child<QLineEdit>(dialog, "T_NOM")->setText(QStringLiteral("Seniors YO"));
    QTest::keyClicks(child<QLineEdit>(dialog, "SURF_Max"), QStringLiteral("1a2b,5"));
    EXPECT_EQ(child<QLineEdit>(dialog, "SURF_Max")->text(), "12,5");
    child<QLineEdit>(dialog, "ROMBERG_Moy")->setText(QStringLiteral("-3.25"));
    screenshot(dialog, "norms-edit");
    ASSERT_TRUE(dialog.validateClick());
    // Both decimal signs end up as numbers: "12,5" reads back as 12.5 and "-3.25" as -3.25.
    // LONG_Min was not filled in and reads as 0, so an empty value does not block validation.
    QSqlQuery row = exec(QStringLiteral("SELECT SURF_Max, ROMBERG_Moy, LONG_Min FROM Norme "
                                        "WHERE NOM='Seniors YO'"));
    ASSERT_TRUE(row.next());
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), -3.25);
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), 0.0);
}

// Two norms differ only in that a recording refers to the first. The same confirmed deletion must
// keep that one and remove the other, so the confirmation alone does not decide.
TEST_F(ClinicalDialogs, NormUsedByRecordingsGoesThroughTheReferenceAssistant)
{
    const int used = insert(QStringLiteral("INSERT INTO Norme (NOM) VALUES ('Utilisée')"), {});
    const int unused = insert(QStringLiteral("INSERT INTO Norme (NOM) VALUES ('Libre')"), {});
    exec(QStringLiteral("INSERT INTO Posturo (FK_Norm) VALUES (?)"), {used});
    for (const int key : {used, unused}) {
        TfmDefNormes dialog(m_data.get());
        const int rows = value(QStringLiteral("SELECT COUNT(*) FROM Norme")).toInt();
        // The dialog is moved by row while the test knows keys, so it steps through the rows until
        // the current key matches. The row count bounds the walk, and the assertion after it
        // catches a key that was not found.
        for (int row = 0; row < rows && dialog.currentKey() != key; ++row)
            dialog.showRow(row);
        ASSERT_EQ(dialog.currentKey(), key);
        // The answer has to be queued before the click, because deleteClick() asks its question
        // and uses the answer before it returns.
        messages::queueAnswer(QMessageBox::Ok);
        dialog.deleteClick();
        const QStringList shown = takeShown();
        // Fatal, because taking the first text of an empty list is not allowed.
        ASSERT_GE(shown.size(), 1);
        EXPECT_EQ(shown.first(), QStringLiteral("Voulez-vous vraiment supprimer %1 ?")
                                     .arg(key == used ? "Utilisée" : "Libre"));
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Norme WHERE PK_NORME=?"), {key}).toInt(),
            key == used ? 1 : 0);
        // The assistant opens only for the norm in use.
        EXPECT_EQ(shown.filter(QStringLiteral("Assistant pour la suppression")).size(),
                  key == used ? 1 : 0);
    }
}

// ---- Examination form -----------------------------------------------------------------------

TEST_F(ClinicalDialogs, ExaminationFormRefusesUnreadableMeasurementsAndDates)
{
    const int patient = addPatient(QStringLiteral("DURAND"));
    TfmExamen form(m_data.get());
    // The examination row exists from this moment, before any validation: its key can be read at
    // once, and cancelling later has to delete it.
    ASSERT_TRUE(form.newExamination(patient));
    const int exam = form.examinationKey();
    // Reads the five columns as they are in the database, not in the form. A missing row gives an
    // empty list, which would also differ from the copy taken before the cases.
    const auto storedRow = [this, exam] {
        QSqlQuery q = exec(QStringLiteral("SELECT INTITULE, POIDS, TAILLE, POINTURE, PRESCDT "
                                          "FROM Examen WHERE PK_EXA=?"),
                           {exam});
        QStringList row;
        if (q.next()) {
            for (int i = 0; i < 5; ++i)
                row.append(q.value(i).toString());
        }
        return row;
    };
    const QStringList before = storedRow();
    const QString shoe =
        QStringLiteral("Format incorrect pour la pointure du patient ... Corrigez S.V.P. !");
    const QString height =
        QStringLiteral("Format incorrect pour la taille du patient ... Corrigez S.V.P. !");
    const QString weight =
        QStringLiteral("Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
    const QString date = QStringLiteral("Format incorrect pour la date ... Corrigez S.V.P. !");
    // The cases cover text that is not a number, empty text, zero and negative numbers. For dates,
    // 31/02/2024 has the right form but is not a calendar day, and 12/13/2024 fails because the
    // day comes first, which makes 13 the month.
    const struct
    {
        const char *field;
        QString typed;
        QString message;
    } kCases[] = {
        {"T_POINTURE", QStringLiteral("abc"), shoe},
        {"T_POINTURE", QStringLiteral("0"), shoe},
        {"T_POINTURE", QString(), shoe},
        {"T_POINTURE", QStringLiteral("-38"), shoe},
        {"T_TAILLE", QStringLiteral("1m75"), height},
        {"T_TAILLE", QString(), height},
        {"T_POIDS", QStringLiteral("7o"), weight},
        {"T_POIDS", QStringLiteral("-70"), weight},
        {"T_DATE_EXA", QStringLiteral("31/02/2024"), date},
        {"T_DATE_EXA", QString(), date},
        {"T_PRESCDT", QStringLiteral("12/13/2024"), date},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.typed.toStdString() + "'");
        QLineEdit *field = child<QLineEdit>(form, QLatin1String(c.field));
        // The accepted text is kept and put back at the end of the case, so the next case again
        // has a single wrong field and its own message.
        const QString kept = field->text();
        field->setText(c.typed);
        // A valid change made beside the wrong one: if the form wrote some fields before checking
        // the others, this title would appear in the stored row.
        child<QLineEdit>(form, "T_INTITULE")->setText(QStringLiteral("Ne doit pas rester"));
        EXPECT_FALSE(form.validate());
        EXPECT_EQ(takeShown(), QStringList{c.message});
        EXPECT_TRUE(form.editing());
        EXPECT_EQ(storedRow(), before);
        // The clinical sheet is a separate row, and a refused validation must not create it
        // either.
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Bilan WHERE FK_EXA=?"), {exam}).toInt(), 0);
        field->setText(kept);
    }
    // Cancelling the new examination removes it.
    form.cancel();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Examen WHERE PK_EXA=?"), {exam}).toInt(),
              0);
}

// Follows one examination from creation through validation to the three tables it touches: the
// examination, its sheet and the patient. It then checks that cancelling a later modification
// changes nothing.
TEST_F(ClinicalDialogs, ValidatedExaminationIsReadBackWithItsSheet)
{
    const int patient = addPatient(QStringLiteral("MARTIN"));
    const int pathology = insert(QStringLiteral("INSERT INTO Path (NOM) VALUES ('Vertiges')"), {});
    const int prescriber =
        insert(QStringLiteral("INSERT INTO Pres (NOM, PRENOM) VALUES ('BERNARD', 'Luc')"), {});
    TfmExamen form(m_data.get());
    // Loads the parameter labels and their choices from the database. The first label, "Pied", is
    // also the parameter the clinical lists dialog opens on.
    form.fillReferenceLists();
    EXPECT_EQ(child<QLabel>(form, "labParam_1")->text(), "Pied");
    EXPECT_GT(child<QComboBox>(form, "dbCB_11")->count(), 0);
    QSignalSpy validated(&form, &TfmExamen::validated);
    ASSERT_TRUE(form.newExamination(patient));
    const int exam = form.examinationKey();
    // A new examination starts from the patient's measurements, here the '42,0' written by
    // addPatient, and from today's date with the day first.
    EXPECT_EQ(child<QLineEdit>(form, "T_POINTURE")->text(), "42,0");
    EXPECT_EQ(child<QLineEdit>(form, "T_DATE_EXA")->text(),
              QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    child<QLineEdit>(form, "T_INTITULE")->setText(QStringLiteral("Bilan initial"));
    child<QLineEdit>(form, "T_POIDS")->setText(QStringLiteral("72,5"));
    child<QLineEdit>(form, "T_TAILLE")->setText(QStringLiteral("176"));
    child<QLineEdit>(form, "T_POINTURE")->setText(QStringLiteral("42,5"));
    // Day and month are both below 13, so swapping them would still give a valid date. The stored
    // value must be 3 April; a month-first reading would give 4 March.
    child<QLineEdit>(form, "T_DATE_EXA")->setText(QStringLiteral("03/04/2025"));
    child<QLineEdit>(form, "T_PRESCDT")->setText(QStringLiteral("01/04/2025"));
    // Typed in another case than the stored names, 'Vertiges' and 'BERNARD'. Both must still
    // resolve to the existing keys, checked below in FK_PTH and FK_PRE.
    child<QComboBox>(form, "T_Path")->setEditText(QStringLiteral("vertiges"));
    child<QComboBox>(form, "T_Pres")->setEditText(QStringLiteral("Bernard"));
    child<QRadioButton>(form, "rbEnfant")->setChecked(true);
    child<QPlainTextEdit>(form, "T_INTERRO")->setPlainText(QStringLiteral("Chutes"));
    // The two digits choose a parameter and one of its lists: 11 is read back from PIED_G and 92
    // from MI_TAILLE.
    child<QComboBox>(form, "dbCB_11")->setEditText(QStringLiteral("Plat"));
    child<QComboBox>(form, "dbCB_92")->setEditText(QStringLiteral("Courte"));
    child<QLineEdit>(form, "T_ARPQ_G")->setText(QStringLiteral("2"));
    child<QLineEdit>(form, "T_BIL_POINTURE")->setText(QStringLiteral("41"));
    child<QCheckBox>(form, "cbUSURE_PE_D")->setChecked(true);
    child<QCheckBox>(form, "cbCHAUSS_SPORT")->setChecked(true);
    child<QRadioButton>(form, "rbPiedCarre")->setChecked(true);
    form.resize(1100, 760);
    screenshot(form, "examination-form");
    ASSERT_TRUE(form.validate());
    EXPECT_TRUE(takeShown().isEmpty());
    ASSERT_EQ(validated.count(), 1);
    // The second argument of the signal is true for this examination, which was begun with
    // newExamination().
    EXPECT_EQ(validated.first().at(1).toBool(), true);

    QSqlQuery row = exec(QStringLiteral("SELECT INTITULE, POIDS, TAILLE, POINTURE, DATE_EXA, "
                                        "PRESCDT, FK_PTH, FK_PRE, CLASSE, FK_USE FROM Examen "
                                        "WHERE PK_EXA=?"),
                         {exam});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "Bilan initial");
    // Measurements stay as typed, decimal comma included: "72,5" is not turned into 72.5.
    EXPECT_EQ(row.value(1).toString(), "72,5");
    EXPECT_EQ(row.value(2).toString(), "176");
    EXPECT_EQ(row.value(3).toString(), "42,5");
    EXPECT_EQ(row.value(4).toDate(), QDate(2025, 4, 3));
    EXPECT_EQ(row.value(5).toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(row.value(6).toInt(), pathology);
    EXPECT_EQ(row.value(7).toInt(), prescriber);
    EXPECT_EQ(row.value(8).toInt(), 0);
    EXPECT_EQ(row.value(9).toInt(), m_data->currentUser());
    // USURE_PE_D was ticked and USURE_PE_G was not, so reading both catches a swap of the two
    // sides. FORMULES_META is 1 because rbPiedCarre was chosen.
    QSqlQuery sheet = exec(QStringLiteral("SELECT INTERRO, PIED_G, MI_TAILLE, ARPQ_G, POINTURE, "
                                          "USURE_PE_D, USURE_PE_G, CHAUSS_SPORT, FORMULES_META "
                                          "FROM Bilan WHERE FK_EXA=?"),
                           {exam});
    ASSERT_TRUE(sheet.next());
    EXPECT_EQ(sheet.value(0).toString(), "Chutes");
    EXPECT_EQ(sheet.value(1).toString(), "Plat");
    EXPECT_EQ(sheet.value(2).toString(), "Courte");
    EXPECT_EQ(sheet.value(3).toString(), "2");
    EXPECT_EQ(sheet.value(4).toInt(), 41);
    EXPECT_TRUE(sheet.value(5).toBool());
    EXPECT_FALSE(sheet.value(6).toBool());
    EXPECT_TRUE(sheet.value(7).toBool());
    EXPECT_EQ(sheet.value(8).toInt(), 1);
    EXPECT_FALSE(sheet.next()); // one sheet per examination
    // The new examination's measurements became the patient's.
    QSqlQuery person =
        exec(QStringLiteral("SELECT POIDS, TAILLE, POINTURE, CLASSE FROM Patient WHERE PK_PAT=?"),
             {patient});
    ASSERT_TRUE(person.next());
    EXPECT_EQ(person.value(0).toString(), "72,5");
    EXPECT_EQ(person.value(2).toString(), "42,5");
    EXPECT_EQ(person.value(3).toInt(), 0);

    // Modified then cancelled: the stored examination stays as it was.
    ASSERT_TRUE(form.modifyExamination(exam));
    child<QLineEdit>(form, "T_INTITULE")->setText(QStringLiteral("Autre"));
    form.cancel();
    EXPECT_EQ(value(QStringLiteral("SELECT INTITULE FROM Examen WHERE PK_EXA=?"), {exam}),
              "Bilan initial");
    EXPECT_EQ(child<QLineEdit>(form, "T_INTITULE")->text(), "Bilan initial");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Examen WHERE PK_EXA=?"), {exam}).toInt(),
              1);
}

TEST_F(ClinicalDialogs, UnknownReferenceNamesAreAddedOnlyWhenConfirmed)
{
    const int patient = addPatient(QStringLiteral("PETIT"));
    TfmExamen form(m_data.get());
    // Opened before any name of this test is in the tables, so the typed names are unknown to the
    // form.
    ASSERT_TRUE(form.newExamination(patient));
    // Pathology: declined, then accepted.
    child<QComboBox>(form, "T_Path")->setEditText(QStringLiteral("Entorse"));
    messages::queueAnswer(QMessageBox::Cancel);
    // Called directly in place of moving the focus out of the box. Declining must empty the text,
    // so that no unknown name is left in the form.
    form.pathExit();
    EXPECT_EQ(takeShown(), QStringList{QStringLiteral("Ajout de la pathologie : \"Entorse\"")});
    EXPECT_EQ(child<QComboBox>(form, "T_Path")->currentText(), "");
    child<QComboBox>(form, "T_Path")->setEditText(QStringLiteral("Entorse"));
    messages::queueAnswer(QMessageBox::Ok);
    form.pathExit();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Path WHERE NOM='Entorse'")).toInt(), 1);
    // The list is refilled after the addition: the new name can be found in it, as its first item.
    EXPECT_EQ(child<QComboBox>(form, "T_Path")->findText(QStringLiteral("Entorse")), 0);
    takeShown();
    // Correspondent: the pair already recorded is refused, a new pair is added.
    insert(QStringLiteral("INSERT INTO Pres (NOM, PRENOM) VALUES ('ROUX', 'Anne')"), {});
    // This row was inserted behind the open form. Typing the name still leads to the question and
    // the input box, and the refusal comes when the full pair, name and first name, is compared
    // with the table.
    child<QComboBox>(form, "T_Pres")->setEditText(QStringLiteral("Roux"));
    // Two boxes follow each other: first the confirmation, then the input for name and first name.
    // Each takes its reply from what is queued here, so both must be ready before presExit() runs.
    messages::queueAnswer(QMessageBox::Ok);
    messages::queueInput(QStringLiteral("ROUX"), QStringLiteral("Anne"));
    form.presExit();
    EXPECT_EQ(takeShown().last(), kExisting);
    EXPECT_EQ(child<QComboBox>(form, "T_Pres")->currentText(), "");
    child<QComboBox>(form, "T_Pres")->setEditText(QStringLiteral("Blanc"));
    messages::queueAnswer(QMessageBox::Ok);
    messages::queueInput(QStringLiteral("BLANC"), QStringLiteral("Paul"));
    form.presExit();
    EXPECT_EQ(takeShown().last(), "Correspondants"); // the list opens for the other fields
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pres WHERE NOM='BLANC' AND "
                                   "PRENOM='Paul'"))
                  .toInt(),
              1);
    // The box takes the name as entered in the input box, "BLANC", not the "Blanc" typed at first.
    EXPECT_EQ(child<QComboBox>(form, "T_Pres")->currentText(), "BLANC");
    form.cancel();
}

// ---- Reference lists ------------------------------------------------------------------------

TEST_F(ClinicalDialogs, CorrespondentAndPathologyListsRefuseDuplicatesAndKeepUsedRows)
{
    const int patient = addPatient(QStringLiteral("LEROY"));
    const int usedPres =
        insert(QStringLiteral("INSERT INTO Pres (NOM, PRENOM) VALUES ('AUBERT', 'Marc')"), {});
    const int usedPath = insert(QStringLiteral("INSERT INTO Path (NOM) VALUES ('Chutes')"), {});
    // One examination refers to both rows, which is what makes them undeletable in the two lists
    // below.
    exec(QStringLiteral("INSERT INTO Examen (FK_PAT, FK_PRE, FK_PTH) VALUES (?, ?, ?)"),
         {patient, usedPres, usedPath});
    {
        TfmPres list(m_data.get());
        messages::queueInput(QStringLiteral("AUBERT"), QStringLiteral("Marc"));
        list.newClick();
        EXPECT_EQ(takeShown().last(), kExisting);
        // The same name with another first name is accepted: it is the pair that has to be unique,
        // hence the count of two.
        messages::queueInput(QStringLiteral("AUBERT"), QStringLiteral("Julie"));
        list.newClick();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pres WHERE NOM='AUBERT'")).toInt(), 2);
        ASSERT_TRUE(list.selectKey(usedPres));
        messages::queueAnswer(QMessageBox::Ok);
        list.deleteClick();
        EXPECT_EQ(takeShown().filter(QStringLiteral("Assistant pour la suppression")).size(), 1);
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Pres WHERE PK_PRE=?"), {usedPres}).toInt(),
            1);
        // Name and first name change only through "Modifier", which refuses a pair in use;
        // the other fields are typed in the grid.
        list.show();
        auto *grid = child<QTableView>(list, "DBGrid");
        // Looked up again at each call, because a table view creates its cell editor only when
        // editing starts. A null result means the column refused editing.
        const auto editor = [grid] { return grid->viewport()->findChild<QLineEdit *>(); };
        for (const char *field : {"NOM", "PRENOM"}) {
            grid->edit(list.model()->index(0, list.model()->fieldIndex(field)));
            EXPECT_EQ(editor(), nullptr) << field;
        }
        grid->edit(list.model()->index(0, list.model()->fieldIndex("VILLE")));
        EXPECT_NE(editor(), nullptr);
        // A typed change not validated keeps the list open.
        list.model()->setData(list.model()->index(0, list.model()->fieldIndex("VILLE")),
                              QStringLiteral("Lyon"));
        list.close();
        EXPECT_EQ(takeShown(), QStringList{kEditing});
        list.resize(760, 360);
        screenshot(list, "correspondents");
        QSignalSpy closed(&list, &TfmPres::correspondentsChanged);
        // Stores the pending change and emits the signal once. The spy was set just before, so the
        // additions and the refused deletion above are not counted.
        EXPECT_TRUE(list.validateClick());
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pres WHERE VILLE='Lyon'")).toInt(), 1);
    }
    {
        // Inserted before the list is built, so that the row is there when selectKey() looks for
        // it.
        const int unused = insert(QStringLiteral("INSERT INTO Path (NOM) VALUES ('Autre')"), {});
        TfmPath list(m_data.get());
        messages::queueInput(QStringLiteral("Chutes"));
        list.newClick();
        EXPECT_EQ(takeShown().last(), kExisting);
        ASSERT_TRUE(list.selectKey(unused));
        messages::queueAnswer(QMessageBox::Ok);
        list.deleteClick();
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Path WHERE PK_PTH=?"), {unused}).toInt(), 0);
        // Same confirmed answer as for the unused row, opposite result: the pathology an
        // examination refers to stays in the table.
        ASSERT_TRUE(list.selectKey(usedPath));
        messages::queueAnswer(QMessageBox::Ok);
        list.deleteClick();
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Path WHERE PK_PTH=?"), {usedPath}).toInt(),
            1);
        screenshot(list, "pathologies");
    }
}

TEST_F(ClinicalDialogs, ClinicalListsAddRenameAndDeleteChoices)
{
    TfmBilan dialog(m_data.get());
    EXPECT_EQ(child<QLineEdit>(dialog, "eNom")->text(), "Pied");
    // TYPE is the parameter and COTE the side. The dialog opens on parameter 1, and the argument 2
    // of the clicks below means the right-hand list, so these clicks change exactly the rows
    // counted here.
    const int before =
        value(QStringLiteral("SELECT COUNT(*) FROM BilanParam WHERE TYPE=1 AND COTE=2")).toInt();
    // "Normal" must already be among the right-hand choices written by the init tool; the refusal
    // relies on it.
    messages::queueInput(QStringLiteral("Normal"));
    dialog.newClick(2);
    EXPECT_EQ(takeShown().last(), kExisting);
    messages::queueInput(QStringLiteral("Cavus"));
    dialog.newClick(2);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM BilanParam WHERE TYPE=1 AND COTE=2")).toInt(),
        before + 1);
    // The added choice becomes the current one. The rename and the deletion that follow act on the
    // current item, so without this they would hit a choice of the initial data.
    EXPECT_EQ(child<QListWidget>(dialog, "dbgDroite")->currentItem()->text(), "Cavus");
    messages::queueInput(QStringLiteral("Cavus léger"));
    dialog.modifyClick(2);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM BilanParam WHERE NOM='Cavus léger'")).toInt(),
        1);
    messages::queueAnswer(QMessageBox::Ok);
    dialog.deleteClick(2);
    EXPECT_EQ(takeShown().last(), QStringLiteral("Voulez-vous vraiment supprimer Cavus léger ?"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM BilanParam WHERE TYPE=1 AND COTE=2")).toInt(),
        before);
    // The wheel turned towards the user moves to the next choice, away to the previous.
    QListWidget *left = child<QListWidget>(dialog, "dbgGauche");
    left->setCurrentRow(0);
    // Sent to the viewport, the part of a list widget that receives wheel events under the
    // pointer.
    turnWheel(left->viewport(), -120);
    EXPECT_EQ(left->currentRow(), 1);
    turnWheel(left->viewport(), 120);
    // Two turns from row 1: the first goes to row 0, the second must stay there instead of leaving
    // the list with no current row.
    turnWheel(left->viewport(), 120);
    EXPECT_EQ(left->currentRow(), 0);
    // One list only for parameters 10 and 11.
    dialog.show();
    dialog.selectParameter(10);
    EXPECT_FALSE(child<QListWidget>(dialog, "dbgDroite")->isVisible());
    EXPECT_FALSE(child<QLabel>(dialog, "labGauche")->isVisible());
    messages::queueInput(QStringLiteral("Semelle fine"));
    dialog.newClick(1);
    dialog.selectParameter(1);
    screenshot(dialog, "clinical-lists");
    QSignalSpy closed(&dialog, &TfmBilan::parametersChanged);
    dialog.accept();
    ASSERT_EQ(closed.count(), 1);
    // The signal carries the parameters touched since the dialog was opened. Parameter 1 is
    // reported although its additions and deletions cancel out, and 10 for the added sole. The
    // extra parentheses keep the comma between the braces from splitting the macro's arguments.
    EXPECT_EQ(closed.first().at(0).value<QSet<int>>(), (QSet<int>{1, 10}));
}

TEST_F(ClinicalDialogs, PreviousExaminationsShowOnePanelPerExamination)
{
    const int patient = addPatient(QStringLiteral("GIRARD"));
    const int other = addPatient(QStringLiteral("AUTRE"));
    // The later examination is inserted first, so finding "Premier bilan" at the top proves an
    // order by date and not by insertion. The third examination belongs to another patient and
    // must not get a panel.
    addExamination(patient, QStringLiteral("Contrôle"), QDate(2025, 6, 2),
                   QStringLiteral("Amélioration nette de la stabilité yeux fermés."));
    addExamination(patient, QStringLiteral("Premier bilan"), QDate(2025, 1, 15),
                   QStringLiteral("Instabilité antéro-postérieure."));
    addExamination(other, QStringLiteral("Ailleurs"), QDate(2025, 3, 1));
    // QPointer turns null when the dialog is destroyed, which is how the end of the test can
    // observe the deletion without touching freed memory.
    QPointer<TfmNotes> dialog = TfmNotes::open(m_data.get(), patient, nullptr);
    EXPECT_EQ(dialog->panelCount(), 2);
    EXPECT_EQ(child<QLabel>(*dialog, "T_NOM")->text(), "GIRARD");
    EXPECT_EQ(child<QLabel>(*dialog, "T_BIRTHDT")->text(), "01/01/1970");
    // Each panel reuses the same object names, so the widgets are collected as a list and the
    // first one is taken as the top panel.
    const QList<QLabel *> titles = dialog->findChildren<QLabel *>(QStringLiteral("T_INTITULE"));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles.first()->text(), "Premier bilan");
    EXPECT_EQ(dialog->findChildren<QLabel *>(QStringLiteral("T_DATE_EXA")).first()->text(),
              "15/01/2025");
    screenshot(*dialog, "previous-examinations");
    // In English the month comes first.
    m_data->setLanguage(practice::kLanguageEnglish);
    // A second dialog is built after the language change, and its first date, 15 January, is
    // written 01/15/2025 where the first dialog wrote 15/01/2025.
    TfmNotes english(m_data.get(), patient);
    EXPECT_EQ(english.findChildren<QLabel *>(QStringLiteral("T_DATE_EXA")).first()->text(),
              "01/15/2025");
    dialog->close();
    // Freed when closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// ---- Language --------------------------------------------------------------------------------

TEST_F(ClinicalDialogs, DialogsFollowALanguageChange)
{
    // Puts "EN:" before any source text it is given. A text that lacks the prefix afterwards was
    // not translated again, and no translation file is needed.
    class Marked : public QTranslator
    {
    public:
        QString translate(const char *, const char *source, const char *, int) const override
        {
            return QStringLiteral("EN:") + QString::fromUtf8(source);
        }
        // A translator without a loaded file counts as empty, and Qt does not announce a language
        // change when an empty one is installed.
        bool isEmpty() const override { return false; }
    };
    // Built before the translator is installed: the prefix can then come only from handling the
    // change, not from the first construction of the texts.
    TfmGestionTypes protocols(m_data.get());
    TfmDefNormes norms(m_data.get());
    TfmExamen form(m_data.get());
    TfmBilan lists(m_data.get());
    TfmPath pathologies(m_data.get());
    Marked marked;
    QCoreApplication::installTranslator(&marked);
    // The application posts the change to its top-level windows, so the events must be processed
    // before the texts are read. The same holds after the removal below.
    QCoreApplication::processEvents();
    EXPECT_EQ(protocols.windowTitle(), "EN:Protocoles d'Acquisition");
    // An item inside a choice box, not just a label or title: such texts have to be set again one
    // by one.
    EXPECT_EQ(child<QComboBox>(protocols, "cbStimu_11")->itemText(1), "EN:Fermés");
    EXPECT_EQ(child<QPushButton>(protocols, "B_Normes")->text(), "EN:Gestion des normes");
    EXPECT_EQ(norms.windowTitle(), "EN:Normes");
    EXPECT_EQ(child<QRadioButton>(form, "rbAdulte")->text(), "EN:Adulte");
    EXPECT_EQ(child<QLabel>(lists, "labGauche")->text(), "EN:Gauche");
    EXPECT_EQ(pathologies.windowTitle(), "EN:Pathologies");
    // Taken out while the object is still alive. The titles must then go back to the plain source
    // texts, which shows that the dialogs translate from the source and not from what they
    // currently display.
    QCoreApplication::removeTranslator(&marked);
    QCoreApplication::processEvents();
    EXPECT_EQ(protocols.windowTitle(), "Protocoles d'Acquisition");
    EXPECT_EQ(child<QRadioButton>(form, "rbAdulte")->text(), "Adulte");
}

// Pictures of the two dialogs as they open, outside edit mode, to go with the "-edit" pictures
// taken in the earlier tests.
TEST_F(ClinicalDialogs, ScreenshotsOfTheListDialogs)
{
    TfmGestionTypes protocols(m_data.get());
    screenshot(protocols, "protocols");
    TfmDefNormes norms(m_data.get());
    screenshot(norms, "norms");
}

} // namespace

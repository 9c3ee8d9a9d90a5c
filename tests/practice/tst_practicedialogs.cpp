// The login, user list, profession list and reference change assistant, offscreen. Message
// boxes and input boxes are answered through the queue of the message helper.
#include "PracticeFixture.h"

#include "CabDialog.h"
#include "ChangeRefDialog.h"
#include "Dialogs.h"
#include "LoginDialog.h"
#include "Passwords.h"
#include "PatientModel.h"
#include "ProfDialog.h"
#include "UserDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace practice;
using practice::test::PracticeFixture;

namespace {

// The helpers write and read the database directly, beside the dialogs, so a test can compare what
// a dialog shows with what was really stored. Dialogs are created on the stack and driven by
// direct calls, mostly without an event loop.
class PracticeDialogs : public PracticeFixture
{
protected:
    // Stores both values unchanged. Callers pass the name in upper case, the form in which the
    // dialogs look it up, and a password that is already hashed or scrambled. The returned key is
    // what the tests use as PK_USE.
    int addUser(const QString &name, const QString &storedPassword)
    {
        return insert("INSERT INTO Users (NOM, PASS_WD) VALUES (?, ?)", {name, storedPassword});
    }
    // A missing user gives an empty string, just like an empty stored password; a test that must
    // tell the two apart has to count the rows.
    QString storedPassword(const QString &name)
    {
        QSqlQuery q = exec("SELECT PASS_WD FROM Users WHERE NOM=?", {name});
        return q.next() ? q.value(0).toString() : QString();
    }
    // Opens the login, types name and password, presses "&Ok"; true when accepted.
    bool login(const QString &name, const QString &typed, bool adminMode = false)
    {
        // The dialog is shown but not run with exec(), so the click below is handled before
        // click() returns and the result can be read at once.
        TfmLogin dialog(m_data.get(), adminMode);
        dialog.show();
        auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("edUser"));
        // setText() also works on a read-only box, since that flag stops only the keyboard.
        // Without this check the helper would overwrite the fixed ADMIN name, which a real user
        // cannot do.
        if (!user->isReadOnly())
            user->setText(name);
        // The password goes in as key presses because the box shows stars and keeps the typed
        // characters in a buffer of its own.
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("edPassword")), typed);
        dialog.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
        // A dialog that is still open has the result 0, which equals QDialog::Rejected, so a
        // refused login reads as false even though nothing closed the window.
        return dialog.result() == QDialog::Accepted;
    }
    int profession(const QString &name)
    {
        return insert("INSERT INTO Prof (Nom) VALUES (?)", {name});
    }
    // Finds the label by object name and does not check the pointer, so the name must be that of
    // an existing QLabel in the assistant.
    QString line(const TfmChangeRef &dialog, const char *name)
    {
        return dialog.findChild<QLabel *>(QLatin1String(name))->text();
    }
};

// Types text key by key, as a keyboard would (also characters QTest cannot map to keys).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Qt key codes for Latin letters equal the code of the capital: "a" gives 0x41, Qt::Key_A.
        // Digits and punctuation are unchanged by toUpper(). The event text below still carries
        // the character as given, so lower case reaches the widget.
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // sendEvent() delivers at once and does not take ownership, which is why the events may
        // live on the stack; postEvent() would need them on the heap.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

const QString kWrongLogin = QStringLiteral("Utilisateur ou mot de passe incorrect !");

TEST_F(PracticeDialogs, LoginMatchesLowerCaseNamesAndKeepsTheDialogOnAWrongPassword)
{
    addUser(QStringLiteral("ADMIN"), hashPassword(QStringLiteral("Adm1n")));
    const int dupont = addUser(QStringLiteral("DUPONT"), hashPassword(QStringLiteral("pw12")));
    EXPECT_TRUE(login(QStringLiteral("dupont"), QStringLiteral("pw12")));
    EXPECT_TRUE(messages::shown().isEmpty());
    EXPECT_EQ(m_data->currentUser(), 1); // the login does not change the current user

    TfmLogin dialog(m_data.get(), false);
    // The last user is given as a key, and the dialog turns it into the stored name, so only the
    // password is left to type.
    dialog.setLastUserKey(dupont);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("edUser"))->text(),
              QStringLiteral("DUPONT"));
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("edPassword")),
                     QStringLiteral("pw13"));
    // The wrong password differs from the right one in its last character only. The refusal must
    // leave the dialog open for another try, with one message and no accepted result.
    dialog.okClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages::shown(), QStringList{kWrongLogin});

    // Empties the list of shown messages, so the comparison below counts only the two refusals
    // that follow.
    messages::reset();
    EXPECT_FALSE(login(QStringLiteral("inconnu"), QStringLiteral("pw12")));
    // The quotes belong to the name. If they ended a text inside the SQL, the OR condition would
    // hold for each row and a user would be found; as plain data the name matches nobody.
    EXPECT_FALSE(login(QStringLiteral("dupont\" OR \"1\"=\"1"), QStringLiteral("pw12")));
    EXPECT_EQ(messages::shown(), (QStringList{kWrongLogin, kWrongLogin}));

    // Administrator mode: the name is ADMIN and cannot be changed.
    EXPECT_FALSE(login(QStringLiteral("DUPONT"), QStringLiteral("pw12"), true));
    // The helper leaves the read-only name alone, so "DUPONT" is not used in either call. Both
    // passwords are checked against ADMIN: "pw12" fails although it is right for DUPONT, and
    // "Adm1n" passes.
    EXPECT_TRUE(login(QStringLiteral("DUPONT"), QStringLiteral("Adm1n"), true));
}

TEST_F(PracticeDialogs, PasswordBoxTakesOnlyLettersAndDigits)
{
    // The stored password is exactly what the filter should leave of the text typed below, so the
    // final login also checks the buffer.
    addUser(QStringLiteral("ADMIN"), hashPassword(QStringLiteral("ab12")));
    TfmLogin dialog(m_data.get(), true);
    dialog.show();
    auto *box = dialog.findChild<PasswordBox *>(QStringLiteral("edPassword"));
    // Of the nine characters a, b, 1 and 2 stay. The two spaces, the hyphen and the point are
    // dropped, and so is the accented letter: only unaccented letters count.
    typeText(box, QStringLiteral("a é-b 1.2"));
    EXPECT_EQ(box->buffer(), QStringLiteral("ab12"));
    // The visible text holds one star for each accepted character, so rejected keys leave no trace
    // in it either.
    EXPECT_EQ(box->text(), QStringLiteral("****"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->buffer(), QStringLiteral("ab1"));
    EXPECT_EQ(box->text(), QStringLiteral("***"));
    // Delete must change neither the buffer nor, by that, the match between stars and characters;
    // only Backspace shortens the entry here.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->buffer(), QStringLiteral("ab1"));
    // clear() has to empty the buffer as well as the stars. If "ab1" stayed behind, the next
    // typing would give "ab1ab12" and the login would be refused.
    box->clear();
    EXPECT_TRUE(box->buffer().isEmpty());
    QTest::keyClicks(box, QStringLiteral("ab12"));
    dialog.okClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PracticeDialogs, AnOldScrambledPasswordIsAcceptedOnceAndRehashed)
{
    addUser(QStringLiteral("ADMIN"), hashPassword(QStringLiteral("Adm1n")));
    addUser(QStringLiteral("MARTIN"), scrambleLegacy(QStringLiteral("Old42")));
    // A failed attempt must not touch the row: converting it here would store a hash of the wrong
    // password or lock the user out.
    EXPECT_FALSE(login(QStringLiteral("martin"), QStringLiteral("Old43")));
    EXPECT_TRUE(isLegacyPassword(storedPassword(QStringLiteral("MARTIN"))));

    // The right password is the one moment when the plain text is known, so the login replaces the
    // scrambled value with a hash during this call.
    EXPECT_TRUE(login(QStringLiteral("martin"), QStringLiteral("Old42")));
    const QString stored = storedPassword(QStringLiteral("MARTIN"));
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$"))) << stored.toStdString();
    // The second login is checked against the new hash, which proves that the conversion kept the
    // same password.
    EXPECT_TRUE(login(QStringLiteral("martin"), QStringLiteral("Old42")));
}

TEST_F(PracticeDialogs, FirstStartAsksTheAdministratorPasswordTwice)
{
    // The Users table is empty, and that brings up the first start mode although administrator
    // mode is not asked for.
    TfmLogin dialog(m_data.get(), false);
    dialog.show();
    ASSERT_TRUE(dialog.firstStart());
    auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("edUser"));
    EXPECT_EQ(user->text(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(user->isReadOnly());
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("edPassword"));
    auto *confirm = dialog.findChild<QLineEdit *>(QStringLiteral("edConfirm"));
    EXPECT_TRUE(confirm->isVisible());

    // Both boxes are still empty, which gives the first of the two expected messages; the dialog
    // stays open for the next try.
    dialog.okClick();
    QTest::keyClicks(password, QStringLiteral("Neuf1"));
    QTest::keyClicks(confirm, QStringLiteral("Neuf2"));
    dialog.okClick();
    EXPECT_EQ(messages::shown(),
              (QStringList{QStringLiteral("Le mot de passe ne peut être vide !"),
                           QStringLiteral("Les deux mots de passe sont différents !")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users"), 0);

    // Only the confirmation is typed again. This works because the mismatch emptied that box and
    // kept "Neuf1" in the first one; otherwise the confirmation would read "Neuf2Neuf1".
    QTest::keyClicks(confirm, QStringLiteral("Neuf1"));
    dialog.okClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The hash is checked through verifyPassword() and not compared as text, because a salted hash
    // differs each time it is made.
    EXPECT_EQ(verifyPassword(storedPassword(QStringLiteral("ADMIN")), QStringLiteral("Neuf1")),
              PasswordMatch::Yes);
    EXPECT_TRUE(login(QStringLiteral("admin"), QStringLiteral("Neuf1")));
}

TEST_F(PracticeDialogs, UserListKeepsAdminAndUsedUsers)
{
    const int admin = addUser(QStringLiteral("ADMIN"), hashPassword(QStringLiteral("Adm1n")));
    const int used = addUser(QStringLiteral("DURAND"), hashPassword(QStringLiteral("x1")));
    const int unused = addUser(QStringLiteral("LEROY"), hashPassword(QStringLiteral("x2")));
    // This patient row is the reference that later stops the deletion of DURAND.
    addPatient(QStringLiteral("PATIENT"), used);
    TfmUser list(m_data.get());
    list.show();

    // ADMIN: the name stays, the password may change; an empty password keeps it.
    ASSERT_TRUE(list.selectKey(admin));
    // The two queued values answer the name and the password in that order.
    messages::queueInput(QStringLiteral("CHEF"), QString());
    list.modifyClick();
    EXPECT_EQ(m_data->userName(admin), QStringLiteral("ADMIN"));
    EXPECT_EQ(verifyPassword(storedPassword(QStringLiteral("ADMIN")), QStringLiteral("Adm1n")),
              PasswordMatch::Yes);
    // The new name is refused again, but the password given with it is still taken: the two fields
    // are handled separately.
    messages::queueInput(QStringLiteral("CHEF"), QStringLiteral("Nouv.2"));
    list.modifyClick();
    EXPECT_EQ(m_data->userName(admin), QStringLiteral("ADMIN"));
    EXPECT_EQ(verifyPassword(storedPassword(QStringLiteral("ADMIN")), QStringLiteral("Nouv.2")),
              PasswordMatch::Yes);

    messages::reset();
    // No answer is queued because ADMIN is refused before the question; the refusal is the only
    // message.
    list.deleteClick();
    EXPECT_EQ(messages::shown(),
              QStringList{QStringLiteral("Suppression impossible de l'ADMINISTRATEUR !")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users"), 3);

    // A user that patients refer to stays; another one goes after the confirmation.
    messages::reset();
    ASSERT_TRUE(list.selectKey(used));
    // The question comes first and the check for references second, so even a confirmed deletion
    // can end in a refusal. Both texts are expected in that order.
    messages::queueAnswer(QMessageBox::Ok);
    list.deleteClick();
    EXPECT_EQ(messages::shown(),
              (QStringList{QStringLiteral("Voulez-vous vraiment supprimer DURAND ?"),
                           QStringLiteral("Cette référence est en cours d'utilisation ... "
                                          "Suppression impossible !")}));
    ASSERT_TRUE(list.selectKey(unused));
    messages::queueAnswer(QMessageBox::Cancel);
    list.deleteClick();
    // Three rows prove two things: DURAND survived the confirmed deletion above, and Cancel kept
    // LEROY.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users"), 3);
    messages::queueAnswer(QMessageBox::Ok);
    list.deleteClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users WHERE PK_USE=?", {unused}), 0);
}

TEST_F(PracticeDialogs, UserListShowsUsersInKeyOrderAndSearchesByName)
{
    // The insertion order ZOE, ADMIN, MARC differs from the alphabetical one, so a list sorted by
    // name or a search in row order would fail below.
    const int zoe = addUser(QStringLiteral("ZOE"), hashPassword(QStringLiteral("z1")));
    const int admin = addUser(QStringLiteral("ADMIN"), hashPassword(QStringLiteral("Adm1n")));
    const int marc = addUser(QStringLiteral("MARC"), hashPassword(QStringLiteral("m1")));
    TfmUser list(m_data.get());
    list.show();
    QSqlTableModel *model = list.model();
    ASSERT_EQ(model->rowCount(), 3);
    // The column is looked up by field name, so the test does not depend on the column order of
    // the model.
    const int key = model->fieldIndex(QStringLiteral("PK_USE"));
    EXPECT_EQ(model->data(model->index(0, key)).toInt(), zoe);
    EXPECT_EQ(model->data(model->index(1, key)).toInt(), admin);
    EXPECT_EQ(model->data(model->index(2, key)).toInt(), marc);

    // The search goes to the first name in alphabetical order, not in row order.
    list.search(QStringLiteral("b"));
    // "b" goes to the first name that does not sort before it, whatever the case: ADMIN is before
    // B, so MARC is found. In row order ZOE would have come first. In the same way "N" passes MARC
    // and reaches ZOE, and an empty text stops at the first name, ADMIN.
    EXPECT_EQ(list.currentKey(), marc);
    list.search(QStringLiteral("N"));
    EXPECT_EQ(list.currentKey(), zoe);
    list.search(QString());
    EXPECT_EQ(list.currentKey(), admin);
}

TEST_F(PracticeDialogs, UserListAddsAndRenamesWithoutDuplicates)
{
    addUser(QStringLiteral("ADMIN"), hashPassword(QStringLiteral("Adm1n")));
    const int durand = addUser(QStringLiteral("DURAND"), hashPassword(QStringLiteral("x1")));
    TfmUser list(m_data.get());
    list.show();

    // Names are put in upper case before the comparison, so "durand" collides with the stored
    // DURAND.
    messages::queueInput(QStringLiteral("durand"), QStringLiteral("y2"));
    list.newClick();
    EXPECT_EQ(messages::shown().last(), QStringLiteral("Référence existante !"));
    // A quote is part of the name; the password field keeps letters, digits and ".".
    messages::queueInput(QStringLiteral("x\" or \"1\"=\"1"), QStringLiteral("a b.1é"));
    list.newClick();
    // The name is looked up in upper case with its quotes intact; key 0 stands for a name that was
    // not found.
    const int added = m_data->userKey(QStringLiteral("X\" OR \"1\"=\"1"));
    ASSERT_NE(added, 0);
    EXPECT_EQ(
        verifyPassword(storedPassword(QStringLiteral("X\" OR \"1\"=\"1")), QStringLiteral("ab.1")),
        PasswordMatch::Yes);

    ASSERT_TRUE(list.selectKey(added));
    // Renaming is checked against the other users too, so this row cannot take the name DURAND.
    // The empty password leaves the stored one as it is.
    messages::queueInput(QStringLiteral("Durand"), QString());
    list.modifyClick();
    EXPECT_EQ(messages::shown().last(), QStringLiteral("Référence existante !"));
    messages::queueInput(QStringLiteral("bernard"), QString());
    list.modifyClick();
    EXPECT_EQ(m_data->userName(added), QStringLiteral("BERNARD"));

    // Closing makes the selected user the current user.
    ASSERT_TRUE(list.selectKey(durand));
    // accept() is called directly, as no event loop runs the list. The current user is taken from
    // the selected row, hence the selection of DURAND just before.
    list.accept();
    EXPECT_EQ(m_data->currentUser(), durand);
}

TEST_F(PracticeDialogs, TheOnlyProfessionInUseGoesStraightToDelete)
{
    const int only = profession(QStringLiteral("Boulanger"));
    const int patient = addPatient(QStringLiteral("PAIN"), 1, only);
    TfmChangeRef assistant(m_data.get(), RefKind::Profession, only, QStringLiteral("Boulanger"));
    // The dialog must be shown here: isVisible() on the close button further down is true only
    // when its window is visible as well.
    assistant.show();
    EXPECT_EQ(assistant.windowTitle(),
              QStringLiteral("Assistant pour la suppression d'une profession"));
    EXPECT_EQ(line(assistant, "lbIntro"), QStringLiteral("est référencée par les patients :"));
    // With a single profession there is nothing to move the patients to, so the options and choice
    // pages are skipped and deletion is preset.
    assistant.nextClick();
    EXPECT_EQ(assistant.currentPage(), TfmChangeRef::PageLast);
    EXPECT_TRUE(assistant.deleteChosen());
    EXPECT_EQ(line(assistant, "lbLine1"),
              QStringLiteral("La profession \"Boulanger\" va être supprimée."));
    EXPECT_EQ(line(assistant, "lbLine2"),
              QStringLiteral("Les patients concernés n'auront plus de profession."));
    assistant.finishClick();
    EXPECT_EQ(line(assistant, "lbLine3"), QStringLiteral("Opération réussie..."));
    EXPECT_TRUE(assistant.findChild<QPushButton *>(QStringLiteral("btFermer"))->isVisible());
    EXPECT_FALSE(assistant.findChild<QPushButton *>(QStringLiteral("btAnnuler"))->isEnabled());
    // count() returns the first column as a number, so it also serves to read a single key. 0
    // means that the patient has no profession.
    EXPECT_EQ(count("SELECT FK_PRO FROM Patient WHERE PK_PAT=?", {patient}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Prof"), 0);
}

TEST_F(PracticeDialogs, ChoosingTheOldReferenceIsRefusedThenRowsMove)
{
    const int old = profession(QStringLiteral("Agriculteur"));
    // A second profession makes a move possible, which is why the options page appears in this
    // test.
    const int other = profession(QStringLiteral("Boulanger"));
    const int patient = addPatient(QStringLiteral("CHAMP"), 1, old);
    TfmChangeRef assistant(m_data.get(), RefKind::Profession, old, QStringLiteral("Agriculteur"));
    assistant.show();
    assistant.nextClick();
    ASSERT_EQ(assistant.currentPage(), TfmChangeRef::PageOptions);
    assistant.nextClick(); // "associate" is the default
    ASSERT_EQ(assistant.currentPage(), TfmChangeRef::PageChoice);
    // The old profession is listed among the candidates, so it can be selected; the refusal comes
    // only with the next step.
    assistant.searchCandidate(QStringLiteral("AG"));
    EXPECT_EQ(assistant.selectedCandidate(), old);
    assistant.nextClick();
    EXPECT_EQ(assistant.currentPage(), TfmChangeRef::PageChoice);
    EXPECT_EQ(messages::shown(), QStringList{QStringLiteral("Choisissez une nouvelle référence")});

    assistant.searchCandidate(QStringLiteral("B"));
    assistant.nextClick();
    ASSERT_EQ(assistant.currentPage(), TfmChangeRef::PageLast);
    EXPECT_EQ(line(assistant, "lbLine2"),
              QStringLiteral("Les patients concernés vont être associés à la profession "
                             "\"Boulanger\"."));
    assistant.previousClick();
    EXPECT_EQ(assistant.currentPage(), TfmChangeRef::PageChoice);
    // No new search is made after going back: the choice of "Boulanger" must have survived for
    // this step to reach the last page.
    assistant.nextClick();
    assistant.finishClick();
    EXPECT_EQ(line(assistant, "lbLine3"), QStringLiteral("Opération réussie..."));
    EXPECT_EQ(count("SELECT FK_PRO FROM Patient WHERE PK_PAT=?", {patient}), other);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Prof WHERE PK_PRO=?", {old}), 0);
}

TEST_F(PracticeDialogs, AFailedChangeShowsEchecAndChangesNothing)
{
    // Each trigger makes the database refuse at a different step of the same operation; the text
    // "verrou" must then reach the user in the result line.
    const struct
    {
        RefKind kind;
        const char *trigger;
    } cases[] = {
        {RefKind::Profession, "CREATE TRIGGER refuse BEFORE UPDATE ON Patient BEGIN "
                              "SELECT RAISE(ABORT, 'verrou'); END"},
        // The rows moved, then the reference row refuses to go: the move is undone too.
        {RefKind::Profession, "CREATE TRIGGER refuse BEFORE DELETE ON Prof BEGIN "
                              "SELECT RAISE(ABORT, 'verrou'); END"},
    };
    for (const auto &c : cases) {
        // The trigger goes first, because the next one has the same name and because a trigger on
        // deletion would also stop the cleaning of Prof. IF EXISTS covers the first round, when
        // there is none yet.
        exec("DROP TRIGGER IF EXISTS refuse");
        exec("DELETE FROM Prof");
        exec("DELETE FROM Patient");
        const int old = profession(QStringLiteral("Agriculteur"));
        profession(QStringLiteral("Boulanger"));
        const int patient = addPatient(QStringLiteral("CHAMP"), 1, old);
        // Created only after the rows are in place, so it acts on the assistant's statements and
        // not on the preparation.
        exec(c.trigger);
        TfmChangeRef assistant(m_data.get(), c.kind, old, QStringLiteral("Agriculteur"));
        assistant.nextClick();
        // Choosing deletion instead of the default leads from the options straight to the last
        // page, without a candidate.
        assistant.findChild<QRadioButton *>(QStringLiteral("rbSupprimer"))->setChecked(true);
        assistant.nextClick();
        ASSERT_EQ(assistant.currentPage(), TfmChangeRef::PageLast);
        assistant.finishClick();
        EXPECT_TRUE(line(assistant, "lbLine3").startsWith(QLatin1String("Echec... ")))
            << line(assistant, "lbLine3").toStdString();
        EXPECT_TRUE(line(assistant, "lbLine3").contains(QLatin1String("verrou")));
        // In the second case the patient's key had already been changed when the deletion failed.
        // Finding the old key again shows that both statements are undone together.
        EXPECT_EQ(count("SELECT FK_PRO FROM Patient WHERE PK_PAT=?", {patient}), old);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Prof WHERE PK_PRO=?", {old}), 1);
    }
}

TEST_F(PracticeDialogs, PathologyAndPrescriberKindsListTheExaminationsAndMoveThem)
{
    const int patient = addPatient(QStringLiteral("DURAND"));
    const int oldPath = insert("INSERT INTO Path (NOM) VALUES ('Vertige')", {});
    const int newPath = insert("INSERT INTO Path (NOM) VALUES ('Chute')", {});
    const int pres = insert("INSERT INTO Pres (NOM, PRENOM) VALUES ('MEDECIN', 'Luc')", {});
    const int exam = insert("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE, FK_PTH, FK_PRE) "
                            "VALUES (?, '2024-03-04', 'Bilan', ?, ?)",
                            {patient, oldPath, pres});
    TfmChangeRef path(m_data.get(), RefKind::Pathology, oldPath, QStringLiteral("Vertige"));
    // The table is filled when the assistant is created; this dialog is never shown.
    auto *uses = path.findChild<QTableWidget *>(QStringLiteral("sgUses"));
    ASSERT_EQ(uses->rowCount(), 1);
    EXPECT_EQ(uses->item(0, 0)->text(), QStringLiteral("DURAND"));
    EXPECT_EQ(uses->item(0, 3)->text(), QStringLiteral("Bilan"));
    // The first step leaves the introduction, the second accepts the default "associate" and opens
    // the list of candidates.
    path.nextClick();
    path.nextClick();
    path.searchCandidate(QStringLiteral("CH"));
    path.nextClick();
    path.finishClick();
    EXPECT_EQ(count("SELECT FK_PTH FROM Examen WHERE PK_EXA=?", {exam}), newPath);

    // The only prescriber: straight to delete; the examination keeps no prescriber.
    TfmChangeRef prescriber(m_data.get(), RefKind::Prescriber, pres, QStringLiteral("MEDECIN"));
    EXPECT_EQ(prescriber.windowTitle(),
              QStringLiteral("Assistant pour la suppression d'un correspondant"));
    // Pres holds one row, so this single step reaches the last page, as with a single profession.
    prescriber.nextClick();
    prescriber.finishClick();
    EXPECT_EQ(count("SELECT FK_PRE FROM Examen WHERE PK_EXA=?", {exam}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Pres"), 0);
}

TEST_F(PracticeDialogs, NormKindListsTheMeasuresAndMovesTheTrials)
{
    const int patient = addPatient(QStringLiteral("DURAND"));
    const int oldNorm = insert("INSERT INTO Norme (NOM) VALUES ('Adulte')", {});
    const int newNorm = insert("INSERT INTO Norme (NOM) VALUES ('Enfant')", {});
    const int exam = insert("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE) "
                            "VALUES (?, '2024-03-04', 'Bilan')",
                            {patient});
    // The norm is linked to the measure through the trial: Mesure.FK_DAT = 40 points to
    // Posturo.ID_Acq = 40, and that row holds FK_NORM. The assistant therefore lists measures but
    // changes Posturo.
    exec("INSERT INTO Posturo (ID_Acq, FK_NORM) VALUES (40, ?)", {oldNorm});
    exec("INSERT INTO Mesure (FK_EXA, TYPE, FK_DAT) VALUES (?, 'W', 40)", {exam});
    TfmChangeRef norm(m_data.get(), RefKind::Norm, oldNorm, QStringLiteral("Adulte"));
    EXPECT_EQ(norm.findChild<QTableWidget *>(QStringLiteral("sgUses"))->rowCount(), 1);
    norm.nextClick();
    norm.nextClick();
    norm.searchCandidate(QStringLiteral("E"));
    norm.nextClick();
    EXPECT_EQ(line(norm, "lbLine2"),
              QStringLiteral("Les mesures concernées vont être associées à la norme \"Enfant\"."));
    norm.finishClick();
    EXPECT_EQ(line(norm, "lbLine3"), QStringLiteral("Opération réussie..."));
    EXPECT_EQ(count("SELECT FK_NORM FROM Posturo WHERE ID_Acq=40"), newNorm);
    // One norm is left of two: the old one was deleted after its trial had moved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Norme"), 1);
}

TEST_F(PracticeDialogs, ProfessionListRunsTheAssistantForAUsedProfession)
{
    const int used = profession(QStringLiteral("Boulanger"));
    const int free = profession(QStringLiteral("Charpentier"));
    addPatient(QStringLiteral("PAIN"), 1, used);
    TfmProf list(m_data.get());
    list.show();

    ASSERT_TRUE(list.selectKey(free));
    // An unused profession needs only this confirmation. No assistant may open here, as nothing is
    // prepared to close it.
    messages::queueAnswer(QMessageBox::Ok);
    list.deleteClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Prof WHERE PK_PRO=?", {free}), 0);

    ASSERT_TRUE(list.selectKey(used));
    messages::queueAnswer(QMessageBox::Ok);
    bool assistantShown = false;
    // deleteClick() runs the assistant modally and returns only when it is closed. The timer is
    // set beforehand so that it fires inside that nested event loop and can drive the assistant.
    QTimer::singleShot(0, [&] {
        auto *assistant = qobject_cast<TfmChangeRef *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only the lambda, not the test; the flag checked after
        // deleteClick() shows whether the steps below were reached.
        ASSERT_NE(assistant, nullptr);
        assistantShown = true;
        assistant->nextClick(); // the only profession: delete
        assistant->finishClick();
        // Ends the modal loop; without it deleteClick() would not return.
        assistant->accept();
    });
    list.deleteClick();
    EXPECT_TRUE(assistantShown);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Prof"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE FK_PRO=0"), 1);

    messages::queueInput(QStringLiteral("Menuisier"));
    list.newClick();
    // The same name a second time must be refused, so a single row remains.
    messages::queueInput(QStringLiteral("Menuisier"));
    list.newClick();
    EXPECT_EQ(messages::shown().last(), QStringLiteral("Référence existante !"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Prof"), 1);
}

TEST_F(PracticeDialogs, PracticeIdentityIsEditedInPlaceAndPostedOnClose)
{
    // The logo file has no content, because the test looks only at the stored path.
    m_app.write(QStringLiteral("logo.bmp"), QByteArray());
    {
        TfmCab cab(m_data.get());
        cab.findChild<QLineEdit *>(QStringLiteral("T_Nom"))
            ->setText(QStringLiteral("Cabinet \"A\""));
        cab.findChild<QPlainTextEdit *>(QStringLiteral("T_Adresse"))
            ->setPlainText(QStringLiteral("1 rue Haute\n38000 Grenoble"));
        // Unlike the name and address, which are checked after closing, the logo path must be in
        // the table while the dialog is still open.
        cab.setLogo(m_app.file(QStringLiteral("logo.bmp")));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Clefs WHERE Logo=?",
                        {m_app.file(QStringLiteral("logo.bmp"))}),
                  1); // posted at once
        cab.accept();
    }
    QSqlQuery row = exec("SELECT Nom, Adresse, Logo FROM Clefs");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("Cabinet \"A\""));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("1 rue Haute\n38000 Grenoble"));
    // There is no second row: the dialog changes the existing identity instead of adding one.
    EXPECT_FALSE(row.next());
    {
        TfmCab cab(m_data.get());
        EXPECT_EQ(cab.findChild<QLineEdit *>(QStringLiteral("T_Nom"))->text(),
                  QStringLiteral("Cabinet \"A\""));
        cab.clearLogo();
        // Closing through reject() does not bring the logo back, since clearing it is stored at
        // once like setting it.
        cab.reject();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clefs WHERE Logo=''"), 1);
}

TEST_F(PracticeDialogs, ConfirmationAnswersOneForOkAndTwoOtherwise)
{
    messages::queueAnswer(QMessageBox::Ok);
    EXPECT_EQ(TF_Confirm::ask(QStringLiteral("Question ?")), 1);
    messages::queueAnswer(QMessageBox::Cancel);
    EXPECT_EQ(TF_Confirm::ask(QStringLiteral("Question ?")), 2);
    // Nothing is queued for this question, and a box without an answer counts as not confirmed.
    EXPECT_EQ(TF_Confirm::ask(QStringLiteral("Personne ?")), 2);
    TF_Confirm box(QStringLiteral("Texte"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Confirmation..."));
}

} // namespace

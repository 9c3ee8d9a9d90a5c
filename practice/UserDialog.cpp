/*
 * Lets an administrator add, change and delete rows of the Users table from a list, and makes the
 * selected row the current user. Each button runs its work as a lambda inside runCommand(), and
 * failed queries or hashing leave that lambda as a std::runtime_error. After a successful write
 * the list is refreshed, and a changed name is announced through userRenamed(). A key of 0 means
 * "no user" throughout.
 */
#include "UserDialog.h"

#include "Dialogs.h"
#include "MessageBoxes.h"
#include "Passwords.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>

#include <stdexcept>

namespace practice {

namespace {

// The account with this name can be neither renamed nor deleted; only its password can change.
const char *const kAdmin = "ADMIN";

void execOrThrow(QSqlQuery &query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// A saved row: the write must have touched exactly that row.
void saveOrThrow(QSqlQuery &query)
{
    QString error;
    if (!execOneRow(query, &error))
        throw std::runtime_error(error.toStdString());
}

} // namespace

TfmUser::TfmUser(TF_Data *dataModule, QWidget *parent)
    : ListDialog(dataModule, QStringLiteral("Users"), QStringLiteral("PK_USE"),
                 QStringLiteral("NOM"), QStringLiteral("PK_USE"), parent)
{
    setObjectName(QStringLiteral("fmUser"));
    setWindowTitle(tr("Utilisateurs"));
    // The list opens on the current user, so closing it without choosing another row leaves that
    // user current.
    selectKey(dataModule->currentUser());
}

// Returns 0 when no row has this name, which callers read as "free". The name is upper-cased
// because names are stored that way.
int TfmUser::keyOfName(const QString &name) const
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_USE FROM Users WHERE NOM=:nom"));
    query.bindValue(QStringLiteral(":nom"), name.toUpper());
    execOrThrow(query);
    return query.next() ? query.value(0).toInt() : 0;
}

void TfmUser::newClick()
{
    runCommand([this] {
        const auto answer = TfmInputBox::ask(tr("Utilisateurs"), tr("Mot de passe"), true,
                                             QString(), QString(), true, this);
        // Trimming and upper-casing come before the duplicate check, so "nurse " is recognised as
        // an existing "NURSE".
        const QString name = answer.first.trimmed().toUpper();
        if (!answer.accepted || name.isEmpty())
            return;
        if (keyOfName(name) != 0) {
            messages::information(tr("Référence existante !"), this);
            return;
        }
        const QString hash = hashPassword(answer.second);
        if (hash.isEmpty())
            throw std::runtime_error("password hashing failed");
        QSqlQuery insert(m_data->database());
        insert.prepare(QStringLiteral("INSERT INTO Users (NOM, PASS_WD) VALUES (:nom, :pw)"));
        insert.bindValue(QStringLiteral(":nom"), name);
        insert.bindValue(QStringLiteral(":pw"), hash);
        saveOrThrow(insert);
        // Passing the new row's key lets the refreshed list select the user just created.
        refresh(insert.lastInsertId().toInt());
    });
}

void TfmUser::modifyClick()
{
    runCommand([this] {
        const int key = currentKey();
        const QString oldName = currentName();
        if (key == 0)
            return;
        const bool isAdmin = oldName == QLatin1String(kAdmin);
        const auto answer = TfmInputBox::ask(tr("Utilisateurs"), tr("Mot de passe"), true,
                                             QString(), oldName, !isAdmin, this);
        // For the administrator the old name is used whatever the input box returns, so the rename
        // ban does not depend on the box.
        const QString name = isAdmin ? oldName : answer.first.trimmed().toUpper();
        if (!answer.accepted || name.isEmpty())
            return;
        // Same name and empty password: nothing to write, so the database is not touched.
        if (name == oldName && answer.second.isEmpty())
            return;
        const int other = keyOfName(name);
        // When only the password changes, the lookup finds the row being edited, and other == key
        // must not count as a duplicate. Only a different row with that name blocks the change.
        if (other != 0 && other != key) {
            messages::information(tr("Référence existante !"), this);
            return;
        }
        QSqlQuery update(m_data->database());
        // An empty password field leaves PASS_WD out of the statement altogether, so the stored
        // hash survives a rename.
        if (answer.second.isEmpty()) {
            update.prepare(QStringLiteral("UPDATE Users SET NOM=:nom WHERE PK_USE=:pk"));
        } else {
            const QString hash = hashPassword(answer.second);
            if (hash.isEmpty())
                throw std::runtime_error("password hashing failed");
            update.prepare(
                QStringLiteral("UPDATE Users SET NOM=:nom, PASS_WD=:pw WHERE PK_USE=:pk"));
            update.bindValue(QStringLiteral(":pw"), hash);
        }
        update.bindValue(QStringLiteral(":nom"), name);
        update.bindValue(QStringLiteral(":pk"), key);
        saveOrThrow(update);
        refresh(key);
        // Sent after the write has succeeded and the list is up to date, so receivers that read
        // the name again get the new one. A change of password alone sends nothing.
        if (name != oldName)
            Q_EMIT userRenamed(key);
    });
}

void TfmUser::deleteClick()
{
    runCommand([this] {
        const int key = currentKey();
        const QString name = currentName();
        if (key == 0)
            return;
        if (name == QLatin1String(kAdmin)) {
            messages::information(tr("Suppression impossible de l'ADMINISTRATEUR !"), this);
            return;
        }
        if (TF_Confirm::ask(tr("Voulez-vous vraiment supprimer ") + name + QStringLiteral(" ?"),
                            this) != 1)
            return;
        // Patient rows point to their user through FK_USE. Deleting a user who still has patients
        // would leave those rows pointing to nothing, so a single one is enough to refuse.
        QSqlQuery count(m_data->database());
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE FK_USE=:pk"));
        count.bindValue(QStringLiteral(":pk"), key);
        execOrThrow(count);
        if (count.next() && count.value(0).toInt() > 0) {
            messages::information(
                tr("Cette référence est en cours d'utilisation ... Suppression impossible !"),
                this);
            return;
        }
        QSqlQuery remove(m_data->database());
        remove.prepare(QStringLiteral("DELETE FROM Users WHERE PK_USE=:pk"));
        remove.bindValue(QStringLiteral(":pk"), key);
        execOrThrow(remove);
        // The deleted key no longer exists, so 0 is passed and no row is asked for.
        refresh(0);
    });
}

void TfmUser::functionKeyF5()
{
    // Switches the current user at once while the list stays open; with no row selected the
    // current user is kept.
    if (currentKey() != 0)
        m_data->setCurrentUser(currentKey());
}

void TfmUser::done(int result)
{
    // This runs for every result, so cancelling the list also switches to the selected user.
    if (currentKey() != 0)
        m_data->setCurrentUser(currentKey());
    ListDialog::done(result);
}

} // namespace practice

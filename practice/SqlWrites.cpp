/*
 * Runs SQL writes so that a failure comes back as false with a reason. runInTransaction starts
 * through beginTransaction, calls the caller's work, then commits or rolls back, and passes the
 * reason through writeFailure. execOneRow checks a single write and can serve as a step of such
 * work.
 */
#include "SqlWrites.h"

#include "Database.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace practice {

bool beginTransaction(QSqlDatabase &db, QString *error)
{
    if (db.transaction())
        return true;
    // Taken before reconnecting, which may replace the connection's last error.
    const QString reason = db.lastError().text();
    // The server rolled back whatever the lost connection held: beginning anew is safe.
    if (vt::storage::reconnectIfLost(db) && db.transaction())
        return true;
    if (error)
        *error = reason.isEmpty() ? db.lastError().text() : reason;
    return false;
}

QString writeFailure(const QSqlDatabase &db, const QString &reason)
{
    if (!vt::storage::connectionLost(db))
        return reason;
    return QCoreApplication::translate("SqlWrites",
                                       "La connexion au serveur de la base de données a été "
                                       "perdue : rien n'a été enregistré.") +
           QLatin1Char('\n') + reason;
}

bool runInTransaction(QSqlDatabase &db, const std::function<bool(QString *)> &work, QString *error)
{
    if (!beginTransaction(db, error))
        return false;
    // A local text gives work a valid pointer even when the caller passes no error.
    QString reason;
    bool ok = work(&reason);
    // A refused commit counts as failed work, so it takes the same path through the rollback.
    if (ok && !db.commit()) {
        reason = db.lastError().text();
        ok = false;
    }
    if (ok)
        return true;
    db.rollback();
    if (error)
        *error = writeFailure(db, reason);
    return false;
}

bool execOneRow(QSqlQuery &query, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!query.exec())
        return fail(query.lastError().text());
    // An update returns no new key, so the key is checked for inserts only. They are recognised by
    // the first word, so a statement that opens with a comment or WITH would not count as one.
    const bool insert =
        query.lastQuery().trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
    if (query.numRowsAffected() != 1 || (insert && !query.lastInsertId().isValid()))
        return fail(QStringLiteral("%1 row(s) written instead of one: %2")
                        .arg(query.numRowsAffected())
                        .arg(query.lastQuery()));
    return true;
}

} // namespace practice

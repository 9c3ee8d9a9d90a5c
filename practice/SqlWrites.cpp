#include "SqlWrites.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace practice {

bool runInTransaction(QSqlDatabase &db, const std::function<bool(QString *)> &work, QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!work(error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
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
    const bool insert =
        query.lastQuery().trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
    if (query.numRowsAffected() != 1 || (insert && !query.lastInsertId().isValid()))
        return fail(QStringLiteral("%1 row(s) written instead of one: %2")
                        .arg(query.numRowsAffected())
                        .arg(query.lastQuery()));
    return true;
}

} // namespace practice

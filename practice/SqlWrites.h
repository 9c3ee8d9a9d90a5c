// Writes of the practice module: a unit of work in one transaction, and the check that a
// one-row write touched its row.
#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace practice {

// Begins a transaction on db. A server connection lost since the last write (server
// restarted, network cut) is opened again once first: Qt's driver never dials again by
// itself. False with the reason in *error.
bool beginTransaction(QSqlDatabase &db, QString *error = nullptr);

// The operator's text for a write on db that failed for reason and was rolled back: when
// the server connection was lost, it says so and that nothing was written, then the reason.
QString writeFailure(const QSqlDatabase &db, const QString &reason);

// Runs work in one transaction on db: committed when work returns true, rolled back
// otherwise (or when the commit fails), so a failure half-way leaves every row in place.
// work and the failed step write their reason into *error (writeFailure's text).
bool runInTransaction(QSqlDatabase &db, const std::function<bool(QString *)> &work,
                      QString *error = nullptr);

// Runs a prepared write of one row (an insert, or an update by key) and checks that it
// touched exactly one row, and for an insert that a key came back: a write that found no
// row or that the database dropped (a trigger, a damaged file) is a failure, never a
// silent success. False with the reason in *error otherwise.
bool execOneRow(QSqlQuery &query, QString *error = nullptr);

} // namespace practice

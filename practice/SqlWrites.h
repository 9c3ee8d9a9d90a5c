// Writes of the practice module: a unit of work in one transaction, and the check that a
// one-row write touched its row.
#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace practice {

// Runs work in one transaction on db: committed when work returns true, rolled back
// otherwise (or when the commit fails), so a failure half-way leaves every row in place.
// work and the failed step write their reason into *error.
bool runInTransaction(QSqlDatabase &db, const std::function<bool(QString *)> &work,
                      QString *error = nullptr);

// Runs a prepared write of one row (an insert, or an update by key) and checks that it
// touched exactly one row, and for an insert that a key came back: a write that found no
// row or that the database dropped (a trigger, a damaged file) is a failure, never a
// silent success. False with the reason in *error otherwise.
bool execOneRow(QSqlQuery &query, QString *error = nullptr);

} // namespace practice

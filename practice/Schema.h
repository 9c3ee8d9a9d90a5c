// Creation of the practice tables (patients, users, professions, prescribers, pathologies,
// towns, practice identity), of Equora's examination and measure tables and of Ludora's
// game and level tables, in the one database file of a data folder.
//
// Used by the database tool (`equorix-db init`) and by tests; the programs never create
// tables themselves. Column names, types and sizes are those the programs address by name;
// every table has an autoincrement key. Creation is idempotent (IF NOT EXISTS).
#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace practice {

// Runs work in one transaction on db: committed when work returns true, rolled back
// otherwise (or when the commit fails), so a failure half-way leaves every row in place.
// work and the failed step write their reason into *error.
bool runInTransaction(QSqlDatabase &db, const std::function<bool(QString *)> &work,
                      QString *error = nullptr);

// Creates every table and named index that is missing, and the single practice identity
// row. Returns false (with *error set when given) on the first failing statement; the
// whole creation is one transaction.
bool createSchema(QSqlDatabase &db, QString *error = nullptr);
// The same statements inside a transaction the caller holds (the database tool's schema
// apply, which must stay one transaction).
bool createTables(QSqlDatabase &db, QString *error = nullptr);

// Runs a prepared write of one row (an insert, or an update by key) and checks that it
// touched exactly one row, and for an insert that a key came back: a write that found no
// row or that the database dropped (a trigger, a damaged file) is a failure, never a
// silent success. False with the reason in *error otherwise.
bool execOneRow(QSqlQuery &query, QString *error = nullptr);

// The tables createSchema creates, in creation order.
QStringList schemaTables();

// Loads the initial rows kept as "<Table>.csv" files in dataDir (";"-separated, UTF-8,
// header line of column names) into the tables of schemaTables() that are still empty.
// Files of other names, and columns the table does not have, are refused. Returns the
// number of rows added, or -1 on failure (nothing of the failing file is kept).
int loadInitialRows(QSqlDatabase &db, const QString &dataDir, QString *error = nullptr);

// The folder of the initial-row files shipped with the sources.
QString defaultInitialRowsFolder();

// Database dialect: the few pieces of SQL that differ between SQLite and PostgreSQL.
namespace dialect {
// Column definition of an autoincrement 32-bit key.
QString autoKey(const QSqlDatabase &db);
// Column type of a byte string.
QString blobType(const QSqlDatabase &db);
// True when err reports a violated unique index.
bool isUniqueViolation(const QSqlError &err);
// True when table exists in db (case-insensitive name).
bool tableExists(const QSqlDatabase &db, const QString &table);
} // namespace dialect

} // namespace practice

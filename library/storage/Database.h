// Connections to a data folder's database and the one-transaction-per-post rule.
//
// A data folder holds one SQLite file, "equorix.sqlite", with every table of the library
// and of both programs; the temporary step table has its own file, "tmpstep.sqlite", in
// <app>/DATA. Each connection gets the workstation's settings (SqlDialect) when it opens.
// A Connection owns a uniquely named Qt connection and removes it when destroyed; it is
// used from the thread that opened it only.
#pragma once

#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace vt::storage {

inline constexpr char kDatabaseFileName[] = "equorix.sqlite";
inline constexpr char kStepDatabaseFileName[] = "tmpstep.sqlite";
// How long a writer waits for another program's transaction before giving up, in ms.
inline constexpr int kBusyTimeoutMs = 5000;

// Path of the database file of a data folder; a server address (ServerAddress.h) is the
// database itself and comes back as it stands.
QString databaseFile(const QString &folder);

// True when table exists in the open database db (name compared without regard to case);
// false as well when db cannot answer.
bool tableExists(const QSqlDatabase &db, const QString &table);

// Opens the database at location (a SQLite file, made empty when missing, or a server
// address) under the Qt connection name, with the workstation's settings, for a caller
// that keeps its own named connection. On failure nothing stays registered under name and *error says why.
bool openNamedConnection(const QString &name, const QString &location, QString *error);

// The table name to give a QSqlTableModel of db, which quotes it as it stands.
QString modelTableName(const QSqlDatabase &db, const QString &table);

// True when db is a server connection that no longer answers (server restarted, network
// cut); false on SQLite and on a live connection.
bool connectionLost(const QSqlDatabase &db);
// Opens the lost server connection db again with the same settings; true when it did. The
// server rolled back whatever transaction the lost connection was in. False on SQLite and
// on a live connection. Statements prepared on db before must be prepared again.
bool reconnectIfLost(QSqlDatabase &db);

class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection(Connection &&other) noexcept;
    Connection &operator=(Connection &&other) noexcept;

    // path is a SQLite file or a PostgreSQL address (ServerAddress.h); a server database
    // must exist (its administrator creates it), create then only matters for files.
    //
    // Opens (creating when create is true) the SQLite file at path. A file created here,
    // its journal files and the folders made for it get the data mode (FileModes.h).
    // Returns false, with a reason in *error, when the file is missing (create false) or
    // cannot be created or opened.
    bool open(const QString &path, bool create, QString *error,
              bool lockedExclusively = false);
    // Opens the existing SQLite file at path for reading only: nothing of the file changes
    // (no journal-mode switch, no write). Returns false, with a reason in *error, when the
    // file is missing or cannot be opened.
    bool openReadOnly(const QString &path, QString *error);
    void close();

    bool isOpen() const;
    // The file, or the server address (without credentials).
    QString path() const { return m_path; }
    QSqlDatabase db() const;
    SqlDialect dialect() const { return SqlDialect::of(db()); }

    bool tableExists(const QString &table) const;

    // On a server connection that no longer answers (server restarted, network cut), opens
    // it again with the same settings; true when it did. The server rolled back whatever
    // transaction the lost connection was in. False on SQLite and on a live connection.
    bool reconnectIfLost() const;

    // How long a write waits for another connection's lock from now on, ms
    // (kBusyTimeoutMs when opened).
    void setBusyTimeout(int ms) const;

    // Runs one statement with its values bound in order; throws StorageError on failure.
    void exec(const QString &sql, std::initializer_list<QVariant> values = {}) const;
    // Runs a query with bound values; throws StorageError on failure. The query is
    // positioned before the first row.
    QSqlQuery query(const QString &sql, std::initializer_list<QVariant> values = {}) const;
    // First column of the first row, or an empty optional when no row.
    std::optional<QVariant> scalar(const QString &sql,
                                   std::initializer_list<QVariant> values = {}) const;

private:
    bool openServerAt(const QString &location, bool readOnly, QString *error);

    QString m_name;
    QString m_path;
};

// A failed statement or transaction: its text names the statement and the driver error.
// busy(): another connection held the lock beyond the busy timeout, so the same write may
// succeed later.
class StorageError : public std::runtime_error
{
public:
    explicit StorageError(const std::string &what, bool busy = false)
        : std::runtime_error(what), m_busy(busy)
    {}
    bool busy() const { return m_busy; }

private:
    bool m_busy;
};

// Throws the StorageError of a failed statement sql on db.
[[noreturn]] void throwStatementError(const QSqlDatabase &db, const QString &sql,
                                      const QSqlError &error);

// One transaction: commit() makes it durable; destroying it uncommitted rolls it back, so
// a failure half-way leaves no half-written row. A server connection lost before it begins
// is opened again (Connection::reconnectIfLost); one lost inside it makes the next
// statement or commit throw, and the server keeps nothing of it.
class Transaction
{
public:
    explicit Transaction(const Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

} // namespace vt::storage

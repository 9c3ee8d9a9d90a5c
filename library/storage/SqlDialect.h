// The one place where SQL differs between database engines.
//
// Everything else writes portable SQL: table and column definitions are data (SchemaRegistry.h)
// that this helper turns into the engine's statements, and the few engine-specific
// statements (connection settings, "does this table exist") come from here. SQLite is the
// workstation default; PostgreSQL (QPSQL) is the engine a practice with several
// workstations may point its alias at.
#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlError;

namespace vt::storage {

// Column types, by what the value holds.
enum class ColumnType {
    AutoKey, // autoincrement primary key; identifiers are never reused after a delete
    Byte,    // 0..255
    Int16,
    Int32,
    Real,    // floating point, double precision
    Double,  // the same values as Real, declared "DOUBLE PRECISION" on every engine
    Boolean,
    Text,    // text of at most `size` characters
    Memo,    // text of any length
    Blob,    // binary bytes
    DateTime,
    Date,    // a calendar day
    Time,    // a time of day
};

class SqlDialect
{
public:
    enum class Engine { Sqlite, Postgres };

    explicit SqlDialect(Engine engine = Engine::Sqlite) : m_engine(engine) {}
    // The dialect of an open connection (by its Qt driver name).
    static SqlDialect of(const QSqlDatabase &db);

    Engine engine() const { return m_engine; }

    // Column type text, e.g. "INTEGER PRIMARY KEY AUTOINCREMENT" or "VARCHAR(30)".
    QString columnType(ColumnType type, int size) const;

    // Identifier quoted for this engine (names with spaces, mixed case). On PostgreSQL it is
    // folded to lower case, as the server folds the unquoted names of the queries.
    QString quote(const QString &identifier) const;

    // Statements run once on every new connection. lockedExclusively: the connection
    // keeps the file to itself (the temporary step table).
    QStringList connectionSettings(bool lockedExclusively, int busyTimeoutMs) const;

    // Driver options and statements of a connection that only reads: it never changes the
    // file, not even its journal mode, so a check leaves the database as it found it.
    QString readOnlyConnectOptions(int busyTimeoutMs) const;
    QStringList readOnlySettings(int busyTimeoutMs) const;

    // Statement whose rows say whether the file is sound: one row "ok", or one row per
    // problem found. Empty when the engine checks its own files (PostgreSQL).
    QString integrityCheckStatement() const;

    // Query with one bound value (the table name) giving the table's column names, in
    // order, in its first column.
    QString tableColumnsQuery() const;

    // Statement that sets how long a write waits for another connection's lock, ms.
    QString busyTimeoutStatement(int ms) const;

    // True when error means that another connection held a lock too long (SQLite busy
    // or locked, PostgreSQL lock timeout, deadlock or serialisation failure): the same
    // statement may succeed later.
    bool isBusy(const QSqlError &error) const;

    // True when error means that a write broke a unique index or key: the row exists
    // already.
    bool isUniqueViolation(const QSqlError &error) const;

    // Query with one bound value (the table name) giving one row when the table exists.
    QString tableExistsQuery() const;

    // Statement that starts a transaction which will write. SQLite takes the write lock at
    // once (waiting up to the busy timeout), so a transaction that read first can never
    // fail half-way with "database is locked" when it comes to write.
    QString beginWriteStatement() const;

    // Statement that moves the autoincrement counter of table's key column past the
    // largest key it holds, after rows were written with their keys given. Empty when the
    // engine does so by itself (SQLite).
    QString syncAutoKeyStatement(const QString &table, const QString &column) const;

    // Query giving the names of the database's own tables, one a row.
    QString tableListQuery() const;

    // Statement that empties a table and restarts its autoincrement counter.
    QStringList emptyTableStatements(const QString &table) const;

    // Statement that starts a transaction which only reads, from one snapshot: every table
    // read inside it shows the database at one moment, whatever other programs write.
    QString beginReadStatement() const;

    // Query giving, in its first column, the last key that the autoincrement counter of
    // table's key column handed out (no row, NULL or 0 when none). table and column are
    // names of the schema, never outside text.
    QString lastAutoKeyQuery(const QString &table, const QString &column) const;

    // Statements that set that counter: the next key handed out is lastKey + 1, whatever
    // the table holds.
    QStringList setLastAutoKeyStatements(const QString &table, const QString &column,
                                         qint64 lastKey) const;

private:
    Engine m_engine;
};

} // namespace vt::storage

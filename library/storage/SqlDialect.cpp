#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace vt::storage {

SqlDialect SqlDialect::of(const QSqlDatabase &db)
{
    return SqlDialect(db.driverName() == QLatin1String("QPSQL") ? Engine::Postgres
                                                                 : Engine::Sqlite);
}

QString SqlDialect::columnType(ColumnType type, int size) const
{
    const bool pg = m_engine == Engine::Postgres;
    switch (type) {
    case ColumnType::AutoKey:
        // AUTOINCREMENT keeps SQLite from handing out the identifier of a deleted row
        // again: the programs keep acquisition identifiers in their own tables.
        return pg ? QStringLiteral("SERIAL PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Byte:
    case ColumnType::Int16:
        return QStringLiteral("SMALLINT");
    case ColumnType::Int32:
        return QStringLiteral("INTEGER");
    case ColumnType::Real:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case ColumnType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Boolean:
        return QStringLiteral("BOOLEAN");
    case ColumnType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    case ColumnType::Blob:
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    case ColumnType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case ColumnType::Date:
        return QStringLiteral("DATE");
    case ColumnType::Time:
        return QStringLiteral("TIME");
    }
    return QString();
}

QString SqlDialect::quote(const QString &identifier) const
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QStringList SqlDialect::connectionSettings(bool lockedExclusively, int busyTimeoutMs) const
{
    if (m_engine == Engine::Postgres)
        return {QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMs)};
    // WAL lets readers go on while another connection writes; FULL makes a committed
    // post durable when the call returns; the busy timeout makes a writer wait for the
    // other program's short transaction instead of failing with "database is locked".
    QStringList settings{
        QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs),
        QStringLiteral("PRAGMA journal_mode = WAL"),
        QStringLiteral("PRAGMA synchronous = FULL"),
        QStringLiteral("PRAGMA foreign_keys = ON"),
    };
    if (lockedExclusively)
        settings << QStringLiteral("PRAGMA locking_mode = EXCLUSIVE");
    return settings;
}

QString SqlDialect::readOnlyConnectOptions(int busyTimeoutMs) const
{
    if (m_engine == Engine::Postgres)
        return QString();
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY").arg(busyTimeoutMs);
}

QStringList SqlDialect::readOnlySettings(int busyTimeoutMs) const
{
    if (m_engine == Engine::Postgres)
        return {QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMs),
                QStringLiteral("SET default_transaction_read_only = on")};
    // No journal-mode or durability pragma here: switching a rollback-journal file to WAL
    // is a write.
    return {QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs),
            QStringLiteral("PRAGMA query_only = ON")};
}

QString SqlDialect::integrityCheckStatement() const
{
    return m_engine == Engine::Postgres ? QString() : QStringLiteral("PRAGMA integrity_check");
}

QString SqlDialect::tableColumnsQuery() const
{
    if (m_engine == Engine::Postgres)
        return QStringLiteral("SELECT column_name FROM information_schema.columns "
                              "WHERE lower(table_name) = lower(?) ORDER BY ordinal_position");
    return QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
}

QString SqlDialect::busyTimeoutStatement(int ms) const
{
    if (m_engine == Engine::Postgres)
        return QStringLiteral("SET lock_timeout = %1").arg(ms);
    return QStringLiteral("PRAGMA busy_timeout = %1").arg(ms);
}

bool SqlDialect::isBusy(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (m_engine == Engine::Postgres) {
        // lock_not_available, deadlock_detected, serialization_failure
        return code == QLatin1String("55P03") || code == QLatin1String("40P01")
               || code == QLatin1String("40001");
    }
    // SQLITE_BUSY (5) and SQLITE_LOCKED (6), with their extended codes in the high bits.
    constexpr int kPrimaryCodeMask = 0xff;
    constexpr int kSqliteBusy = 5;
    constexpr int kSqliteLocked = 6;
    bool ok = false;
    const int primary = code.toInt(&ok) & kPrimaryCodeMask;
    return ok && (primary == kSqliteBusy || primary == kSqliteLocked);
}

bool SqlDialect::isUniqueViolation(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (m_engine == Engine::Postgres)
        return code == QLatin1String("23505"); // unique_violation
    // SQLITE_CONSTRAINT_UNIQUE (2067) or SQLITE_CONSTRAINT_PRIMARYKEY (1555) when the
    // driver reports extended codes; else the plain SQLITE_CONSTRAINT (19), whose text
    // names the kind of constraint.
    return code == QLatin1String("2067") || code == QLatin1String("1555")
           || error.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
}

QString SqlDialect::tableExistsQuery() const
{
    if (m_engine == Engine::Postgres)
        return QStringLiteral("SELECT 1 FROM information_schema.tables "
                              "WHERE lower(table_name) = lower(?)");
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                          "AND lower(name) = lower(?)");
}

QString SqlDialect::beginWriteStatement() const
{
    return m_engine == Engine::Postgres ? QStringLiteral("BEGIN")
                                        : QStringLiteral("BEGIN IMMEDIATE");
}

QStringList SqlDialect::emptyTableStatements(const QString &table) const
{
    if (m_engine == Engine::Postgres)
        return {QStringLiteral("TRUNCATE TABLE %1 RESTART IDENTITY").arg(quote(table))};
    // sqlite_sequence exists only once a table with AUTOINCREMENT was created.
    return {QStringLiteral("DELETE FROM %1").arg(quote(table)),
            QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1'").arg(table)};
}

QString SqlDialect::beginReadStatement() const
{
    // SQLite takes its snapshot at the first read of a deferred transaction.
    return m_engine == Engine::Postgres
               ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
               : QStringLiteral("BEGIN");
}

QString SqlDialect::lastAutoKeyQuery(const QString &table, const QString &column) const
{
    if (m_engine == Engine::Postgres)
        // The sequence behind the key column; last_value is NULL until it hands out a key.
        return QStringLiteral("SELECT COALESCE(s.last_value, 0) FROM pg_sequences s "
                              "WHERE format('%I.%I', s.schemaname, s.sequencename) = "
                              "pg_get_serial_sequence('%1', '%2')")
            .arg(quote(table), column.toLower());
    Q_UNUSED(column)
    return QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '%1'").arg(table);
}

QStringList SqlDialect::setLastAutoKeyStatements(const QString &table, const QString &column,
                                                 qint64 lastKey) const
{
    if (m_engine == Engine::Postgres) {
        // setval cannot go below 1: a counter that handed out nothing starts at 1 anyway.
        if (lastKey < 1)
            return {QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), 1, "
                                   "false)")
                        .arg(quote(table), column.toLower())};
        return {QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), %3, true)")
                    .arg(quote(table), column.toLower())
                    .arg(lastKey)};
    }
    Q_UNUSED(column)
    // A table without a row in sqlite_sequence has handed out nothing yet.
    QStringList statements{
        QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1'").arg(table)};
    if (lastKey > 0)
        statements << QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)")
                          .arg(table)
                          .arg(lastKey);
    return statements;
}

} // namespace vt::storage

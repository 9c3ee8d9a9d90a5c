/*
 * Opens SQLite files and PostgreSQL databases through Qt SQL and runs statements and write
 * transactions on them. isServerAddress decides the engine; each opening path registers a named Qt
 * connection, opens it and applies the settings that SqlDialect gives. Connection owns such a name
 * and unregisters it in close. Its statements go through prepared, which throws on failure,
 * whereas the opening functions return false with a text. Transaction begins writing when
 * constructed and rolls back when destroyed, unless commit has succeeded.
 */
#include "Database.h"

#include "FileModes.h"
#include "ServerAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace vt::storage {

namespace {

// Qt keeps connections in one process-wide registry and replaces an existing one when its name is
// reused, so the atomic counter gives each connection a name of its own, across threads too.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vtstorage-%1").arg(++counter);
}


QSqlQuery prepared(const QSqlDatabase &db, const QString &sql,
                   std::initializer_list<QVariant> values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A statement without values runs as it stands: PostgreSQL prepares only queries and
    // row changes, not table definitions or settings.
    if (values.size() == 0) {
        if (!q.exec(sql))
            throwStatementError(db, sql, q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        throwStatementError(db, sql, q.lastError());
    // Values are bound by position, so their order must match the placeholders in sql.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throwStatementError(db, sql, q.lastError());
    return q;
}

// Opens a connection to the server database at location with the given settings
// statements; returns the Qt connection's name, or an empty text with the reason in
// *error.
QString openServer(const QString &location, bool readOnly, QString *error,
                   const QString &name = nextConnectionName())
{
    const auto address = parseServerAddress(location, error);
    if (!address)
        return QString();
    // An empty text means success so far; any failure fills it, which leads to closing and
    // unregistering below. The inner block ends the life of db and its queries first, because Qt
    // requires that no handle be left on a connection being removed.
    QString text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            text = QStringLiteral("%1 : the PostgreSQL driver of Qt SQL is missing "
                                  "(package libqt6sql6-psql)")
                       .arg(address->text());
        } else if (configureServerConnection(db, *address, &text)) {
            if (db.open()) {
                const SqlDialect dialect = SqlDialect::of(db);
                const QStringList settings =
                    readOnly ? dialect.readOnlySettings(kBusyTimeoutMs)
                             : dialect.connectionSettings(false, kBusyTimeoutMs);
                for (const QString &sql : settings) {
                    QSqlQuery q(db);
                    if (!q.exec(sql)) {
                        text = sql + QStringLiteral(" : ") + q.lastError().text();
                        break;
                    }
                }
            } else {
                text = address->text() + QStringLiteral(" : ") + db.lastError().text();
            }
        }
        if (!text.isEmpty())
            db.close();
    }
    if (!text.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        if (error)
            *error = text;
        return QString();
    }
    return name;
}

} // namespace

// The busy flag travels with the exception, so a caller can tell a locked database from a
// statement that failed for another reason.
void throwStatementError(const QSqlDatabase &db, const QString &sql, const QSqlError &error)
{
    throw StorageError(QStringLiteral("%1 : %2").arg(sql, error.text()).toStdString(),
                       SqlDialect::of(db).isBusy(error));
}

QString databaseFile(const QString &folder)
{
    if (isServerAddress(folder))
        return folder.trimmed();
    return QDir(folder).filePath(QLatin1String(kDatabaseFileName));
}

Connection::~Connection()
{
    close();
}

// An empty name means that no connection is owned. The source's name must be cleared, or its
// destructor would unregister the connection that now belongs here.
Connection::Connection(Connection &&other) noexcept
    : m_name(std::move(other.m_name)), m_path(std::move(other.m_path))
{
    other.m_name.clear();
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    // The connection held so far is closed first, since overwriting its name would leave it
    // registered with no owner. On self-assignment that close would destroy the very connection
    // being kept.
    if (this != &other) {
        close();
        m_name = std::move(other.m_name);
        m_path = std::move(other.m_path);
        other.m_name.clear();
    }
    return *this;
}

// The previous connection is closed before anything is checked, so a failed open leaves the object
// closed. The create and lockedExclusively arguments act on database files only.
bool Connection::open(const QString &path, bool create, QString *error, bool lockedExclusively)
{
    close();
    auto setError = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (isServerAddress(path))
        return openServerAt(path, false, error);
    // Checked beforehand because SQLite by default creates a missing file when opening it.
    if (!create && !QFileInfo(path).isFile())
        return setError(QStringLiteral("missing database file %1").arg(path));
    // A new database is created here with the data mode; the engine gives its journal
    // files the mode of the database file.
    if (create && (!platform::makeDataFolder(QFileInfo(path).absolutePath())
                   || !platform::createDataFile(path)))
        return setError(QStringLiteral("cannot create %1").arg(path));

    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            const QString text = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return setError(QStringLiteral("%1 : %2").arg(path, text));
        }
        for (const QString &sql : SqlDialect::of(db).connectionSettings(lockedExclusively,
                                                                        kBusyTimeoutMs)) {
            QSqlQuery q(db);
            if (!q.exec(sql)) {
                const QString text = q.lastError().text();
                // Both q and db hold on to the connection and are still in scope, so each is reset
                // before removeDatabase. The error text is copied out earlier for the same reason.
                q = QSqlQuery();
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                return setError(QStringLiteral("%1 : %2").arg(sql, text));
            }
        }
    }
    // Set only once every setting has been accepted, so the object never holds a half-configured
    // connection.
    m_name = name;
    m_path = path;
    return true;
}

bool Connection::openReadOnly(const QString &path, QString *error)
{
    close();
    auto setError = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (isServerAddress(path))
        return openServerAt(path, true, error);
    if (!QFileInfo(path).isFile())
        return setError(QStringLiteral("missing database file %1").arg(path));

    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        const SqlDialect dialect = SqlDialect::of(db);
        db.setDatabaseName(path);
        // Connect options take effect when the connection is opened, so they must be set before
        // open.
        db.setConnectOptions(dialect.readOnlyConnectOptions(kBusyTimeoutMs));
        QString text;
        if (db.open()) {
            for (const QString &sql : dialect.readOnlySettings(kBusyTimeoutMs)) {
                QSqlQuery q(db);
                if (!q.exec(sql)) {
                    text = sql + QStringLiteral(" : ") + q.lastError().text();
                    break;
                }
            }
        } else {
            text = path + QStringLiteral(" : ") + db.lastError().text();
        }
        if (!text.isEmpty()) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return setError(text);
        }
    }
    m_name = name;
    m_path = path;
    return true;
}

// Callers must have closed the previous connection, whose name is overwritten here. The second
// parse succeeds because openServer has already parsed the same location, and m_path takes the
// address's own text form rather than the caller's spelling.
bool Connection::openServerAt(const QString &location, bool readOnly, QString *error)
{
    const QString name = openServer(location, readOnly, error);
    if (name.isEmpty())
        return false;
    m_name = name;
    m_path = parseServerAddress(location, nullptr)->text();
    return true;
}

// Here the caller chooses the name and owns the connection: on success it stays registered until
// the caller removes it. On failure it is unregistered again, after the block has released its
// handles.
bool openNamedConnection(const QString &name, const QString &location, QString *error)
{
    if (isServerAddress(location))
        return !openServer(location, false, error, name).isEmpty();
    QString text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(location);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            text = db.lastError().text();
        } else {
            for (const QString &sql :
                 SqlDialect::of(db).connectionSettings(false, kBusyTimeoutMs)) {
                QSqlQuery q(db);
                if (!q.exec(sql)) {
                    text = sql + QStringLiteral(" : ") + q.lastError().text();
                    break;
                }
            }
            if (!text.isEmpty())
                db.close();
        }
    }
    if (text.isEmpty())
        return true;
    QSqlDatabase::removeDatabase(name);
    if (error)
        *error = text;
    return false;
}

QString modelTableName(const QSqlDatabase &db, const QString &table)
{
    // QSqlTableModel quotes the name it is given; PostgreSQL holds the tables under their
    // names folded to lower case (SqlDialect::quote).
    return SqlDialect::of(db).engine() == SqlDialect::Engine::Postgres ? table.toLower()
                                                                         : table;
}

// Can be called repeatedly and after a move, as an empty name returns at once. Handles from db()
// and queries from query() share the connection and should be gone by now. The false argument
// fetches the connection without opening it.
void Connection::close()
{
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_path.clear();
}

// Tells the driver's own state without querying the server; connectionLost makes the round trip.
bool Connection::isOpen() const
{
    return !m_name.isEmpty() && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::setBusyTimeout(int ms) const
{
    exec(dialect().busyTimeoutStatement(ms));
}

// A failing query counts as a missing table here, whereas Connection::tableExists throws in that
// case.
bool tableExists(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(SqlDialect::of(db).tableExistsQuery());
    q.addBindValue(table);
    return q.exec() && q.next();
}

bool Connection::tableExists(const QString &table) const
{
    return scalar(dialect().tableExistsQuery(), {table}).has_value();
}

void Connection::exec(const QString &sql, std::initializer_list<QVariant> values) const
{
    prepared(db(), sql, values);
}

QSqlQuery Connection::query(const QString &sql, std::initializer_list<QVariant> values) const
{
    return prepared(db(), sql, values);
}

// An empty optional means no row came back; an SQL NULL in the first column comes back as a
// present but null QVariant.
std::optional<QVariant> Connection::scalar(const QString &sql,
                                           std::initializer_list<QVariant> values) const
{
    QSqlQuery q = prepared(db(), sql, values);
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

bool connectionLost(const QSqlDatabase &db)
{
    if (SqlDialect::of(db).engine() != SqlDialect::Engine::Postgres)
        return false;
    QSqlQuery ping(db);
    return !ping.exec(QStringLiteral("SELECT 1"));
}

// True means the connection was lost and is usable again. False covers both a connection that was
// never lost and a failed attempt. The settings are sent again because they belonged to the server
// session that ended.
bool reconnectIfLost(QSqlDatabase &db)
{
    if (!connectionLost(db))
        return false;
    // The driver keeps host, user and password: opening again dials the server anew.
    db.close();
    if (!db.open())
        return false;
    for (const QString &sql : SqlDialect::of(db).connectionSettings(false, kBusyTimeoutMs)) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            return false;
    }
    return true;
}

bool Connection::reconnectIfLost() const
{
    // This copy shares the driver with the registered connection, so reopening it reopens the
    // connection for other handles too.
    QSqlDatabase database = db();
    return storage::reconnectIfLost(database);
}

// Retrying is possible because nothing has been written yet in this transaction. For SQLite, or
// when the server still answers, reconnectIfLost returns false and the first error is thrown. A
// throw from the constructor also means the destructor never runs, so no ROLLBACK is sent for a
// transaction that did not begin.
Transaction::Transaction(const Connection &connection) : m_db(connection.db())
{
    const QString begin = SqlDialect::of(m_db).beginWriteStatement();
    QSqlQuery q(m_db);
    if (q.exec(begin))
        return;
    const QSqlError error = q.lastError();
    // A server connection lost since the last write (server restarted, network cut) is
    // opened again once: the transaction it was in, if any, was rolled back by the server.
    if (connection.reconnectIfLost()) {
        QSqlQuery again(m_db);
        if (again.exec(begin))
            return;
        throwStatementError(m_db, begin, again.lastError());
    }
    throwStatementError(m_db, begin, error);
}

Transaction::~Transaction()
{
    if (!m_done) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        throwStatementError(m_db, QStringLiteral("COMMIT"), q.lastError());
    // Reached only after a successful COMMIT; if it fails, the destructor still sends ROLLBACK.
    m_done = true;
}

} // namespace vt::storage

/*
 * Creates and upgrades the database tables described by a registry of modules, and checks an
 * existing database against that description. applySchema does the writing in one transaction: it
 * refuses a newer database, creates the bookkeeping tables, runs the schema-wide migrations, then
 * lets applyModule create each module's tables and run its own steps. Progress is kept in two
 * tables, Version with a number per table and SchemaStep with a step per module. The column
 * migration and compareWithSchema share one reference, buildExpectedTables, which runs the same
 * create statements in a scratch SQLite database and reads the result back. The integrity checks
 * at the end only read.
 */
#include "SchemaRegistry.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vt::storage {

namespace {

// The SQL in appliedStep and recordStep spells this name out, so a rename must change them too.
const QString kStepTable = QStringLiteral("SchemaStep");

// Gives 0 for a module that has never been recorded; applyModule raises that to 1.
int appliedStep(const Connection &c, const QString &module)
{
    const auto v = c.scalar(QStringLiteral("SELECT Step FROM SchemaStep WHERE Module = ?"),
                            {module});
    return v ? v->toInt() : 0;
}

// Deleting before inserting keeps one row per module without engine-specific upsert syntax. The
// two statements rely on the caller's transaction: without it, a failure between them would lose
// the recorded step.
void recordStep(const Connection &c, const QString &module, int step)
{
    c.exec(QStringLiteral("DELETE FROM SchemaStep WHERE Module = ?"), {module});
    c.exec(QStringLiteral("INSERT INTO SchemaStep (Module, Step) VALUES (?, ?)"),
           {module, step});
}

// Stamps the table with the version of this build, replacing its earlier row. The row for Data is
// the one storedSchemaVersion reads to decide which migrations run.
void listInVersion(const Connection &c, const QString &table)
{
    c.exec(QStringLiteral("DELETE FROM Version WHERE NomTable = ?"), {table});
    c.exec(QStringLiteral("INSERT INTO Version (NomTable, Version) VALUES (?, ?)"),
           {table, kSchemaVersion});
}

void applyModule(const Connection &c, const SchemaModule &module)
{
    const SqlDialect dialect = c.dialect();
    // Tables first (idempotent), so a module whose tables were dropped by hand gets them
    // back, then the steps that have not run yet.
    for (const TableDef &t : module.tables)
        for (const QString &sql : createStatements(t, dialect))
            c.exec(sql);
    // Tables as first created count as step 1, so a migration numbered 1 never runs. A module with
    // no record and migrations 2 and 3 runs both and is recorded at 3.
    int step = std::max(appliedStep(c, module.name), 1);
    for (const Migration &m : module.migrations) {
        // Migrations must be listed in rising order: step moves up as they run, so in the order 3,
        // 2 the second would be skipped.
        if (m.step <= step)
            continue;
        m.run(c);
        step = m.step;
    }
    // Written even when no migration ran, so a new module is recorded at step 1.
    recordStep(c, module.name, step);
    for (const TableDef &t : module.tables)
        listInVersion(c, t.name);
}

struct ExpectedColumn
{
    QString name;
    QString type; // as declared in the statements of this build
    bool key = false;
};

// A table as SQLite reports it after creation, with its columns in declared order.
struct ExpectedTable
{
    QString name;
    std::vector<ExpectedColumn> columns;
};

// The tables this build creates for registry, read back from a scratch in-memory database
// in which every statement of the registry has run.
std::vector<ExpectedTable> buildExpectedTables(const SchemaRegistry &registry)
{
    // Qt connection names are global to the process, and adding one that exists replaces it. The
    // atomic counter gives each call its own name, also when two threads build at once.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("vtschema-scratch-%1").arg(++counter);
    std::vector<ExpectedTable> tables;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            // Failures are noted rather than thrown here, so that the connection is still removed
            // before the function throws.
            failure = db.lastError().text();
        } else {
            const SqlDialect dialect = SqlDialect::of(db);
            QStringList statements;
            // No module holds these two tables, so they are added by hand, ahead of the others as
            // in applySchema.
            for (const TableDef &t : {versionTable(), schemaStepTable()})
                statements << createStatements(t, dialect);
            for (const SchemaModule &m : registry.modules())
                for (const TableDef &t : m.tables)
                    statements << createStatements(t, dialect);
            for (const QString &sql : statements) {
                QSqlQuery q(db);
                if (!q.exec(sql)) {
                    failure = sql + QStringLiteral(" : ") + q.lastError().text();
                    break;
                }
            }
            // Ordering by rowid returns the tables in the order they were created, and the name
            // filter leaves out SQLite's internal tables.
            QSqlQuery names(db);
            if (failure.isEmpty()
                && names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                             "'table' AND name NOT LIKE 'sqlite_%' "
                                             "ORDER BY rowid"))) {
                while (names.next()) {
                    ExpectedTable t{names.value(0).toString(), {}};
                    QSqlQuery cols(db);
                    // pk is 0 for an ordinary column and otherwise the column's place in the
                    // primary key, hence the test for more than 0.
                    cols.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) "
                                                "ORDER BY cid"));
                    cols.addBindValue(t.name);
                    if (!cols.exec()) {
                        failure = cols.lastError().text();
                        break;
                    }
                    while (cols.next())
                        t.columns.push_back({cols.value(0).toString(), cols.value(1).toString(),
                                             cols.value(2).toInt() > 0});
                    tables.push_back(std::move(t));
                }
            }
            db.close();
        }
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses a connection when it is removed.
    // The block above ends their lives first; moving this call into it would break that.
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw StorageError((QStringLiteral("schema of this build : ") + failure).toStdString());
    return tables;
}

// Copies all names out, so the caller can alter the table without a query on its columns still
// being read.
QStringList columnsOf(const Connection &c, const QString &table)
{
    QStringList names;
    QSqlQuery q = c.query(c.dialect().tableColumnsQuery(), {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Schema 2.5: tables of older installations get the columns they lack, empty, so the
// rows they hold stay as they are. A missing key cannot be added to a filled table, and a
// table read by position cannot take a column by name: both stop the migration.
void addMissingColumns(const Connection &c, const SchemaRegistry &registry)
{
    const SqlDialect dialect = c.dialect();
    const TableDef stepTable = schemaStepTable();
    const TableDef version = versionTable();
    for (const ExpectedTable &t : buildExpectedTables(registry)) {
        // An absent table needs no repair: applyModule creates it afterwards with all its columns.
        if (!c.tableExists(t.name))
            continue;
        const QStringList actual = columnsOf(c, t.name);
        const TableDef *def = registry.table(t.name);
        // Names prove nothing for such a table, so only the number of columns is compared. Plates
        // expects 7: a table with 7 or more passes whatever they are called, one with 6 stops the
        // migration.
        if (def && def->columnsByPositionFrom >= 0) {
            if (actual.size() < qsizetype(t.columns.size()))
                throw StorageError(QStringLiteral("table %1 has %2 columns, %3 expected")
                                       .arg(t.name)
                                       .arg(actual.size())
                                       .arg(t.columns.size())
                                       .toStdString());
            continue;
        }
        for (const ExpectedColumn &col : t.columns) {
            if (actual.contains(col.name, Qt::CaseInsensitive))
                continue;
            // The throw also undoes columns already added to earlier tables, because applySchema
            // holds the transaction around the whole migration.
            if (col.key)
                throw StorageError(QStringLiteral("table %1 has no key column %2")
                                       .arg(t.name, col.name)
                                       .toStdString());
            // The type this engine declares for the column; the scratch database's
            // type text is SQLite's.
            const TableDef *owner = def;
            // registry.table() finds module tables only, so def is null for the two bookkeeping
            // tables and their definitions are supplied here.
            if (!owner && t.name.compare(kStepTable, Qt::CaseInsensitive) == 0)
                owner = &stepTable;
            else if (!owner && t.name.compare(version.name, Qt::CaseInsensitive) == 0)
                owner = &version;
            const ColumnDef *column = owner ? owner->column(col.name) : nullptr;
            const QString type =
                column ? dialect.columnType(column->type, column->size) : col.type;
            // Names and types cannot be bound as parameters, so the names are quoted by the
            // dialect. No default is given, so existing rows read NULL in the new column.
            c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                       .arg(dialect.quote(t.name), dialect.quote(col.name), type));
        }
    }
}

} // namespace

// The pointer refers into columns and is valid only until that vector changes. Returns null when
// no name matches.
const ColumnDef *TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// SQLite and PostgreSQL both keep index names unique across the schema, not per table, so two
// tables with an index of the same name need the prefix. With tablePrefix set, the index ID_Pla of
// Plates becomes Plates_ID_Pla.
QString indexSqlName(const TableDef &table, const IndexDef &index)
{
    return index.tablePrefix ? table.name + QLatin1Char('_') + index.name : index.name;
}

// The table's statement comes first because the index statements need it; callers must run the
// list in order. IF NOT EXISTS makes a repeat harmless but also leaves an existing table's columns
// untouched, which is why addMissingColumns is needed.
QStringList createStatements(const TableDef &table, const SqlDialect &dialect)
{
    QStringList parts;
    for (const ColumnDef &c : table.columns)
        parts << dialect.quote(c.name) + QLatin1Char(' ') + dialect.columnType(c.type, c.size);
    if (!table.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString &k : table.primaryKey)
            keys << dialect.quote(k);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
    }
    QStringList out;
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
               .arg(dialect.quote(table.name), parts.join(QStringLiteral(", ")));
    for (const IndexDef &i : table.indexes) {
        QStringList cols;
        for (const QString &k : i.columns)
            cols << dialect.quote(k);
        // Quoting matters here: an index name may hold a blank, as "Norme existante" does.
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
                        dialect.quote(indexSqlName(table, i)),
                        dialect.quote(table.name), cols.join(QStringLiteral(", ")));
    }
    return out;
}

// A module added again under the same name replaces the earlier one in its place, so the order in
// which modules are applied does not change. Pointers obtained from table() must not be kept
// across a call.
void SchemaRegistry::add(SchemaModule module)
{
    for (SchemaModule &m : m_modules) {
        if (m.name == module.name) {
            m = std::move(module);
            return;
        }
    }
    m_modules.push_back(std::move(module));
}

// The first module in registry order wins when two define the same table. Returns null for an
// unknown name, which includes the bookkeeping tables unless a module defines them.
const TableDef *SchemaRegistry::table(const QString &name) const
{
    for (const SchemaModule &m : m_modules)
        for (const TableDef &t : m.tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

// The primary key on Module enforces the single row per module that appliedStep reads.
TableDef schemaStepTable()
{
    return {kStepTable,
            {{QStringLiteral("Module"), ColumnType::Text, 30},
             {QStringLiteral("Step"), ColumnType::Int32}},
            {},
            {QStringLiteral("Module")}};
}

// One row per table, keyed by its name; the column that holds the number has the same name as the
// table.
TableDef versionTable()
{
    return {QStringLiteral("Version"),
            {{QStringLiteral("NomTable"), ColumnType::Text, 30},
             {QStringLiteral("Version"), ColumnType::Real}},
            {},
            {QStringLiteral("NomTable")}};
}

// Rounds so that versions compare as whole numbers. A 2.3 kept in single precision reads back as
// about 2.29999995; truncating ten times that would give 22, rounding gives 23.
int versionX10(double version)
{
    return static_cast<int>(std::lround(version * 10.0));
}

// Schema-wide migrations, run by applySchema in list order, so a new entry belongs after those
// with a lower toX10. Steps of a single module belong in its own migrations.
const std::vector<SchemaMigration> &schemaMigrations()
{
    static const std::vector<SchemaMigration> migrations = {
        {kSchemaVersionX10, QStringLiteral("add the columns older tables lack"),
         addMissingColumns},
    };
    return migrations;
}

// Takes the row of Data as the version of the whole database. An empty result means there is no
// Version table or no such row, and applySchema then treats the database as version 0.
std::optional<double> storedSchemaVersion(const Connection &connection)
{
    if (!connection.tableExists(QStringLiteral("Version")))
        return std::nullopt;
    const auto v = connection.scalar(QStringLiteral("SELECT Version FROM Version "
                                                    "WHERE NomTable = ?"),
                                     {QStringLiteral("Data")});
    if (!v)
        return std::nullopt;
    return v->toDouble();
}

QString newerSchemaText(const Connection &connection, double storedVersion)
{
    return QStringLiteral("schema %1 of %2 is newer than %3, the version of this program")
        .arg(storedVersion)
        .arg(connection.path())
        .arg(kSchemaVersion);
}

bool applySchema(const Connection &connection, const SchemaRegistry &registry, QString *error)
{
    try {
        // One transaction: a failure anywhere, or a crash, leaves the stored version and
        // every table as they were.
        Transaction tx(connection);
        const auto stored = storedSchemaVersion(connection);
        // Checked before the first write, so a database of a newer program is refused unchanged.
        if (stored && versionX10(*stored) > kSchemaVersionX10)
            throw StorageError(newerSchemaText(connection, *stored).toStdString());
        // The bookkeeping tables come first: every module lists itself in them.
        const SqlDialect dialect = connection.dialect();
        for (const TableDef &t : {versionTable(), schemaStepTable()})
            for (const QString &sql : createStatements(t, dialect))
                connection.exec(sql);
        // Older tables are completed before the modules run, since their indexes may name
        // the columns that are added.
        const int fromX10 = stored ? versionX10(*stored) : 0;
        // A stored 2.4 counts as 24 and runs a migration to 25; a stored 2.5 does not.
        for (const SchemaMigration &m : schemaMigrations())
            if (fromX10 < m.toX10)
                m.run(connection, registry);
        for (const SchemaModule &m : registry.modules())
            applyModule(connection, m);
        // Version belongs to no module, so applyModule does not list it.
        listInVersion(connection, QStringLiteral("Version"));
        tx.commit();
        return true;
    } catch (const StorageError &e) {
        // The transaction was already rolled back when the exception left the try block; only the
        // reason remains to be handed over.
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

// Lets the StorageError of a failed scratch build through to the caller, as does
// compareWithSchema.
std::vector<std::pair<QString, QStringList>> expectedColumns(const SchemaRegistry &registry)
{
    std::vector<std::pair<QString, QStringList>> out;
    for (const ExpectedTable &t : buildExpectedTables(registry)) {
        QStringList names;
        for (const ExpectedColumn &c : t.columns)
            names << c.name;
        out.emplace_back(t.name, names);
    }
    return out;
}

QStringList compareWithSchema(const Connection &connection, const SchemaRegistry &registry)
{
    QStringList problems;
    // Collects the names handled by the first loop, so the pass over Version does not report the
    // same missing table twice.
    QStringList known;
    for (const auto &[table, columns] : expectedColumns(registry)) {
        known << table;
        if (!connection.tableExists(table)) {
            problems << QStringLiteral("table %1 missing").arg(table);
            continue;
        }
        const QStringList actual = columnsOf(connection, table);
        const TableDef *def = registry.table(table);
        // Columns before columnsByPositionFrom are compared by name, the rest only counted. For
        // Plates this is min(2, 7) = 2: ID_Pla and Name must be there, and 6 columns instead of 7
        // are reported below. For other tables named equals the full count, which turns the count
        // check off.
        const qsizetype named = def && def->columnsByPositionFrom >= 0
                                    ? std::min(qsizetype(def->columnsByPositionFrom),
                                               columns.size())
                                    : columns.size();
        for (qsizetype i = 0; i < named; ++i)
            if (!actual.contains(columns[i], Qt::CaseInsensitive))
                problems << QStringLiteral("table %1: column %2 missing").arg(table, columns[i]);
        if (named < columns.size() && actual.size() < columns.size())
            problems << QStringLiteral("table %1: %2 columns, %3 expected")
                            .arg(table)
                            .arg(actual.size())
                            .arg(columns.size());
    }
    // Tables that another module listed in Version must exist too.
    if (connection.tableExists(QStringLiteral("Version"))) {
        QSqlQuery q = connection.query(
            QStringLiteral("SELECT NomTable FROM Version ORDER BY NomTable"));
        // These may be tables of a module that is not in this registry, so only their existence
        // can be checked, not their columns.
        while (q.next()) {
            const QString table = q.value(0).toString();
            if (!known.contains(table, Qt::CaseInsensitive) && !connection.tableExists(table))
                problems << QStringLiteral("table %1 missing").arg(table);
        }
    }
    return problems;
}

// Meant to run after rows were inserted with explicit key values. An empty statement from the
// dialect means there is nothing to run for that column.
void syncAutoKeys(const Connection &connection, const TableDef &table)
{
    const SqlDialect dialect = connection.dialect();
    for (const ColumnDef &column : table.columns) {
        if (column.type != ColumnType::AutoKey)
            continue;
        const QString sql = dialect.syncAutoKeyStatement(table.name, column.name);
        if (!sql.isEmpty())
            connection.exec(sql);
    }
}

// The engine test must stay first: pg_extension exists only on PostgreSQL, and the query would
// throw on SQLite.
bool amcheckAvailable(const Connection &connection)
{
    return connection.dialect().engine() == SqlDialect::Engine::Postgres
           && connection.scalar(QStringLiteral("SELECT 1 FROM pg_extension "
                                               "WHERE extname = 'amcheck'"))
                  .has_value();
}

namespace {

// PostgreSQL keeps its files sound by itself (write-ahead log, page checksums when the
// cluster has them); what can still be wrong is what a failed or interrupted command
// leaves: a constraint added NOT VALID and never validated, an index whose concurrent
// build failed. With the amcheck extension installed, every B-tree index of the schema is
// also checked against its table.
QStringList serverProblems(const Connection &connection)
{
    QStringList problems;
    // current_schema() limits the check to the schema this connection works in, so other schemas
    // of the same server database are not reported.
    QSqlQuery constraints = connection.query(QStringLiteral(
        "SELECT c.conrelid::regclass::text, c.conname FROM pg_constraint c "
        "JOIN pg_namespace n ON n.oid = c.connamespace "
        "WHERE n.nspname = current_schema() AND NOT c.convalidated ORDER BY 1, 2"));
    while (constraints.next())
        problems << QStringLiteral("table %1: constraint %2 not validated")
                        .arg(constraints.value(0).toString(), constraints.value(1).toString());
    QSqlQuery indexes = connection.query(QStringLiteral(
        "SELECT i.indexrelid::regclass::text FROM pg_index i "
        "JOIN pg_class c ON c.oid = i.indexrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND NOT (i.indisvalid AND i.indisready) "
        "ORDER BY 1"));
    while (indexes.next())
        problems << QStringLiteral("index %1 invalid").arg(indexes.value(0).toString());
    if (amcheckAvailable(connection)) {
        // bt_index_check raises an error that names the first index found corrupt.
        try {
            // The second argument, true, also checks that every table row that should be indexed
            // has its entry. Indexes that are not valid or not ready are left out, as they are
            // already listed above.
            connection.query(QStringLiteral(
                "SELECT bt_index_check(c.oid, true) FROM pg_index i "
                "JOIN pg_class c ON c.oid = i.indexrelid "
                "JOIN pg_am a ON a.oid = c.relam "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema() AND a.amname = 'btree' "
                "AND i.indisvalid AND i.indisready"));
        } catch (const StorageError &e) {
            // Keeps the problems found so far: the error becomes one more line instead of ending
            // the check. Any other failure of this query is listed the same way.
            problems << QString::fromStdString(e.what());
        }
    }
    return problems;
}

} // namespace

QStringList integrityProblems(const Connection &connection)
{
    if (connection.dialect().engine() == SqlDialect::Engine::Postgres)
        return serverProblems(connection);
    const QString sql = connection.dialect().integrityCheckStatement();
    // With no statement to run, the result is the same empty list as for a sound database.
    if (sql.isEmpty())
        return {};
    QStringList problems;
    QSqlQuery q = connection.query(sql);
    while (q.next())
        problems << q.value(0).toString();
    // A sound SQLite file answers with the single row ok. The whole list is compared, so ok is
    // dropped only when it stands alone.
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems;
}

} // namespace vt::storage

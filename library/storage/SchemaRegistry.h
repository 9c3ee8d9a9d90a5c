// Tables as data, and the registry through which each module brings its tables.
//
// Every module that owns tables (the library, the practice module, each program)
// describes them as TableDef values and groups them in a SchemaModule with numbered
// migrations. The database tool registers every module and applies them; the version
// check's recreate path applies the library's. Applying is idempotent: tables are made
// with CREATE TABLE IF NOT EXISTS, and a module's migrations run once each, in order,
// their step recorded in the table "SchemaStep". Every table a module owns is listed in
// "Version" (NomTable, Version) with the schema version, and the row "Data" carries the
// schema version the programs check.
//
// The schema version changes only through the schema migrations below, run in the same
// transaction as the rest of the apply: a database is either left as it was or brought
// whole to kSchemaVersion. A database whose version is above kSchemaVersion was written
// by a newer program: nothing of this build writes to it.
#pragma once

#include "Database.h"
#include "SqlDialect.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vt::storage {

// Schema version written by this build (the programs require at least 2.5), and the same
// in tenths, the unit in which versions are compared (a stored 2.45 counts as 2.5).
inline constexpr double kSchemaVersion = 2.5;
inline constexpr int kSchemaVersionX10 = 25;

// A stored version in tenths, rounded.
int versionX10(double version);

struct ColumnDef
{
    QString name;
    ColumnType type;
    int size = 0; // characters, for Text
};

struct IndexDef
{
    QString name; // name as the module documents it (may hold spaces)
    QStringList columns;
    bool unique = false;
    // The SQL name is "<table>_<name>"; false: it is `name` as it stands (indexes that
    // stored databases already hold under a name of their own).
    bool tablePrefix = true;
};

struct TableDef
{
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    // Columns of the primary key when the table has no AutoKey column.
    QStringList primaryKey;
    // Columns from this position (0-based) on are read by position, so their names are
    // free in tables copied from older installations; -1: every column is read by name.
    int columnsByPositionFrom = -1;

    const ColumnDef *column(const QString &columnName) const;
};

// The SQL name of an index of table: "<table>_<name>", since index names are per database
// in SQL but per table in the documentation, unless the index keeps its own name.
QString indexSqlName(const TableDef &table, const IndexDef &index);

// CREATE TABLE IF NOT EXISTS plus one CREATE INDEX IF NOT EXISTS per index.
QStringList createStatements(const TableDef &table, const SqlDialect &dialect);

// One step of a module's schema. run gets the open connection inside the step's
// transaction; it throws StorageError on failure.
struct Migration
{
    int step = 0; // 1, 2, ... in the order they run
    QString description;
    std::function<void(const Connection &)> run;
};

struct SchemaModule
{
    QString name;                 // e.g. "veltra", "practice"
    std::vector<TableDef> tables; // created by the module's first step
    std::vector<Migration> migrations; // later steps (step 2 onwards)

    // Folder of the module's initial rows, "<Table>.csv" files of `tables` (InitialRows.h);
    // empty: the module ships none.
    QString initialRowsFolder;
};

class SchemaRegistry
{
public:
    // Adds a module; a module of the same name replaces the earlier one.
    void add(SchemaModule module);
    const std::vector<SchemaModule> &modules() const { return m_modules; }
    const TableDef *table(const QString &name) const;

private:
    std::vector<SchemaModule> m_modules;
};

// One change of the schema version: run when the stored version is below toX10. run gets
// the connection inside applySchema's transaction and the registry being applied; it
// throws StorageError on failure.
struct SchemaMigration
{
    int toX10 = 0;
    QString description;
    std::function<void(const Connection &, const SchemaRegistry &)> run;
};

// The migrations of this build, in the order they run; the last one reaches
// kSchemaVersionX10.
const std::vector<SchemaMigration> &schemaMigrations();

// Applies every module of the registry to the open connection, in one transaction: refuses
// a database newer than this build, runs the schema migrations the stored version has not
// had, creates the missing tables, runs the pending module steps and lists the tables in
// "Version" with kSchemaVersion. Returns false with a reason when the database is newer or
// a statement fails; the database is then left as it was.
bool applySchema(const Connection &connection, const SchemaRegistry &registry, QString *error);

// The "Version" table itself (part of the library's module).
TableDef versionTable();

// The "SchemaStep" table: the last step each module ran.
TableDef schemaStepTable();

// The version stored in the row "Data" of "Version"; nothing when there is no such table
// or row. Throws StorageError when the table cannot be read.
std::optional<double> storedSchemaVersion(const Connection &connection);

// Text for a database written by a newer program, e.g. "schema 9.9 of <path> is newer than
// 2.5, the version of this program".
QString newerSchemaText(const Connection &connection, double storedVersion);

// Column names of each table of the registry as this build creates them (built in a
// scratch database), by table name.
std::vector<std::pair<QString, QStringList>> expectedColumns(const SchemaRegistry &registry);

// Compares every table of the registry, and every table listed in "Version", with what
// this build creates: one text per missing table, missing column or column count that a
// table read by position lacks. Empty when the database matches. Extra columns are
// allowed (older installations and other programs may carry their own).
QStringList compareWithSchema(const Connection &connection, const SchemaRegistry &registry);

// The database engine's own consistency check: empty when sound, else one text per
// problem found. SQLite: its integrity check of the whole file. PostgreSQL: constraints
// left unvalidated and invalid indexes of the schema, and, when the amcheck extension is
// installed, a check of every B-tree index against its table (a corrupt index stops the
// check with a StorageError naming it).
QStringList integrityProblems(const Connection &connection);

// True on a PostgreSQL database with the amcheck extension installed.
bool amcheckAvailable(const Connection &connection);

// Moves the autoincrement counters of table past its largest keys, after rows were written
// with their keys given (initial rows, a copied practice). Throws StorageError.
void syncAutoKeys(const Connection &connection, const TableDef &table);

} // namespace vt::storage

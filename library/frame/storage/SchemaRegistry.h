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
#pragma once

#include "Database.h"
#include "SqlDialect.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vt::storage {

// Schema version written by this build (the programs require at least 2.5).
inline constexpr double kSchemaVersion = 2.5;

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
};

struct TableDef
{
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    // Columns of the primary key when the table has no AutoKey column.
    QStringList primaryKey;

    const ColumnDef *column(const QString &columnName) const;
};

// CREATE TABLE IF NOT EXISTS plus one CREATE INDEX IF NOT EXISTS per index. The SQL name
// of an index is "<table>_<name>", since index names are per database in SQL but per
// table in the documentation.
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

    // For a module that creates its tables with its own code and its own transaction
    // (instead of, or besides, `tables`): run before the module's steps; false with a
    // reason stops applySchema. ownTableNames are listed in "Version" with `tables`.
    std::function<bool(QSqlDatabase &, QString *)> createOwnTables;
    QStringList ownTableNames;

    // Initial rows (loaded by the database tool into tables that are still empty): either
    // "<Table>.csv" files of `tables` in initialRowsFolder, or the module's own loader,
    // which returns the rows added or -1 with a reason.
    QString initialRowsFolder;
    std::function<int(QSqlDatabase &, QString *)> loadOwnInitialRows;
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

// Applies every module of the registry to the open connection: creates the tables,
// runs the pending migrations and lists the tables in "Version". Each module is applied in
// its own transaction. Returns false with a reason when a statement fails.
bool applySchema(const Connection &connection, const SchemaRegistry &registry, QString *error);

// The "Version" table itself (part of the library's module).
TableDef versionTable();

} // namespace vt::storage

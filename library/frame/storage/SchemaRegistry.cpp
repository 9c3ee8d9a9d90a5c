/*
 * Turns table descriptions into SQL and brings a database up to the schema of the registered
 * modules. applySchema creates the two bookkeeping tables, then passes the modules in registry
 * order to applyModule, which creates their tables, runs pending migrations and records the
 * outcome. Failures travel up as StorageError and end in applySchema as false with a reason;
 * modules committed before the failure stay applied.
 */
#include "SchemaRegistry.h"

#include <QSqlQuery>

#include <algorithm>

namespace vt::storage {

namespace {

const QString kStepTable = QStringLiteral("SchemaStep");

TableDef schemaStepTable()
{
    return {kStepTable,
            {{QStringLiteral("Module"), ColumnType::Text, 30},
             {QStringLiteral("Step"), ColumnType::Int32}},
            {},
            {QStringLiteral("Module")}};
}

int appliedStep(const Connection &c, const QString &module)
{
    // A module without a row has not been recorded yet and counts as step 0.
    const auto v = c.scalar(QStringLiteral("SELECT Step FROM SchemaStep WHERE Module = ?"),
                            {module});
    return v ? v->toInt() : 0;
}

void recordStep(const Connection &c, const QString &module, int step)
{
    // Delete then insert works whether or not a row exists, and keeps to the one row per module
    // that the primary key allows.
    c.exec(QStringLiteral("DELETE FROM SchemaStep WHERE Module = ?"), {module});
    c.exec(QStringLiteral("INSERT INTO SchemaStep (Module, Step) VALUES (?, ?)"),
           {module, step});
}

void listInVersion(const Connection &c, const QString &table)
{
    c.exec(QStringLiteral("DELETE FROM Version WHERE NomTable = ?"), {table});
    c.exec(QStringLiteral("INSERT INTO Version (NomTable, Version) VALUES (?, ?)"),
           {table, kSchemaVersion});
}

void applyModule(const Connection &c, const SchemaModule &module)
{
    // This runs before tx opens because such a module manages its own transaction, so its tables
    // are not covered by tx if a later step fails.
    if (module.createOwnTables) {
        QSqlDatabase db = c.db();
        QString reason;
        if (!module.createOwnTables(db, &reason))
            throw StorageError((module.name + QStringLiteral(" : ") + reason).toStdString());
    }
    const SqlDialect dialect = c.dialect();
    Transaction tx(c);
    // Tables first (idempotent), so a module whose tables were dropped by hand gets them
    // back, then the migrations that have not run yet.
    for (const TableDef &t : module.tables)
        for (const QString &sql : createStatements(t, dialect))
            c.exec(sql);
    // Creating the tables counts as step 1, so a new module starts at 1, not 0. With migrations 2
    // and 3, a new database runs both and records 3; one recorded at 2 runs only 3.
    int step = std::max(appliedStep(c, module.name), 1);
    for (const Migration &m : module.migrations) {
        // The bound rises with each migration run, so the list must be in ascending order: a step
        // 2 placed after step 3 would be skipped.
        if (m.step <= step)
            continue;
        m.run(c);
        step = m.step;
    }
    // Recorded inside the same transaction as the migrations, so the step number and the schema
    // changes are committed together.
    recordStep(c, module.name, step);
    for (const TableDef &t : module.tables)
        listInVersion(c, t.name);
    for (const QString &name : module.ownTableNames)
        listInVersion(c, name);
    tx.commit();
}

} // namespace

const ColumnDef *TableDef::column(const QString &columnName) const
{
    // The returned pointer refers into columns and is valid only while that vector is unchanged.
    for (const ColumnDef &c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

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
    // The table statement goes first because the index statements need the table. Both texts go
    // into one arg call, so a "%1" inside a name is not substituted again.
    out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
               .arg(dialect.quote(table.name), parts.join(QStringLiteral(", ")));
    for (const IndexDef &i : table.indexes) {
        QStringList cols;
        for (const QString &k : i.columns)
            cols << dialect.quote(k);
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
                        dialect.quote(table.name + QLatin1Char('_') + i.name),
                        dialect.quote(table.name), cols.join(QStringLiteral(", ")));
    }
    return out;
}

void SchemaRegistry::add(SchemaModule module)
{
    // A replacement keeps the earlier module's position, and with it the order in which
    // applySchema applies the modules. Names are compared case-sensitively here, unlike table
    // names.
    for (SchemaModule &m : m_modules) {
        if (m.name == module.name) {
            m = std::move(module);
            return;
        }
    }
    m_modules.push_back(std::move(module));
}

const TableDef *SchemaRegistry::table(const QString &name) const
{
    // When two modules describe the same table, the one earlier in the registry wins.
    for (const SchemaModule &m : m_modules)
        for (const TableDef &t : m.tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

TableDef versionTable()
{
    return {QStringLiteral("Version"),
            {{QStringLiteral("NomTable"), ColumnType::Text, 30},
             {QStringLiteral("Version"), ColumnType::Real}},
            {},
            {QStringLiteral("NomTable")}};
}

bool applySchema(const Connection &connection, const SchemaRegistry &registry, QString *error)
{
    try {
        {
            // The bookkeeping tables come first: every module lists itself in them.
            Transaction tx(connection);
            const SqlDialect dialect = connection.dialect();
            for (const TableDef &t : {versionTable(), schemaStepTable()})
                for (const QString &sql : createStatements(t, dialect))
                    connection.exec(sql);
            tx.commit();
        }
        for (const SchemaModule &m : registry.modules())
            applyModule(connection, m);
        {
            Transaction tx(connection);
            // Reached only after every module has succeeded. Version gets its own row even if no
            // module lists it; if one did, that row is replaced.
            listInVersion(connection, QStringLiteral("Version"));
            tx.commit();
        }
        return true;
    } catch (const StorageError &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

} // namespace vt::storage

#include "Copy.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <optional>

namespace equorixdb {

namespace {

using vt::storage::ColumnType;
using vt::storage::Connection;
using vt::storage::SchemaRegistry;
using vt::storage::SqlDialect;
using vt::storage::StorageError;
using vt::storage::TableDef;

// Keys that a table holds of another (the engines enforce none of them): a table is copied
// after the tables it refers to.
struct Reference
{
    const char *table;
    const char *refersTo;
};

constexpr Reference kReferences[] = {
    {"Patient", "Users"}, {"Patient", "Prof"},        {"Examen", "Patient"}, {"Examen", "Pres"},
    {"Examen", "Path"},   {"Examen", "Users"},        {"Mesure", "Examen"},  {"Mesure", "Posturo"},
    {"Mesure", "Users"},  {"Bilan", "Examen"},        {"Jeu", "Patient"},    {"Jeu", "Users"},
    {"Posturo", "Norme"}, {"Posturo", "Stimulation"}, {"Type", "Norme"},     {"Data", "Plates"},
};

// A value that does not read as its column's type is compared as the text the engine
// gave, behind this mark (no canonical value starts with it).
constexpr char kUnreadableMark = '?';

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool refersTo(const QString &table, const QString &other)
{
    return std::any_of(std::begin(kReferences), std::end(kReferences), [&](const Reference &r) {
        return sameName(QLatin1String(r.table), table) &&
               sameName(QLatin1String(r.refersTo), other);
    });
}

// The bookkeeping tables, then every table of the modules once (the norm table belongs to
// two), each after the tables it refers to and otherwise in the registry's order.
std::vector<TableDef> copyOrder(const SchemaRegistry &registry)
{
    std::vector<TableDef> ordered{vt::storage::versionTable(), vt::storage::schemaStepTable()};
    std::vector<TableDef> pending;
    for (const vt::storage::SchemaModule &m : registry.modules()) {
        for (const TableDef &t : m.tables) {
            const auto known = [&](const TableDef &o) { return sameName(o.name, t.name); };
            if (std::none_of(ordered.begin(), ordered.end(), known) &&
                std::none_of(pending.begin(), pending.end(), known))
                pending.push_back(t);
        }
    }
    while (!pending.empty()) {
        auto ready = std::find_if(pending.begin(), pending.end(), [&](const TableDef &t) {
            return std::none_of(pending.begin(), pending.end(), [&](const TableDef &o) {
                return !sameName(o.name, t.name) && refersTo(t.name, o.name);
            });
        });
        if (ready == pending.end())
            ready = pending.begin(); // tables that refer to each other: the registry's order
        ordered.push_back(*ready);
        pending.erase(ready);
    }
    return ordered;
}

bool isCopied(const std::vector<TableDef> &tables, const QString &name)
{
    return std::any_of(tables.begin(), tables.end(),
                       [&](const TableDef &t) { return sameName(t.name, name); });
}

// The database's own tables (not the engine's).
QStringList tablesOf(const Connection &c)
{
    QStringList names;
    QSqlQuery q = c.query(c.dialect().tableListQuery());
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList columnsOf(const Connection &c, const QString &table)
{
    QStringList names;
    QSqlQuery q = c.query(c.dialect().tableColumnsQuery(), {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// An integer that a value holds exactly (a real with a fraction or a text is none).
std::optional<qlonglong> exactInteger(const QVariant &v)
{
    bool ok = false;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble(&ok);
        if (!ok || std::trunc(d) != d)
            return std::nullopt;
    }
    const qlonglong n = v.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// The canonical text of a value that is not NULL, by its column's type.
QByteArray canonicalValue(const QVariant &v, ColumnType type)
{
    switch (type) {
    case ColumnType::AutoKey:
    case ColumnType::Byte:
    case ColumnType::Int16:
    case ColumnType::Int32:
        if (const auto n = exactInteger(v))
            return QByteArray::number(*n);
        break;
    case ColumnType::Real:
    case ColumnType::Double: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // 17 significant digits tell every double from every other.
        if (ok)
            return QByteArray::number(d, 'g', 17);
        break;
    }
    case ColumnType::Boolean:
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? "1" : "0";
        if (const auto n = exactInteger(v))
            return *n != 0 ? "1" : "0";
        break;
    case ColumnType::Text:
    case ColumnType::Memo:
        return v.toString().toUtf8();
    case ColumnType::Blob:
        return v.toByteArray();
    case ColumnType::Date:
        if (const QDate d = v.toDate(); d.isValid())
            return d.toString(Qt::ISODate).toUtf8();
        break;
    case ColumnType::Time:
        if (const QTime t = v.toTime(); t.isValid())
            return t.toString(Qt::ISODateWithMs).toUtf8();
        break;
    case ColumnType::DateTime:
        if (const QDateTime t = v.toDateTime(); t.isValid())
            return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
        break;
    }
    return kUnreadableMark + v.toString().toUtf8();
}

// SHA-256 of the canonical text of the current row of q, whose columns are table's in
// order: per field "N;" for NULL, else "<length>:<value>;".
QByteArray rowDigest(const QSqlQuery &q, const TableDef &table)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int i = 0; i < int(table.columns.size()); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull()) {
            hash.addData(QByteArrayView("N;"));
            continue;
        }
        const QByteArray text = canonicalValue(v, table.columns[size_t(i)].type);
        hash.addData(QByteArray::number(text.size()) + ':');
        hash.addData(text);
        hash.addData(QByteArrayView(";"));
    }
    return hash.result();
}

// The table's digest: SHA-256 of its rows' digests in ascending order.
QByteArray digestOf(std::vector<QByteArray> rows)
{
    std::sort(rows.begin(), rows.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray &r : rows)
        hash.addData(r);
    return hash.result();
}

QString columnList(const SqlDialect &dialect, const QStringList &columns)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << dialect.quote(c);
    return quoted.join(QStringLiteral(", "));
}

QStringList schemaColumns(const TableDef &table)
{
    QStringList names;
    for (const vt::storage::ColumnDef &c : table.columns)
        names << c.name;
    return names;
}

// The value as bound on the target. SQLite keeps any value as it is given; PostgreSQL
// takes a date, a time or a truth value only as such, and SQLite gives them as texts and
// integers.
QVariant boundValue(const QVariant &v, ColumnType type, const SqlDialect &target)
{
    if (v.isNull() || target.engine() != SqlDialect::Engine::Postgres)
        return v;
    switch (type) {
    case ColumnType::Boolean:
        if (const auto n = exactInteger(v))
            return *n != 0;
        break;
    case ColumnType::Blob:
        return v.toByteArray();
    case ColumnType::Date:
        if (const QDate d = v.toDate(); d.isValid())
            return d;
        break;
    case ColumnType::Time:
        if (const QTime t = v.toTime(); t.isValid())
            return t;
        break;
    case ColumnType::DateTime:
        if (const QDateTime t = v.toDateTime(); t.isValid())
            return t;
        break;
    default:
        break;
    }
    return v;
}

// The source's columns that hold table's columns, in the schema's order: by name, and by
// position for the columns read by position. Each column of the source that none of the
// schema's takes is a problem: its values would not reach the target.
QStringList sourceColumns(const Connection &source, const TableDef &table, QStringList *problems)
{
    const QStringList actual = columnsOf(source, table.name);
    std::vector<bool> taken(size_t(actual.size()), false);
    QStringList mapped;
    for (int i = 0; i < int(table.columns.size()); ++i) {
        qsizetype at = -1;
        if (table.columnsByPositionFrom >= 0 && i >= table.columnsByPositionFrom) {
            at = i < actual.size() ? i : -1;
        } else {
            for (qsizetype j = 0; j < actual.size() && at < 0; ++j)
                if (sameName(actual[j], table.columns[size_t(i)].name))
                    at = j;
        }
        if (at < 0) {
            *problems << QStringLiteral("source: table %1: column %2 missing")
                             .arg(table.name, table.columns[size_t(i)].name);
            continue;
        }
        taken[size_t(at)] = true;
        mapped << actual[at];
    }
    for (qsizetype j = 0; j < actual.size(); ++j)
        if (!taken[size_t(j)])
            *problems << QStringLiteral("source: table %1: column %2 is not part of the schema "
                                        "and would not be copied")
                             .arg(table.name, actual[j]);
    return mapped;
}

// What keeps the source from being copied whole: damage, another schema version, missing
// tables or columns, tables and columns the schema lacks.
QStringList sourceProblems(const Connection &source, const SchemaRegistry &registry,
                           const std::vector<TableDef> &tables)
{
    QStringList problems;
    for (const QString &p : vt::storage::integrityProblems(source))
        problems << QStringLiteral("source: integrity: ") + p;
    const auto version = vt::storage::storedSchemaVersion(source);
    if (!version) {
        problems << QStringLiteral("source: no schema version (no row \"Data\" in Version)");
    } else if (vt::storage::versionX10(*version) < vt::storage::kSchemaVersionX10) {
        problems << QStringLiteral("source: schema %1 is older than %2: bring it up to date "
                                   "with equorix-db init first")
                        .arg(*version)
                        .arg(vt::storage::kSchemaVersion);
    } else if (vt::storage::versionX10(*version) > vt::storage::kSchemaVersionX10) {
        problems << QStringLiteral("source: ") + vt::storage::newerSchemaText(source, *version);
    }
    for (const QString &p : vt::storage::compareWithSchema(source, registry))
        problems << QStringLiteral("source: ") + p;
    for (const QString &t : tablesOf(source))
        if (!isCopied(tables, t))
            problems << QStringLiteral("source: table %1 is not part of the schema and would "
                                       "not be copied")
                            .arg(t);
    return problems;
}

// The target must hold no row in any table.
QStringList targetProblems(const Connection &target)
{
    QStringList filled;
    for (const QString &t : tablesOf(target)) {
        const QString sql =
            QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(target.dialect().quote(t));
        if (target.scalar(sql))
            filled << t;
    }
    if (filled.isEmpty())
        return {};
    return {QStringLiteral("target: not empty, rows in %1: the copy needs an empty database "
                           "(not one made by equorix-db init)")
                .arg(filled.join(QStringLiteral(", ")))};
}

// A read-only transaction on the source: every table is read from one snapshot.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(const Connection &c)
        : m_db(c.db())
    {
        const QString begin = c.dialect().beginReadStatement();
        QSqlQuery q(m_db);
        if (!q.exec(begin))
            vt::storage::throwStatementError(m_db, begin, q.lastError());
    }
    ~ReadSnapshot()
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    QSqlDatabase m_db;
};

qint64 lastAutoKey(const Connection &c, const TableDef &table, const QString &column)
{
    const auto last = c.scalar(c.dialect().lastAutoKeyQuery(table.name, column));
    return last && !last->isNull() ? last->toLongLong() : 0;
}

// Copies the rows of table (its source columns given) with their keys, and the counters
// of its autoincrement keys; the source's row count and digest.
TableComparison copyRows(const Connection &source, const Connection &target, const TableDef &table,
                         const QStringList &fromColumns)
{
    const SqlDialect from = source.dialect();
    const SqlDialect to = target.dialect();
    const QStringList columns = schemaColumns(table);
    QSqlQuery read = source.query(QStringLiteral("SELECT %1 FROM %2")
                                      .arg(columnList(from, fromColumns), from.quote(table.name)));
    const QString insertSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(to.quote(table.name), columnList(to, columns),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QSqlQuery insert(target.db());
    if (!insert.prepare(insertSql))
        vt::storage::throwStatementError(target.db(), insertSql, insert.lastError());

    std::vector<qint64> largestKeys(table.columns.size(), 0);
    std::vector<QByteArray> digests;
    while (read.next()) {
        digests.push_back(rowDigest(read, table));
        for (int i = 0; i < int(table.columns.size()); ++i) {
            const QVariant v = read.value(i);
            const ColumnType type = table.columns[size_t(i)].type;
            insert.bindValue(i, boundValue(v, type, to));
            if (type == ColumnType::AutoKey)
                largestKeys[size_t(i)] = std::max(largestKeys[size_t(i)], v.toLongLong());
        }
        if (!insert.exec())
            vt::storage::throwStatementError(target.db(), insertSql, insert.lastError());
    }
    // A key handed out and deleted since is never handed out again on the target either.
    for (int i = 0; i < int(table.columns.size()); ++i) {
        const QString &column = table.columns[size_t(i)].name;
        if (table.columns[size_t(i)].type != ColumnType::AutoKey)
            continue;
        const qint64 last = std::max(largestKeys[size_t(i)], lastAutoKey(source, table, column));
        for (const QString &sql : to.setLastAutoKeyStatements(table.name, column, last))
            target.exec(sql);
    }
    TableComparison result;
    result.table = table.name;
    result.sourceRows = qint64(digests.size());
    result.sourceDigest = digestOf(std::move(digests));
    return result;
}

// The digest of table as read back from c, with its row count.
QByteArray tableDigest(const Connection &c, const TableDef &table, qint64 *rows)
{
    const SqlDialect dialect = c.dialect();
    QSqlQuery q =
        c.query(QStringLiteral("SELECT %1 FROM %2")
                    .arg(columnList(dialect, schemaColumns(table)), dialect.quote(table.name)));
    std::vector<QByteArray> digests;
    while (q.next())
        digests.push_back(rowDigest(q, table));
    *rows = qint64(digests.size());
    return digestOf(std::move(digests));
}

} // namespace

CopyReport copyPractice(const Connection &source, const Connection &target,
                        const SchemaRegistry &registry)
{
    CopyReport report;
    try {
        const std::vector<TableDef> tables = copyOrder(registry);
        report.problems = sourceProblems(source, registry, tables);
        std::vector<QStringList> fromColumns;
        for (const TableDef &t : tables)
            fromColumns.push_back(sourceColumns(source, t, &report.problems));
        report.problems << targetProblems(target);
        if (!report.problems.isEmpty())
            return report;

        ReadSnapshot snapshot(source);
        // Everything below is undone unless every table reads back as it was read.
        vt::storage::Transaction tx(target);
        for (const TableDef &t : tables)
            for (const QString &sql : vt::storage::createStatements(t, target.dialect()))
                target.exec(sql);
        // Tables that were there, empty, must have the schema's columns.
        for (const QString &p : vt::storage::compareWithSchema(target, registry))
            report.problems << QStringLiteral("target: ") + p;
        if (!report.problems.isEmpty())
            return report;

        std::vector<TableComparison> compared;
        for (size_t i = 0; i < tables.size(); ++i)
            compared.push_back(copyRows(source, target, tables[i], fromColumns[i]));
        for (size_t i = 0; i < tables.size(); ++i) {
            TableComparison &c = compared[i];
            c.targetDigest = tableDigest(target, tables[i], &c.targetRows);
            if (!c.same())
                report.problems << QStringLiteral("table %1 reads back differently on the "
                                                  "target")
                                       .arg(c.table);
        }
        report.tables = std::move(compared);
        if (report.problems.isEmpty())
            tx.commit();
    } catch (const StorageError &e) {
        report.problems << QString::fromUtf8(e.what());
    }
    return report;
}

} // namespace equorixdb

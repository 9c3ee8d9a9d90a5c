/*
 * Reads semicolon-separated text files and inserts their rows into database tables that hold none
 * yet. The registry overload of loadInitialRows hands each module that has a folder to the folder
 * overload, which matches files to tables by name and passes the accepted ones to loadFile. There,
 * splitFields cuts a line into fields and typedValue turns each field into the value to bind.
 * Errors travel up as StorageError to the folder overload, which turns them into -1 and a text.
 * The tables must already exist, because counting the rows of a missing one fails.
 */
#include "InitialRows.h"

#include "SchemaRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace vt::storage {

namespace {

// The quoted flag is kept after parsing because it decides whether blanks are trimmed and whether
// an empty text means an empty string or NULL.
struct Field
{
    QString text;
    bool quoted = false;
};

[[noreturn]] void fail(const QString &where, const QString &reason)
{
    throw StorageError((where + QStringLiteral(" : ") + reason).toStdString());
}

// Splits one line at the ";" outside double quotes.
std::vector<Field> splitFields(const QString &line, const QString &where)
{
    // Starts with one field so that back() is valid from the first character; a;b; therefore gives
    // three fields, the last one empty.
    std::vector<Field> fields(1);
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        Field &field = fields.back();
        if (inQuotes) {
            // A doubled quote adds one quote and skips its twin, so "a""b" reads as a"b; a single
            // one closes the field.
            if (ch != QLatin1Char('"'))
                field.text.append(ch);
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field.text.append(line.at(++i));
            else
                inQuotes = false;
        } else if (ch == QLatin1Char(';')) {
            fields.emplace_back();
        } else if (ch == QLatin1Char('"') && field.text.trimmed().isEmpty() && !field.quoted) {
            // Drops the blanks before the opening quote. A quote after other text, as in 5"x, does
            // not come here and stays an ordinary character.
            field = {QString(), true};
            inQuotes = true;
        } else if (field.quoted) {
            if (!ch.isSpace())
                fail(where, QStringLiteral("text after a closing quote"));
        } else {
            field.text.append(ch);
        }
    }
    // Lines are cut before quotes are looked at, so a quoted field cannot run on to the next line.
    if (inQuotes)
        fail(where, QStringLiteral("quote not closed"));
    for (Field &field : fields)
        if (!field.quoted)
            field.text = field.text.trimmed();
    return fields;
}

QVariant typedValue(const Field &field, ColumnType type, const QString &where)
{
    // Decided before the type: a quoted empty field gives an empty string even for a numeric
    // column.
    if (field.text.isEmpty())
        return field.quoted ? QVariant(QStringLiteral("")) : QVariant();
    // Only the numeric and Boolean cases change ok; dates and times are passed on as written.
    bool ok = true;
    QVariant v;
    switch (type) {
    case ColumnType::AutoKey:
    case ColumnType::Byte:
    case ColumnType::Int16:
    case ColumnType::Int32:
        v = field.text.toInt(&ok);
        break;
    case ColumnType::Boolean:
        // Written 0/1; bound as a truth value, which PostgreSQL's BOOLEAN requires.
        v = field.text.toInt(&ok) != 0;
        break;
    case ColumnType::Real:
    case ColumnType::Double:
        // Works on a copy, since replace changes its string. 1,5 becomes 1.5, while 1.234,5
        // becomes 1.234.5 and is refused.
        v = QString(field.text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        break;
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time:
        v = field.text;
        break;
    case ColumnType::Blob:
        v = QByteArray::fromBase64(field.text.toLatin1());
        break;
    }
    if (!ok)
        fail(where, QStringLiteral("not a number: ") + field.text);
    return v;
}

// Returns the number of rows inserted. A throw leaves tx uncommitted, so its destructor takes back
// the rows already inserted from this file.
int loadFile(const Connection &c, const TableDef &table, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw StorageError(("cannot read " + path).toStdString());
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QString fileName = QFileInfo(path).fileName();
    const SqlDialect dialect = c.dialect();

    std::vector<const ColumnDef *> columns; // of the header, in file order
    QSqlQuery insert(c.db());
    int added = 0;
    Transaction tx(c);
    for (qsizetype lineNo = 0; lineNo < lines.size(); ++lineNo) {
        const QString line = lines[lineNo].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Skipped lines count too, so the number matches what an editor shows.
        const QString where = QStringLiteral("%1:%2").arg(fileName).arg(lineNo + 1);
        const std::vector<Field> fields = splitFields(line, where);
        // splitFields returns at least one field, so columns is filled once the header is read and
        // later lines are taken as rows.
        if (columns.empty()) {
            QStringList quoted;
            for (const Field &name : fields) {
                const ColumnDef *column = table.column(name.text);
                if (!column)
                    fail(where, QStringLiteral("no column ") + name.text);
                columns.push_back(column);
                quoted << dialect.quote(column->name);
            }
            // Column names come from the table definition, never from the file.
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(
                        dialect.quote(table.name), quoted.join(QStringLiteral(", ")),
                        QStringList(quoted.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            // Prepared once and run for each row; the loop below rebinds every position, so no
            // value of the previous row remains.
            if (!insert.prepare(sql))
                throwStatementError(c.db(), sql, insert.lastError());
            continue;
        }
        // Must precede the binding loop, which uses one index for both lists. With a three-column
        // header, the row 1;2 stops here.
        if (fields.size() != columns.size())
            fail(where,
                 QStringLiteral("%1 fields, %2 expected").arg(fields.size()).arg(columns.size()));
        for (size_t i = 0; i < fields.size(); ++i)
            insert.bindValue(int(i), typedValue(fields[i], columns[i]->type, where));
        if (!insert.exec())
            fail(where, QStringLiteral("insert refused: ") + insert.lastError().text());
        ++added;
    }
    // The file may have given explicit key values, so the keys are synchronised before the commit,
    // in the same transaction as the rows.
    syncAutoKeys(c, table);
    tx.commit();
    return added;
}

} // namespace

int loadInitialRows(const Connection &connection, const SchemaModule &module, const QString &folder,
                    QString *error)
{
    int added = 0;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // Plates.csv matches the table Plates, but Plates.old.csv has the base name Plates.old and
        // is passed over.
        const TableDef *table = nullptr;
        for (const TableDef &t : module.tables)
            if (t.name.compare(file.completeBaseName(), Qt::CaseInsensitive) == 0)
                table = &t;
        if (!table)
            continue;
        try {
            // Inside the try, so a failing count is reported like a failing file.
            const auto count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                                                     .arg(connection.dialect().quote(table->name)));
            if (count && count->toInt() > 0)
                continue;
            added += loadFile(connection, *table, file.filePath());
        } catch (const StorageError &e) {
            if (error)
                *error = QString::fromStdString(e.what());
            return -1;
        }
    }
    return added;
}

int loadInitialRows(const Connection &connection, const SchemaRegistry &registry, QString *error)
{
    int added = 0;
    for (const SchemaModule &module : registry.modules()) {
        if (module.initialRowsFolder.isEmpty())
            continue;
        QString reason;
        const int n = loadInitialRows(connection, module, module.initialRowsFolder, &reason);
        // Stops at the first failing module; rows of the modules before it are already committed.
        if (n < 0) {
            if (error)
                *error = module.name + QStringLiteral(" : ") + reason;
            return -1;
        }
        added += n;
    }
    return added;
}

} // namespace vt::storage

/*
 * Fills empty tables from semicolon-separated text files, one file per table, matched by file
 * name. The folder is walked in name order; each matching file is parsed line by line, its first
 * meaningful line naming the columns, and every field is converted by its column's type before
 * being bound. Errors travel as StorageError up to the public function, which turns them into a
 * message and -1. Each file has its own transaction, so a failure undoes that file but keeps those
 * loaded before it.
 */
#include "InitialRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace equorixdb {

using vt::storage::ColumnType;
using vt::storage::Connection;
using vt::storage::StorageError;
using vt::storage::TableDef;

namespace {

QVariant typedValue(const QString &text, ColumnType type, const QString &where)
{
    // An invalid QVariant binds as NULL, so an empty field means NULL even in a text column, never
    // an empty string.
    if (text.isEmpty())
        return QVariant();
    bool ok = true;
    QVariant v;
    switch (type) {
    case ColumnType::AutoKey:
    case ColumnType::Byte:
    case ColumnType::Int16:
    case ColumnType::Int32:
        v = text.toInt(&ok);
        break;
    case ColumnType::Real:
        // The semicolon separates fields, which leaves the comma free as a decimal sign: "2,5" and
        // "2.5" both give 2.5.
        v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        break;
    case ColumnType::Text:
    case ColumnType::DateTime:
        v = text;
        break;
    case ColumnType::Blob:
        v = QByteArray::fromBase64(text.toLatin1());
        break;
    }
    if (!ok)
        throw StorageError((where + QStringLiteral(" : not a number: ") + text).toStdString());
    return v;
}

// Returns the number of rows inserted. Any exception leaves before the commit, so the table gets
// all rows of the file or none.
int loadFile(const Connection &c, const TableDef &table, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw StorageError(("cannot read " + path).toStdString());
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));

    QStringList header;
    QString insert;
    int added = 0;
    vt::storage::Transaction tx(c);
    for (int lineNo = 0; lineNo < lines.size(); ++lineNo) {
        // Trimming also drops the carriage return of files with Windows line ends.
        const QString line = lines[lineNo].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        // Blank and comment lines count too, so the fourth line of Norme.csv is reported as
        // "Norme.csv:4".
        const QString where = QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(lineNo + 1);
        if (header.isEmpty()) {
            header = fields;
            QStringList quoted;
            for (QString &name : header) {
                // Trimmed in place, because the rows below look up their column types through
                // header.
                name = name.trimmed();
                if (!table.column(name))
                    throw StorageError((where + QStringLiteral(" : no column ") + name).toStdString());
                quoted << c.dialect().quote(table.column(name)->name);
            }
            // Column names come from the table definition, never from the file.
            insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(c.dialect().quote(table.name), quoted.join(QStringLiteral(", ")),
                              QStringList(header.size(), QStringLiteral("?"))
                                  .join(QStringLiteral(", ")));
            continue;
        }
        // Trailing empty fields must be written out: under three columns, "7;;" has three fields,
        // but "7;" is refused.
        if (fields.size() != header.size())
            throw StorageError((where + QStringLiteral(" : %1 fields, %2 expected")
                                            .arg(fields.size())
                                            .arg(header.size()))
                                   .toStdString());
        QSqlQuery q(c.db());
        if (!q.prepare(insert))
            throw StorageError(insert.toStdString());
        for (int i = 0; i < fields.size(); ++i)
            q.addBindValue(typedValue(fields[i].trimmed(), table.column(header[i])->type, where));
        if (!q.exec())
            throw StorageError((where + QStringLiteral(" : insert refused")).toStdString());
        ++added;
    }
    tx.commit();
    return added;
}

} // namespace

int loadInitialRows(const Connection &c, const vt::storage::SchemaModule &module,
                    const QString &folder, QString *error)
{
    int added = 0;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files,
                                                          QDir::Name);
    for (const QFileInfo &file : files) {
        const TableDef *table = nullptr;
        for (const TableDef &t : module.tables)
            if (t.name.compare(file.completeBaseName(), Qt::CaseInsensitive) == 0)
                table = &t;
        if (!table)
            continue;
        try {
            const auto count = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                                            .arg(c.dialect().quote(table->name)));
            // A table that already holds rows is left alone, so a second run adds no duplicates.
            if (count && count->toInt() > 0)
                continue;
            added += loadFile(c, *table, file.filePath());
        } catch (const StorageError &e) {
            if (error)
                *error = QString::fromStdString(e.what());
            return -1;
        }
    }
    return added;
}

} // namespace equorixdb

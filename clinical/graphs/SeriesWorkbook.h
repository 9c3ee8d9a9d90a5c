// A spreadsheet workbook (.xlsx) of graph series: one sheet per graph kind, one block of
// columns per measure, side by side: the axis titles in the first row, then one row per
// point with its two coordinates in each chart. Numbers are written as numbers, with all
// the digits of the values (never as text).
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace clinical {

struct SeriesBlock
{
    QStringList titles;            // two per chart: horizontal, vertical axis title
    QList<QList<QPointF>> columns; // per chart its points (x, y), lateral chart first
};

struct SeriesSheet
{
    QString name; // at most 31 characters; characters a sheet name refuses are replaced
    QList<SeriesBlock> blocks;
};

// Writes the sheets, in order, into a new workbook at path (replacing a file there). False
// with *error when the file cannot be written; a failed write leaves no partial file under
// that name.
bool writeSeriesWorkbook(const QString &path, const QList<SeriesSheet> &sheets, QString *error);

} // namespace clinical

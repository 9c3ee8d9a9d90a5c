/*
 * Writes graph series into an .xlsx file through libxlsxwriter. The workbook is built under a
 * temporary name, and each sheet is filled block by block from left to right, with a column cursor
 * that moves on by the width of the block. The first error stops further cells and sheets, but the
 * workbook is still closed, because closing both writes the file and frees the library's memory.
 * Only a workbook that closed without error is renamed to the wanted path.
 */
#include "SeriesWorkbook.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace clinical {

namespace {

constexpr int kSheetNameMax = 31;
constexpr int kColumnWidth = 14;

// Sheet names may not hold []:*?/\ and have at most 31 characters.
QByteArray sheetName(const QString &name, int index)
{
    // index counts from 0, so a blank name on the first sheet becomes Feuille1. The cut is made
    // before the UTF-8 encoding, so an accented letter counts as one character.
    QString clean = name;
    for (const QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        clean.replace(c, u'_');
    if (clean.trimmed().isEmpty())
        clean = QStringLiteral("Feuille%1").arg(index + 1);
    return clean.left(kSheetNameMax).toUtf8();
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool writeSeriesWorkbook(const QString &path, const QList<SeriesSheet> &sheets, QString *error)
{
    // Written beside the target, then renamed over it: a failure leaves no half file.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    const QByteArray file = QFile::encodeName(partial);
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        return fail(error, QStringLiteral("cannot create %1").arg(partial));
    bool ok = true;
    for (int s = 0; s < sheets.size() && ok; ++s) {
        const SeriesSheet &sheet = sheets.at(s);
        const QByteArray name = sheetName(sheet.name, s);
        // The library also returns null for a name that an earlier sheet already has.
        lxw_worksheet *ws = workbook_add_worksheet(workbook, name.constData());
        if (!ws) {
            ok = false;
            break;
        }
        lxw_col_t col = 0;
        for (const SeriesBlock &block : sheet.blocks) {
            for (int t = 0; t < block.titles.size(); ++t) {
                const QByteArray title = block.titles.at(t).toUtf8();
                ok = ok && worksheet_write_string(ws, 0, lxw_col_t(col + t), title.constData(),
                                                  nullptr) == LXW_NO_ERROR;
            }
            for (int c = 0; c < block.columns.size(); ++c) {
                const QList<QPointF> &points = block.columns.at(c);
                // Chart c takes two columns from the block's start: with col 4, the second chart
                // has x in column 6 and y in column 7.
                const auto x = lxw_col_t(col + 2 * c);
                worksheet_set_column(ws, x, x + 1, kColumnWidth, nullptr);
                for (int r = 0; r < points.size() && ok; ++r) {
                    const auto row = lxw_row_t(r + 1);
                    ok = worksheet_write_number(ws, row, x, points.at(r).x(), nullptr) ==
                             LXW_NO_ERROR &&
                         worksheet_write_number(ws, row, x + 1, points.at(r).y(), nullptr) ==
                             LXW_NO_ERROR;
                }
            }
            col =
                lxw_col_t(col + std::max<qsizetype>(block.titles.size(), 2 * block.columns.size()));
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (!ok || closed != LXW_NO_ERROR) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("%1 not written: %2")
                               .arg(path, QString::fromUtf8(lxw_strerror(closed))));
    }
    // QFile::rename does not replace an existing file, so the old target has to go first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("%1 not written").arg(path));
    }
    return true;
}

} // namespace clinical

/*
 * Fixes Qt tables at the size of their headers. Column visibility is settled for the whole group
 * before fitTable measures, because hidden columns drop out of the header length.
 */
#include "BandTables.h"

#include "SpectralBands.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace clinical {

void fitTable(QTableWidget *t)
{
    // The style may make rows taller than asked: the size is read back from the headers.
    for (int c = 0; c < t->columnCount(); ++c) {
        const int asked = t->columnWidth(c);
        t->resizeColumnToContents(c);
        // A column never gets narrower than it was: 80 px set and 65 px needed keeps 80.
        t->setColumnWidth(c, std::max(asked, t->columnWidth(c)));
    }
    const int frame = 2 * t->frameWidth();
    t->setFixedSize(t->horizontalHeader()->length() + frame, t->verticalHeader()->length() + frame);
}

void fitBandColumns(std::span<QTableWidget *const> tables)
{
    for (int c = 1; c < kTotalColumn; ++c) {
        const bool empty = std::all_of(tables.begin(), tables.end(), [c](const QTableWidget *t) {
            const QTableWidgetItem *title = t->item(0, c);
            return !title || title->text().isEmpty();
        });
        // Passing the flag both ways also brings a column back once one table has a title for it.
        for (QTableWidget *t : tables)
            t->setColumnHidden(c, empty);
    }
    for (QTableWidget *t : tables)
        fitTable(t);
}

} // namespace clinical

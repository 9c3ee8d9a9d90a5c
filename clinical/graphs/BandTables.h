// Sizing of the band energy and peak tables shown by the graph form and the spectral
// windows: the same rules in both, so that their tables read alike.
#pragma once

#include <span>

class QTableWidget;

namespace clinical {

// Sets the table's size to that of its shown cells: a column widens to its longest text,
// a row keeps the height its font needs, hidden columns take no room.
void fitTable(QTableWidget *t);

// Hides the band columns (1 to 5) whose title is empty in every table of one measure (a
// bound of 0 leaves the fifth band unused), so that the bands holding energy stand next to
// the total, then fits each table.
void fitBandColumns(std::span<QTableWidget *const> tables);

} // namespace clinical

// Initial rows of a data folder, kept as files in the repository.
//
// One file per table, "<Table>.csv": UTF-8, ";"-separated, a header line with column
// names, then one row per line; lines starting with "#" are comments, empty fields are
// NULL. Rows are loaded only into tables that are still empty, so running init again
// never duplicates them. Every value is bound as a parameter.
#pragma once

#include "Database.h"
#include "SchemaRegistry.h"

#include <QString>

namespace equorixdb {

// Loads every "<Table>.csv" of folder whose table the module defines. Returns the number of
// rows added, or -1 with *error set (nothing of the failing file is kept).
int loadInitialRows(const vt::storage::Connection &c, const vt::storage::SchemaModule &module,
                    const QString &folder, QString *error);

} // namespace equorixdb

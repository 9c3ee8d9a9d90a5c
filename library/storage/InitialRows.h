// Initial rows of a data folder's tables, kept as files beside the module that owns them.
//
// One file per table, "<Table>.csv", UTF-8: a header line of column names, then one row
// per line, fields separated by ";". Lines whose first character (after blanks) is "#"
// are comments and empty lines are skipped. A field in double quotes is taken as it
// stands (";" allowed inside, a quote written twice); any other field is trimmed, and an
// empty one is NULL, so an empty text is written "". Numbers may use "," or "." as the
// decimal mark; a Blob field is Base64.
//
// Rows are loaded only into tables that are still empty, so running the loader again never
// duplicates them, and every value is bound as a parameter: the SQL text holds only the
// names of the module's own tables and columns. Each file is loaded in one transaction.
#pragma once

#include "Database.h"
#include "SchemaRegistry.h"

#include <QString>

namespace vt::storage {

// Loads every "<Table>.csv" of folder whose table module defines (other files are left
// alone) into the tables that are empty. Returns the number of rows added, or -1 with the
// file, line and reason in *error; nothing of the failing file is kept, the files loaded
// before it stay.
int loadInitialRows(const Connection &connection, const SchemaModule &module, const QString &folder,
                    QString *error);

// The same for every module of registry that ships initial rows (initialRowsFolder), in
// the registry's order; *error starts with the module's name.
int loadInitialRows(const Connection &connection, const SchemaRegistry &registry, QString *error);

} // namespace vt::storage

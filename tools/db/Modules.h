// The schema modules the database tool knows, and where each keeps its initial rows.
// A module that owns tables adds one entry in Modules.cpp.
#pragma once

#include "Schema.h"

#include <QString>
#include <QStringList>

namespace equorixdb {

// Every module's tables.
vt::storage::SchemaRegistry allModules();

// Folders of initial-row files ("<Table>.csv"), one per module that has some.
QStringList initialRowFolders();

} // namespace equorixdb

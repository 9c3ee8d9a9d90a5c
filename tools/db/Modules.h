// The schema modules the database tool knows. A module that owns tables adds one entry
// in Modules.cpp, with where its initial rows come from.
#pragma once

#include "SchemaRegistry.h"

namespace equorixdb {

// Every module's tables and initial rows, in the order they are applied.
vt::storage::SchemaRegistry allModules();

} // namespace equorixdb

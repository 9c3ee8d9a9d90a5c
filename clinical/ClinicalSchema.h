// Equora's own tables in the one database file of a data folder: protocols, stimulation
// names, the clinical examination sheet with its choice lists, and the norms.
//
// The examination and measure tables belong to the practice module (both programs'
// cascades use them); the library reads the norm table, so its definition is the library's
// and this module only brings it (again, harmlessly) to carry the initial norms. Like every
// module's tables they are data applied by the storage layer's schema registry: the
// database tool (`equorix-db init`) creates them and loads the initial rows kept beside
// this module (data/<Table>.csv); the program never creates tables.
#pragma once

#include "SchemaRegistry.h"

namespace clinical {

inline constexpr char kClinicalModule[] = "clinical";

// Equora's tables, with the folder of their initial rows.
vt::storage::SchemaModule clinicalSchema();

} // namespace clinical

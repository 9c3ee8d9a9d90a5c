// The practice module's tables in the one database file of a data folder: patients, users,
// professions, prescribers, pathologies, towns and the practice identity, Equora's
// examination and measure tables and Ludora's game and level tables.
//
// They are data, applied by the storage layer's schema registry like every module's
// tables: the database tool (`equorix-db init`) creates them and loads the initial rows
// kept beside this module (data/<Table>.csv); the programs never create tables. Column
// names, types and sizes are those the programs address by name; every table has an
// autoincrement key.
#pragma once

#include "SchemaRegistry.h"

namespace practice {

inline constexpr char kPracticeModule[] = "practice";

// The practice module's tables, with the folder of its initial rows.
vt::storage::SchemaModule practiceSchema();

} // namespace practice

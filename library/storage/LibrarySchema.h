// The library's tables: acquisitions ("Data"), posturography recordings ("Posturo"), plate
// models ("Plates"), reference values ("RefValue"), norms ("Norme", owned by the clinical
// program but opened by the library) and the temporary step table ("TmpStep", in its own
// file under <app>/DATA).
#pragma once

#include "SchemaRegistry.h"

namespace vt::storage {

inline constexpr char kLibraryModule[] = "veltra";

TableDef dataTable();
TableDef posturoTable();
TableDef platesTable();
TableDef refValueTable();
TableDef normeTable();
TableDef tmpStepTable();

// The library's module for the data folder's database (everything but TmpStep).
SchemaModule librarySchema();

} // namespace vt::storage

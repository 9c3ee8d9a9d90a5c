#include "Modules.h"

#include "LibrarySchema.h"

#ifdef EQUORIX_DB_WITH_PRACTICE
#include "Schema.h" // the practice module's tables
#endif
#ifdef EQUORIX_DB_WITH_CLINICAL
#include "ClinicalSchema.h" // Equora's protocols, clinical sheet and norms
#endif

namespace equorixdb {

vt::storage::SchemaRegistry allModules()
{
    vt::storage::SchemaRegistry registry;

    vt::storage::SchemaModule library = vt::storage::librarySchema();
    library.initialRowsFolder = QStringLiteral(EQUORIX_DB_DATA_DIR);
    registry.add(std::move(library));

#ifdef EQUORIX_DB_WITH_PRACTICE
    // Practice, examination and game tables, with their initial rows beside the module.
    registry.add(practice::practiceSchema());
#endif

#ifdef EQUORIX_DB_WITH_CLINICAL
    // After the library's: the norm table is the library's, the initial norms Equora's.
    registry.add(clinical::clinicalSchema());
#endif

    return registry;
}

} // namespace equorixdb

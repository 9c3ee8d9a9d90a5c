#include "Modules.h"

#include "LibrarySchema.h"

#ifdef EQUORIX_DB_WITH_PRACTICE
#include "Schema.h" // the practice module's tables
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

    return registry;
}

} // namespace equorixdb

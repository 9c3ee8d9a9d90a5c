#include "Modules.h"

#include "LibrarySchema.h"

namespace equorixdb {

vt::storage::SchemaRegistry allModules()
{
    vt::storage::SchemaRegistry registry;
    registry.add(vt::storage::librarySchema());
    return registry;
}

QStringList initialRowFolders()
{
    return {QStringLiteral(EQUORIX_DB_DATA_DIR)};
}

} // namespace equorixdb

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
    // Practice, examination and game tables, created and filled by the practice module.
    vt::storage::SchemaModule practiceModule;
    practiceModule.name = QStringLiteral("practice");
    practiceModule.createOwnTables = [](QSqlDatabase &db, QString *error) {
        return practice::createTables(db, error);
    };
    practiceModule.ownTableNames = practice::schemaTables();
    practiceModule.loadOwnInitialRows = [](QSqlDatabase &db, QString *error) {
        return practice::loadInitialRows(db, practice::defaultInitialRowsFolder(), error);
    };
    registry.add(std::move(practiceModule));
#endif

    return registry;
}

} // namespace equorixdb

#include "ClinicalSchema.h"

#include "LibrarySchema.h"

namespace clinical {

namespace {

using vt::storage::ColumnDef;
using vt::storage::ColumnType;
using vt::storage::IndexDef;
using vt::storage::TableDef;

// Width of the clinical sheet's text fields that state none.
constexpr int kSheetTextSize = 20;

ColumnDef col(const char *name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

ColumnDef text(const char *name, int size = kSheetTextSize)
{
    return col(name, ColumnType::Text, size);
}

// Index names are per table here; the SQL name is prefixed with the table's.
IndexDef index(const char *name, std::initializer_list<const char *> columns, bool unique = false)
{
    QStringList names;
    for (const char *c : columns)
        names << QString::fromLatin1(c);
    return {QString::fromLatin1(name), names, unique, true};
}

// A table whose first column is its autoincrement key.
TableDef table(const char *name, const char *key, std::vector<ColumnDef> columns,
               std::vector<IndexDef> indexes = {})
{
    columns.insert(columns.begin(), col(key, ColumnType::AutoKey));
    return {QString::fromLatin1(name), std::move(columns), std::move(indexes), {}};
}

TableDef protocolTable()
{
    using T = ColumnType;
    // Duree: seconds of each measure as decimal text ("51.2"); Freq in Hz (5 or 40);
    // MES_k: situation code of measure k; FK_NORM_k: its norm (Norme.PK_NORME).
    std::vector<ColumnDef> columns{text("Code", 30), text("Duree", 5), col("Freq", T::Int32),
                                   col("Nb_Mesures", T::Int16)};
    for (const char *m : {"MES_1", "MES_2", "MES_3", "MES_4"})
        columns.push_back(text(m, 10));
    for (const char *n : {"FK_NORM_1", "FK_NORM_2", "FK_NORM_3", "FK_NORM_4"})
        columns.push_back(col(n, T::Int32));
    return table("Type", "PK_TYPE", std::move(columns),
                 {index("Protocole existant", {"Code"}, true)});
}

TableDef stimulationTable()
{
    // One version of the six stimulation names per row; the last row is the one in use.
    std::vector<ColumnDef> columns;
    for (const char *n : {"Nom1", "Nom2", "Nom3", "Nom4", "Nom5", "Nom6"})
        columns.push_back(text(n, 30));
    return table("Stimulation", "PK_STIMU", std::move(columns));
}

TableDef sheetTable()
{
    using T = ColumnType;
    std::vector<ColumnDef> columns{col("FK_EXA", T::Int32), col("INTERRO", T::Memo)};
    // Foot, rear foot (with its quantities), forefoot, lower limb, knee, pelvis and
    // shoulders, left and right, as chosen from the lists.
    for (const char *n : {"PIED_G", "PIED_D", "ARP_G", "ARP_D"})
        columns.push_back(text(n));
    columns.push_back(text("ARPQ_G", 2));
    columns.push_back(text("ARPQ_D", 2));
    for (const char *n : {"AVP_G", "AVP_D", "MI_G", "MI_D", "GENOU_G", "GENOU_D"})
        columns.push_back(text(n));
    columns.push_back(text("GENOU_Q", 10));
    columns.push_back(text("BASSIN_G"));
    columns.push_back(text("BASSIN_D"));
    columns.push_back(text("BASSIN_Q", 10));
    for (const char *n :
         {"BASSIN_V_G", "BASSIN_V_D", "EPAULES_G", "EPAULES_D", "MI_RV", "MI_TAILLE"})
        columns.push_back(text(n));
    columns.push_back(text("MI_Q", 10));
    columns.push_back(text("ORTHESES"));
    columns.push_back(col("POINTURE", T::Int16));
    columns.push_back(text("POINTURE_DECI", 10));
    columns.push_back(text("STYPE"));
    columns.push_back(text("SFORME"));
    columns.push_back(col("DETAIL", T::Memo));
    // 0 Greek, 1 square, 2 Egyptian foot.
    columns.push_back(col("FORMULES_META", T::Int16));
    // Shoe wear (front or rear, inner or outer, each foot) and shoe types.
    for (const char *n :
         {"USURE_AI_G", "USURE_AI_D", "USURE_AE_G", "USURE_AE_D", "USURE_PI_G", "USURE_PI_D",
          "USURE_PE_G", "USURE_PE_D", "CHAUSS_VILLE", "CHAUSS_SPORT", "CHAUSS_TALON", "CHAUSS_PLAT",
          "CHAUSS_MEDI", "CHAUSS_MES", "CHAUSS_AUTRE"})
        columns.push_back(col(n, T::Boolean));
    columns.push_back(text("DETAIL_AUTRE"));
    return table("Bilan", "PK_BIL", std::move(columns), {index("FK_EXA", {"FK_EXA"})});
}

TableDef sheetListsTable()
{
    using T = ColumnType;
    // TYPE: parameter 1 to 11; COTE: 0 its title, 1 a choice of the left (or only) list,
    // 2 a choice of the right list.
    return table("BilanParam", "PK_PARAM",
                 {col("TYPE", T::Int16), col("COTE", T::Int16), text("NOM", 20)},
                 {index("Parametre existant", {"TYPE", "COTE", "NOM"}, true)});
}

} // namespace

vt::storage::SchemaModule clinicalSchema()
{
    vt::storage::SchemaModule module;
    module.name = QString::fromLatin1(kClinicalModule);
    module.tables = {protocolTable(), stimulationTable(), sheetTable(), sheetListsTable(),
                     vt::storage::normeTable()};
    module.initialRowsFolder = QStringLiteral(VT_CLINICAL_DATA_DIR);
    return module;
}

} // namespace clinical

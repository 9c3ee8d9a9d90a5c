#include "LibrarySchema.h"

namespace vt::storage {

namespace {

ColumnDef col(const char *name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

} // namespace

TableDef dataTable()
{
    using T = ColumnType;
    // One row per pressure-image acquisition. Data holds the image stream (raw, or a zlib
    // stream when zipped = 1); I1..I8 are the phase times (ms) of a dynamic recording, or
    // I1 = 1 for a corrected recording of the other kinds.
    return {QStringLiteral("Data"),
            {col("ID_Acq", T::AutoKey), col("TypeAcq", T::Int16), col("NbImages", T::Int16),
             col("DimImage", T::Int16), col("ID_Pla", T::Int32), col("Data", T::Blob),
             col("Poids", T::Real), col("Frequence", T::Int16), col("VP", T::Int32),
             col("I1", T::Int32), col("I2", T::Int32), col("I3", T::Int32),
             col("I4", T::Int32), col("I5", T::Int32), col("I6", T::Int32),
             col("I7", T::Int32), col("I8", T::Int32), col("zipped", T::Int32)},
            {},
            {}};
}

TableDef posturoTable()
{
    using T = ColumnType;
    // One row per posturography (6) or coupled (4) recording. Duree in ms, Frequence in
    // samples per second, Taille in cm; FK_Norm and FK_Stimu belong to the clinical program.
    return {QStringLiteral("Posturo"),
            {col("ID_Acq", T::AutoKey), col("TypeAcq", T::Int32), col("ID_Pla", T::Int16),
             col("CodeType", T::Text, 30), col("Duree", T::Int32), col("Frequence", T::Int16),
             col("TypePatient", T::Int16), col("Situation", T::Text, 10), col("Data", T::Blob),
             col("Pointure", T::Text, 6), col("Taille", T::Text, 6), col("FK_Norm", T::Int32),
             col("FK_Stimu", T::Int32)},
            {},
            {}};
}

TableDef platesTable()
{
    using T = ColumnType;
    // One row per plate model; read by position: ID_Pla, Name, IsoParam, NbCol, NbRow,
    // CellWidth (mm), CellHeight (mm). Tables of older installations name fields 3 to 7
    // as they like.
    TableDef t{QStringLiteral("Plates"),
               {col("ID_Pla", T::Int32), col("Name", T::Text, 20), col("IsoParam", T::Byte),
                col("NbCol", T::Int16), col("NbRow", T::Int16), col("CellWidth", T::Real),
                col("CellHeight", T::Real)},
               {{QStringLiteral("ID_Pla"), {QStringLiteral("ID_Pla")}, true},
                {QStringLiteral("Name"), {QStringLiteral("Name")}, false}},
               {}};
    t.columnsByPositionFrom = 2;
    return t;
}

TableDef refValueTable()
{
    using T = ColumnType;
    return {QStringLiteral("RefValue"),
            {col("ID", T::AutoKey), col("Type", T::Int16), col("MinVal", T::Real),
             col("MaxVal", T::Real)},
            {},
            {}};
}

TableDef normeTable()
{
    using T = ColumnType;
    TableDef t{QStringLiteral("Norme"), {col("PK_NORME", T::AutoKey)}, {}, {}};
    // Minimum, maximum and mean of each normed parameter: surface (mm²), length (mm), mean
    // X and Y (mm), LFS, speed variance (mm/s), VFY, Romberg ratio, AN02X and AN02Y (%).
    for (const char *p : {"SURF", "LONG", "XMoy", "YMoy", "LFS", "VarVit", "VFY", "ROMBERG",
                          "AN02X", "AN02Y"}) {
        for (const char *suffix : {"_Min", "_Max", "_Moy"})
            t.columns.push_back({QString::fromLatin1(p) + QLatin1String(suffix), T::Real, 0});
    }
    t.columns.push_back(col("NOM", T::Text, 30));
    t.indexes.push_back({QStringLiteral("Norme existante"), {QStringLiteral("NOM")}, true});
    return t;
}

TableDef tmpStepTable()
{
    using T = ColumnType;
    // Single steps awaiting assembly: Pied 1 left, 2 right, 0 a walk; Data is the raw
    // image stream of the step (never compressed).
    return {QStringLiteral("TmpStep"),
            {col("ID_Acq", T::AutoKey), col("NbImages", T::Int16), col("Pied", T::Int16),
             col("Data", T::Blob)},
            {},
            {}};
}

SchemaModule librarySchema()
{
    SchemaModule module;
    module.name = QString::fromLatin1(kLibraryModule);
    module.tables = {dataTable(), posturoTable(), platesTable(), refValueTable(), normeTable()};
    return module;
}

} // namespace vt::storage

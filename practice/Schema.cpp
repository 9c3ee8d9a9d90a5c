/*
 * Builds the practice module's table definitions as plain data, without touching a database.
 * practiceSchema joins the module's name, the tables from practiceTables and the folder of initial
 * rows; the tables are spelt with the helpers table, col and index. References between tables are
 * ordinary Int32 columns, some of them indexed, and no foreign key is declared. Code that deletes
 * a row must therefore follow the references itself, as the cascades of TF_Data do.
 */
#include "Schema.h"

namespace practice {

namespace {

using vt::storage::ColumnDef;
using vt::storage::ColumnType;
using vt::storage::IndexDef;
using vt::storage::TableDef;

// Text columns state their length in size; the other types leave it at 0.
ColumnDef col(const char *name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

// Stored databases hold these indexes under these very names (unique in the whole file),
// so they are not prefixed with the table's name.
IndexDef index(const char *name, std::initializer_list<const char *> columns, bool unique = false)
{
    // The column order is kept because it is part of the index: one on FK_PAT, DATE_EXA finds a
    // patient's rows already in date order, which the reverse order would not.
    QStringList names;
    for (const char *c : columns)
        names << QString::fromLatin1(c);
    // Since names are shared by the whole file, two tables cannot use the same one: Examen already
    // holds an index FK_PAT, so the one on the same column of Jeu is called Jeu_FK_PAT. Names with
    // spaces, such as "Utilisateur existant", have to be quoted in SQL.
    return {QString::fromLatin1(name), names, unique, false};
}

// A table whose first column is its autoincrement key.
TableDef table(const char *name, const char *key, std::vector<ColumnDef> columns,
               std::vector<IndexDef> indexes = {})
{
    // The key goes in front, so callers list only the other columns: table("Prof", "PK_PRO",
    // {Nom}) yields PK_PRO, then Nom. A key repeated in the list would be declared twice.
    columns.insert(columns.begin(), col(key, ColumnType::AutoKey));
    return {QString::fromLatin1(name), std::move(columns), std::move(indexes), {}};
}

// The list does not depend on program(): Equora's Examen and Mesure and Ludora's Jeu and ParamJeu
// are declared together, so one database can serve both programs. A renamed column must also be
// renamed in the SQL text of the data module and the dialogs, where the compiler cannot notice a
// difference.
std::vector<TableDef> practiceTables()
{
    using T = ColumnType;
    // Only two indexes are unique. Patient_Existant refuses a second patient with the same NOM,
    // PRENOM and BIRTHDT, while namesakes born on different days are accepted. Niveau_Existant
    // accepts one NIVEAU under TYPE 1 and again under TYPE 2, but not twice under the same TYPE.
    // The other indexes allow duplicates, so refusing a second profession or town of the same name
    // is left to the code that writes it. DATE_JEU and TIME of Jeu are text and sort as text,
    // unlike DATE_EXA and HEURE, which have date and time types.
    return {
        // The union of the fields both programs declare.
        table("Patient", "PK_PAT", {col("FK_USE", T::Int32),        col("DOSSIER", T::Text, 15),
                                    col("DATE_PAT", T::Date),       col("NOM", T::Text, 30),
                                    col("PRENOM", T::Text, 30),     col("BIRTHDT", T::Date),
                                    col("BIRTHPLACE", T::Text, 30), col("SEXE", T::Text, 1),
                                    col("ADRESSE", T::Text, 60),    col("CP", T::Text, 15),
                                    col("VILLE", T::Text, 30),      col("TELOFF", T::Text, 30),
                                    col("TELPRV", T::Text, 30),     col("FK_PRO", T::Int32),
                                    col("NOTE", T::Memo),           col("POINTURE", T::Text, 6),
                                    col("POIDS", T::Text, 6),       col("TAILLE", T::Text, 6),
                                    col("FLAG", T::Text, 1),        col("FLAG1", T::Int32),
                                    col("FLAG2", T::Int32),         col("CLASSE", T::Int32),
                                    col("LIMIT_H", T::Int32),       col("LIMIT_B", T::Int32),
                                    col("LIMIT_G", T::Int32),       col("LIMIT_D", T::Int32)},
              {index("Patient_Existant", {"NOM", "PRENOM", "BIRTHDT"}, true),
               index("Patient_FK_USE", {"FK_USE"})}),
        // PASS_WD holds a hash string, hence wider than the 30 characters of the old rows.
        table("Users", "PK_USE", {col("NOM", T::Text, 30), col("PASS_WD", T::Text, 128)},
              {index("Utilisateur existant", {"NOM"})}),
        table("Prof", "PK_PRO", {col("Nom", T::Text, 60)},
              {index("Profession existante", {"Nom"})}),
        table("Pres", "PK_PRE",
              {col("NOM", T::Text, 30), col("PRENOM", T::Text, 30), col("ADRESSE", T::Text, 60),
               col("CP", T::Text, 15), col("VILLE", T::Text, 30), col("TEL", T::Text, 30),
               col("IDENT", T::Text, 15)},
              {index("Prescripteur existant", {"NOM", "PRENOM"})}),
        table("Path", "PK_PTH", {col("NOM", T::Text, 60)},
              {index("Pathologie existante", {"NOM"})}),
        table("Ville", "PK_Ville", {col("CP", T::Text, 15), col("NOM_Ville", T::Text, 30)},
              {index("Ville_CP", {"CP", "NOM_Ville"})}),
        // The practice identity: one row, edited in place (an initial row).
        table("Clefs", "PK_CLEFS",
              {col("Nom", T::Text, 120), col("Adresse", T::Text, 255), col("Tel", T::Text, 255),
               col("Mail", T::Text, 50), col("Web", T::Text, 30), col("Logo", T::Text, 255)}),
        table("Examen", "PK_EXA",
              {col("FK_USE", T::Int32), col("DATE_EXA", T::Date), col("FK_PAT", T::Int32),
               col("INTITULE", T::Text, 60), col("POIDS", T::Text, 6), col("TAILLE", T::Text, 6),
               col("POINTURE", T::Text, 6), col("FK_PRE", T::Int32), col("PRESCDT", T::Date),
               col("PRESC", T::Text, 60), col("NOTE", T::Memo), col("FK_PTH", T::Int32),
               col("FichierDataDos", T::Text, 12), col("FLAG1", T::Int32), col("FLAG2", T::Int32),
               col("VP", T::Int32), col("CLASSE", T::Int32)},
              {index("IDDate", {"FK_PAT", "DATE_EXA"}), index("FK_PAT", {"FK_PAT"})}),
        table("Mesure", "PK_MES",
              {col("HEURE", T::Time), col("NOTE", T::Memo), col("TYPE", T::Text, 1),
               col("NBIMAGE", T::Int32), col("DUREE", T::Double), col("FREQUENCE", T::Double),
               col("FK_EXA", T::Int32), col("FK_USE", T::Int32), col("FK_DAT", T::Int32),
               col("DIAGONALE", T::Boolean), col("FLAG1", T::Int32), col("FLAG2", T::Int32)},
              {index("FK_EXA", {"FK_EXA"})}),
        table("Jeu", "PK_JEU",
              {col("DATE_JEU", T::Text, 10), col("TIME", T::Text, 8), col("FK_PAT", T::Int32),
               col("TYPE", T::Int16), col("NIVEAU", T::Text, 30), col("SCORE", T::Text, 6),
               col("SURFACE", T::Blob), col("NOTE", T::Text, 50), col("FK_USE", T::Int32),
               col("ID_Pla", T::Int16)},
              {index("Jeu_FK_PAT", {"FK_PAT"}), index("Jeu_FK_PAT_NIVEAU", {"FK_PAT", "NIVEAU"})}),
        // Level names are unique per game.
        table("ParamJeu", "PK_Param",
              {col("TYPE", T::Int16), col("PARAM", T::Text, 255), col("FICHIER", T::Text, 255),
               col("NIVEAU", T::Text, 30)},
              {index("Niveau_Existant", {"TYPE", "NIVEAU"}, true)}),
    };
}

} // namespace

vt::storage::SchemaModule practiceSchema()
{
    vt::storage::SchemaModule module;
    module.name = QString::fromLatin1(kPracticeModule);
    module.tables = practiceTables();
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else; the
    // folder is thus fixed when the module is built.
    module.initialRowsFolder = QStringLiteral(VT_PRACTICE_DATA_DIR);
    return module;
}

} // namespace practice

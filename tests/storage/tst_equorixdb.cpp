// The database tool: init creates every table with its initial rows, again without
// duplicates, migrates an older database and refuses a newer one; check finds a missing
// table or column and a damaged file; check and info never write.
#include "Database.h"
#include "PlateModels.h"
#include "SchemaRegistry.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>

namespace {

// Runs the equorix-db program as a child process on folders under a temporary application folder,
// judges it by exit status and by phrases in its output, then opens the same SQLite file through
// vt::storage to see what is really in it. initialised() gives a test a fresh database, execIn()
// changes one behind the tool's back, and createVersion10() builds an old one by hand. Tests that
// compare or overwrite bytes first take the database out of write-ahead mode, because until then
// recent changes may sit in a side file and not in the main one.
struct ToolRun
{
    // The program's exit code, or -1 after a crash, so that a crash cannot pass for one of the
    // codes 0, 1 or 2 the tests expect.
    int status;
    // Standard output first, then standard error, so the order of the text is not the order in
    // which the two were written.
    QString output;
};

// Arguments reach the program as a list with no shell between, so a path with blanks needs no
// quoting. VT_BIN_DIR has to be a string literal, as it is joined to the program name at compile
// time.
ToolRun tool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), args);
    // The wait comes before the exit code and the output are read, since neither is complete
    // earlier. QProcess goes on collecting both pipes meanwhile, so a long output does not block
    // the child.
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

TEST(EquorixDb, InitCheckInfo)
{
    vt::test::TempAppFolder app;
    const QString folder = app.file("clinic");

    ToolRun r = tool({"init", folder, "--alias", "EQUORIX"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("schema 2.5")) << r.output.toStdString();
    // The leading blank matters: "120 initial rows" contains "0 initial rows" but not " 0 initial
    // rows", so only a true count of zero matches.
    EXPECT_FALSE(r.output.contains(" 0 initial rows")) << r.output.toStdString();
    EXPECT_TRUE(vt::test::readFile(app.file("aliases.ini")).contains("EQUORIX="));
    // The second init names no alias and must find the tables already filled.
    r = tool({"init", folder});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.output.contains(" 0 initial rows")) << r.output.toStdString();

    // This connection stays open to the end of the test, while the tool opens the same file from
    // other processes. The DROP TABLE below goes through it and is seen by the next check.
    vt::storage::Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), false, nullptr));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Plates")->toInt(), 14);
    EXPECT_EQ(c.scalar("SELECT Name FROM Plates WHERE ID_Pla = 12")->toString(), "STRIDEX");
    // The product tests both dimensions in one query: 48 * 48 is 2304 cells.
    EXPECT_EQ(c.scalar("SELECT NbCol * NbRow FROM Plates WHERE ID_Pla = 7")->toInt(), 48 * 48);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RefValue WHERE Type = 0")->toInt(), 1);
    EXPECT_DOUBLE_EQ(c.scalar("SELECT Version FROM Version WHERE NomTable = 'Data'")->toDouble(),
                     2.5);

    r = tool({"info", folder});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.output.contains("Plates")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("version  : 2.5")) << r.output.toStdString();

    // A pass right before the table is dropped shows that the failure after it comes from the drop
    // alone.
    EXPECT_EQ(tool({"check", folder}).status, 0);
    c.exec("DROP TABLE Norme");
    r = tool({"check", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("table Norme missing")) << r.output.toStdString();

    // A folder without a database counts as a failed check, status 1. An unknown command has a
    // status of its own, 2, so a script can tell a wrong call from a bad database.
    EXPECT_EQ(tool({"check", app.file("nothing")}).status, 1);
    EXPECT_EQ(tool({"frobnicate", folder}).status, 2);
}

// Uses EXPECT, not ASSERT, because ASSERT returns without a value and does not compile in a
// function that returns one. A failed init is therefore reported, but the calling test goes on
// with the path. The path lies inside app, which the caller has to keep alive while it uses the
// database.
QString initialised(vt::test::TempAppFolder &app)
{
    const QString folder = app.file("clinic");
    const ToolRun r = tool({"init", folder});
    EXPECT_EQ(r.status, 0) << r.output.toStdString();
    return folder;
}

// Opens with true where the tests on existing databases pass false: createVersion10 relies on this
// to get a database where there is none yet. The connection lives only for the call, so the tool
// started next does not meet it. A failed ASSERT here leaves this helper, not the test that called
// it.
void execIn(const QString &folder, const QStringList &statements)
{
    vt::storage::Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), true, nullptr));
    for (const QString &sql : statements)
        c.exec(sql);
}

// A column the programs write by name is missing, or the file itself is damaged: check
// says what and fails. The plate table's fields 3 to 7 are read by position, so other
// names there are no problem.
TEST(EquorixDb, CheckComparesColumnsWithTheSchema)
{
    struct Case
    {
        // One SQL statement, applied to a freshly initialised database before check runs.
        const char *change;
        const char *expected; // in the output; nullptr: check passes
    };
    // The two renames show both sides of the rule: Name is looked up by its name, so renaming it
    // fails, while IsoParam may be called anything. Dropping CellHeight is reported by count, 6
    // instead of 7, because a column read by position has no name to miss.
    const Case cases[] = {
        {"ALTER TABLE Posturo DROP COLUMN Taille", "table Posturo: column Taille missing"},
        {"ALTER TABLE Patient DROP COLUMN LIMIT_D", "table Patient: column LIMIT_D missing"},
        {"ALTER TABLE Plates RENAME COLUMN Name TO Nom", "table Plates: column Name missing"},
        {"ALTER TABLE Plates RENAME COLUMN IsoParam TO Iso", nullptr},
        {"ALTER TABLE Plates DROP COLUMN CellHeight", "table Plates: 6 columns, 7 expected"},
    };
    for (const Case &c : cases) {
        // A new database for each case, since the changes are not undone: on a shared one, the
        // case that must pass would still meet the columns dropped before it.
        vt::test::TempAppFolder app;
        const QString folder = initialised(app);
        execIn(folder, {QString::fromLatin1(c.change)});
        const ToolRun r = tool({"check", folder});
        // Without an expected text the case must pass, and there is no phrase to look for.
        if (c.expected == nullptr) {
            EXPECT_EQ(r.status, 0) << c.change << "\n" << r.output.toStdString();
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.change;
        EXPECT_TRUE(r.output.contains(QString::fromLatin1(c.expected)))
            << c.change << "\n" << r.output.toStdString();
    }
}

// Overwrites part of one index page and leaves the schema page alone. The file can then still be
// opened and its tables and columns listed, so the damage shows only when the pages themselves are
// examined.
TEST(EquorixDb, CheckRunsTheIntegrityCheck)
{
    vt::test::TempAppFolder app;
    const QString folder = initialised(app);
    int page = 0;
    {
        vt::storage::Connection c;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), false, nullptr));
        // Enough rows for the index to sit on pages of its own, away from the schema page.
        for (int i = 0; i < 400; ++i)
            c.exec("INSERT INTO Ville (CP, NOM_Ville) VALUES (?, ?)",
                   {QString::number(10000 + i), QStringLiteral("Ville %1").arg(i)});
        // rootpage is the number of the page where the index tree starts. It is read after the
        // inserts, just before the connection closes, and used below to find the place in the
        // file.
        page = c.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Ville_CP'")->toInt();
        // In write-ahead mode the page could still be in the -wal file. The main file might then
        // be too short for the seek, or the newer copy would hide the bytes written over the old
        // one.
        c.exec("PRAGMA journal_mode = DELETE"); // everything into the main file
    }
    // Page 1 holds the start of the schema, and damage there would stop the file from opening at
    // all. A result of 0 would make the offset below negative.
    ASSERT_GT(page, 1);
    // Proves the database sound before the damage, so the failure at the end can only come from
    // the bytes written in between.
    ASSERT_EQ(tool({"check", folder}).status, 0);

    QFile file(vt::storage::databaseFile(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite's default page size. If the databases were created with another one, the offset would
    // fall on some other page and this constant would have to follow.
    constexpr int kPageBytes = 4096;
    // Pages are numbered from 1, so page 5 starts at (5 - 1) * 4096 = 16384 and writing starts at
    // 16392. The first 8 bytes, with the page type and the number of cells, stay as they are: the
    // page still looks like an index page, but the pointers behind them are nonsense.
    ASSERT_TRUE(file.seek(qint64(page - 1) * kPageBytes + 8));
    file.write(QByteArray(512, '\x5a'));
    file.close();

    const ToolRun r = tool({"check", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("integrity: ")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("is damaged")) << r.output.toStdString();
}

// check and info open the file read-only: a rollback-journal database keeps its mode and
// every byte.
TEST(EquorixDb, CheckAndInfoDoNotWrite)
{
    vt::test::TempAppFolder app;
    const QString folder = initialised(app);
    // The journal mode is stored in the file itself, so a tool that switched it back to
    // write-ahead on opening would change the header and fail the comparison.
    execIn(folder, {"PRAGMA journal_mode = DELETE"});
    const QString path = vt::storage::databaseFile(folder);
    const QByteArray before = vt::test::readFile(path);
    // Byte 18 of an SQLite file is the write version: 1 for a rollback journal, 2 for write-ahead
    // logging. This makes sure the starting point is the mode the test is about.
    ASSERT_EQ(before.at(18), 1) << "rollback-journal file format";
    EXPECT_EQ(tool({"check", folder}).status, 0);
    EXPECT_EQ(tool({"info", folder}).status, 0);
    EXPECT_EQ(vt::test::readFile(path), before);
    // The main file alone could look untouched while changes waited beside it, so no write-ahead
    // file may be left either.
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

// A database of schema 1.0: tables without the columns added since, rows in them.
void createVersion10(const QString &folder, bool withPosturoKey = true)
{
    // The folder must not hold a database yet, as the tables are created without IF NOT EXISTS.
    // With withPosturoKey false, Posturo lacks ID_Acq, the column the migration cannot do without.
    // The Posturo row names its columns and leaves the key out, so the same INSERT fits both forms
    // of the table.
    execIn(folder,
           {"CREATE TABLE Version (NomTable VARCHAR(30), Version REAL, PRIMARY KEY (NomTable))",
            "INSERT INTO Version VALUES ('Data', 1.0)",
            "INSERT INTO Version VALUES ('Posturo', 1.0)",
            "CREATE TABLE Data (ID_Acq INTEGER PRIMARY KEY AUTOINCREMENT, TypeAcq SMALLINT, "
            "NbImages SMALLINT, DimImage SMALLINT, ID_Pla INTEGER, Data BLOB, Poids REAL, "
            "Frequence SMALLINT, VP INTEGER)",
            withPosturoKey
                ? "CREATE TABLE Posturo (ID_Acq INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "TypeAcq INTEGER, ID_Pla SMALLINT, CodeType VARCHAR(30), Duree INTEGER, "
                  "Frequence SMALLINT, TypePatient SMALLINT, Situation VARCHAR(10), Data BLOB)"
                : "CREATE TABLE Posturo (TypeAcq INTEGER, ID_Pla SMALLINT, "
                  "CodeType VARCHAR(30), Duree INTEGER, Frequence SMALLINT, "
                  "TypePatient SMALLINT, Situation VARCHAR(10), Data BLOB)",
            "INSERT INTO Posturo (TypeAcq, ID_Pla, CodeType, Duree, Frequence, TypePatient, "
            "Situation, Data) VALUES (6, 0, 'OLD', 1000, 40, 1, '0000000', x'00010203')",
            "CREATE TABLE Patient (PK_PAT INTEGER PRIMARY KEY AUTOINCREMENT, NOM VARCHAR(30), "
            "PRENOM VARCHAR(30), BIRTHDT DATE)",
            "INSERT INTO Patient (NOM, PRENOM, BIRTHDT) VALUES ('DURAND', 'Paul', "
            "'1950-02-03')"});
}

TEST(EquorixDb, InitMigratesAnOlderDatabaseAndKeepsItsRows)
{
    vt::test::TempAppFolder app;
    const QString folder = app.file("clinic");
    createVersion10(folder);

    const ToolRun r = tool({"init", folder});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    // Versions print in short form: the stored 1.0 appears as "1", and 2.5 stays "2.5".
    EXPECT_TRUE(r.output.contains("schema 1 migrated to 2.5")) << r.output.toStdString();
    // Migrating is not enough: the result has to pass the same comparison with the schema as a new
    // database.
    const ToolRun checked = tool({"check", folder});
    EXPECT_EQ(checked.status, 0) << checked.output.toStdString();

    vt::storage::Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), false, nullptr));
    // value_or turns an absent version into 0.0, which fails the comparison instead of reading an
    // empty optional.
    EXPECT_DOUBLE_EQ(vt::storage::storedSchemaVersion(c).value_or(0.0), 2.5);
    // The blob starts with a zero byte, so it would come back cut short if the migration had
    // copied it as text.
    EXPECT_EQ(c.scalar("SELECT Data FROM Posturo WHERE CodeType = 'OLD'")->toByteArray(),
              QByteArray::fromHex("00010203"));
    EXPECT_EQ(c.scalar("SELECT NOM FROM Patient WHERE PRENOM = 'Paul'")->toString(), "DURAND");
    // What a recording writes now fits the migrated table.
    c.exec("INSERT INTO Posturo (TypeAcq, ID_Pla, CodeType, Duree, Frequence, TypePatient, "
           "Situation, Data, Pointure, Taille) VALUES (6, 0, 'NEW', 1000, 40, 0, '0000000', "
           "x'00', '42', '175')");
    // LIMIT_H, like Pointure and Taille above, is not in the tables of createVersion10. The insert
    // works only because the migration added it.
    c.exec("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, LIMIT_H) VALUES ('MARTIN', 'Lea', "
           "'1960-01-01', 3)");
}

// A migration that cannot complete leaves the database as it was: same version, no column
// added to any table.
TEST(EquorixDb, FailedMigrationChangesNothing)
{
    vt::test::TempAppFolder app;
    const QString folder = app.file("clinic");
    // false leaves out the key of Posturo. The Data table keeps its own key, so a migration
    // working table by table could change Data before it stopped at Posturo.
    createVersion10(folder, false);

    const ToolRun r = tool({"init", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("table Posturo has no key column ID_Acq"))
        << r.output.toStdString();
    vt::storage::Connection c;
    // Opened read-only, so that looking at the result cannot itself change the database.
    ASSERT_TRUE(c.openReadOnly(vt::storage::databaseFile(folder), nullptr));
    EXPECT_DOUBLE_EQ(vt::storage::storedSchemaVersion(c).value_or(0.0), 1.0);
    // The old database has no Plates table. Finding one would mean that part of the failed
    // migration was kept.
    EXPECT_FALSE(c.tableExists("Plates"));
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM pragma_table_info('Data') WHERE name = 'zipped'")
                  ->toInt(),
              0);
}

// A database written by a newer program: init neither downgrades it nor touches a byte,
// check says so.
TEST(EquorixDb, NewerDatabaseIsRefused)
{
    vt::test::TempAppFolder app;
    const QString folder = initialised(app);
    // The order counts: the version is changed first, then leaving write-ahead mode brings that
    // change into the main file. The bytes read below therefore already contain 9.9.
    execIn(folder, {"UPDATE Version SET Version = 9.9 WHERE NomTable = 'Data'",
                    "PRAGMA journal_mode = DELETE"});
    const QString path = vt::storage::databaseFile(folder);
    const QByteArray before = vt::test::readFile(path);

    ToolRun r = tool({"init", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("schema 9.9 of")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("is newer than 2.5")) << r.output.toStdString();
    // Comparing the whole file also catches a write that leaves the version alone, such as a
    // switch of the journal mode.
    EXPECT_EQ(vt::test::readFile(path), before);

    r = tool({"check", folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("is newer than 2.5")) << r.output.toStdString();
    EXPECT_EQ(vt::test::readFile(path), before);
}

// The tables, columns and named indexes that init creates are those that stored databases
// hold: a change to a module's table definitions shows here before it reaches a clinic.
TEST(EquorixDb, InitCreatesTheStoredSchema)
{
    vt::test::TempAppFolder app;
    const QString folder = initialised(app);
    vt::storage::Connection c;
    // The query sorts by table, then columns before indexes, then column position, so the stored
    // list has to keep that order. Only indexes with origin 'c', made by CREATE INDEX, are listed:
    // those SQLite builds itself for keys have names of its own choosing.
    ASSERT_TRUE(c.openReadOnly(vt::storage::databaseFile(folder), nullptr));
    // One line per column ("<table> column <name> <declared type>[ key]") and per named
    // index ("<table> index "<name>"[ unique] (<columns>)").
    QSqlQuery q = c.query(
        "SELECT line FROM ("
        " SELECT m.name AS t, 0 AS kind, c.cid AS pos, m.name || ' column ' || c.name || ' '"
        "  || c.type || CASE WHEN c.pk > 0 THEN ' key' ELSE '' END AS line"
        " FROM sqlite_master m, pragma_table_info(m.name) c"
        " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'"
        " UNION ALL"
        " SELECT m.name, 1, 0, m.name || ' index \"' || i.name || '\"'"
        "  || CASE WHEN i.\"unique\" THEN ' unique' ELSE '' END || ' ('"
        "  || (SELECT group_concat(name, ', ') FROM"
        "      (SELECT name FROM pragma_index_info(i.name) ORDER BY seqno)) || ')'"
        " FROM sqlite_master m, pragma_index_list(m.name) i"
        " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' AND i.origin = 'c')"
        " ORDER BY t, kind, pos, line");
    QStringList actual;
    while (q.next())
        actual << q.value(0).toString();
    QStringList expected;
    const QString golden = QString::fromUtf8(
        vt::test::readFile(vt::test::testData("schema/equorix-db-init.txt")));
    // Lines starting with # are notes in the stored list, and empty lines are dropped. A carriage
    // return would stay at the end of its line and match nothing, so the list needs plain line
    // feeds.
    for (const QString &line : golden.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char('#')))
            expected << line;
    // With an empty list, each line of the database would be reported as not expected. Stopping
    // here gives one failure that points at the file.
    ASSERT_FALSE(expected.isEmpty());
    // The two loops name the lines that differ, which one comparison of two long lists would bury.
    // The comparison after them adds what they cannot see: order and repeated lines.
    for (const QString &line : expected)
        EXPECT_TRUE(actual.contains(line)) << "missing: " << line.toStdString();
    for (const QString &line : actual)
        EXPECT_TRUE(expected.contains(line)) << "not expected: " << line.toStdString();
    EXPECT_EQ(actual, expected); // the same columns in the same order
}

// The initial plate rows describe the models the library knows, with their image sizes.
TEST(EquorixDb, InitialPlateRowsAgreeWithTheModelTable)
{
    vt::test::TempAppFolder app;
    const QString folder = initialised(app);
    vt::storage::Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), false, nullptr));
    QSqlQuery q = c.query("SELECT ID_Pla, Name, NbCol, NbRow FROM Plates ORDER BY ID_Pla");
    size_t rows = 0;
    while (q.next()) {
        ++rows;
        const vt::PlateModel *model = vt::plateModel(q.value(0).toInt());
        // ASSERT, because the lines below read through the pointer. An ID the library does not
        // know ends the test here.
        ASSERT_NE(model, nullptr) << "ID_Pla " << q.value(0).toInt();
        EXPECT_EQ(q.value(1).toString(), QLatin1String(model->name));
        EXPECT_EQ(q.value(2).toInt(), model->columns) << model->name;
        EXPECT_EQ(q.value(3).toInt(), model->rows) << model->name;
    }
    // The loop goes from rows to models only, so a model without a row would pass it unnoticed.
    // The count catches that.
    EXPECT_EQ(rows, vt::plateModels().size());
}

} // namespace

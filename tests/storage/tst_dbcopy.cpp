// equorix-db copy: a practice (patients, examinations, measures with their trials, norms,
// game records, a pressure image) copied into an empty database is identical table by
// table, keys and autoincrement counters included; a source the copy could not carry
// whole, a target that is not empty or that changes what it is given is refused, and
// nothing of the target changes then.
#include "Database.h"
#include "TestSupport.h"

#include <QDate>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>

namespace {

using vt::storage::Connection;

// The status is the exit code of the tool, or -1 after a crash, which no expected code equals. The
// output is standard output followed by the error stream, not interleaved as it was written.
struct ToolRun
{
    int status;
    QString output;
};

ToolRun tool(const QStringList &args)
{
    QProcess p;
    // VT_BIN_DIR is joined to the name at compile time, so the build must define it as a string
    // literal.
    p.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), args);
    // Waits up to two minutes, as the default of 30 seconds may be short for a copy through a
    // server.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Samples of a trial: X, Y pairs of 4-byte reals, random bytes (zeros included).
QByteArray samples(int count, quint32 seed)
{
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(seed);
    QByteArray bytes(count * 8, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// A practice at work, written the way the programs write it (dates, times and truth values
// bound as such), on top of what init gives.
void fillPractice(const Connection &c)
{
    c.exec("INSERT INTO Users (NOM, PASS_WD) VALUES ('ADMIN', '$argon2id$v=19$x'), "
           "('MARTIN', NULL)");
    // The note is a QVariant so that a row can carry NULL as well as text.
    struct Patient
    {
        const char *nom, *prenom;
        QDate birth;
        QVariant note;
    };
    // The values are chosen to be easily damaged in a copy: accents, an apostrophe in a name,
    // quotation marks, a semicolon and a line break in a note, and a note that is NULL.
    const Patient patients[] = {
        {"DURAND", "Élodie", QDate(1950, 2, 3), QStringLiteral("genou ; « droit »\nsuivi")},
        {"LÉGER", "Paul", QDate(1988, 12, 31), QVariant()},
        {"O'NEIL", "Zoë", QDate(2015, 6, 1), QString()},
    };
    for (const Patient &p : patients)
        c.exec("INSERT INTO Patient (FK_USE, DATE_PAT, NOM, PRENOM, BIRTHDT, SEXE, NOTE, "
               "POINTURE, TAILLE, FLAG, CLASSE, LIMIT_H) VALUES (1, ?, ?, ?, ?, 'F', ?, "
               "'38,5', '165', 'A', 1, -12)",
               {QDate(2024, 3, 4), QString::fromUtf8(p.nom), QString::fromUtf8(p.prenom), p.birth,
                p.note});
    for (int patient = 1; patient <= 3; ++patient) {
        c.exec("INSERT INTO Examen (FK_USE, DATE_EXA, FK_PAT, INTITULE, POIDS) "
               "VALUES (2, ?, ?, 'Bilan', '61,5')",
               {QDate(2025, 1, patient), patient});
        // Keys grow and nothing else writes to this database, so the highest one belongs to the
        // row just inserted. The trial's key below is found the same way.
        const int exam = c.scalar("SELECT MAX(PK_EXA) FROM Examen")->toInt();
        // A 51.2 s trial at 40 Hz and a short one.
        for (const int count : {2048, 40}) {
            // At 40 Hz a sample lasts 25 ms, so 2048 samples give 51200 ms and 40 give 1000 ms.
            // The seed combines patient and count, which makes each trial's bytes different: a
            // copy that swapped two blobs would show.
            c.exec("INSERT INTO Posturo (TypeAcq, ID_Pla, CodeType, Duree, Frequence, "
                   "TypePatient, Situation, Data, Pointure, Taille, FK_Norm, FK_Stimu) "
                   "VALUES (6, 0, 'ROMBERG', ?, 40, 1, '1000000', ?, '38', '165', 1, 1)",
                   {count * 25, samples(count, quint32(patient * 100 + count))});
            const int trial = c.scalar("SELECT MAX(ID_Acq) FROM Posturo")->toInt();
            // The last value is bound as a truth value, true for the long trial and false for the
            // short one, so both pass through the copy.
            c.exec("INSERT INTO Mesure (HEURE, TYPE, NBIMAGE, DUREE, FREQUENCE, FK_EXA, "
                   "FK_USE, FK_DAT, DIAGONALE) VALUES (?, 'W', ?, ?, 40.0, ?, 2, ?, ?)",
                   {QTime(9, 30 + patient, 15), count, count * 25.0, exam, trial, count > 100});
        }
        c.exec("INSERT INTO Jeu (DATE_JEU, TIME, FK_PAT, TYPE, NIVEAU, SCORE, SURFACE) "
               "VALUES ('05/01/2025', '10:00:00', ?, 2, 'Niveau 1', '87', ?)",
               {patient, samples(16, quint32(patient))});
    }
    // These reals need full double precision and range. A copy through 4-byte reals or shortened
    // text would change the long fraction and turn 1e-300 into 0.
    c.exec("INSERT INTO Norme (NOM, SURF_Min, SURF_Max, LONG_Moy) VALUES ('Sportif', "
           "0.1, 123.456789012345, 1e-300)");
    // 288 samples of 8 bytes make 2304 bytes, the DimImage of the row.
    c.exec("INSERT INTO Data (TypeAcq, NbImages, DimImage, ID_Pla, Data, Poids, Frequence, "
           "VP, zipped) VALUES (0, 1, 2304, 7, ?, 70.5, 0, 0, 0)",
           {samples(288, 7)});
    // Keys handed out and deleted since: the target must not hand them out again.
    c.exec("DELETE FROM Posturo WHERE ID_Acq = (SELECT MAX(ID_Acq) FROM Posturo)");
    // Game 3 was the last of three, so the counter stays at 3 while the highest key left is 2. The
    // trial deleted above leaves the same gap: counter 6, highest key 5.
    c.exec("DELETE FROM Jeu WHERE PK_JEU = 3");
}

// Each instance owns a temporary application folder with a filled source database, registered as
// CLINIC. The member order matters: source is computed from app, which must be constructed first.
struct Practice
{
    vt::test::TempAppFolder app;
    QString source = app.file("clinic");

    Practice()
    {
        const ToolRun r = tool({"init", source});
        // The checks here are EXPECT and not ASSERT, because ASSERT returns from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(r.status, 0) << r.output.toStdString();
        Connection c;
        EXPECT_TRUE(c.open(vt::storage::databaseFile(source), false, nullptr));
        fillPractice(c);
        registerAlias("CLINIC", source);
    }

    // Appends one line to aliases.ini and keeps the names already there. The section heading is
    // written just once, when the file is still empty. The location may be a folder or the address
    // of a server database.
    void registerAlias(const QString &alias, const QString &location) const
    {
        QByteArray ini = vt::test::readFile(app.file("aliases.ini"));
        if (ini.isEmpty())
            ini = "[Aliases]\n";
        app.write("aliases.ini", ini + alias.toUtf8() + '=' + location.toUtf8() + '\n');
    }

    // A new alias on an empty folder.
    QString emptyTarget(const QString &alias) const
    {
        const QString folder = app.file(alias.toLower());
        registerAlias(alias, folder);
        return folder;
    }
};

// Reads sqlite_master, so it works for SQLite alone; schema is "main" or the name of an attached
// database. The list includes sqlite_sequence, which holds the autoincrement counters, and that is
// how expectIdentical compares them as well. The order by name makes two lists comparable.
QStringList tablesOf(const Connection &c, const QString &schema)
{
    QStringList names;
    QSqlQuery q = c.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                         "'table' ORDER BY name")
                              .arg(schema));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Compares two SQLite databases with SQL alone, table by table: the same tables, the same
// rows (each side's rows less the other's leaves nothing), the same counters.
void expectIdentical(const QString &folderA, const QString &folderB)
{
    Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(folderA), false, nullptr));
    // Attaching the second file lets one statement read both databases.
    c.exec("ATTACH DATABASE ? AS other", {vt::storage::databaseFile(folderB)});
    const QStringList tables = tablesOf(c, "main");
    ASSERT_EQ(tables, tablesOf(c, "other"));
    for (const QString &t : tables) {
        // EXCEPT works on sets and drops duplicates, so a row present twice on one side and once
        // on the other would pass. The row counts close that gap.
        const auto count = [&](const QString &schema) {
            return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.\"%2\"").arg(schema, t))
                ->toInt();
        };
        EXPECT_EQ(count("main"), count("other")) << t.toStdString();
        // Both directions are needed: a difference taken one way misses rows that the other side
        // has in addition. EXCEPT treats two NULLs as equal, so empty columns do not appear as
        // differences.
        for (const auto &[a, b] : {std::pair{"main", "other"}, std::pair{"other", "main"}}) {
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM %1.\"%3\" "
                                               "EXCEPT SELECT * FROM %2.\"%3\")")
                                    .arg(QLatin1String(a), QLatin1String(b), t);
            EXPECT_EQ(c.scalar(sql)->toInt(), 0) << t.toStdString() << " rows only in " << a;
        }
    }
}

// Returns -1 when the database cannot be opened, which keeps that apart from an open database
// without rows.
int rowsIn(const QString &folder)
{
    Connection c;
    if (!c.open(vt::storage::databaseFile(folder), false, nullptr))
        return -1;
    int rows = 0;
    for (const QString &t : c.db().tables())
        rows += c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t))->toInt();
    return rows;
}

// The test program runs twice: on data folders alone, and with the test server, where
// only the round trip through it runs.
bool withServer()
{
    return !vt::test::testServer().isEmpty();
}

TEST(DbCopy, SqliteToSqliteIsIdenticalTableByTable)
{
    if (withServer())
        GTEST_SKIP() << "data folders alone: run by tst_dbcopy";
    Practice practice;
    const QString target = practice.emptyTarget("COPY");

    const ToolRun r = tool({"copy", "CLINIC", "COPY"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    // Six trials were written and one deleted, so five rows are reported, with a digest of 64
    // hexadecimal digits.
    EXPECT_TRUE(r.output.contains(QRegularExpression("Posturo +5 rows  sha256 [0-9a-f]{64}  ok")))
        << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("every table reads back identical")) << r.output.toStdString();
    expectIdentical(practice.source, target);
    EXPECT_EQ(tool({"check", target}).status, 0);

    // The keys deleted in the source are not handed out again.
    Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(target), false, nullptr));
    // The next key has to be 7. A target that merely continued from its highest key, 5, would give
    // out 6, the deleted trial's key. For the games it is 4 and not 3.
    c.exec("INSERT INTO Posturo (TypeAcq) VALUES (6)");
    EXPECT_EQ(c.scalar("SELECT MAX(ID_Acq) FROM Posturo")->toInt(), 7);
    c.exec("INSERT INTO Jeu (FK_PAT) VALUES (1)");
    EXPECT_EQ(c.scalar("SELECT MAX(PK_JEU) FROM Jeu")->toInt(), 4);
}

// What the copy refuses, before writing anything or by rolling back what it wrote.
TEST(DbCopy, RefusesWhatItCannotCopyWhole)
{
    if (withServer())
        GTEST_SKIP() << "data folders alone: run by tst_dbcopy";
    // New is a registered name without tables. Initialised has the schema and the rows that init
    // writes, which is enough to count as not empty. InitialisedAndEmptied keeps the schema
    // without rows, so the copy gets as far as writing.
    enum class Target { New, Initialised, InitialisedAndEmptied };
    struct Case
    {
        const char *what;
        Target target;
        QStringList sourceChanges;
        QStringList targetChanges;
        const char *expected;
    };
    const Case cases[] = {
        {"target made by init", Target::Initialised, {}, {}, "target: not empty, rows in"},
        {"column outside the schema",
         Target::New,
         {"ALTER TABLE Patient ADD COLUMN MUTUELLE VARCHAR(30)"},
         {},
         "column MUTUELLE is not part of the schema"},
        {"table outside the schema",
         Target::New,
         {"CREATE TABLE Courrier (ID INTEGER)"},
         {},
         "table Courrier is not part of the schema"},
        {"older schema",
         Target::New,
         {"UPDATE Version SET Version = 2.0 WHERE NomTable = 'Data'"},
         {},
         "bring it up to date with equorix-db init first"},
        {"target that changes the rows it is given",
         Target::InitialisedAndEmptied,
         {},
         {"CREATE TRIGGER lower_nom AFTER INSERT ON Patient BEGIN UPDATE Patient SET NOM = "
          "lower(NOM) WHERE PK_PAT = new.PK_PAT; END"},
         "table Patient reads back differently"},
    };
    for (const Case &k : cases) {
        // Built anew for each case, since the changes to the source would otherwise carry over
        // into the next one.
        Practice practice;
        const QString target = practice.emptyTarget("COPY");
        if (k.target != Target::New) {
            ASSERT_EQ(tool({"init", target}).status, 0);
        }
        {
            // The inner block ends both connections before the tool opens the same files.
            Connection c;
            ASSERT_TRUE(c.open(vt::storage::databaseFile(practice.source), false, nullptr));
            for (const QString &sql : k.sourceChanges)
                c.exec(sql);
            Connection t;
            // Opened with true, unlike the source, because a New target has no database at this
            // point.
            ASSERT_TRUE(t.open(vt::storage::databaseFile(target), true, nullptr));
            if (k.target == Target::InitialisedAndEmptied)
                for (const QString &table : tablesOf(t, "main"))
                    t.exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
            // The trigger comes after the emptying and acts on the rows the copy inserts. It
            // lowers the names, so the mismatch appears when the table is read back.
            for (const QString &sql : k.targetChanges)
                t.exec(sql);
        }
        const int before = rowsIn(target);

        const ToolRun r = tool({"copy", "CLINIC", "COPY"});
        EXPECT_EQ(r.status, 1) << k.what;
        EXPECT_TRUE(r.output.contains(QLatin1String(k.expected))) << k.what << "\n"
                                                                  << r.output.toStdString();
        EXPECT_TRUE(r.output.contains("nothing copied")) << k.what;
        // In the trigger case rows had already been inserted when the difference was found; an
        // unchanged count shows that they were rolled back.
        EXPECT_EQ(rowsIn(target), before) << k.what;
    }

    Practice practice;
    practice.registerAlias("SAME", practice.source);
    // Two names for one folder are refused, and so is a name that is not registered. Both end with
    // status 1, while a missing argument gives 2.
    EXPECT_EQ(tool({"copy", "CLINIC", "SAME"}).status, 1);
    EXPECT_EQ(tool({"copy", "CLINIC", "NOWHERE"}).status, 1);
    EXPECT_EQ(tool({"copy", "CLINIC"}).status, 2);
}

// SQLite -> PostgreSQL -> SQLite gives the practice back identical, and the server hands
// out no key of the source again.
TEST(DbCopy, ThroughPostgresAndBackIsIdentical)
{
    if (!withServer())
        GTEST_SKIP() << "needs the test server: run by tst_dbcopy_pg";
    Practice practice;
    vt::test::TempServerDatabase server;
    ASSERT_FALSE(server.address().isEmpty()) << server.error().toStdString();
    // The server database is registered like a folder, so the copy commands name both kinds of
    // target in the same way.
    practice.registerAlias("SERVER", server.address());
    const QString back = practice.emptyTarget("BACK");

    ToolRun r = tool({"copy", "CLINIC", "SERVER"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("every table reads back identical")) << r.output.toStdString();
    r = tool({"check", server.address()});
    EXPECT_EQ(r.status, 0) << r.output.toStdString();
    r = tool({"copy", "SERVER", "BACK"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    // The comparison is made between the two SQLite ends, so anything PostgreSQL stored
    // differently, such as a rounded real or a changed text, shows up here.
    expectIdentical(practice.source, back);

    // The server now holds the first copy and is no longer empty, so a second one is refused.
    EXPECT_EQ(tool({"copy", "CLINIC", "SERVER"}).status, 1);
    Connection c;
    QString error;
    ASSERT_TRUE(c.open(server.address(), false, &error)) << error.toStdString();
    // In PostgreSQL, inserting rows with explicit keys does not advance the sequence. Unless the
    // copy sets it, the first insert would start from a key already in use; here it has to give 7,
    // and 4 for the patients.
    c.exec("INSERT INTO Posturo (TypeAcq) VALUES (6)");
    EXPECT_EQ(c.scalar("SELECT MAX(ID_Acq) FROM Posturo")->toInt(), 7);
    c.exec("INSERT INTO Patient (NOM, PRENOM) VALUES ('NOUVEAU', 'Jean')");
    EXPECT_EQ(c.scalar("SELECT MAX(PK_PAT) FROM Patient")->toInt(), 4);
}

} // namespace

// The tables on a PostgreSQL server: the database tool creates, checks and describes them
// there; the queries' unquoted mixed-case names reach the tables; keys given by initial
// rows leave the counters past them; check reports what the server can find wrong.
#include "Database.h"
#include "SchemaRegistry.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs equorix-db against a database on a real PostgreSQL server and looks at the result through
// connections of its own. The fixture supplies the database, and its address takes the place that
// a folder has with SQLite. Except for the test of an absent database, each one starts with init,
// because the tables have to exist before they can be checked, damaged or filled.
struct ToolRun
{
    // The exit code, or -1 after a crash.
    int status;
    QString output;
};

// input is what the program would otherwise be given at the keyboard. It is empty for the commands
// that ask nothing.
ToolRun tool(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), args);
    p.write(input);
    // Closing the channel sends an end of input after the text, so a program that asks for more
    // gets an answer at once instead of waiting until the time limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

class PgEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a server the tests fail rather than being skipped, so a run that tested nothing
        // cannot look like a success.
        ASSERT_FALSE(vt::test::testServer().isEmpty())
            << "VT_TEST_POSTGRES names no server (tools/pg-test-server.sh)";
        // An empty address means that the database could not be prepared, and error() says why.
        ASSERT_FALSE(m_db.address().isEmpty()) << m_db.error().toStdString();
    }

    vt::test::TempAppFolder m_app;
    vt::test::TempServerDatabase m_db;
};

TEST_F(PgEngine, ToolInitCheckInfoAdmin)
{
    const QString address = m_db.address();
    ToolRun r = tool({"init", address, "--alias", "EQUORIX"});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(" 0 initial rows")) << r.output.toStdString();
    EXPECT_TRUE(vt::test::readFile(m_app.file("aliases.ini")).contains(address.toUtf8()));
    r = tool({"init", address});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(" 0 initial rows")) << r.output.toStdString();

    r = tool({"check", address});
    EXPECT_EQ(r.status, 0) << r.output.toStdString();
    r = tool({"info", address});
    ASSERT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("version  : 2.5")) << r.output.toStdString();
    // The names are in lower case here, because PostgreSQL folds unquoted names when the tables
    // are created.
    EXPECT_TRUE(r.output.contains("plates")) << r.output.toStdString();

    // The password is given on two lines, the second to confirm the first. The name is typed in
    // small letters and found as KINE below.
    r = tool({"admin", address, "kine"}, "s3cret\ns3cret\n");
    EXPECT_EQ(r.status, 0) << r.output.toStdString();

    vt::storage::Connection c;
    QString error;
    ASSERT_TRUE(c.open(address, false, &error)) << error.toStdString();
    // Makes sure the address led to the server's engine, so the queries that follow test its
    // dialect.
    EXPECT_EQ(c.dialect().engine(), vt::storage::SqlDialect::Engine::Postgres);
    // The names of the queries as the code writes them, unquoted and in mixed case.
    EXPECT_EQ(c.scalar("SELECT Name FROM Plates WHERE ID_Pla = ?", {12})->toString(), "STRIDEX");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Users WHERE NOM = ?", {"KINE"})->toInt(), 1);
    EXPECT_DOUBLE_EQ(c.scalar("SELECT Version FROM Version WHERE NomTable = 'Data'")->toDouble(),
                     2.5);
    EXPECT_TRUE(c.tableExists("Posturo"));

    // A row added after the initial rows gets a key of its own, past theirs.
    const int before = c.scalar("SELECT MAX(PK_USE) FROM Users")->toInt();
    // A query object of its own is needed, as the new key is asked from the object that ran the
    // insert. PostgreSQL does not advance a counter when a row brings its own key, so one left at
    // its start would hand out keys already taken.
    QSqlQuery insert(c.db());
    ASSERT_TRUE(insert.prepare("INSERT INTO Users (NOM) VALUES (?)"));
    insert.addBindValue("NEW");
    ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    EXPECT_EQ(insert.lastInsertId().toInt(), before + 1);

    // A blob and a double come back as they went.
    const QByteArray bytes("\0\1\2\xff", 4);
    // The four bytes include a zero and 0xff, which a text value could not carry, so they survive
    // only if sent as binary data.
    c.exec("INSERT INTO Posturo (TypeAcq, Data) VALUES (?, ?)", {6, bytes});
    EXPECT_EQ(c.scalar("SELECT Data FROM Posturo WHERE TypeAcq = 6")->toByteArray(), bytes);

    c.exec("DROP TABLE Norme");
    r = tool({"check", address});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("table Norme missing")) << r.output.toStdString();
}

TEST_F(PgEngine, CheckReportsWhatTheServerFindsWrong)
{
    ASSERT_EQ(tool({"init", m_db.address()}).status, 0);
    vt::storage::Connection c;
    ASSERT_TRUE(c.open(m_db.address(), false, nullptr));
    // What a failed concurrent index build and an unfinished constraint leave behind.
    c.exec("CREATE INDEX broken_index ON Plates (NbCol)");
    // Marks the sound index as invalid directly in the catalog, which takes superuser rights on
    // the test server. The cast to regclass turns the name into the number the catalog uses.
    c.exec("UPDATE pg_index SET indisvalid = false "
           "WHERE indexrelid = 'broken_index'::regclass");
    // NOT VALID adds the constraint without testing the rows already there, and the catalog keeps
    // it marked as not validated.
    c.exec("ALTER TABLE Plates ADD CONSTRAINT positive_cols CHECK (NbCol > 0) NOT VALID");
    const ToolRun r = tool({"check", m_db.address()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("broken_index invalid")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("positive_cols not validated")) << r.output.toStdString();
}

TEST_F(PgEngine, CheckRunsAmcheckWhenInstalled)
{
    ASSERT_EQ(tool({"init", m_db.address()}).status, 0);
    {
        vt::storage::Connection c;
        ASSERT_TRUE(c.open(m_db.address(), false, nullptr));
        // Added after init and by the test itself, so the tool has to notice the extension in the
        // database. The server must have its files installed.
        c.exec("CREATE EXTENSION IF NOT EXISTS amcheck");
    }
    const ToolRun r = tool({"check", m_db.address()});
    EXPECT_EQ(r.status, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("(amcheck)")) << r.output.toStdString();
}

// Counts rows of table through a connection of its own.
int rowsIn(const QString &address, const char *table)
{
    // A separate connection sees only what has been committed, so the count tells what would
    // remain for other programs.
    vt::storage::Connection c;
    // -1 is never a row count, so a failed connection cannot pass for an empty table.
    if (!c.open(address, false, nullptr))
        return -1;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))->toInt();
}

TEST_F(PgEngine, ConnectionLostMidTransactionKeepsNothingAndTheNextReconnects)
{
    ASSERT_EQ(tool({"init", m_db.address()}).status, 0);
    vt::storage::Connection c;
    // A second connection ends the first from outside and then watches it disappear, which the
    // first could not do for itself.
    vt::storage::Connection admin;
    ASSERT_TRUE(c.open(m_db.address(), false, nullptr));
    ASSERT_TRUE(admin.open(m_db.address(), false, nullptr));
    // Asked before the transaction starts: it identifies the server process that serves c and is
    // to be ended.
    const int pid = c.scalar("SELECT pg_backend_pid()")->toInt();
    {
        vt::storage::Transaction tx(c);
        c.exec("INSERT INTO Posturo (TypeAcq) VALUES (?)", {6});
        c.exec("INSERT INTO Data (TypeAcq) VALUES (?)", {1});
        // What a server restart or a cut network does to the workstation's connection.
        admin.exec("SELECT pg_terminate_backend(?)", {pid});
        // pg_terminate_backend only sends a signal and returns, so the loop waits until the
        // process has left the list, for at most 30 seconds. Otherwise the commit might still get
        // through.
        const QDeadlineTimer deadline(30000);
        while (admin.scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid})
                       ->toInt()
                   > 0
               && !deadline.hasExpired())
            QThread::msleep(10);
        // The caller must learn that nothing was stored, so the lost connection has to surface as
        // an exception at commit.
        EXPECT_THROW(tx.commit(), vt::storage::StorageError);
    }
    // Both tables are counted, since a half-kept transaction could show in either of them.
    EXPECT_EQ(rowsIn(m_db.address(), "Posturo"), 0);
    EXPECT_EQ(rowsIn(m_db.address(), "Data"), 0);

    // Uses the same c without opening it again, so starting a transaction has to notice the dead
    // connection and make a new one.
    vt::storage::Transaction tx(c);
    c.exec("INSERT INTO Posturo (TypeAcq) VALUES (?)", {6});
    tx.commit();
    EXPECT_EQ(rowsIn(m_db.address(), "Posturo"), 1);
}

TEST_F(PgEngine, MissingDatabaseFailsWithTheReason)
{
    // Works on a copy and changes only the database name. The server still answers, and the
    // failure comes from the database it does not have.
    const QString address =
        QString(m_db.address()).replace("/vt_test_", "/vt_missing_");
    const ToolRun r = tool({"check", address});
    EXPECT_EQ(r.status, 1);
    // The name in the message tells the user which database could not be opened.
    EXPECT_TRUE(r.output.contains("vt_missing_")) << r.output.toStdString();
}

} // namespace

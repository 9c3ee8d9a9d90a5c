// A recorded trial whose store loses the server connection half-way: the server keeps
// nothing of the transaction, the operator is told, the trial waits in a recovery file,
// the next trial is stored on a connection opened again, and the next start stores the
// kept one.
#include "RecordingFixture.h"

#include "MessageHelper.h"
#include "TrialStore.h"

#include <QDir>

namespace {

using vt::test::RecordingFixture;

QStringList recoveryFiles()
{
    return QDir(vt::recoveryFolder()).entryList({QStringLiteral("*.vtrec")}, QDir::Files);
}

class PgTrialStore : public RecordingFixture
{
protected:
    // A second connection to the library's server database.
    vt::storage::Connection admin()
    {
        vt::storage::Connection c;
        QString error;
        EXPECT_TRUE(c.open(m_server->address(), false, &error)) << error.toStdString();
        return c;
    }

    int posturoRows() { return admin().scalar("SELECT COUNT(*) FROM Posturo")->toInt(); }
};

TEST_F(PgTrialStore, ConnectionLostInTheStoreKeepsTheTrialForTheNextStart)
{
    ASSERT_FALSE(vt::test::testServer().isEmpty())
        << "VT_TEST_POSTGRES names no server (tools/pg-test-server.sh)";
    startLibrary(2);
    ASSERT_TRUE(m_server);
    {
        // The server drops the connection that inserts, inside its transaction: what a
        // server restart or a cut network does at that moment.
        const vt::storage::Connection c = admin();
        c.exec("CREATE FUNCTION lose_connection() RETURNS trigger AS $$ BEGIN "
               "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ "
               "LANGUAGE plpgsql");
        c.exec("CREATE TRIGGER lose BEFORE INSERT ON Posturo FOR EACH ROW "
               "EXECUTE FUNCTION lose_connection()");
    }
    vt::messages::reset();
    EXPECT_EQ(record(1000, 20), VT_ERR_TRIAL_KEPT);
    const QStringList files = recoveryFiles();
    ASSERT_EQ(files.size(), 1);
    const QStringList shown = vt::messages::shown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(files.first())) << shown.last().toStdString();
    EXPECT_EQ(posturoRows(), 0);

    // The server is back: the library's next trial goes on a connection opened again.
    admin().exec("DROP TRIGGER lose ON Posturo");
    EXPECT_GT(record(1000, 20), 0);
    EXPECT_EQ(posturoRows(), 1);

    // The next start offers the kept trial and stores it.
    ASSERT_EQ(VTExit(), 1);
    vt::messages::reset();
    vt::messages::queueAnswer(QMessageBox::Ok);
    vt::messages::queueAnswer(QMessageBox::Yes);
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
    EXPECT_TRUE(recoveryFiles().isEmpty());
    EXPECT_EQ(posturoRows(), 2);
}

} // namespace

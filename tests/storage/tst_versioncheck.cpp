// VTCheckDBVersion: every result code, the recreate path and the log lines.
#include "AliasRegistry.h"
#include "LibraryState.h"
#include "SchemaRegistry.h"
#include "StorageFixture.h"
#include "veltra.h"

#include <QDir>

namespace {

class VersionCheckTest : public vt::test::StorageTest
{
protected:
    int32_t check(const char *name = "EQUORIX", bool recreate = false, int32_t minimum = 25)
    {
        return VTCheckDBVersion(name, recreate ? 1 : 0, minimum);
    }
    void sql(const QString &statement, std::initializer_list<QVariant> values = {})
    {
        db().exec(statement, values);
    }
};

TEST_F(VersionCheckTest, ReadyDatabaseSetsTheDataPathAndLogs)
{
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(vt::state().dataPath, QDir(m_data).absolutePath());
    const QStringList lines = logLines();
    const auto at = lines.indexOf("Check version DB");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.value(at + 1), "Alias path : " + QDir(m_data).absolutePath());
    EXPECT_EQ(lines.value(at + 2), "DB version : 2.5");
}

TEST_F(VersionCheckTest, FailureCodes)
{
    EXPECT_EQ(check("NOWHERE"), -1) << "unknown name";
    ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("GONE", m_app.file("gone")));
    EXPECT_EQ(check("GONE"), -1) << "folder missing";
    QDir().mkpath(m_app.file("empty"));
    ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("EMPTY", m_app.file("empty")));
    EXPECT_EQ(check("EMPTY"), -2) << "no database";

    EXPECT_EQ(check("EQUORIX", false, 26), -4);
    sql(QStringLiteral("UPDATE Version SET Version = 2.44 WHERE NomTable = 'Data'"));
    EXPECT_EQ(check(), -4) << "2.44 rounds to 24";
    sql(QStringLiteral("UPDATE Version SET Version = 2.45 WHERE NomTable = 'Data'"));
    EXPECT_EQ(check(), 1) << "2.45 rounds to 25";

    sql(QStringLiteral("INSERT INTO Version (NomTable, Version) VALUES (?, 2.5)"), {"Mesure"});
    EXPECT_EQ(check(), -5);
    EXPECT_EQ(check("RURUVUZE"), -1) << "RURUVUZE is not registered yet";
    ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("RURUVUZE", m_data));
    EXPECT_EQ(check("RURUVUZE"), 1) << "no table check without posturography";

    sql(QStringLiteral("DELETE FROM Version WHERE NomTable = 'Data'"));
    EXPECT_EQ(check(), -3);
    sql(QStringLiteral("DROP TABLE Version"));
    EXPECT_EQ(check(), -2);
}

TEST_F(VersionCheckTest, RecreateMovesTheNameToTheApplicationDataFolder)
{
    EXPECT_EQ(check("EQUORIX", true), 1);
    const QString appData = QDir(m_app.file("DATA")).absolutePath();
    EXPECT_EQ(vt::state().dataPath, appData);
    EXPECT_EQ(vt::storage::AliasRegistry(m_app.path()).folder("EQUORIX"), appData);
    EXPECT_TRUE(QFile::exists(appData + "/equorix.sqlite"));
    // The registered name now opens the new folder: its Plates table is empty.
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(vt::state().dataPath, appData);
}

TEST_F(VersionCheckTest, RecreateKeepsAnExistingDataFolderAndOtherNames)
{
    ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("OTHER", m_data));
    vt::test::createDataFolder(m_app.file("Data"));
    EXPECT_EQ(check("EQUORIX", true), 1);
    EXPECT_EQ(vt::storage::AliasRegistry(m_app.path()).folder("OTHER"), QDir(m_data).absolutePath());
    vt::storage::Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(vt::state().dataPath), false, nullptr));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Plates"))->toInt(),
              int(std::size(vt::test::kFixturePlates)))
        << "the folder spelled Data is the DATA folder and keeps its rows";
}

// A workstation whose name stands for a server database stays on it at every start: only a
// name that stands for a folder is moved to <app>/DATA, and no local database is made.
TEST_F(VersionCheckTest, RecreateKeepsANameThatStandsForAServer)
{
    const QString address = "postgresql:///equorix?host=" + m_app.file("no-server");
    ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("EQUORIX", address));
    EXPECT_EQ(check("EQUORIX", true), -2) << "the server's tables are checked; it is down";
    EXPECT_EQ(vt::storage::AliasRegistry(m_app.path()).folder("EQUORIX"), address);
    EXPECT_FALSE(QFile::exists(m_app.file("DATA/equorix.sqlite")));
    EXPECT_TRUE(logLines().contains("Alias path : " + address));
}

// A database written by a newer program is opened by nothing that writes: the check
// refuses it, VTInit does not open its tables, and the recreate path leaves the newer
// database of <app>/DATA at its version instead of stamping this build's over it.
TEST_F(VersionCheckTest, NewerDatabaseIsNeitherUsedNorRewritten)
{
    sql(QStringLiteral("UPDATE Version SET Version = 9.9 WHERE NomTable = 'Data'"));
    EXPECT_EQ(check(), -4);
    EXPECT_TRUE(logLines().contains("DB version : 9.9 newer than 2.5"));
    EXPECT_EQ(init(), -3);
    EXPECT_FALSE(logLines().filter("newer than 2.5, the version of this program").isEmpty());

    const QString appData = m_app.file("DATA");
    vt::test::createDataFolder(appData);
    {
        vt::storage::Connection c;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(appData), false, nullptr));
        c.exec(QStringLiteral("UPDATE Version SET Version = 9.9"));
    }
    EXPECT_EQ(check("EQUORIX", true), -4);
    vt::storage::Connection c;
    ASSERT_TRUE(c.openReadOnly(vt::storage::databaseFile(appData), nullptr));
    EXPECT_DOUBLE_EQ(vt::storage::storedSchemaVersion(c).value_or(0.0), 9.9);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Version WHERE Version <> 9.9"))
                  ->toInt(),
              0);
}

// The check reads the database without writing to it: a file kept in rollback-journal
// mode by another tool stays in that mode, byte for byte.
TEST_F(VersionCheckTest, CheckLeavesARollbackJournalFileAsItIs)
{
    sql(QStringLiteral("PRAGMA journal_mode = DELETE"));
    m_db.close();
    const QString file = vt::storage::databaseFile(m_data);
    const QByteArray before = vt::test::readFile(file);
    ASSERT_EQ(before.at(18), 1) << "legacy (rollback) file format to start with";
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(vt::test::readFile(file), before);
    EXPECT_FALSE(QFile::exists(file + "-wal"));
}

} // namespace

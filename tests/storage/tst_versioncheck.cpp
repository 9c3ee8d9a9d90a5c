// VTCheckDBVersion: every result code, the recreate path and the log lines.
#include "AliasRegistry.h"
#include "LibraryState.h"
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

} // namespace

// Patient data and logs are created for their owner only (0600), or for a practice group
// (0660) when VELTRA.INI asks for it, whatever the umask of the program.
#include "Database.h"
#include "FileModes.h"
#include "LibraryState.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Lets the library create real files and folders, then reads their permission bits back from the
// file system. The fixture clears the umask first, so the bits seen are those the code asked for
// and not what the process mask left of them. VELTRA.INI has to be written before relocate(),
// which applies the sharing setting and starts the log, and the database is opened after that.
unsigned modeOf(const QString &path)
{
    struct stat st{};
    // A path that cannot be examined gives 0, which is none of the expected modes, so an absent
    // file fails the comparison.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Drops the file type and keeps the permission, set-id and sticky bits: a regular file with
    // 0100600 gives 0600.
    return st.st_mode & 07777;
}

class FileModesTest : public ::testing::Test
{
protected:
    void SetUp() override { m_umask = ::umask(0); }
    void TearDown() override
    {
        ::umask(m_umask);
        // The sharing setting, like the umask, belongs to the whole process. Without this, the
        // group case would carry over into the next test.
        vt::platform::setFileSharing(vt::platform::FileSharing::Owner);
    }
    mode_t m_umask = 022;
};

TEST_F(FileModesTest, DatabaseJournalAndLogFollowTheSharingSetting)
{
    struct Case
    {
        const char *ini;
        unsigned fileMode;
        unsigned folderMode;
    };
    // A setting of 0 must act like no setting, and the last case shows that section and key are
    // found in lower case too.
    const Case cases[] = {
        {"", 0600, 0700},
        {"[Storage]\nGroupShared=0\n", 0600, 0700},
        {"[storage]\ngroupshared=1\n", 0660, 0770},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        vt::test::TempAppFolder app;
        app.write("VELTRA.INI", c.ini);
        // Loading the library (here: moving it to the folder) starts the log anew.
        QFile::remove(app.file("_veltra.log"));
        vt::state().relocate(app.path());
        EXPECT_EQ(modeOf(app.file("_veltra.log")), c.fileMode);

        // Neither clinic nor DATA exists yet, so opening has to create two levels, and both are
        // checked for their mode below.
        const QString folder = app.file("clinic/DATA");
        vt::storage::Connection db;
        QString error;
        ASSERT_TRUE(db.open(vt::storage::databaseFile(folder), true, &error))
            << error.toStdString();
        db.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        db.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        const QString file = vt::storage::databaseFile(folder);
        // The write above brings the two side files into being. They are examined while db is
        // still open, since SQLite normally removes them when the last connection closes.
        for (const QString &path : {file, file + "-wal", file + "-shm"}) {
            ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            EXPECT_EQ(modeOf(path), c.fileMode) << path.toStdString();
        }
        EXPECT_EQ(modeOf(app.file("clinic")), c.folderMode);
        EXPECT_EQ(modeOf(folder), c.folderMode);
    }
}

TEST_F(FileModesTest, TruncatingALogGivesItTheDataModeAndAppendingKeepsIt)
{
    vt::test::TempAppFolder app;
    const QString path = app.write("_veltra.log", "old lines\n");
    // Starts from 0604, readable by others, so that a log which merely kept its old mode would be
    // noticed.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadOther));
    vt::state().relocate(app.path());
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(vt::test::readFile(path), "Veltra V6.4\r\n");

    QFile appended;
    ASSERT_TRUE(vt::platform::openDataFile(appended, path,
                                           QIODevice::WriteOnly | QIODevice::Append));
    appended.write("more\r\n");
    appended.close();
    EXPECT_EQ(vt::test::readFile(path), "Veltra V6.4\r\nmore\r\n");

    QFile exclusive;
    QString error;
    // NewOnly must fail because the file exists, and the caller must get a text that says why.
    EXPECT_FALSE(vt::platform::openDataFile(exclusive, path,
                                            QIODevice::WriteOnly | QIODevice::NewOnly, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

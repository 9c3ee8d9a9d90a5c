// What becomes of a recorded trial on its way to the database: the files it leaves take
// the data mode.
#include "RecordingFixture.h"

#include "FileModes.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

using vt::test::RecordingFixture;

unsigned modeOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class TrialStoreTest : public RecordingFixture
{
protected:
    void SetUp() override { m_umask = ::umask(0); }
    void TearDown() override
    {
        RecordingFixture::TearDown();
        ::umask(m_umask);
        vt::platform::setFileSharing(vt::platform::FileSharing::Owner);
    }
    mode_t m_umask = 022;
};

TEST_F(TrialStoreTest, SensorLogsTakeTheDataModeUnderAPermissiveUmask)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group" : "owner");
        const QString extra = QStringLiteral("[Main]\r\nSaveSensor=1\r\n[Storage]\r\n"
                                             "GroupShared=%1\r\n")
                                  .arg(group ? 1 : 0);
        // The folder is made anew for each sharing.
        QDir(m_app.file(QStringLiteral("clinic/Sensor"))).removeRecursively();
        startLibrary(2, {}, false, true, extra);
        const unsigned fileMode = group ? 0660 : 0600;
        EXPECT_EQ(modeOf(m_app.file("_veltra.log")), fileMode);
        const int32_t id = record(1000, 20);
        ASSERT_GT(id, 0);
        const QString kept = QDir(vt::state().dataPath).filePath(QStringLiteral("Sensor/%1.log")
                                                                     .arg(id));
        ASSERT_TRUE(QFile::exists(kept));
        EXPECT_EQ(modeOf(kept), fileMode);
        EXPECT_EQ(modeOf(QFileInfo(kept).path()), group ? 0770u : 0700u);
    }
}

} // namespace

// Two library instances on one force plate: the second, another process, is refused with
// the holder's process id while the first records undisturbed.
#include "RecordingFixture.h"

#include "AcquisitionStore.h"

#include <QProcess>

#include <algorithm>
#include <unistd.h>

namespace {

using vt::test::RecordingFixture;

TEST_F(RecordingFixture, ASecondProcessIsRefusedAndTheRecordingGoesOn)
{
    startLibrary(2);
    const auto commandsBefore = m_sim->commands().size();
    int exitCode = -1;
    QString output;
    const int32_t id = recordThen(2000, 20, "0000000", 5, [&] {
        QProcess second;
        // The same application folder (EQUORIX_HOME), so the same port.
        second.start(QStringLiteral(VT_SERVICE_TOOL), {QStringLiteral("status")});
        ASSERT_TRUE(second.waitForFinished(120000));
        exitCode = second.exitCode();
        output = QString::fromUtf8(second.readAllStandardOutput());
    });
    EXPECT_EQ(exitCode, -VT_ERR_PLATE_IN_USE) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("in use by process %1").arg(::getpid())))
        << output.toStdString();
    ASSERT_GT(id, 0);
    const auto row = vt::openTables()->findPosturo(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->data.size(), 40 * 8);
    // The refused process sent nothing to the plate.
    const auto commands = m_sim->commands();
    EXPECT_EQ(std::count(commands.begin() + static_cast<std::ptrdiff_t>(commandsBefore),
                         commands.end(), std::string("ST")),
              0);
}

} // namespace

// The simulated force plate for the training tests: a data folder made by `equorix-db
// init`, the plate on a pseudo-terminal named in VELTRA.INI, streaming a scripted path,
// and the library started on it; with a log of the feed's library calls.
//
// The library fixes its application folder when it is loaded, so a test program works in
// the one folder ctest gives it (EQUORIX_HOME).
#pragma once

#include "TAcqCg.h"

#include "ForcePlateSim.h"
#include "Source.h"

#include <veltra.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace training::test {

inline constexpr int kSimPort = 3;
inline constexpr int kDeadlineMs = 60000;

// The patient leans from 30 mm on the left to 30 mm on the right, 0.5 mm per frame of the
// plate, 20 mm forward; the path starts again with each stream.
class LeanToTheRight : public fpsim::Source
{
public:
    static constexpr double kStartMm = -30.0;
    static constexpr double kStepMm = 0.5;
    static constexpr double kForwardMm = 20.0;
    static constexpr double kLoadN = 700.0;

    void restart(int) override
    {
        std::lock_guard lock(m_mutex);
        m_frame = 0;
    }
    fpsim::CopPoint next() override
    {
        std::lock_guard lock(m_mutex);
        const double x = std::min(-kStartMm, kStartMm + kStepMm * m_frame++);
        return {x, kForwardMm, kLoadN};
    }

private:
    std::mutex m_mutex;
    int m_frame = 0;
};

// The library calls of the feed, with a log of their order.
struct LoggedCalls
{
    std::vector<char> log; // 's' start, 'r' read, 'h' halt

    TAcqCg::Calls calls()
    {
        const TAcqCg::Calls library = TAcqCg::libraryCalls();
        return {[this, library] {
                    log.push_back('s');
                    return library.start();
                },
                [this, library](float *x, float *y, float *w) {
                    log.push_back('r');
                    return library.read(x, y, w);
                },
                [this, library] {
                    log.push_back('h');
                    return library.stop();
                }};
    }
    int count(char what) const { return int(std::count(log.begin(), log.end(), what)); }
};

class PlateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = qEnvironmentVariable("EQUORIX_HOME");
        ASSERT_FALSE(m_app.isEmpty());
        QDir(m_app + QStringLiteral("/DATA")).removeRecursively();
        for (const char *file : {"aliases.ini", "VELTRA.INI", "_veltra.log"})
            QFile::remove(m_app + QLatin1Char('/') + QLatin1String(file));
        QProcess tool;
        tool.start(QStringLiteral(VT_BIN_DIR "/equorix-db"),
                   {QStringLiteral("init"), m_app + QStringLiteral("/DATA"),
                    QStringLiteral("--alias"), QStringLiteral("EQUORIX")});
        ASSERT_TRUE(tool.waitForFinished(kDeadlineMs));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

        fpsim::Options options;
        options.linkType = 2;
        options.source = m_source ? m_source : m_path;
        m_sim = std::make_unique<fpsim::ForcePlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        QFile ini(m_app + QStringLiteral("/VELTRA.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[PlatePosturo]\r\nTypePlate=2\r\nPortComm=3\r\nVisuRealTime=1\r\n");
        ini.close();
        ASSERT_TRUE(m_sim->writePortsEntry(ini.fileName().toStdString(), kSimPort));
        VTSetProPlate(0);
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), VT_OK);
    }
    void TearDown() override
    {
        VTExit();
        m_sim.reset();
    }

    // Waits, running events, until the plate no longer streams.
    bool plateHalted()
    {
        QDeadlineTimer deadline(kDeadlineMs);
        while (m_sim->streamRate() != 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return m_sim->streamRate() == 0;
    }

    QString m_app;
    std::shared_ptr<LeanToTheRight> m_path = std::make_shared<LeanToTheRight>();
    // A test's own path instead of the lean to the right, set before SetUp.
    std::shared_ptr<fpsim::Source> m_source;
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
};

} // namespace training::test

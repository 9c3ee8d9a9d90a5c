// The centre-of-pressure feed against the library on the simulated force plate, which
// streams a scripted path: the samples reach the game in the path's order, events run
// between two samples, and after pause or stop the plate halts and nothing more is read.
//
// The library fixes its application folder when it is loaded, so the test works in the one
// folder ctest gives this program (EQUORIX_HOME).
#include "Playfield.h"
#include "TAcqCg.h"

#include "ForcePlateSim.h"
#include "Source.h"

#include <veltra.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

using namespace training;

namespace {

constexpr int kSimPort = 3;
constexpr int kDeadlineMs = 60000;
constexpr int kSamplesPerRun = 25;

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

class CopFeed : public ::testing::Test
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
        options.source = m_path;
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
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
};

TEST_F(CopFeed, TheScriptedPathReachesTheGameAndStopEndsTheReads)
{
    LoggedCalls calls;
    TAcqCg feed(calls.calls());
    std::vector<QPoint> points;
    std::vector<float> xs;
    const QSize field(400, 300);
    int timerTurns = 0;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // A game timer, served between two samples.
        ++timerTurns;
        if (feed.samples() >= kSamplesPerRun) {
            stopper.stop();
            feed.stop();
        }
    });
    stopper.start(0);

    ASSERT_EQ(feed.start([&](float x, float y) {
        xs.push_back(x);
        points.push_back(targetPoint(x, y, field));
        EXPECT_NEAR(y, LeanToTheRight::kForwardMm, 2.0);
    }),
              VT_OK);

    ASSERT_GE(int(xs.size()), kSamplesPerRun - 1);
    EXPECT_GT(timerTurns, 0);
    // The path's order: left to right, each sample at or right of the one before.
    EXPECT_NEAR(xs.front(), LeanToTheRight::kStartMm, 10.0);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_GE(xs[i], xs[i - 1] - 0.5f) << i;
    EXPECT_GT(xs.back(), xs.front());
    // 20 mm forward: above the playfield's origin (two thirds of 300 px down).
    for (const QPoint &p : points)
        EXPECT_NEAR(p.y(), 200 - 300 * 20 / 173, 4);

    // Stopped: the plate halts and the last call was the halt.
    EXPECT_TRUE(plateHalted());
    EXPECT_EQ(calls.log.back(), 'h');
    const int reads = calls.count('r');
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.count('r'), reads);
    EXPECT_EQ(calls.count('h'), 1);
    std::cout << "[ measured ] " << feed.samples() << " samples in " << feed.reads() << " reads, "
              << feed.samplesPerSecond() << " samples per second" << std::endl;
}

TEST_F(CopFeed, PauseHaltsThePlateAndAResumeStreamsThePathAgain)
{
    LoggedCalls calls;
    TAcqCg feed(calls.calls());
    int moves = 0;
    QTimer pauser;
    QObject::connect(&pauser, &QTimer::timeout, [&] {
        if (feed.samples() >= kSamplesPerRun / 2) {
            pauser.stop();
            feed.pause();
        }
    });
    pauser.start(0);
    ASSERT_EQ(feed.start([&](float, float) { ++moves; }), VT_OK);
    EXPECT_TRUE(plateHalted());
    EXPECT_EQ(calls.log.back(), 'h');
    const int movesAtPause = moves;
    EXPECT_GT(movesAtPause, 0);

    // "Pause" released: the stream starts again and the path with it; then the game ends.
    float firstX = 0.0f;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (feed.samples() >= kSamplesPerRun / 2) {
            stopper.stop();
            feed.stop();
        }
    });
    stopper.start(0);
    ASSERT_EQ(feed.start([&](float x, float) {
        if (moves++ == movesAtPause)
            firstX = x;
    }),
              VT_OK);
    EXPECT_GT(moves, movesAtPause);
    EXPECT_NEAR(firstX, LeanToTheRight::kStartMm, 10.0);
    EXPECT_TRUE(plateHalted());
    EXPECT_EQ(calls.count('s'), 2);
    EXPECT_EQ(calls.count('h'), 2);
    EXPECT_EQ(calls.log.back(), 'h');
}

} // namespace

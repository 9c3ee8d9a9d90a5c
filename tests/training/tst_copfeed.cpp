// The centre-of-pressure feed against the library on the simulated force plate, which
// streams a scripted path: the samples reach the game in the path's order, events run
// between two samples, and after pause or stop the plate halts and nothing more is read.
#include "Playfield.h"
#include "TAcqCg.h"

#include "PlateFixture.h"

#include <veltra.h>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

using namespace training;
using namespace training::test;

namespace {

constexpr int kSamplesPerRun = 25;

using CopFeed = PlateFixture;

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

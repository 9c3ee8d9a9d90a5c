// The live centre-of-pressure trace without a window: pixels of a centre, the warning and
// alarm of a point against the limits, and the segments of the pen.
#include "LiveTrace.h"

#include <gtest/gtest.h>

namespace {

using namespace vt::podo;

TEST(LiveTrace, CentreFallsInTheMiddleOfItsCell)
{
    // 4 x 2 cells over 400 x 100 pixels: cells of 100 x 50.
    const auto p = livePixel({true, 1.5f, 0.0f}, 4, 2, 400, 100);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 200);
    EXPECT_EQ(p->y, 25);
    EXPECT_FALSE(livePixel({false, 1.0f, 1.0f}, 4, 2, 400, 100));
    EXPECT_FALSE(livePixel({true, 1.0f, 1.0f}, 0, 2, 400, 100));
    EXPECT_FALSE(livePixel({true, 1.0f, 1.0f}, 4, 0, 400, 100));
}

TEST(LiveTrace, FirstCrossedLimitGivesTheWarningAndItsAlarm)
{
    const LiveLimits limits{100, 50, 300, 150};
    struct Case
    {
        LivePixel point;
        LiveWarning warning;
        LiveAlarm alarm;
    };
    const Case cases[] = {
        {{200, 100}, LiveWarning::None, LiveAlarm::None},
        {{100, 50}, LiveWarning::None, LiveAlarm::None}, // on the edges: inside
        {{99, 100}, LiveWarning::Left, LiveAlarm::Lateral},
        {{301, 100}, LiveWarning::Right, LiveAlarm::Lateral},
        {{200, 49}, LiveWarning::Up, LiveAlarm::AnteroPosterior},
        {{200, 151}, LiveWarning::Down, LiveAlarm::AnteroPosterior},
        // Left of and above: only the left warning and the lateral alarm.
        {{10, 10}, LiveWarning::Left, LiveAlarm::Lateral},
        {{310, 160}, LiveWarning::Right, LiveAlarm::Lateral},
    };
    for (const Case &c : cases) {
        const LiveWarning w = liveWarning(c.point, limits);
        EXPECT_EQ(w, c.warning) << c.point.x << "," << c.point.y;
        EXPECT_EQ(liveAlarm(w), c.alarm) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(liveWarning({0, 0}, std::nullopt), LiveWarning::None);
}

TEST(LiveTrace, AResetStartsTheNextSegmentFromTheNextPoint)
{
    LivePen pen;
    EXPECT_FALSE(pen.moveTo({1, 1}));
    const auto segment = pen.moveTo({5, 6});
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->x, 1);
    EXPECT_EQ(segment->y, 1);
    pen.reset();
    EXPECT_FALSE(pen.moveTo({9, 9}));
    const auto next = pen.moveTo({3, 4});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->x, 9);
    EXPECT_EQ(next->y, 9);
}

} // namespace

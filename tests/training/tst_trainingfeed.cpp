// The playfield mapping, the movement modes with clamping and trail, and the sampling loop
// of the centre-of-pressure feed over scripted library calls.
#include "Playfield.h"
#include "TAcqCg.h"

#include <veltra_results.h>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace training;

namespace {

// On this field one unit of x is 4 pixels and one unit of y about 1.73, with y growing upwards on
// the plate and downwards on the screen.
const QSize kField(400, 300); // (0, 0) lands on (200, 200)
constexpr int kSide = 20;     // the steered object, square

// The arguments are the top left corner, so on kField the farthest position inside is (380, 280).
QRect at(int left, int top)
{
    return {left, top, kSide, kSide};
}

// ---- Target point -------------------------------------------------------------------------

TEST(Playfield, TargetPointOfASample)
{
    // For (10, 17.3), x gives 200 + 10 * 4 = 240 and y gives 200 - 30 = 170. The two cases at
    // 0.125 fix the rounding: 200.5 goes up to 201 and 199.5 to 200, so truncation would fail both
    // the latter and the odd sizes.
    const struct
    {
        float x, y;
        QSize size;
        QPoint expected;
    } kCases[] = {
        {0.0f, 0.0f, kField, {200, 200}},         // mid-width, two thirds down
        {50.0f, 0.0f, kField, {400, 200}},        // right edge
        {-50.0f, 0.0f, kField, {0, 200}},         // left edge
        {0.0f, 115.3f, kField, {200, 0}},         // top edge
        {0.0f, -57.7f, kField, {200, 300}},       // bottom edge
        {10.0f, 17.3f, kField, {240, 170}},       // both axes
        {0.125f, 0.0f, kField, {201, 200}},       // 200.5: half away from zero
        {-0.125f, 0.0f, kField, {200, 200}},      // 199.5
        {0.0f, 0.0f, QSize(101, 301), {51, 201}}, // odd sizes: 50.5 and 200.67
        {25.0f, 0.0f, QSize(0, 0), {0, 0}},       // an empty playfield
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.x << ", " << c.y << " on " << c.size.width() << "x" << c.size.height());
        EXPECT_EQ(targetPoint(c.x, c.y, c.size), c.expected);
    }
}

TEST(Playfield, SamplesFarOutsideThePlateStayFiniteAndOnTheirSide)
{
    // Converting a float beyond the range of int is undefined in C++, so the mapping has to bound
    // the value first. The test asks only that the point stays beyond the right edge of the field,
    // not where it lands.
    const float huge = std::numeric_limits<float>::max();
    const QPoint right = targetPoint(huge, -huge, kField);
    EXPECT_GT(right.x(), kField.width());
    EXPECT_GT(right.y(), kField.height());
    const QPoint left = targetPoint(-huge, huge, kField);
    EXPECT_LT(left.x(), 0);
    EXPECT_LT(left.y(), 0);
}

// ---- Movement modes -----------------------------------------------------------------------

TEST(Playfield, ModesOfTheStoredValues)
{
    EXPECT_EQ(moveModeFromValue(0), MoveMode::Absolute);
    EXPECT_EQ(moveModeFromValue(3), MoveMode::DifferentialTrail);
    // Values outside 0 to 3, on either side, fall back to Absolute.
    EXPECT_EQ(moveModeFromValue(4), MoveMode::Absolute);
    EXPECT_EQ(moveModeFromValue(-1), MoveMode::Absolute);
    // Steering and trail are independent properties: each of these modes has one of them and lacks
    // the other.
    EXPECT_TRUE(isDifferential(MoveMode::Differential) && hasTrail(MoveMode::AbsoluteTrail));
    EXPECT_FALSE(isDifferential(MoveMode::AbsoluteTrail) || hasTrail(MoveMode::Differential));
}

TEST(Playfield, OneSampleMovesTheObjectAndClampsItAtEachEdge)
{
    // Differs from the step of 5 used for trails and does not divide the distances to the edges,
    // so a clamped move cannot pass for a plain one: 378 + 7 is 385, held at 380.
    constexpr int kStep = 7;
    // In the absolute mode the target (240, 200) less half the side gives (230, 190), and a target
    // at x 440 gives 430, held at 380. In the differential mode the size of the lean does not
    // count: 0.1 and 40 both move one step. In "absolute x only" a y of 0.001 is too small to
    // shift the target, but makes the sample non-zero, so the object does move to the centre.
    const struct
    {
        const char *what;
        MoveMode mode;
        QRect start;
        float x, y;
        QRect expected;
    } kCases[] = {
        // Absolute: centred on the target point, then inside the playfield.
        {"absolute", MoveMode::Absolute, at(0, 0), 10.0f, 0.0f, at(230, 190)},
        {"absolute right edge", MoveMode::Absolute, at(0, 0), 60.0f, 0.0f, at(380, 190)},
        {"absolute left edge", MoveMode::Absolute, at(100, 0), -60.0f, 0.0f, at(0, 190)},
        {"absolute top edge", MoveMode::Absolute, at(0, 100), 0.0f, 120.0f, at(190, 0)},
        {"absolute bottom edge", MoveMode::Absolute, at(0, 0), 0.0f, -60.0f, at(190, 280)},
        {"absolute x only", MoveMode::Absolute, at(5, 5), 0.0f, 1.0e-3f, at(190, 190)},
        // Differential: one step per axis towards the lean, none on an axis at exactly 0.
        {"right", MoveMode::Differential, at(100, 100), 3.0f, 0.0f, at(107, 100)},
        {"left", MoveMode::Differential, at(100, 100), -3.0f, 0.0f, at(93, 100)},
        {"forward is up", MoveMode::Differential, at(100, 100), 0.0f, 2.0f, at(100, 93)},
        {"backward is down", MoveMode::Differential, at(100, 100), 0.0f, -2.0f, at(100, 107)},
        {"diagonal", MoveMode::Differential, at(100, 100), 0.1f, 40.0f, at(107, 93)},
        {"right edge", MoveMode::Differential, at(378, 100), 3.0f, 0.0f, at(380, 100)},
        {"left edge", MoveMode::Differential, at(2, 100), -3.0f, 0.0f, at(0, 100)},
        {"top edge", MoveMode::Differential, at(100, 3), 0.0f, 2.0f, at(100, 0)},
        {"bottom edge", MoveMode::Differential, at(100, 278), 0.0f, -2.0f, at(100, 280)},
        {"trail modes move the head alike", MoveMode::DifferentialTrail, at(100, 100), 3.0f, 0.0f,
         at(107, 100)},
        {"absolute trail", MoveMode::AbsoluteTrail, at(0, 0), 10.0f, 0.0f, at(230, 190)},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so the head is the result of exactly one sample.
        SteeredObject object(c.mode, c.start, 5, kStep);
        EXPECT_TRUE(object.move(c.x, c.y, kField));
        EXPECT_EQ(object.head(), c.expected);
    }
}

TEST(Playfield, AZeroOrUnreadableSampleMovesNothingInEveryMode)
{
    // NaN compares unequal to 0, so a test for the zero sample alone would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int value = 0; value < kMoveModeCount; ++value) {
        SCOPED_TRACE(value);
        SteeredObject object(moveModeFromValue(value), at(50, 60), 5, 7);
        // A real move first sets the head apart from the images behind it. A refused sample that
        // still shifted the trail would then show in images().
        ASSERT_TRUE(object.move(10.0f, 10.0f, kField));
        const std::vector<QRect> before = object.images();
        EXPECT_FALSE(object.move(0.0f, 0.0f, kField));
        EXPECT_FALSE(object.move(nan, 1.0f, kField));
        EXPECT_FALSE(object.move(1.0f, -inf, kField));
        EXPECT_EQ(object.images(), before);
    }
}

TEST(Playfield, TrailImagesFollowTheHeadOneSampleBehindEachOther)
{
    constexpr int kStep = 5;
    constexpr int kTrail = 10;
    constexpr int kMoves = 12;
    // Twelve moves for ten images, so none is left at the start: the head ends at 160 and the last
    // image, nine samples behind, at 115. The right edge at 380 is not reached, so no clamping
    // disturbs the spacing.
    SteeredObject object(MoveMode::DifferentialTrail, at(100, 100), kTrail, kStep);
    ASSERT_EQ(object.images().size(), size_t(kTrail));
    for (int i = 0; i < kMoves; ++i)
        object.move(1.0f, 0.0f, kField);
    for (int i = 0; i < kTrail; ++i)
        EXPECT_EQ(object.images()[size_t(i)], at(100 + kStep * (kMoves - i), 100)) << i;

    // Fewer moves than images: the farthest images wait at the start.
    SteeredObject absolute(MoveMode::AbsoluteTrail, at(0, 0), 5, kStep);
    for (const float x : {10.0f, 20.0f, 30.0f})
        absolute.move(x, 0.0f, kField);
    // The targets for x 10, 20 and 30 give lefts of 230, 270 and 310, newest first. Two of the
    // five images have not yet received a position.
    const std::vector<QRect> trail{at(310, 190), at(270, 190), at(230, 190), at(0, 0), at(0, 0)};
    EXPECT_EQ(absolute.images(), trail);

    // Without a trail mode the object is its head alone.
    EXPECT_EQ(SteeredObject(MoveMode::Differential, at(0, 0), 10, kStep).images().size(), 1u);
}

// ---- Sampling loop ------------------------------------------------------------------------

// Library calls that answer reads from a script and log every call in order.
struct ScriptedPlate
{
    // One answer of the plate: the library's result code and the values handed over when that code
    // is VT_OK.
    struct Read
    {
        int32_t result;
        float x, y, w;
    };
    std::vector<Read> script;
    // Index of the next answer. The tests compare it with script.size() to learn that the script
    // has been used up.
    size_t next = 0;
    std::vector<char> log; // 's' start, 'r' read, 'h' halt
    int32_t startResult = VT_OK;

    // The three functions hold this pointer, so the plate must stay in place and outlive the feed;
    // the tests declare it first.
    TAcqCg::Calls calls()
    {
        return {[this] {
                    log.push_back('s');
                    return startResult;
                },
                [this](float *x, float *y, float *w) {
                    log.push_back('r');
                    // Past the end the plate reports no frame, so the loop idles without new
                    // samples until a timer stops it.
                    if (next >= script.size())
                        return int32_t(VT_ERR_NO_FRAME);
                    const Read &r = script[next++];
                    // A failed read leaves the caller's variables as they were, whatever values
                    // the script holds for it.
                    if (r.result == VT_OK) {
                        *x = r.x;
                        *y = r.y;
                        *w = r.w;
                    }
                    return r.result;
                },
                [this] {
                    log.push_back('h');
                    return int32_t(VT_OK);
                }};
    }
    int count(char what) const { return int(std::count(log.begin(), log.end(), what)); }
};

// Runs action from the event loop as soon as done() holds (looked at between samples).
using Check = std::function<bool()>;
// TAcqCg::start() returns only when its loop ends, so the action that ends it must be armed
// beforehand. The zero interval makes the timer fire on each turn of the event loop. Calling this
// again on the same timer adds a connection and keeps the old one, so an earlier condition must
// not become true again.
void whenever(QTimer &timer, const Check &done, const std::function<void()> &action)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer, done, action] {
        if (done()) {
            // Stopped before the action, so that events handled within the action cannot run it a
            // second time.
            timer.stop();
            action();
        }
    });
    timer.start(0);
}

TEST(SamplingLoop, FreshSamplesReachTheGameUntilStopAndNoReadFollows)
{
    ScriptedPlate plate;
    // Four good reads, of which one is (0, 0), and one failure in between.
    plate.script = {{VT_OK, 1.0f, 2.0f, 600.0f},
                    {VT_ERR_NO_FRAME, 9.0f, 9.0f, 9.0f},
                    {VT_OK, 0.0f, 0.0f, 0.5f},
                    {VT_OK, -3.0f, 4.0f, 610.0f},
                    {VT_OK, 0.0f, -1.0f, 605.0f}};
    TAcqCg feed(plate.calls());
    std::vector<std::pair<float, float>> moves;
    QTimer timer;
    whenever(
        timer, [&] { return plate.next == plate.script.size(); }, [&] { feed.stop(); });

    // Blocks here until the timer's stop() ends the loop; moves is complete once it returns.
    EXPECT_EQ(feed.start([&](float x, float y) { moves.emplace_back(x, y); }), VT_OK);

    // The failed read and the (0, 0) sample move nothing; the others arrive in order.
    using Move = std::pair<float, float>;
    const std::vector<Move> expected{{1.0f, 2.0f}, {-3.0f, 4.0f}, {0.0f, -1.0f}};
    EXPECT_EQ(moves, expected);
    // The (0, 0) sample counts as received though the game is not told of it; the failed read does
    // not count.
    EXPECT_EQ(feed.samples(), 4);
    EXPECT_FALSE(feed.running());
    EXPECT_FALSE(feed.streaming());
    EXPECT_EQ(plate.log.front(), 's');
    EXPECT_EQ(plate.log.back(), 'h'); // nothing read after the halt
    EXPECT_EQ(plate.count('h'), 1);
    // Stopping keeps the last sample readable.
    EXPECT_EQ(feed.x(), 0.0f);
    EXPECT_EQ(feed.y(), -1.0f);
    EXPECT_EQ(feed.w(), 605.0f);

    // A second stop (the window closing after "Stop") halts nothing more.
    feed.stop();
    // Lets anything the second stop might have queued run before the halts are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(plate.count('h'), 1);
}

TEST(SamplingLoop, AFailedReadKeepsTheLastSample)
{
    ScriptedPlate plate;
    // The failure comes last, so zeros here would mean that it had overwritten the good sample.
    plate.script = {{VT_OK, 5.0f, 6.0f, 700.0f}, {VT_ERR_NO_FRAME, 0.0f, 0.0f, 0.0f}};
    TAcqCg feed(plate.calls());
    QTimer timer;
    whenever(
        timer, [&] { return plate.next == plate.script.size(); }, [&] { feed.stop(); });
    feed.start([](float, float) {});
    EXPECT_EQ(feed.x(), 5.0f);
    EXPECT_EQ(feed.y(), 6.0f);
    EXPECT_EQ(feed.w(), 700.0f);
}

TEST(SamplingLoop, PauseHaltsThePlateAndAStartFromTheLoopResumesIt)
{
    ScriptedPlate plate;
    // x runs from 1 to 6, so no sample is dropped as (0, 0) and moves must equal the number of
    // good reads.
    for (int i = 1; i <= 6; ++i)
        plate.script.push_back({VT_OK, float(i), 0.0f, 600.0f});
    TAcqCg feed(plate.calls());
    int moves = 0;
    const auto handler = [&](float, float) { ++moves; };
    QTimer pause;
    QTimer stop;
    // The condition is an equality, which works because the loop lets events run between reads;
    // two reads in one turn could step past 2 unnoticed.
    whenever(
        pause, [&] { return plate.next == 2; },
        [&] {
            feed.pause();
            // "Pause" released before the loop's next turn: that loop goes on, none nests.
            EXPECT_EQ(feed.start(handler), VT_OK);
        });
    whenever(
        stop, [&] { return plate.next == plate.script.size(); }, [&] { feed.stop(); });

    feed.start(handler);

    // All six samples arrive, so the pause and restart lose none and repeat none.
    EXPECT_EQ(moves, 6);
    const std::string log(plate.log.begin(), plate.log.end());
    // Start, two reads, then the halt before the second start: the plate is not started again
    // while still streaming.
    EXPECT_EQ(log.substr(0, 5), "srrhs"); // halted after the pause, started again
    EXPECT_EQ(log.back(), 'h');
    EXPECT_EQ(plate.count('s'), 2);
    // One halt for the pause and one for the final stop.
    EXPECT_EQ(plate.count('h'), 2);

    // A pause that ends the loop: a later start runs a new one.
    plate.script.push_back({VT_OK, 1.0f, 1.0f, 600.0f});
    // The script now has seven answers, so this fires after the new one. The first condition on
    // this timer, next == 2, cannot hold again, as next only grows.
    whenever(
        pause, [&] { return plate.next == plate.script.size(); }, [&] { feed.pause(); });
    feed.start(handler);
    // The new loop delivers the single added sample, and the pause then lets start() return
    // without a stop().
    EXPECT_EQ(moves, 7);
    EXPECT_EQ(plate.log.back(), 'h');
}

TEST(SamplingLoop, APlateThatDoesNotStartIsNeverRead)
{
    ScriptedPlate plate;
    plate.startResult = VT_ERR_PORT_CLOSED;
    TAcqCg feed(plate.calls());
    // The plate's own code is passed on and start() returns at once, so no timer is needed to end
    // a loop.
    EXPECT_EQ(feed.start([](float, float) {}), VT_ERR_PORT_CLOSED);
    EXPECT_EQ(plate.count('r'), 0);
    EXPECT_FALSE(feed.running());
    EXPECT_FALSE(feed.streaming());
    feed.stop();
    // A plate that did not start has nothing to halt, even when stop() is called.
    EXPECT_EQ(plate.count('h'), 0);
}

} // namespace

// The live centre-of-pressure trace without a window: pixels of a centre, the warning and
// alarm of a point against the limits, the segments of the pen, and the alarm sounds.
#include "AlarmSound.h"
#include "LiveTrace.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace vt::podo;

// A centre counts in cells from the middle of the first cell, so half a cell is added before
// scaling: (1.5 + 0.5) × 100 = 200 across and (0 + 0.5) × 50 = 25 down.
TEST(LiveTrace, CentreFallsInTheMiddleOfItsCell)
{
    // 4 x 2 cells over 400 x 100 pixels: cells of 100 x 50.
    const auto p = livePixel({true, 1.5f, 0.0f}, 4, 2, 400, 100);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 200);
    EXPECT_EQ(p->y, 25);
    // A centre marked as not valid, and a grid with no columns or no rows, give an empty result
    // rather than a pixel at some default place.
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
    // The points one pixel outside (99, 301, 49 and 151) and the one on the corner (100, 50) fix
    // the comparisons as strict: a point on a limit has not crossed it.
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
    // Without limits nothing can be crossed, even at (0, 0), which lies left of and above the
    // rectangle used in the table.
    EXPECT_EQ(liveWarning({0, 0}, std::nullopt), LiveWarning::None);
}

TEST(LiveTrace, AResetStartsTheNextSegmentFromTheNextPoint)
{
    LivePen pen;
    EXPECT_FALSE(pen.moveTo({1, 1}));
    // The pen returns the point it came from, and the argument is the end of the segment: here (1,
    // 1) to (5, 6).
    const auto segment = pen.moveTo({5, 6});
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->x, 1);
    EXPECT_EQ(segment->y, 1);
    pen.reset();
    // Had the reset kept the last point, this call would return (5, 6) and a line would join the
    // two traces.
    EXPECT_FALSE(pen.moveTo({9, 9}));
    const auto next = pen.moveTo({3, 4});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->x, 9);
    EXPECT_EQ(next->y, 9);
}


TEST(AlarmSound, TheTwoAlarmsArePcmWavesThatDiffer)
{
    const std::vector<uint8_t> lateral = alarmWave(LiveAlarm::Lateral);
    const std::vector<uint8_t> anteroPosterior = alarmWave(LiveAlarm::AnteroPosterior);
    EXPECT_TRUE(isPlayableWave(lateral));
    EXPECT_TRUE(isPlayableWave(anteroPosterior));
    EXPECT_NE(lateral, anteroPosterior);
    EXPECT_TRUE(alarmWave(LiveAlarm::None).empty());
    // Between a tenth of a second and a second of 16-bit mono sound, and not silent.
    for (const auto &wave : {lateral, anteroPosterior}) {
        // The samples start after a 44-byte header and take two bytes each. The subtraction is
        // unsigned, so a wave shorter than its header would wrap to a huge count and fail the
        // upper bound.
        const size_t samples = (wave.size() - 44) / 2;
        EXPECT_GT(samples, size_t(kAlarmSampleRateHz / 10));
        EXPECT_LT(samples, size_t(kAlarmSampleRateHz));
        int16_t loudest = 0;
        // The bound i + 1 keeps the two-byte copy inside the wave. The copy avoids reading a
        // 16-bit value through a byte pointer.
        for (size_t i = 44; i + 1 < wave.size(); i += 2) {
            int16_t v = 0;
            std::memcpy(&v, wave.data() + i, 2);
            loudest = std::max<int16_t>(loudest, v);
        }
        EXPECT_GT(loudest, 8000);
    }
}

TEST(AlarmSound, FilesThatAreNoPlayableWaveAreRefused)
{
    const std::vector<uint8_t> good = alarmWave(LiveAlarm::Lateral);
    struct Case
    {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> spoil;
    };
    // Writes a 32-bit value lowest byte first, as WAV fields are stored: 0xFFFFFFF0 becomes F0 FF
    // FF FF.
    auto put32 = [](std::vector<uint8_t> &w, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    // Each entry damages a good wave in one respect. The oversized fmt length also tests the
    // arithmetic: 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, which would look like a position inside
    // the file. Cutting at 36 bytes ends the file just after the fmt chunk.
    const Case cases[] = {
        {"empty", [](auto &w) { w.clear(); }},
        {"not RIFF", [](auto &w) { w[0] = 'X'; }},
        {"not WAVE", [](auto &w) { w[8] = 'A'; }},
        {"compressed format", [](auto &w) { w[20] = 2; }},
        {"24 bits", [](auto &w) { w[34] = 24; }},
        {"no channel", [](auto &w) { w[22] = 0; }},
        {"rate 0", [&](auto &w) { put32(w, 24, 0); }},
        {"data chunk beyond the file", [&](auto &w) { put32(w, 40, uint32_t(w.size())); }},
        {"fmt chunk beyond the file", [&](auto &w) { put32(w, 16, 0xFFFFFFF0u); }},
        {"cut inside the header", [](auto &w) { w.resize(30); }},
        {"no data chunk", [](auto &w) { w.resize(36); }},
        {"empty data", [&](auto &w) { put32(w, 40, 0); w.resize(44); }},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> wave = good;
        c.spoil(wave);
        EXPECT_FALSE(isPlayableWave(wave)) << c.what;
    }
    // A chunk the players skip (odd length, padded) before the data is fine.
    std::vector<uint8_t> withList(good.begin(), good.begin() + 36);
    // The chunk declares 3 bytes and carries a fourth as padding, so the data chunk starts at 36 +
    // 8 + 4 = 48. A reader that ignored the padding would look for it at 47.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    withList.insert(withList.end(), std::begin(list), std::end(list));
    withList.insert(withList.end(), good.begin() + 36, good.end());
    EXPECT_TRUE(isPlayableWave(withList));
}

} // namespace

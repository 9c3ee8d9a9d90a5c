// Force plate conversions and reply checks without a device.
#include "ForcePlateCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vt::devices;

// The pointer stays valid only while s lives unchanged, so pass a named string and not a
// temporary.
const uint8_t *bytes(const std::string &s)
{
    return reinterpret_cast<const uint8_t *>(s.data());
}

// One row of raw readings with the sample expected from them. The three sensors stand in the order
// left, right, front: x grows with the second one's share of the load and y with the third one's.
struct CopCase
{
    const char *name;
    SensorValues raw;
    SensorValues offsets;
    SensorCalibration calibration;
    float load;
    float x;
    float y;
    bool loaded;
};

TEST(CentreOfPressure, TableOfCases)
{
    // A sensor's load is (raw - offset) / coefficient, and a negative load counts as zero. For the
    // right sensor alone, 800 / 2 gives 400, x is (400 - 0) / 400 * 200 = 200, and y stays at its
    // rear value of -115.47. With the front sensor alone, y is 346.41 - 115.47 = 230.94. A zero
    // coefficient drops its sensor instead of dividing by it, so 1000, 1000, 5000 with {1, 1, 0}
    // weigh 2000.
    const CopCase cases[] = {
        {"raw equal to offsets is unloaded", {500, 600, 700}, {500, 600, 700}, {1, 1, 1},
         0.0f, 0.0f, 0.0f, false},
        {"two rear sensors equally loaded", {1500, 1600, 700}, {500, 600, 700}, {1, 1, 1},
         2000.0f, 0.0f, -115.47005208333333f, true},
        {"front sensor only", {0, 0, 1000}, {0, 0, 0}, {1, 1, 1}, 1000.0f, 0.0f,
         230.94010416666667f, true},
        {"right sensor only", {0, 800, 0}, {0, 0, 0}, {2, 2, 2}, 400.0f, 200.0f,
         -115.47005208333333f, true},
        {"negative loads count as zero", {0, 300, 0}, {100, 0, 100}, {1, 1, 1}, 300.0f,
         200.0f, -115.47005208333333f, true},
        {"load just under 1 is unloaded", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0.0f, 0.0f, 0.0f,
         false},
        {"zero coefficient adds no load", {1000, 1000, 5000}, {0, 0, 0}, {1, 1, 0}, 2000.0f,
         0.0f, -115.47005208333333f, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CopSample s = centreOfPressure(c.raw[0], c.raw[1], c.raw[2], c.offsets,
                                             c.calibration);
        // EXPECT_FLOAT_EQ allows a few units in the last place; the exact rounding is held by
        // IsComputedInSinglePrecision.
        EXPECT_FLOAT_EQ(s.load, c.load);
        EXPECT_FLOAT_EQ(s.xMm, c.x);
        EXPECT_FLOAT_EQ(s.yMm, c.y);
        EXPECT_EQ(s.loaded, c.loaded);
    }
}

TEST(CentreOfPressure, IsComputedInSinglePrecision)
{
    // Each step rounds to float, as the plate's results always have.
    const CopSample t = centreOfPressure(7, 11, 13, {0, 0, 0}, {0.3f, 0.7f, 0.9f});
    // The coefficients divide unevenly, so an intermediate in double could change the last bit of
    // the result.
    const float tg = 7 / 0.3f, td = 11 / 0.7f, tc = 13 / 0.9f;
    const float tw = tg + td + tc;
    // EXPECT_EQ and not EXPECT_FLOAT_EQ: the result has to match to the last bit, which also fixes
    // the order of the operations.
    EXPECT_EQ(t.xMm, (td - tg) / tw * 200.0f);
    EXPECT_EQ(t.yMm, tc / tw * 346.41015625f - 115.47005208333333f);
}

// A data frame is 13 bytes, three values of four hex digits and a carriage return; frame(1, 2, 3)
// gives 000100020003 and the return.
std::string frame(uint16_t g, uint16_t d, uint16_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X%04X%04X\r", g, d, c);
    return buf;
}

// Padded to 13 bytes, the length of a data frame, so that acknowledgements and data keep one frame
// grid.
const std::string kAck = "OK          \r";

// Offsets of zero and coefficients of one leave the readings unscaled. The value returned by
// decodeFrames goes to result: one more than the number of samples after a normal end, or -1 on a
// bad digit.
std::vector<DecodedSample> decodeAll(const std::string &stream, DecodeSettings settings,
                                     int32_t *result)
{
    std::vector<DecodedSample> out;
    *result = decodeFrames(bytes(stream), stream.size(), settings, {0, 0, 0}, {1, 1, 1},
                           [&](const DecodedSample &s) { out.push_back(s); });
    return out;
}

TEST(FrameDecoder, SkipsTwoFramesAndStopsAtDurationOrTornFrame)
{
    // The acknowledgement and the 9, 9, 9 frame take the two places that the decoder skips, so the
    // first sample has to come from k = 1.
    std::string stream = kAck + frame(9, 9, 9);
    for (uint16_t k = 1; k <= 10; ++k)
        stream += frame(k, 2 * k, 3 * k);
    int32_t result = 0;
    // 1 s at 5 Hz: five samples, the rest is ignored.
    auto samples = decodeAll(stream, {5, 1000, false}, &result);
    ASSERT_EQ(result, 6);
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[0].raw, (RawFrame{1, 2, 3}));
    EXPECT_EQ(samples[4].raw, (RawFrame{5, 10, 15}));

    // A stream cut inside the eighth frame yields seven samples and reads nothing beyond.
    const std::string torn = stream.substr(0, 2 * 13 + 7 * 13 + 6);
    // 40 Hz for 10 s leaves room for 400 samples, so here the data ends the walk and not the
    // duration.
    samples = decodeAll(torn, {40, 10000, false}, &result);
    EXPECT_EQ(result, 8);
    EXPECT_EQ(samples.size(), 7u);

    // A frame without its carriage return ends the walk.
    std::string shifted = stream;
    // Offset 77 is the carriage return of the fourth frame after the two skipped ones, which
    // leaves three samples.
    shifted[2 * 13 + 3 * 13 + 12] = 'X';
    samples = decodeAll(shifted, {40, 10000, false}, &result);
    EXPECT_EQ(samples.size(), 3u);
}

TEST(FrameDecoder, KeepsEverySecondFrameAndSkipsAcknowledgements)
{
    std::string stream = kAck + frame(9, 9, 9);
    for (uint16_t k = 1; k <= 8; ++k)
        stream += frame(k, k, k);
    int32_t result = 0;
    // With the last setting true, frames 1, 3, 5 and 7 are kept, so samples[1] holds 3 and
    // samples[3] holds 7.
    auto samples = decodeAll(stream, {5, 10000, true}, &result);
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[1].raw[0], 3);
    EXPECT_EQ(samples[3].raw[0], 7);

    // The first two acknowledgements fill the skipped places. The third stands between data
    // frames, where it must neither become a sample nor count as a bad digit.
    const std::string withAck = kAck + kAck + frame(1, 1, 1) + kAck + frame(2, 2, 2);
    samples = decodeAll(withAck, {10, 10000, false}, &result);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].raw[0], 2);
}

TEST(FrameDecoder, NonHexDigitEndsWithMinusOne)
{
    // The last frame has the right length and its carriage return, so only the G can end the walk.
    // The sample before it has already been handed over and stays in the list.
    const std::string stream = kAck + kAck + frame(1, 1, 1) + "00G000000000\r";
    int32_t result = 0;
    const auto samples = decodeAll(stream, {10, 10000, false}, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(samples.size(), 1u);
    // No data is a normal end with no samples, hence 1 and not -1.
    EXPECT_EQ(decodeFrames(nullptr, 0, {10, 1000, false}, {}, {1, 1, 1}, {}), 1);
}

TEST(ReplyBuffer, HoldsAtMost254Bytes)
{
    ReplyBuffer reply;
    const std::vector<uint8_t> chunk(81, 'A');
    EXPECT_TRUE(reply.append(chunk.data(), 81));
    EXPECT_TRUE(reply.append(chunk.data(), 81));
    EXPECT_TRUE(reply.append(chunk.data(), 81));
    // 243 + 12 is 255, one too many. A refused chunk is left out whole, so the size stays 243 and
    // a smaller chunk still fits.
    EXPECT_FALSE(reply.append(chunk.data(), 12)); // would reach 255
    EXPECT_EQ(reply.size(), 243u);
    EXPECT_TRUE(reply.append(chunk.data(), 11)); // exactly 254
    EXPECT_EQ(reply.size(), 254u);
    EXPECT_FALSE(reply.append(chunk.data(), 1));
}

TEST(Replies, StatusMemoryCalibrationAndZeroLoad)
{
    const std::string status = "V2.1 ABCDEFGHFP400-00123 ST=7FF   \r";
    ASSERT_EQ(status.size(), 35u);
    StatusInfo info;
    ASSERT_EQ(parseStatusReply(bytes(status), status.size(), info), VT_OK);
    EXPECT_EQ(info.firmware, "V2.1");
    EXPECT_EQ(info.identification, "FP400-00123");
    // 7FF is 2047, and 2047 * 20 / 4095 is about 9.998.
    EXPECT_DOUBLE_EQ(info.statusValue, 0x7FF * 20.0 / 4095.0);
    // One byte short of the 35 counts as no reply, while a full-length reply with a bad digit is a
    // bad reply.
    EXPECT_EQ(parseStatusReply(bytes(status), 34, info), VT_ERR_NO_REPLY);
    std::string badStatus = status;
    // Byte 29 is the middle digit of 7FF.
    badStatus[29] = 'x';
    EXPECT_EQ(parseStatusReply(bytes(badStatus), 35, info), VT_ERR_BAD_REPLY);

    char digits[2] = {};
    const std::string memoryByte = "OK          \r3F\r";
    EXPECT_EQ(parseMemoryByteReply(bytes(memoryByte), memoryByte.size(), digits), VT_OK);
    // The two digits come back as characters without a terminator, so the length has to be given.
    EXPECT_EQ(std::string(digits, 2), "3F");
    EXPECT_EQ(parseMemoryByteReply(bytes(memoryByte), 14, digits), VT_ERR_BAD_REPLY);
    const std::string notOk = "NO          \r3F\r";
    EXPECT_EQ(parseMemoryByteReply(bytes(notOk), notOk.size(), digits), VT_ERR_BAD_REPLY);

    CalibrationMemory memory;
    const std::string calibration = "0001F40003E80007D0150626";
    ASSERT_EQ(parseCalibrationMemory(bytes(calibration), 24, memory), VT_OK);
    // Each coefficient is six hex digits divided by 500: 0001F4 is 500 and gives 1.0, 0007D0 is
    // 2000 and gives 4.0. The last six characters are the date, returned with slashes put in.
    EXPECT_FLOAT_EQ(memory.coefficients[0], 1.0f);
    EXPECT_FLOAT_EQ(memory.coefficients[1], 2.0f);
    EXPECT_FLOAT_EQ(memory.coefficients[2], 4.0f);
    EXPECT_EQ(std::string(memory.date.data(), 8), "15/06/26");
    EXPECT_EQ(parseCalibrationMemory(bytes(calibration), 23, memory), VT_ERR_BAD_REPLY);

    SensorValues offsets{};
    const std::string zero = "2711000A0FA0\r";
    ASSERT_EQ(parseZeroLoadReply(bytes(zero), zero.size(), offsets), VT_OK);
    EXPECT_EQ(offsets, (SensorValues{10001, 10, 4000}));
    // Eleven bytes end inside the third value.
    EXPECT_EQ(parseZeroLoadReply(bytes(zero), 11, offsets), VT_ERR_BAD_REPLY);
}

} // namespace

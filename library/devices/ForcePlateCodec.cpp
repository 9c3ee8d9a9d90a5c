/*
 * Turns the bytes a force plate sends into loads, centres of pressure and status values, holding
 * no state outside ReplyBuffer. A recording goes through decodeFrames, which splits each frame
 * with parseSensorGroups and hands the three readings to centreOfPressure. The command replies
 * have a parser each, built on the same parseHex. The offsets from parseZeroLoadReply and the
 * coefficients from parseCalibrationMemory have the types and the sensor order that
 * centreOfPressure takes.
 */
#include "ForcePlateCodec.h"

#include "SampleCount.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt::devices {

namespace {

// Plate geometry: half the side (X lever of G and D) and the height of the triangle, mm.
constexpr float kHalfSideMm = 200.0f;
constexpr float kHeightMm = 346.41015625f;
constexpr float kCentroidToBaseMm = 115.47005208333333f; // kHeightMm / 3
constexpr float kLoadedThreshold = 1.0f;

float sensorLoad(int32_t raw, int32_t offset, float coefficient)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(coefficient > 0.0f))
        return 0.0f;
    const float load = static_cast<float>(raw - offset) / coefficient;
    // A reading below its offset would give a negative load; clamping it keeps the centre of
    // pressure inside the sensor triangle.
    return std::max(0.0f, load);
}

int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

bool startsWithOk(const uint8_t *data, size_t size)
{
    return size >= 2 && data[0] == 'O' && data[1] == 'K';
}

} // namespace

CopSample centreOfPressure(int32_t g, int32_t d, int32_t c, const SensorValues &offsets,
                           const SensorCalibration &calibration)
{
    const float lg = sensorLoad(g, offsets[0], calibration[0]);
    const float ld = sensorLoad(d, offsets[1], calibration[1]);
    const float lc = sensorLoad(c, offsets[2], calibration[2]);
    CopSample s;
    s.load = lg + ld + lc;
    // The threshold also keeps the divisions away from zero. With loads G 10, D 30, C 20 the sum
    // is 60, X = 20 / 60 * 200 = 66.7 mm and Y = 20 / 60 * 346.41 - 115.47 = 0.
    if (s.load >= kLoadedThreshold) {
        s.xMm = (ld - lg) / s.load * kHalfSideMm;
        s.yMm = lc / s.load * kHeightMm - kCentroidToBaseMm;
        s.loaded = true;
    }
    return s;
}

bool parseHex(const char *text, int count, uint32_t &value)
{
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return false;
        v = (v << 4) | static_cast<uint32_t>(digit);
    }
    // Stored only once every digit has passed, so a failure leaves the caller's value alone.
    value = v;
    return true;
}

bool parseSensorGroups(const uint8_t *frame, size_t size, RawFrame &raw)
{
    if (size < 12)
        return false;
    const char *text = reinterpret_cast<const char *>(frame);
    for (int k = 0; k < 3; ++k) {
        uint32_t v = 0;
        if (!parseHex(text + 4 * k, 4, v))
            return false;
        raw[static_cast<size_t>(k)] = static_cast<uint16_t>(v);
    }
    return true;
}

bool containsText(const uint8_t *data, size_t size, std::string_view needle)
{
    if (needle.empty())
        return true;
    const std::string_view hay(reinterpret_cast<const char *>(data), size);
    return hay.find(needle) != std::string_view::npos;
}

int32_t decodeFrames(const uint8_t *buffer, size_t size, const DecodeSettings &settings,
                     const SensorValues &offsets, const SensorCalibration &calibration,
                     const std::function<void(const DecodedSample &)> &sink)
{
    const int64_t limit = samplesForDuration(settings.durationMs, settings.frequencyHz);
    const size_t frame = kFrameBytes;
    // The first two frames after the start command are not samples.
    size_t pos = 2 * frame;
    // p is compared with size first because size - p is unsigned and would wrap once a skip has
    // moved past the end.
    auto frameAt = [&](size_t p) { return p <= size && size - p >= frame; };

    // Number of the next sample, hence the result of samples plus one: a buffer without any sample
    // frame returns 1.
    int32_t i = 1;
    while (frameAt(pos) && buffer[pos + frame - 1] == kCarriageReturn && i <= limit) {
        DecodedSample sample;
        if (!parseSensorGroups(buffer + pos, frame, sample.raw))
            return -1;
        sample.cop = centreOfPressure(sample.raw[0], sample.raw[1], sample.raw[2], offsets,
                                      calibration);
        if (sink)
            sink(sample);
        ++i;
        pos += frame;
        // With skipAlternate the samples come from offsets 26, 52, 78 and so on. The
        // acknowledgement test below then looks at the frame due next, and steps over one such
        // frame at most.
        if (settings.skipAlternate)
            pos += frame;
        if (frameAt(pos) && startsWithOk(buffer + pos, frame))
            pos += frame;
    }
    return i;
}

bool ReplyBuffer::append(const uint8_t *data, size_t size)
{
    if (m_size + size >= kCapacity)
        return false;
    // memcpy must not be given a null pointer, even for zero bytes.
    if (size > 0)
        std::memcpy(m_bytes.data() + m_size, data, size);
    m_size += size;
    return true;
}

int32_t parseStatusReply(const uint8_t *reply, size_t size, StatusInfo &info)
{
    constexpr size_t kStatusBytes = 35;
    if (size < kStatusBytes)
        return VT_ERR_NO_REPLY;
    const char *text = reinterpret_cast<const char *>(reply);
    uint32_t value = 0;
    if (!parseHex(text + 28, 3, value))
        return VT_ERR_BAD_REPLY;
    info.firmware = std::string_view(text, 4);
    info.identification = std::string_view(text + 13, 11);
    // Three digits reach 4095 at most, so the result runs from 0 to 20; "800" is 2048 and gives
    // about 10.
    info.statusValue = static_cast<double>(value) * 20.0 / 4095.0;
    return VT_OK;
}

int32_t parseMemoryByteReply(const uint8_t *reply, size_t size, char digits[2])
{
    if (!startsWithOk(reply, size) || size < 15)
        return VT_ERR_BAD_REPLY;
    uint32_t value = 0;
    const char *text = reinterpret_cast<const char *>(reply);
    // The parse only validates; the caller receives the two characters themselves, not the number.
    if (!parseHex(text + 13, 2, value))
        return VT_ERR_BAD_REPLY;
    digits[0] = text[13];
    digits[1] = text[14];
    return VT_OK;
}

int32_t parseCalibrationMemory(const uint8_t *digits, size_t size, CalibrationMemory &memory)
{
    constexpr size_t kDigits = 24;
    constexpr float kUnitsPerDigitValue = 0.002f;
    if (size < kDigits)
        return VT_ERR_BAD_REPLY;
    const char *text = reinterpret_cast<const char *>(digits);
    for (int k = 0; k < 3; ++k) {
        uint32_t v = 0;
        if (!parseHex(text + 6 * k, 6, v))
            return VT_ERR_BAD_REPLY;
        // "0003E8" is 1000 and gives a coefficient of about 2. Groups are stored as they are read,
        // so a bad later group leaves the earlier ones overwritten.
        memory.coefficients[static_cast<size_t>(k)] =
            static_cast<float>(static_cast<double>(v) * kUnitsPerDigitValue);
    }
    // Digits "010203" become "01/02/03"; the eight characters carry no terminating zero.
    const char date[8] = {text[18], text[19], '/', text[20], text[21], '/', text[22], text[23]};
    std::copy(std::begin(date), std::end(date), memory.date.begin());
    return VT_OK;
}

int32_t parseZeroLoadReply(const uint8_t *reply, size_t size, SensorValues &offsets)
{
    RawFrame raw{};
    if (!parseSensorGroups(reply, size, raw))
        return VT_ERR_BAD_REPLY;
    // Widened to signed 32 bits, so that subtracting an offset from a smaller reading goes
    // negative instead of wrapping.
    offsets = {raw[0], raw[1], raw[2]};
    return VT_OK;
}

} // namespace vt::devices

/*
 * Builds the alarm sounds in memory as complete WAV files and checks whether given bytes form a
 * WAV file that can be played. An alarm selects a table of tones, samplesOf turns the tones into
 * 16-bit samples, and toneWave writes a 44-byte header followed by those samples. The put and get
 * helpers work byte by byte, lowest byte first, so the layout does not depend on the machine's
 * byte order. No state is kept between calls.
 */
#include "AlarmSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vt::podo {

namespace {

constexpr Tone kLateralBeeps[] = {{1320.0, 110, 70}, {1320.0, 110, 0}};
constexpr Tone kAnteroPosteriorBeeps[] = {{660.0, 320, 0}};
// Peak amplitude as a share of full scale, and the ramp at each end of a beep that keeps
// it from clicking.
constexpr double kAmplitude = 0.5;
constexpr int kRampMs = 8;
constexpr int kFullScale = 32767;

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kFmtChunkBytes = 16;
constexpr size_t kHeaderBytes = 44;

void put16(std::vector<uint8_t> &out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t((v >> shift) & 0xFF));
}

void putTag(std::vector<uint8_t> &out, const char *tag)
{
    out.insert(out.end(), tag, tag + 4);
}

uint16_t get16(const uint8_t *p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t get32(const uint8_t *p)
{
    // Each byte is widened before its shift: a top byte of 128 or more, shifted by 24 as a plain
    // int, would run into the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::vector<int16_t> samplesOf(std::span<const Tone> beeps)
{
    std::vector<int16_t> samples;
    // Integer division: 22050 * 8 / 1000 gives a ramp of 176 samples. A 110 ms beep likewise has
    // 2425 samples, the half sample being dropped.
    const int ramp = kAlarmSampleRateHz * kRampMs / 1000;
    for (const Tone &beep : beeps) {
        const int length = kAlarmSampleRateHz * beep.lengthMs / 1000;
        for (int i = 0; i < length; ++i) {
            // Rises from 0 at the first sample to 1 at sample 176 and falls back to 0 at the last
            // one. A beep shorter than two ramps never reaches 1.
            const double envelope =
                std::min({1.0, double(i) / ramp, double(length - 1 - i) / ramp});
            const double phase = 2.0 * std::numbers::pi * beep.frequencyHz * i / kAlarmSampleRateHz;
            samples.push_back(
                int16_t(std::lround(kAmplitude * envelope * std::sin(phase) * kFullScale)));
        }
        samples.insert(samples.end(), size_t(kAlarmSampleRateHz * beep.silenceAfterMs / 1000),
                       int16_t{0});
    }
    return samples;
}

} // namespace

std::vector<uint8_t> alarmWave(LiveAlarm alarm)
{
    if (alarm == LiveAlarm::Lateral)
        return toneWave(kLateralBeeps);
    if (alarm == LiveAlarm::AnteroPosterior)
        return toneWave(kAnteroPosteriorBeeps);
    return {};
}

std::vector<uint8_t> toneWave(std::span<const Tone> tones)
{
    const std::vector<int16_t> samples = samplesOf(tones);
    const uint32_t dataBytes = uint32_t(samples.size() * sizeof(int16_t));
    const uint16_t blockAlign = kChannels * kBitsPerSample / 8;

    std::vector<uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header, hence 36 plus the sample bytes.
    put32(out, uint32_t(kHeaderBytes - 8) + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, kFmtChunkBytes);
    put16(out, kFormatPcm);
    put16(out, kChannels);
    put32(out, uint32_t(kAlarmSampleRateHz));
    put32(out, uint32_t(kAlarmSampleRateHz) * blockAlign);
    put16(out, blockAlign);
    put16(out, kBitsPerSample);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    return out;
}

bool isPlayableWave(std::span<const uint8_t> bytes)
{
    constexpr size_t kRiffHeader = 12;
    constexpr size_t kChunkHeader = 8;
    if (bytes.size() < kRiffHeader || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool formatOk = false;
    size_t at = kRiffHeader;
    // The subtraction cannot wrap, because at never passes the end of the bytes when the loop
    // comes round.
    while (bytes.size() - at >= kChunkHeader) {
        const uint8_t *chunk = bytes.data() + at;
        const uint64_t size = get32(chunk + 4);
        const size_t body = at + kChunkHeader;
        // Compared with the bytes left rather than added to body, so a huge declared size is
        // simply refused.
        if (size > bytes.size() - body)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < kFmtChunkBytes)
                return false;
            const uint8_t *f = bytes.data() + body;
            const uint16_t channels = get16(f + 2);
            const uint16_t bits = get16(f + 14);
            formatOk = get16(f) == kFormatPcm && (channels == 1 || channels == 2) &&
                       get32(f + 4) > 0 && (bits == 8 || bits == 16);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The first "data" chunk decides, so a "fmt " chunk has to come before it.
            return formatOk && size > 0;
        }
        // Chunks are padded to an even length.
        at = body + size_t(size) + size_t(size & 1);
        if (at > bytes.size())
            return false;
    }
    return false;
}

} // namespace vt::podo

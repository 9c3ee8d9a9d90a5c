// The alarm sounds of the live centre-of-pressure window, made here as WAV files (RIFF,
// PCM, 16-bit signed little-endian, mono): the lateral alarm is two short high beeps, the
// antero-posterior alarm one longer low tone, so that the practitioner tells them apart
// without looking.
#pragma once

#include "LiveTrace.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vt::podo {

inline constexpr int kAlarmSampleRateHz = 22050;

// File names of the alarms, as the window looks for them.
inline constexpr const char *kAlarmFileAnteroPosterior = "AlarmAnt.wav";
inline constexpr const char *kAlarmFileLateral = "AlarmLat.wav";

// One tone of a sound: its pitch and length, then the silence that follows it.
struct Tone
{
    double frequencyHz;
    int lengthMs;
    int silenceAfterMs;
};

// The whole WAV file of a sequence of tones (each ramped at both ends so that it does not
// click), at kAlarmSampleRateHz.
std::vector<uint8_t> toneWave(std::span<const Tone> tones);

// The whole WAV file of an alarm; empty for LiveAlarm::None.
std::vector<uint8_t> alarmWave(LiveAlarm alarm);

// Whether bytes hold a WAV file a player can open: a RIFF/WAVE header, a PCM "fmt " chunk
// (1 or 2 channels, 8 or 16 bits, a rate above 0) and a non-empty "data" chunk that lies
// inside the bytes. Chunks are walked with their declared sizes, bounds checked.
bool isPlayableWave(std::span<const uint8_t> bytes);

} // namespace vt::podo

// The sample count of a posturography recording. One rule serves the recorder (how many
// samples to take and which Duree to store with them), the questions about a stored trial
// (VTNbImg, VTGetDuree) and every copy of a trial's samples into a caller's buffer, so a
// buffer sized from one of them always holds what another one writes.
#pragma once

#include <cstdint>

namespace vt {

// A stored posturography sample: X then Y as IEEE singles (mm).
inline constexpr int64_t kPosturoSampleBytes = 8;

// Samples that durationMs at frequencyHz hold: durationMs x frequencyHz / 1000 rounded to
// the nearest whole sample (halves up), in exact integer arithmetic. 0 when either value
// is not positive.
int32_t samplesForDuration(int64_t durationMs, int64_t frequencyHz);

// The duration (ms, rounded) that count samples at frequencyHz cover: the Duree stored
// with them. Below 1000 Hz, samplesForDuration gives count back from it. 0 when the
// frequency is not positive.
int32_t durationForSamples(int64_t count, int64_t frequencyHz);

// Samples of a stored trial: those its Duree and Frequence give, but never more than its
// Data blob of dataBytes holds. A row written by another program (or damaged) may
// disagree with itself; every export answers and copies this count.
int32_t storedSampleCount(int64_t durationMs, int64_t frequencyHz, int64_t dataBytes);

} // namespace vt

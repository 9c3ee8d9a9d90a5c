/*
 * Converts between duration and sample count in integers, adding half the divisor before dividing
 * so that halves round up.
 */
#include "SampleCount.h"

#include <algorithm>
#include <limits>

namespace vt {

namespace {

constexpr int64_t kMsPerSecond = 1000;

int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t samplesForDuration(int64_t durationMs, int64_t frequencyHz)
{
    if (durationMs <= 0 || frequencyHz <= 0)
        return 0;
    // 1010 ms at 50 Hz: (50500 + 500) / 1000 gives 51 samples.
    return clampToInt32((durationMs * frequencyHz + kMsPerSecond / 2) / kMsPerSecond);
}

int32_t durationForSamples(int64_t count, int64_t frequencyHz)
{
    if (count <= 0 || frequencyHz <= 0)
        return 0;
    return clampToInt32((count * kMsPerSecond + frequencyHz / 2) / frequencyHz);
}

int32_t storedSampleCount(int64_t durationMs, int64_t frequencyHz, int64_t dataBytes)
{
    // Only whole samples count: 20 bytes hold 2, and a negative size holds none.
    const int64_t held = std::max<int64_t>(dataBytes, 0) / kPosturoSampleBytes;
    return clampToInt32(std::min<int64_t>(samplesForDuration(durationMs, frequencyHz), held));
}

} // namespace vt

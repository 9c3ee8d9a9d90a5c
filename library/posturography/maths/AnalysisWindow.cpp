/*
 * Turns two times in seconds into an ordered window, and that window into a sample range that
 * stays inside the trial.
 */
#include "AnalysisWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vt::posturo {

namespace {

int32_t truncSeconds(float seconds)
{
    if (std::isnan(seconds))
        return 0;
    const double t = std::trunc(static_cast<double>(seconds));
    // The clamp must come before the cast, because converting a double outside the int32 range,
    // infinities included, is undefined behaviour.
    return static_cast<int32_t>(std::clamp(t, double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

} // namespace

CutWindow cutWindow(float firstS, float secondS)
{
    // Only the first time is floored at 0 here: 5 and -3 become -3..5 after the swap, and
    // analysisRange raises that start to 0.
    CutWindow w{std::max(truncSeconds(firstS), 0), truncSeconds(secondS)};
    if (w.endS < w.startS)
        std::swap(w.startS, w.endS);
    return w;
}

SampleRange analysisRange(CutWindow window, int32_t frequencyHz, size_t sampleCount)
{
    if (window.startS == window.endS || frequencyHz <= 0)
        return {0, sampleCount};
    const auto lo = static_cast<int64_t>(std::min(window.startS, window.endS));
    const auto hi = static_cast<int64_t>(std::max(window.startS, window.endS));
    const auto total = static_cast<int64_t>(sampleCount);
    const int64_t first = std::clamp<int64_t>(std::max<int64_t>(lo, 0) * frequencyHz, 0, total);
    // At 40 Hz with 180 samples, window 2..5 starts at 80 and asks for 120 samples, cut to the 100
    // left.
    const int64_t count = std::clamp<int64_t>((hi - std::max<int64_t>(lo, 0)) * frequencyHz, 0,
                                              total - first);
    return {static_cast<size_t>(first), static_cast<size_t>(count)};
}

} // namespace vt::posturo

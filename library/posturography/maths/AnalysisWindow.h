// The analysis window: which samples of a loaded trial the parameters and graphs use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::posturo {

// Window in whole seconds, start <= end; 0 and 0 (any start = end) means the whole trial.
struct CutWindow
{
    int32_t startS = 0;
    int32_t endS = 0;
};

// The window set from two times in seconds: start := trunc(first) but at least 0,
// end := trunc(second), the two swapped when end < start. Values beyond the int32 range or
// not numbers are clamped (a non-number counts as 0).
CutWindow cutWindow(float firstS, float secondS);

struct SampleRange
{
    size_t first = 0;
    size_t count = 0;
};

// The samples of a trial inside the window: they start at start x f and count
// (end - start) x f whole samples; an empty window gives the whole trial. The range is
// kept inside the trial (a window running past its end is cut at the end).
SampleRange analysisRange(CutWindow window, int32_t frequencyHz, size_t sampleCount);

} // namespace vt::posturo

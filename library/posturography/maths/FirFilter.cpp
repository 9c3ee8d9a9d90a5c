/*
 * Filters the X and Y values of interleaved samples in place, each axis in its own pass. A plain
 * series takes the same path as a stream of one-float samples. The taps are looked up before
 * anything is written, so a false return leaves the data as it was.
 */
#include "FirFilter.h"

#include <vector>

namespace vt::posturo {

namespace {

// Filters the values at offset, offset + stride, ... of a float array.
void filterStrided(std::span<float> data, size_t offset, size_t stride, size_t count,
                   const std::array<double, kFirTapCount> &taps, bool keepHead)
{
    // The filter reads the 21 values before each output: work from an unfiltered copy so
    // outputs never feed later outputs.
    std::vector<float> input(count);
    for (size_t k = 0; k < count; ++k)
        input[k] = data[offset + k * stride];
    const auto tapCount = static_cast<size_t>(kFirTapCount);
    for (size_t k = 0; k < count; ++k) {
        float out = 0.0f;
        // The first full sum, at k = 21, covers inputs 0 to 20; the current value is not part of
        // it. For smaller k the unsigned index k - 21 would wrap.
        if (k >= tapCount) {
            double sum = 0.0;
            for (size_t i = 0; i < tapCount; ++i)
                sum += taps[i] * static_cast<double>(input[k - tapCount + i]);
            out = static_cast<float>(sum);
        } else if (keepHead) {
            out = input[k];
        }
        data[offset + k * stride] = out;
    }
}

} // namespace

bool firFilter(std::span<float> series, FilterKind kind, int32_t frequencyHz)
{
    return firFilterSamples(series, SampleLayout{1, 0}, kind, frequencyHz);
}

bool firFilterSamples(std::span<float> samples, SampleLayout layout, FilterKind kind,
                      int32_t frequencyHz)
{
    const FirTapSet *set = firTapSet(kind, frequencyHz);
    if (!set || layout.floatsPerSample <= 0)
        return false;
    const auto taps = expandTaps(*set);
    const auto stride = static_cast<size_t>(layout.floatsPerSample);
    // Integer division leaves an incomplete trailing sample unfiltered.
    const size_t count = samples.size() / stride;
    const bool keepHead = kind == FilterKind::LowPass;
    const auto xIndex = static_cast<size_t>(layout.forcePlateXIndex);
    filterStrided(samples, xIndex, stride, count, taps, keepHead);
    // Y directly follows X. One-float samples have no Y, and a second pass would index past the
    // end.
    if (layout.floatsPerSample > 1)
        filterStrided(samples, xIndex + 1, stride, count, taps, keepHead);
    return true;
}

} // namespace vt::posturo

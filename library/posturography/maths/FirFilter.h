// The 21-tap low-pass and high-pass stabilogram filters (cut-off 0.4 Hz).
#pragma once

#include "PosturoConstants.h"
#include "PosturoTypes.h"

#include <cstdint>
#include <span>

namespace vt::posturo {

// Filters one series in place: y(k) = sum_{i=0}^{20} h_i x(k - 21 + i) for k >= 21, computed
// from the unfiltered values; the first 21 values are kept (low-pass) or set to 0
// (high-pass). Returns false, leaving the series unchanged, when the kind is None or the
// frequency has no taps.
bool firFilter(std::span<float> series, FilterKind kind, int32_t frequencyHz);

// Filters the force-plate pair (X and Y separately) of every sample of a stream in place;
// the other pairs of a coupled sample are left alone. Same result as firFilter.
bool firFilterSamples(std::span<float> samples, SampleLayout layout, FilterKind kind,
                      int32_t frequencyHz);

} // namespace vt::posturo

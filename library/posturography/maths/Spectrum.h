// Windowed Fourier spectrum of one stabilogram axis.
//
// The transform is a radix-2 decimation-in-time FFT in single precision working on an array
// whose index 0 is unused and stays 0: the samples are loaded in bit-reversed order from
// index 1, so array index k + 1 holds the coefficient of frequency k * f / L. The length L
// is 2^round(log2 n): a window of n samples is zero-padded up to L or cut down to L.
#pragma once

#include "PosturoTypes.h"

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace vt::posturo {

// Places of the transform array: index 0 plus at most 4120 samples.
inline constexpr size_t kTransformPlaces = 4121;
// Largest window the spectrum accepts.
inline constexpr size_t kMaxSpectrumSamples = kTransformPlaces - 1;

// M = round(log2 n) (halves rounded up); the transform has 2^M points. n must be > 0.
int transformExponent(size_t sampleCount);

// Weight of sample t of n under a window.
double windowWeight(SpectrumWindow window, size_t t, size_t n);

// The transform of `samples` into `places` (at least 2^M + 1 entries, M the exponent for
// samples.size()): places[0] = 0 and places[1 + k] = sum_t x(t) e^(-2 pi i k t / L), with
// the samples beyond n zero and those beyond L ignored. No scaling.
void transform(std::span<const float> samples, std::span<std::complex<float>> places);

// Spectrum of one axis (values in the length unit): subtracts the mean, applies the window,
// transforms, scales the coefficients by 2/n and returns n/2 + 1 values: value 0 is 0 and
// value i >= 1 is the coefficient of frequency (i - 1) * f / n under the output kind.
// Empty when n is 0 or above kMaxSpectrumSamples.
std::vector<float> axisSpectrum(std::span<const float> axis, SpectrumOptions options);

} // namespace vt::posturo

/*
 * Computes the spectrum of one axis of samples with a power-of-two FFT. axisSpectrum checks the
 * sample count, removes the mean, multiplies by windowWeight and hands the prepared samples to
 * transform, then converts half of the coefficients to the output kind asked for. transform takes
 * its length from transformExponent and its permutation and twiddles from planFor, which builds
 * the tables of a length on first use. Those tables are the only state kept between calls.
 */
#include "Spectrum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace vt::posturo {

namespace {

constexpr int kMaxExponent = 12; // 4096 points: the largest that fits the 4121 places

// Bit-reversal permutation and twiddle factors of one transform length, built once.
struct Radix2Plan
{
    int exponent = 0;
    size_t length = 0;
    std::vector<uint32_t> bitReversed; // position of sample t in the array (minus 1)
    // Twiddles of every stage back to back: stage s (groups of 2^s) holds e^(-i theta),
    // theta = k 2 pi / 2^s for k < 2^(s-1), starting at index 2^(s-1) - 1.
    std::vector<float> twiddleRe;
    std::vector<float> twiddleIm;
};

// Both tables are laid out for the loops in transform. Position t gets its low bits mirrored: with
// exponent 3, t = 3 (011) goes to 6 (110). The twiddles add up to length - 1 entries, 1 + 2 + 4
// for 8 points, and exponent 0 has none.
Radix2Plan buildPlan(int exponent)
{
    Radix2Plan plan;
    plan.exponent = exponent;
    plan.length = size_t{1} << exponent;
    plan.bitReversed.resize(plan.length);
    for (size_t t = 0; t < plan.length; ++t) {
        uint32_t r = 0;
        for (int b = 0; b < exponent; ++b) {
            if (t & (size_t{1} << b))
                r |= 1u << (exponent - 1 - b);
        }
        plan.bitReversed[t] = r;
    }
    plan.twiddleRe.reserve(plan.length);
    plan.twiddleIm.reserve(plan.length);
    for (int s = 1; s <= exponent; ++s) {
        const size_t groupSize = size_t{1} << s;
        for (size_t k = 0; k < groupSize / 2; ++k) {
            const double theta = 2.0 * std::numbers::pi * static_cast<double>(k)
                                 / static_cast<double>(groupSize);
            plan.twiddleRe.push_back(static_cast<float>(std::cos(theta)));
            plan.twiddleIm.push_back(static_cast<float>(-std::sin(theta)));
        }
    }
    return plan;
}

// Threads asking for the same length wait until its one build is done, and the returned reference
// stays valid because the array is static. The exponent must lie in 0 to kMaxExponent; transform
// checks the upper bound before calling.
const Radix2Plan &planFor(int exponent)
{
    static std::array<Radix2Plan, kMaxExponent + 1> plans;
    static std::array<std::once_flag, kMaxExponent + 1> built;
    std::call_once(built[static_cast<size_t>(exponent)],
                   [exponent] { plans[static_cast<size_t>(exponent)] = buildPlan(exponent); });
    return plans[static_cast<size_t>(exponent)];
}

} // namespace

// 1400 samples give log2 = 10.45 and so 1024 points, dropping the last 376; 1500 give 10.55 and so
// 2048 points, padded with 548 zeros. Zero samples would put minus infinity into the cast, hence
// the precondition.
int transformExponent(size_t sampleCount)
{
    // log2 n is never exactly k + 0.5 for an integer n, so rounding has no tie to break.
    return static_cast<int>(std::floor(std::log2(static_cast<double>(sampleCount)) + 0.5));
}

double windowWeight(SpectrumWindow window, size_t t, size_t n)
{
    const double tt = static_cast<double>(t);
    const double nn = static_cast<double>(n);
    const double h = 2.0 * std::numbers::pi / nn;
    switch (window) {
    case SpectrumWindow::Naturel:
        return 1.0;
    case SpectrumWindow::Triangle:
        return 2.0 - 2.0 * tt / nn;
    case SpectrumWindow::Blackman:
        return 0.42 - 0.5 * std::cos(h * (tt - 0.5)) + 0.08 * std::cos(2.0 * h * (tt - 0.5));
    case SpectrumWindow::Cloche:
        // The taper covers the outer tenths: 5 h t reaches pi at t = 0.1 n, where the weight is (1
        // + 1) / 2 = 1 and meets the flat middle without a jump.
        if (tt <= 0.1 * nn || tt >= 0.9 * nn)
            return (1.0 - std::cos(5.0 * h * tt)) / 2.0;
        return 1.0;
    case SpectrumWindow::Sinus:
        return std::sin(h * tt / 2.0);
    case SpectrumWindow::Cosinus:
    case SpectrumWindow::Hanning:
        return (1.0 - std::cos(h * tt)) / 2.0;
    case SpectrumWindow::Parzen: {
        // u is 1 at the start and 0 in the middle. At t = n/4 it is 0.5 and both formulas give
        // 0.25, so the pieces join.
        const double u = std::abs(2.0 * tt / nn - 1.0);
        if (tt <= nn / 4.0 || tt >= 3.0 * nn / 4.0)
            return 2.0 * (1.0 - u) * (1.0 - u) * (1.0 - u);
        return 1.0 - 6.0 * u * u + 6.0 * u * u * u;
    }
    case SpectrumWindow::Hamming:
        return 0.08 + 0.46 * (1.0 - std::cos(h * tt));
    }
    return 1.0;
}

void transform(std::span<const float> samples, std::span<std::complex<float>> places)
{
    if (samples.empty())
        throw std::invalid_argument("transform of no samples");
    const int exponent = transformExponent(samples.size());
    if (exponent > kMaxExponent)
        throw std::invalid_argument("transform longer than 4096 points");
    const Radix2Plan &plan = planFor(exponent);
    const size_t length = plan.length;
    if (places.size() < length + 1)
        throw std::invalid_argument("transform array too small");

    // Bit-reversed loading from index 1; samples beyond n stay zero, beyond L are ignored.
    places[0] = {0.0f, 0.0f};
    std::fill(places.begin() + 1, places.begin() + 1 + static_cast<std::ptrdiff_t>(length),
              std::complex<float>{0.0f, 0.0f});
    const size_t loaded = std::min(samples.size(), length);
    for (size_t t = 0; t < loaded; ++t)
        places[1 + plan.bitReversed[t]] = {samples[t], 0.0f};

    // Butterflies: stage s combines pairs of 2^(s-1)-point transforms; the odd term is
    // turned by e^(-i theta), theta = k 2 pi / 2^s.
    // The complex array is read as interleaved (re, im) singles.
    float *a = reinterpret_cast<float *>(places.data() + 1);
    for (int s = 1; s <= exponent; ++s) {
        const size_t half = size_t{1} << (s - 1);
        const size_t groupSize = 2 * half;
        const float *wRe = plan.twiddleRe.data() + (half - 1);
        const float *wIm = plan.twiddleIm.data() + (half - 1);
        for (size_t g = 0; g < length; g += groupSize) {
            float *even = a + 2 * g;
            float *odd = a + 2 * (g + half);
            for (size_t k = 0; k < half; ++k) {
                // The transform runs in place, so all four inputs are copied before the writes
                // below overwrite them.
                const float orr = odd[2 * k];
                const float oi = odd[2 * k + 1];
                const float tr = orr * wRe[k] - oi * wIm[k];
                const float ti = orr * wIm[k] + oi * wRe[k];
                const float er = even[2 * k];
                const float ei = even[2 * k + 1];
                even[2 * k] = er + tr;
                even[2 * k + 1] = ei + ti;
                odd[2 * k] = er - tr;
                odd[2 * k + 1] = ei - ti;
            }
        }
    }
}

std::vector<float> axisSpectrum(std::span<const float> axis, SpectrumOptions options)
{
    const size_t n = axis.size();
    if (n == 0 || n > kMaxSpectrumSamples)
        return {};

    // The mean is removed before weighting; otherwise the window would spread a constant offset
    // into the low frequencies.
    double sum = 0.0;
    for (float v : axis)
        sum += v;
    const double mean = sum / static_cast<double>(n);
    std::vector<float> prepared(n);
    for (size_t t = 0; t < n; ++t) {
        prepared[t] = static_cast<float>((static_cast<double>(axis[t]) - mean)
                                         * windowWeight(options.window, t, n));
    }

    std::vector<std::complex<float>> places(kTransformPlaces);
    transform(prepared, places);

    const size_t half = n / 2;
    // With no weighting, a sine of amplitude 3 that fills 1024 samples with whole periods sums to
    // a magnitude of 3 x 512, and 2/1024 brings it back to 3.
    const float scale = 2.0f / static_cast<float>(n);
    std::vector<float> out(half + 1, 0.0f);
    // Value i reads places[i], which holds coefficient i - 1, so the zero-frequency term lands in
    // value 1. The index stays inside the transformed part because n/2 is below the transform
    // length; a single sample gives half = 0 and just the leading zero.
    for (size_t i = 1; i <= half; ++i) {
        const float re = places[i].real() * scale;
        const float im = places[i].imag() * scale;
        switch (options.output) {
        case SpectrumOutput::Amplitude:
            out[i] = std::sqrt(re * re + im * im);
            break;
        case SpectrumOutput::Power:
            out[i] = re * re + im * im;
            break;
        case SpectrumOutput::RealPart:
            out[i] = re;
            break;
        case SpectrumOutput::ImaginaryPart:
            out[i] = im;
            break;
        }
    }
    return out;
}

} // namespace vt::posturo

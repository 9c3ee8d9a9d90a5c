/*
 * Times two pieces of the force plate code, decoding a recording and computing the centre of
 * pressure, each beside a peer on the same input. The recordings and readings come from generators
 * with fixed seeds, so both sides of a pair work on identical data. Inputs are built before the
 * timed loop, and samples are reported as items, which makes the rates within a pair comparable.
 */
#include "ForcePlateCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace vt::devices;

constexpr int kRateHz = 40;
constexpr int kDurationMs = 409600;
// Multiplied before the division: 409600 / 1000 first would give 409, and 16360 frames instead of
// 16384.
constexpr int kFrames = kRateHz * kDurationMs / 1000; // 16384 samples

const SensorValues kOffsets{3000, 3100, 2900};
// The load on a sensor is (reading - offset) / calibration. For the mean readings below: 18600 /
// 80 + 18700 / 81 + 18400 / 79 = 232.5 + 230.9 + 232.9, about 696 N.
const SensorCalibration kCalibration{80.0f, 81.0f, 79.0f};

// A recording as the plate streams it: two frames before the samples, then one frame per
// sample with readings of a person of about 700 N swaying around the centre.
std::vector<uint8_t> makeRecording()
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> sway(-400, 400);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(kFrames + 2) * kFrameBytes);
    char frame[16];
    for (int i = 0; i < kFrames + 2; ++i) {
        // Values stay between 20900 and 22200, four hexadecimal digits each, so a frame is twelve
        // digits and a carriage return.
        std::snprintf(frame, sizeof frame, "%04X%04X%04X\r", 21600 + sway(rng),
                      21800 + sway(rng), 21300 + sway(rng));
        bytes.insert(bytes.end(), frame, frame + kFrameBytes);
    }
    return bytes;
}

void BM_DecodeRecording(benchmark::State &state)
{
    const auto recording = makeRecording();
    const DecodeSettings settings{kRateHz, kDurationMs, false};
    std::vector<float> xy;
    // Room for x and y of each sample; clear() keeps it, so the timed loop need not allocate.
    xy.reserve(2 * kFrames);
    for (auto _ : state) {
        xy.clear();
        const int32_t n = decodeFrames(recording.data(), recording.size(), settings, kOffsets,
                                       kCalibration, [&](const DecodedSample &s) {
                                           xy.push_back(s.cop.xMm);
                                           xy.push_back(s.cop.yMm);
                                       });
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(xy.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DecodeRecording)->Unit(benchmark::kMillisecond);

// Peer: the same walk with sscanf for the hexadecimal groups.
void BM_DecodeRecordingSscanf(benchmark::State &state)
{
    const auto recording = makeRecording();
    std::vector<float> xy;
    xy.reserve(2 * kFrames);
    for (auto _ : state) {
        xy.clear();
        // Skips the two frames before the samples and stops at an incomplete last frame.
        for (size_t pos = 2 * kFrameBytes; pos + kFrameBytes <= recording.size();
             pos += kFrameBytes) {
            char text[13];
            std::copy_n(recording.data() + pos, 12, text);
            text[12] = 0;
            unsigned g = 0, d = 0, c = 0;
            if (std::sscanf(text, "%4x%4x%4x", &g, &d, &c) != 3)
                break;
            const CopSample s = centreOfPressure(static_cast<int32_t>(g), static_cast<int32_t>(d),
                                                 static_cast<int32_t>(c), kOffsets, kCalibration);
            xy.push_back(s.xMm);
            xy.push_back(s.yMm);
        }
        benchmark::DoNotOptimize(xy.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DecodeRecordingSscanf)->Unit(benchmark::kMillisecond);

std::vector<std::array<int32_t, 3>> makeReadings()
{
    std::mt19937 rng(11);
    // The range starts below the offsets, so some loads come out negative: 2000 gives (2000 -
    // 3000) / 80 = -12.5 on the first sensor, which the double peer below raises to 0.
    std::uniform_int_distribution<int32_t> raw(2000, 40000);
    std::vector<std::array<int32_t, 3>> readings(4096);
    for (auto &r : readings)
        r = {raw(rng), raw(rng), raw(rng)};
    return readings;
}

void BM_CentreOfPressure(benchmark::State &state)
{
    const auto readings = makeReadings();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto &r : readings) {
            const CopSample s = centreOfPressure(r[0], r[1], r[2], kOffsets, kCalibration);
            sum += s.xMm + s.yMm;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(readings.size()));
}
BENCHMARK(BM_CentreOfPressure);

// Peer: the formula in double precision.
void BM_CentreOfPressureDouble(benchmark::State &state)
{
    const auto readings = makeReadings();
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto &r : readings) {
            double l[3];
            for (size_t k = 0; k < 3; ++k)
                l[k] = std::max(0.0, (r[k] - kOffsets[k]) / static_cast<double>(kCalibration[k]));
            const double w = l[0] + l[1] + l[2];
            // Below a total load of 1 the reading adds nothing, which also avoids dividing by
            // zero. Equal loads give x = 0 and y = 346.41015625 / 3 - 115.47005208333333 = 0, the
            // centre; all load on the first sensor gives x = -200, y = -115.47.
            if (w >= 1.0)
                sum += (l[1] - l[0]) / w * 200.0 + l[2] / w * 346.41015625 - 115.47005208333333;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(readings.size()));
}
BENCHMARK(BM_CentreOfPressureDouble);

} // namespace

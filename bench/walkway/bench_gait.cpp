// Gait results of a 2000-image walk over a 4-module walkway against copying its images once.
#include "GaitModel.h"
#include "GaitResults.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kImages = 2000;
constexpr int kModules = 4;
constexpr double kFrameRateHz = 500.0; // 2000 images: 4 s, the whole walk across the mat

struct Recording
{
    std::vector<uint8_t> stream; // the images, then their maximum image
    vt::walk::WalkGeometry geometry;
    vt::walk::GaitSettings settings;
};

const Recording &recording()
{
    static const Recording r = [] {
        pressure::GaitOptions o;
        o.modules = kModules;
        o.frameRateHz = kFrameRateHz;
        o.imageCount = kImages;
        const pressure::GaitModel model(o);
        Recording out;
        out.stream = model.images();
        const size_t size = static_cast<size_t>(model.imageSize());
        std::vector<uint8_t> maximum(size, 0);
        for (int i = 0; i < kImages; ++i)
            for (size_t c = 0; c < size; ++c)
                maximum[c] = std::max(maximum[c], out.stream[static_cast<size_t>(i) * size + c]);
        out.stream.insert(out.stream.end(), maximum.begin(), maximum.end());
        const auto pitch = static_cast<float>(o.cellPitchMm);
        out.geometry = {model.columns(), model.rows(), pitch, pitch};
        out.settings.weightKg = static_cast<float>(o.bodyMassKg);
        out.settings.threshold = 4;
        out.settings.imagePeriodMs = static_cast<float>(model.imagePeriodMs());
        return out;
    }();
    return r;
}

void BM_GaitResults(benchmark::State &state)
{
    const Recording &r = recording();
    for (auto _ : state) {
        vt::walk::TSxResults results =
            vt::walk::computeGait(r.stream, kImages, r.geometry, r.settings);
        benchmark::DoNotOptimize(results.contactCount);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(r.stream.size()));
}
BENCHMARK(BM_GaitResults)->Unit(benchmark::kMillisecond);

// The floor: the same bytes copied once.
void BM_CopyImages(benchmark::State &state)
{
    const Recording &r = recording();
    std::vector<uint8_t> copy(r.stream.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), r.stream.data(), r.stream.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(r.stream.size()));
}
BENCHMARK(BM_CopyImages)->Unit(benchmark::kMillisecond);

} // namespace

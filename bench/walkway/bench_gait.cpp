// A 2000-image walk over a 4-module walkway: its full images rebuilt from the walkway's
// boxes, its gait results, and both in turn (the goal: under 1 s), against copying its
// images once.
#include "GaitModel.h"
#include "GaitResults.h"
#include "WalkBlocks.h"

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
    // The walkway's hand-over of the images: one box record each, then the boxes' cells.
    std::vector<uint8_t> info;
    std::vector<uint8_t> data;
};

// Packs each image into the bounding box of its non-zero cells, as the walkway hands it over.
void packBoxes(Recording &r)
{
    const int columns = r.geometry.columns;
    const int rows = r.geometry.rows;
    const size_t size = static_cast<size_t>(r.geometry.cellCount());
    r.info.assign(vt::walk::kInfoHeadingBytes, 0);
    for (int i = 0; i < kImages; ++i) {
        const uint8_t *image = r.stream.data() + static_cast<size_t>(i) * size;
        int c0 = columns, c1 = -1, r0 = rows, r1 = -1;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                if (image[y * columns + x] > 0) {
                    c0 = std::min(c0, x);
                    c1 = std::max(c1, x);
                    r0 = std::min(r0, y);
                    r1 = std::max(r1, y);
                }
        if (c1 < 0)
            c0 = c1 = r0 = r1 = 0;
        const size_t before = r.data.size();
        for (int y = r0; y <= r1; ++y)
            r.data.insert(r.data.end(), image + y * columns + c0, image + y * columns + c1 + 1);
        const size_t count = r.data.size() - before;
        r.info.insert(r.info.end(), {uint8_t(c0), uint8_t(c1), uint8_t(r0), uint8_t(r1),
                                     uint8_t(count & 0xFF), uint8_t(count >> 8)});
    }
}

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
        packBoxes(out);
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

// The full images rebuilt from the walkway's boxes.
void BM_RebuildImages(benchmark::State &state)
{
    const Recording &r = recording();
    std::vector<uint8_t> images(r.stream.size());
    for (auto _ : state) {
        const vt::walk::Rebuilt rebuilt = vt::walk::rebuildImages(
            r.info, r.data, kImages, r.geometry.columns, r.geometry.rows, images);
        benchmark::DoNotOptimize(rebuilt.result);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(r.stream.size()));
    state.counters["box bytes"] = static_cast<double>(r.data.size());
}
BENCHMARK(BM_RebuildImages)->Unit(benchmark::kMillisecond);

// What a recording costs after its hand-over: the images rebuilt, then the gait results.
void BM_RebuildThenGaitResults(benchmark::State &state)
{
    const Recording &r = recording();
    std::vector<uint8_t> images(r.stream.size());
    std::copy(r.stream.end() - r.geometry.cellCount(), r.stream.end(),
              images.end() - r.geometry.cellCount());
    for (auto _ : state) {
        vt::walk::rebuildImages(r.info, r.data, kImages, r.geometry.columns, r.geometry.rows,
                                images);
        vt::walk::TSxResults results =
            vt::walk::computeGait(images, kImages, r.geometry, r.settings);
        benchmark::DoNotOptimize(results.contactCount);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(r.stream.size()));
}
BENCHMARK(BM_RebuildThenGaitResults)->Unit(benchmark::kMillisecond);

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

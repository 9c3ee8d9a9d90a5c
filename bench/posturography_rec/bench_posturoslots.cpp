/*
 * Times two operations on synthetic 51.2 s trials: loading eight stored trials through
 * VTLoadMultiPost, once per centre-of-gravity solver, and painting one trajectory into an image.
 * The first benchmark to run builds the shared library object, which inserts the eight trials;
 * later ones reuse it. The load cases take their ids from there, while the drawing case generates
 * its own samples and needs only the initialised library.
 */
#include "AcquisitionStore.h"
#include "LibraryState.h"
#include "Slots.h"
#include "TrajectoryDrawing.h"
#include "veltra.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>

namespace {

using namespace vt::posturo;

constexpr int kHz = 40;
constexpr int kSamples = 2048; // 51.2 s at 40 Hz

// A quiet-standing sway: two slow oscillations per axis plus noise, mm.
std::vector<float> sway(unsigned seed)
{
    // A given seed yields the same noise on each run, so timings compare on equal data. The result
    // interleaves x and y: 2048 samples make 4096 floats.
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    std::vector<float> s;
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kHz;
        s.push_back(static_cast<float>(4.0 * std::sin(0.9 * t) + 1.5 * std::sin(3.1 * t))
                    + noise(rng));
        s.push_back(static_cast<float>(-30.0 + 6.0 * std::sin(0.6 * t + 1.0)
                                       + 2.0 * std::sin(2.3 * t))
                    + noise(rng));
    }
    return s;
}

// A library in posturography mode on a fresh data folder holding eight trials.
struct Library
{
    QTemporaryDir dir;
    std::array<int32_t, 8> ids{};

    Library()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("EQUORIX_HOME", dir.path().toUtf8());
        vt::state().relocate(dir.path());
        VTCheckDBVersion("EQUORIX", 1, 25);
        VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO);
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::vector<float> s = sway(static_cast<unsigned>(i + 1));
            vt::PosturoRow row;
            // Multiplying first keeps the integer division exact: 2048 * 1000 / 40 = 51200 ms,
            // whereas 2048 / 40 * 1000 would give 51000.
            row.durationMs = kSamples * 1000 / kHz;
            row.frequencyHz = kHz;
            row.heightCm = QStringLiteral("175");
            row.shoeSize = QStringLiteral("42");
            // This constructor copies the bytes (4096 floats, 16384 bytes), so the row does not
            // depend on s.
            row.data = QByteArray(reinterpret_cast<const char *>(s.data()),
                                  static_cast<qsizetype>(s.size() * sizeof(float)));
            ids[i] = vt::openTables()->insertPosturo(row);
        }
    }
};

Library &library()
{
    static Library lib;
    return lib;
}

void loadEightTrials(benchmark::State &state, CgSolver solver)
{
    Library &lib = library();
    setLoadSolver(solver);
    for (auto _ : state) {
        // Runs inside the timed loop, so its cost counts in the reported time.
        resetTrials();
        benchmark::DoNotOptimize(VTLoadMultiPost(lib.ids.data()));
    }
    // The solver setting outlives this call; without this line a Gauss-Jordan run would leave its
    // choice to later loads.
    setLoadSolver(CgSolver::Tridiagonal);
}

void BM_LoadEightTrialsGaussJordan(benchmark::State &state)
{
    loadEightTrials(state, CgSolver::GaussJordan);
}
void BM_LoadEightTrialsTridiagonal(benchmark::State &state)
{
    loadEightTrials(state, CgSolver::Tridiagonal);
}
BENCHMARK(BM_LoadEightTrialsGaussJordan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEightTrialsTridiagonal)->Unit(benchmark::kMillisecond);

void BM_DrawTrajectory2048(benchmark::State &state)
{
    library();
    const std::vector<float> samples = sway(9);
    DrawOptions options;
    options.bits = 0x02 | 0x08 | 0x40; // grid, axes, centre mark
    TrajectoryPicture picture;
    picture.options = &options;
    picture.trajectories.push_back({samples, {}, {}});
    picture.frequencyHz = kHz;
    picture.shoeSize = 42;
    QImage image(600, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        // Destroyed at the end of each iteration, as an image accepts one active painter at a
        // time.
        QPainter painter(&image);
        paintTrajectories(painter, image.rect(), picture);
    }
}
BENCHMARK(BM_DrawTrajectory2048)->Unit(benchmark::kMicrosecond);

} // namespace

// Posturography computations against their peers: the radix-2 transform against FFTW
// (single precision, same input, same length), the full parameter computation of one
// analysis window, and the centre-of-gravity estimate of eight trials by both solvers.
#include "CentreOfGravity.h"
#include "PosturoTestData.h"
#include "ResultPosturo.h"
#include "Spectrum.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

using namespace vt::posturo;

namespace {

constexpr int kTrialHz = 40;
constexpr double kTrialSeconds = 51.2; // 2048 samples at 40 Hz
constexpr int kSlotCount = 8;

// Eight 51.2 s trials at 40 Hz taken from the recordings of the test data, each used in
// turn (a synthetic sway when they are missing), with their heights in metres.
struct Trials
{
    std::vector<std::vector<float>> samples;
    std::vector<double> heightsM;
};

const Trials &trials()
{
    static const Trials loaded = [] {
        Trials out;
        const auto recs = vt::test::loadCopRecordings(VT_TEST_DATA "/cop-bds");
        for (size_t i = 0; !recs.empty() && out.samples.size() < kSlotCount; ++i) {
            const auto &rec = recs[i % recs.size()];
            out.samples.push_back(vt::test::resampleCop(rec, kTrialHz, kTrialSeconds));
            out.heightsM.push_back(rec.heightCm * 0.01);
        }
        while (out.samples.size() < kSlotCount) {
            std::vector<float> s;
            for (int i = 0; i < 2048; ++i) {
                const double t = i / double{kTrialHz}
                                 + static_cast<double>(out.samples.size());
                s.push_back(static_cast<float>(5 * std::sin(1.1 * t) + std::sin(6.3 * t)));
                s.push_back(static_cast<float>(-20 + 7 * std::cos(0.6 * t)));
            }
            out.samples.push_back(std::move(s));
            out.heightsM.push_back(1.7);
        }
        return out;
    }();
    return loaded;
}

// The X axis of the first trial, repeated to n samples.
std::vector<float> transformInput(size_t n)
{
    const std::vector<float> &s = trials().samples.front();
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = s[2 * (i % (s.size() / 2))];
    return x;
}

class FftwPlan
{
public:
    explicit FftwPlan(size_t n)
        : m_n(n),
          m_in(static_cast<fftwf_complex *>(fftwf_malloc(sizeof(fftwf_complex) * n))),
          m_out(static_cast<fftwf_complex *>(fftwf_malloc(sizeof(fftwf_complex) * n)))
    {
        m_plan = fftwf_plan_dft_1d(static_cast<int>(n), m_in, m_out, FFTW_FORWARD, FFTW_MEASURE);
    }
    ~FftwPlan()
    {
        fftwf_destroy_plan(m_plan);
        fftwf_free(m_in);
        fftwf_free(m_out);
    }
    FftwPlan(const FftwPlan &) = delete;
    FftwPlan &operator=(const FftwPlan &) = delete;

    void run(const std::vector<float> &x)
    {
        for (size_t i = 0; i < m_n; ++i) {
            m_in[i][0] = x[i];
            m_in[i][1] = 0.0f;
        }
        fftwf_execute(m_plan);
    }
    const fftwf_complex *out() const { return m_out; }

private:
    size_t m_n;
    fftwf_complex *m_in;
    fftwf_complex *m_out;
    fftwf_plan m_plan;
};

void BM_TransformVeltra(benchmark::State &state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<float> x = transformInput(n);
    std::vector<std::complex<float>> places(kTransformPlaces);
    for (auto _ : state) {
        transform(x, places);
        benchmark::DoNotOptimize(places.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_TransformVeltra)->Arg(1024)->Arg(2048)->Arg(4096);

void BM_TransformFftw(benchmark::State &state)
{
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<float> x = transformInput(n);
    FftwPlan plan(n);
    for (auto _ : state) {
        plan.run(x);
        benchmark::DoNotOptimize(plan.out());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_TransformFftw)->Arg(1024)->Arg(2048)->Arg(4096);

// Both transforms timed in the same run; reports our time over FFTW's and the largest
// difference between the two results relative to the largest coefficient.
void BM_TransformRatioToFftw(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const auto n = static_cast<size_t>(state.range(0));
    const std::vector<float> x = transformInput(n);
    std::vector<std::complex<float>> places(kTransformPlaces);
    FftwPlan plan(n);
    constexpr int kRepeats = 50;
    double ours = 0.0, theirs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int r = 0; r < kRepeats; ++r) {
            transform(x, places);
            benchmark::DoNotOptimize(places.data());
        }
        const auto t1 = Clock::now();
        for (int r = 0; r < kRepeats; ++r) {
            plan.run(x);
            benchmark::DoNotOptimize(plan.out());
        }
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
    }
    double peak = 0.0, gap = 0.0;
    for (size_t k = 0; k < n; ++k) {
        const std::complex<float> f(plan.out()[k][0], plan.out()[k][1]);
        peak = std::max(peak, double{std::abs(f)});
        gap = std::max(gap, double{std::abs(places[1 + k] - f)});
    }
    state.counters["veltra/fftw"] = ours / theirs;
    state.counters["max_rel_diff"] = peak > 0 ? gap / peak : 0.0;
}
BENCHMARK(BM_TransformRatioToFftw)->Arg(1024)->Arg(2048)->Arg(4096);

// The whole parameter computation of a 51.2 s, 40 Hz window: both parameter passes with
// angles, then both spectral passes, as one analysis request computes them.
void BM_FullParameters51s40Hz(benchmark::State &state)
{
    const Trials &t = trials();
    const std::vector<float> &raw = t.samples.front();
    const std::vector<float> filtered =
        estimateCentreOfGravity(raw, kPosturoLayout, t.heightsM.front(), kTrialHz);
    PosturoTrial trial;
    trial.frequencyHz = kTrialHz;
    trial.heightCm = static_cast<int32_t>(t.heightsM.front() * 100.0);
    trial.shoeSize = 40;
    for (auto _ : state) {
        TResultPosturo result(trial, PosturoSettings{}, SampleStream(raw),
                              SampleStream(filtered));
        result.setReferenceKind(ReferenceKind::Heel);
        StabiloRecord stabilo{};
        SpectralRecord spectral{};
        result.computeStabilo(stabilo);
        result.computeSpectral(spectral);
        benchmark::DoNotOptimize(&stabilo);
        benchmark::DoNotOptimize(&spectral);
    }
}
BENCHMARK(BM_FullParameters51s40Hz)->Unit(benchmark::kMicrosecond);

// The centre-of-gravity estimate of eight 51.2 s, 40 Hz trials, as loading all comparison
// slots computes them.
void cgEightTrials(benchmark::State &state, CgSolver solver)
{
    const Trials &t = trials();
    for (auto _ : state) {
        for (size_t i = 0; i < t.samples.size(); ++i) {
            const std::vector<float> cg =
                estimateCentreOfGravity(t.samples[i], kPosturoLayout, t.heightsM[i], kTrialHz,
                                        solver);
            benchmark::DoNotOptimize(cg.data());
        }
    }
}
void BM_CgEightTrialsGaussJordan(benchmark::State &state)
{
    cgEightTrials(state, CgSolver::GaussJordan);
}
void BM_CgEightTrialsTridiagonal(benchmark::State &state)
{
    cgEightTrials(state, CgSolver::Tridiagonal);
}
BENCHMARK(BM_CgEightTrialsGaussJordan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgEightTrialsTridiagonal)->Unit(benchmark::kMillisecond);

} // namespace

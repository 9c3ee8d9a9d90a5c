// The graph page with eight 51.2 s measures at 40 Hz loaded: one switch to the next of the
// six graph kinds (the library's series of every measure, the charts filled, scaled and
// painted). Goal: under 100 ms per switch; the figure is printed after the run. Run from
// the build folder:
//   build/bench/bench_graphswitch
#include "ClinicalBed.h"
#include "TMesures.h"
#include "TfmGraph.h"

#include "veltra.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr char kScratchMark[] = "VT_BENCH_SCRATCH_HOME";
constexpr double kGoalMs = 100.0;

double g_meanMs = 0.0;

void BM_SwitchGraphKind(benchmark::State &state)
{
    static const vt::test::Patient p =
        vt::test::ClinicalBed::addPatient(QStringLiteral("BENCH"), {3, 3, 2});
    clinical::TMesures set(vt::test::ClinicalBed::db().db());
    if (set.load(p.measures) != clinical::kSlotCount) {
        state.SkipWithError("the set did not load");
        return;
    }
    clinical::TfmGraph form(set, qEnvironmentVariable("EQUORIX_HOME"));
    form.resize(1400, 900);
    form.show();
    form.showOnPage();
    int kind = 0;
    double totalMs = 0.0;
    int64_t switches = 0;
    for (auto _ : state) {
        kind = (kind + 1) % clinical::kGraphKindCount;
        const auto start = std::chrono::steady_clock::now();
        form.chooseKind(kind);
        form.repaint();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        ++switches;
    }
    g_meanMs = switches ? totalMs / double(switches) : 0.0;
    state.counters["ms_per_switch"] = g_meanMs;
}
BENCHMARK(BM_SwitchGraphKind)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    // The library fixes its application folder when it is loaded: without one given, run
    // again with a scratch folder of our own.
    if (qEnvironmentVariableIsEmpty("EQUORIX_HOME")) {
        QTemporaryDir scratch;
        if (!scratch.isValid())
            return 1;
        scratch.setAutoRemove(false);
        setenv("EQUORIX_HOME", scratch.path().toLocal8Bit().constData(), 1);
        setenv(kScratchMark, "1", 1);
        execv("/proc/self/exe", argv);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString error;
    if (!vt::test::ClinicalBed::start(&error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("graph kind switch with eight measures: %.1f ms (goal under %.0f ms): %s\n",
                g_meanMs, kGoalMs, g_meanMs < kGoalMs ? "met" : "missed");
    vt::test::ClinicalBed::stop();
    if (qEnvironmentVariableIsSet(kScratchMark))
        QDir(qEnvironmentVariable("EQUORIX_HOME")).removeRecursively();
    return 0;
}

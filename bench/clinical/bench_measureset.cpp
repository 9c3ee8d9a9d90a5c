// Loading a measure set of eight 51.2 s measures at 40 Hz from three examinations, end to
// end: the measure, examination, patient and trial rows, the library's comparison slots
// (emptied before each load, so every trial is read again), the parameters of each trial
// and its 220 x 220 picture. Goal: under 100 ms. Run from the build folder:
//   build/bench/bench_measureset
#include "ClinicalBed.h"
#include "TMesures.h"

#include "veltra.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <unistd.h>

namespace {

// Set when the folder of EQUORIX_HOME is the benchmark's own, removed at the end.
constexpr char kScratchMark[] = "VT_BENCH_SCRATCH_HOME";

void BM_LoadEightMeasures(benchmark::State &state)
{
    // Called again for each round of iterations: one patient for all of them.
    static const vt::test::Patient p =
        vt::test::ClinicalBed::addPatient(QStringLiteral("BENCH"), {3, 3, 2});
    const int32_t none[clinical::kSlotCount] = {};
    for (auto _ : state) {
        state.PauseTiming();
        VTLoadMultiPost(none);
        state.ResumeTiming();
        clinical::TMesures set(vt::test::ClinicalBed::db().db());
        set.setPictureSize(QSize(220, 220));
        if (set.load(p.measures) != clinical::kSlotCount || !set.messages().isEmpty()) {
            state.SkipWithError("the set did not load");
            break;
        }
        benchmark::DoNotOptimize(set.slot(8).stabilo.data());
    }
}
BENCHMARK(BM_LoadEightMeasures)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    vt::test::ClinicalBed::stop();
    if (qEnvironmentVariableIsSet(kScratchMark))
        QDir(qEnvironmentVariable("EQUORIX_HOME")).removeRecursively();
    return 0;
}

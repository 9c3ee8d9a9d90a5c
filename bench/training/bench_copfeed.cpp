// The centre-of-pressure feed of the games, from the simulated force plate to the screen:
// the sampling loop (TAcqCg: one VTReadCG per turn, events between turns) steers a picture
// on a playfield for a few seconds. Reported: the loop's rate of fresh samples, and the
// delay from a frame leaving the simulator to the picture moved and repainted (mean and
// worst). Goals: at least 45 samples per second, under 40 ms. Run from the build folder:
//   build/bench/bench_copfeed
// The library starts the plate's live stream at 20 frames per second and each read waits
// for a fresh frame (what was waiting is dropped), then pauses 20 ms: the rate cannot pass
// 20 samples per second however fast the loop is, and the pause is most of the delay.
#include "Playfield.h"
#include "TAcqCg.h"

#include "ForcePlateSim.h"
#include "Source.h"

#include <veltra.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kScratchMark[] = "VT_BENCH_SCRATCH_HOME";
constexpr int kSimPort = 3;
constexpr int kToolDeadlineMs = 60000;
constexpr int kRunMs = 5000;
constexpr double kGoalSamplesPerS = 45.0;
constexpr double kGoalDelayMs = 40.0;
const QSize kPlayfield(800, 600);
const QSize kPicture(40, 40);

// The patient sways forward and back, 1 mm per frame over 60 mm: the y of a sample tells
// which frame it came from. The time each frame left is kept.
class TimedPath : public fpsim::Source
{
public:
    static constexpr int kSteps = 60;
    static constexpr double kStepMm = 1.0;
    static constexpr double kLoadN = 700.0;

    void restart(int) override
    {
        std::lock_guard lock(m_mutex);
        m_frame = 0;
        m_sent.clear();
    }
    fpsim::CopPoint next() override
    {
        std::lock_guard lock(m_mutex);
        const double y = (m_frame++ % kSteps) * kStepMm - kSteps * kStepMm / 2.0;
        m_sent.push_back({y, Clock::now()});
        if (m_sent.size() > kSteps / 2)
            m_sent.pop_front();
        return {0.0, y, kLoadN};
    }
    // When the latest frame with this y left; nothing when it is no longer known.
    std::optional<Clock::time_point> sentAt(double yMm)
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it) {
            if (std::abs(it->first - yMm) < kStepMm / 2.0)
                return it->second;
        }
        return std::nullopt;
    }

private:
    std::mutex m_mutex;
    int m_frame = 0;
    std::deque<std::pair<double, Clock::time_point>> m_sent;
};

struct Figures
{
    double samplesPerS = 0.0;
    double meanDelayMs = 0.0;
    double worstDelayMs = 0.0;
    int samples = 0;
};
Figures g_figures;
std::shared_ptr<TimedPath> g_path;

void BM_CopFeedToScreen(benchmark::State &state)
{
    QWidget playfield;
    playfield.resize(kPlayfield);
    auto *picture = new QLabel(&playfield);
    picture->resize(kPicture);
    picture->setStyleSheet(QStringLiteral("background: red; border-radius: 20px;"));
    playfield.show();
    training::SteeredObject object(training::MoveMode::Absolute, QRect(QPoint(0, 0), kPicture), 1,
                                   0);
    training::TAcqCg feed;
    double totalMs = 0.0;
    double worstMs = 0.0;
    int timed = 0;
    for (auto _ : state) {
        QTimer::singleShot(kRunMs, [&feed] { feed.stop(); });
        feed.start([&](float xMm, float yMm) {
            object.move(xMm, yMm, kPlayfield);
            picture->move(object.head().topLeft());
            picture->repaint();
            const Clock::time_point shown = Clock::now();
            if (const auto sent = g_path->sentAt(yMm)) {
                const double ms = std::chrono::duration<double, std::milli>(shown - *sent).count();
                totalMs += ms;
                worstMs = std::max(worstMs, ms);
                ++timed;
            }
        });
    }
    g_figures.samplesPerS = feed.samplesPerSecond();
    g_figures.samples = feed.samples();
    g_figures.meanDelayMs = timed ? totalMs / timed : 0.0;
    g_figures.worstDelayMs = worstMs;
    state.counters["samples_per_s"] = g_figures.samplesPerS;
    state.counters["delay_ms"] = g_figures.meanDelayMs;
    state.counters["worst_delay_ms"] = g_figures.worstDelayMs;
}
BENCHMARK(BM_CopFeedToScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) > 0;
}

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
    const QString home = qEnvironmentVariable("EQUORIX_HOME");
    QProcess tool;
    tool.start(QStringLiteral(VT_BIN_DIR "/equorix-db"),
               {QStringLiteral("init"), home + QStringLiteral("/DATA"), QStringLiteral("--alias"),
                QStringLiteral("EQUORIX")});
    if (!tool.waitForFinished(kToolDeadlineMs) || tool.exitCode() != 0) {
        std::fprintf(stderr, "equorix-db init failed\n");
        return 1;
    }
    g_path = std::make_shared<TimedPath>();
    fpsim::Options options;
    options.linkType = 2;
    options.source = g_path;
    fpsim::ForcePlateSim sim(options);
    std::string error;
    const QString ini = home + QStringLiteral("/VELTRA.INI");
    if (!sim.start(&error) ||
        !writeFile(ini, "[PlatePosturo]\r\nTypePlate=2\r\nPortComm=3\r\nVisuRealTime=1\r\n") ||
        !sim.writePortsEntry(ini.toStdString(), kSimPort)) {
        std::fprintf(stderr, "simulated plate: %s\n", error.c_str());
        return 1;
    }
    VTSetProPlate(0);
    if (VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO) != VT_OK) {
        std::fprintf(stderr, "VTInit failed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    VTExit();
    sim.stop();
    std::printf("centre-of-pressure feed: %.1f samples/s over %d samples (goal at least %.0f): "
                "%s\n",
                g_figures.samplesPerS, g_figures.samples, kGoalSamplesPerS,
                g_figures.samplesPerS >= kGoalSamplesPerS ? "met" : "missed");
    std::printf("frame leaving the plate to the picture moved on screen: mean %.1f ms, worst "
                "%.1f ms (goal under %.0f ms): %s\n",
                g_figures.meanDelayMs, g_figures.worstDelayMs, kGoalDelayMs,
                g_figures.worstDelayMs < kGoalDelayMs ? "met" : "missed");
    if (qEnvironmentVariableIsSet(kScratchMark))
        QDir(home).removeRecursively();
    return 0;
}

// Podometric results and pressure image drawing on a 64 x 64 plate, through the exports a
// host calls. The acquisitions are stored in a temporary application folder through the
// frame's store and loaded back by the exports, as a host finds them.
#include "AcquisitionResults.h"
#include "AcquisitionStore.h"
#include "AliasRegistry.h"
#include "Database.h"
#include "Guard.h"
#include "ImageStream.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "PressureDrawing.h"
#include "PressureRenderer.h"
#include "SchemaRegistry.h"
#include "veltra.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kPlateType = 14; // HVL64PCB
constexpr int kSide = 64;
constexpr int kCells = kSide * kSide;
constexpr double kPitchMm = 7.5;
constexpr int kRecordedImages = 1000; // both feet: 500 images each
constexpr int kImagesPerFoot = kRecordedImages / 2;
constexpr float kWeightKg = 70.0f;
constexpr int kWindowPx = 800;
constexpr uint8_t kMaxValue = 250;

// VTConfig display options that set the resolution factor 2, 4 and 8.
constexpr int16_t kOptionFactor2 = 1;
constexpr int16_t kOptionFactor4 = 2;
constexpr int16_t kOptionFactor8 = 25;

// A footprint rolling from heel to toe, centred on column centreX: t from 0 (heel strike)
// to 1 (toe off). The foot is an ellipse along the rows (toes towards row 0) whose load is
// a band moving forward, with some noise on the loaded cells; the right foot's arch is on
// its left. Only the cells of the foot are written.
void footImage(uint8_t *cells, double t, bool right, double centreX, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0.0, 6.0);
    const double centreY = 32.0;
    const double halfWidth = 11.0;  // cells
    const double halfLength = 28.0; // cells
    const double bandY = 56.0 - 48.0 * t;
    const double contact = std::sin(M_PI * std::clamp(t, 0.02, 0.98)); // load of the step
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = (x - centreX) / halfWidth;
            const double dy = (y - centreY) / halfLength;
            // The arch: the medial side of the midfoot does not touch.
            const bool arch = y > 24 && y < 42 && (right ? x < centreX - 2 : x > centreX + 2);
            if (dx * dx + dy * dy > 1.0 || arch)
                continue;
            const double band = std::exp(-((y - bandY) * (y - bandY)) / 200.0);
            const double v = contact * (40.0 + 190.0 * band) + noise(rng);
            cells[y * kSide + x] = static_cast<uint8_t>(std::clamp(v, 0.0, double(kMaxValue)));
        }
    }
}

// The stream of a two-foot dynamic recording: the left foot's images, the right foot's,
// then each foot's cell by cell maximum image.
QByteArray twoFootRecording()
{
    const auto total =
        static_cast<qsizetype>(vt::imagesInStream(vt::kKindDynamic, kRecordedImages));
    QByteArray stream(total * kCells, '\0');
    auto *cells = reinterpret_cast<uint8_t *>(stream.data());
    std::mt19937 rng(7);
    for (int i = 0; i < kRecordedImages; ++i) {
        const bool right = i >= kImagesPerFoot;
        const double t = double(i % kImagesPerFoot) / (kImagesPerFoot - 1);
        footImage(cells + qsizetype(i) * kCells, t, right, right ? 36.0 : 28.0, rng);
    }
    for (int foot = 0; foot < 2; ++foot) {
        uint8_t *maximum = cells + qsizetype(kRecordedImages + foot) * kCells;
        for (int i = foot * kImagesPerFoot; i < (foot + 1) * kImagesPerFoot; ++i) {
            const uint8_t *image = cells + qsizetype(i) * kCells;
            for (int c = 0; c < kCells; ++c)
                maximum[c] = std::max(maximum[c], image[c]);
        }
    }
    return stream;
}

// Both feet standing side by side, mid-stance: the image a static acquisition or a
// preview shows.
QByteArray standingImage()
{
    QByteArray image(kCells, '\0');
    auto *cells = reinterpret_cast<uint8_t *>(image.data());
    std::mt19937 rng(11);
    footImage(cells, 0.5, false, 17.0, rng);
    footImage(cells, 0.5, true, 47.0, rng);
    return image;
}

// A library initialised on a fresh data folder holding the two acquisitions.
struct Library
{
    QTemporaryDir dir;
    int32_t dynamicId = -1;
    int32_t staticId = -1;
    bool ok = false;

    Library()
    {
        qputenv("EQUORIX_HOME", dir.path().toUtf8());
        vt::state().relocate(dir.path());
        const QString data = dir.filePath(QStringLiteral("DATA"));
        if (!createDataFolder(data) ||
            !vt::storage::AliasRegistry(dir.path()).setFolder(QStringLiteral("EQUORIX"), data))
            return;
        VTInit(nullptr, nullptr, "EQUORIX", 0);
        // Without a pressure plate configured VTInit says so, and the library still runs.
        if (!vt::libraryInitialised() || vt::openTables() == nullptr)
            return;
        dynamicId = store(vt::kKindDynamic, kRecordedImages, twoFootRecording());
        staticId = store(vt::kKindStatic, 1, standingImage());
        ok = dynamicId > 0 && staticId > 0;
    }

    ~Library() { VTExit(); }

    static bool createDataFolder(const QString &folder)
    {
        vt::storage::Connection c;
        QString error;
        if (!c.open(vt::storage::databaseFile(folder), true, &error))
            return false;
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        if (!vt::storage::applySchema(c, registry, &error))
            return false;
        c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                              "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, ?, ?)"),
               {kPlateType, QStringLiteral("HVL64PCB"), kSide, kSide, kPitchMm, kPitchMm});
        return true;
    }

    // Stores an acquisition through the frame's store and forgets it, so that the exports
    // load it from the table.
    static int32_t store(int kind, int n, const QByteArray &stream)
    {
        vt::TAcqui &a = vt::currentAcquisition();
        a = vt::TAcqui{};
        a.kind = static_cast<int16_t>(kind);
        a.imageCount = n;
        a.imageSize = kCells;
        a.plate.typeNumber = kPlateType;
        a.weight = kWeightKg;
        a.frequencyHz = kind == vt::kKindStatic ? 0 : 100;
        a.images = stream;
        const int32_t id = vt::saveNewAcquisition();
        a = vt::TAcqui{};
        return id;
    }
};

Library &library()
{
    static Library lib;
    return lib;
}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_podometry";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt SQL's post routines, run by its destructor, would meet the
    // connection registry already gone at exit.
    static auto *app = new QApplication(argc, argv);
    return *app;
}

bool ready(benchmark::State &state)
{
    application();
    if (!library().ok) {
        state.SkipWithError("library or acquisitions not set up");
        return false;
    }
    return true;
}

// Forgets the current acquisition: the next export loads it from the table and computes
// the results of its whole list again.
void forgetAcquisition()
{
    vt::currentAcquisition() = vt::TAcqui{};
}

// The calls that read every recorded image once: numbers 1..N/2 of part 1 (left foot,
// images 1..N/2) and of part 2 (right foot, images N/2 + 1..N).
int64_t resultOfEveryImage(int32_t id)
{
    std::array<float, 3> record{};
    int64_t answered = 0;
    for (uint8_t part = 1; part <= 2; ++part) {
        for (int32_t n = 1; n <= kImagesPerFoot; ++n) {
            if (VTResult(id, n, part, record.data()) == VT_OK)
                ++answered;
            benchmark::DoNotOptimize(record.data());
        }
    }
    return answered;
}

void setTimePerCall(benchmark::State &state, int64_t calls)
{
    state.counters["per_call"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate |
                                                                       benchmark::Counter::kInvert);
}

// First call on an acquisition that is not the current one: it is loaded from the table
// (4 MB of images, stored compressed) and the results of its 1002 images are computed.
void BM_ResultFirstCall(benchmark::State &state)
{
    if (!ready(state))
        return;
    const int32_t id = library().dynamicId;
    std::array<float, 3> record{};
    for (auto _ : state) {
        state.PauseTiming();
        forgetAcquisition();
        state.ResumeTiming();
        benchmark::DoNotOptimize(VTResult(id, 1, 1, record.data()));
    }
}
BENCHMARK(BM_ResultFirstCall)->Unit(benchmark::kMillisecond);

// The first call's share that is the results of the whole list alone (the acquisition
// already loaded): 1002 image results, the heaviest image and the pressure scaling.
void BM_ResultsOfWholeList(benchmark::State &state)
{
    if (!ready(state))
        return;
    forgetAcquisition();
    if (VTLoadData(library().dynamicId, nullptr) != kRecordedImages) {
        state.SkipWithError("recording not loaded");
        return;
    }
    vt::TAcqui &a = vt::currentAcquisition();
    for (auto _ : state)
        benchmark::DoNotOptimize(vt::podo::computeAcquisitionResults(a).images.data());
    state.SetItemsProcessed(state.iterations() * int64_t(a.imageCount + 2));
}
BENCHMARK(BM_ResultsOfWholeList)->Unit(benchmark::kMillisecond);

// The following calls: one VTResult per recorded image, the results already computed.
// Time per iteration: the whole recording; per_call: one image.
void BM_ResultEveryImageFollowing(benchmark::State &state)
{
    if (!ready(state))
        return;
    const int32_t id = library().dynamicId;
    forgetAcquisition();
    std::array<float, 3> record{};
    VTResult(id, 1, 1, record.data());
    int64_t calls = 0;
    for (auto _ : state)
        calls += resultOfEveryImage(id);
    if (calls != state.iterations() * kRecordedImages)
        state.SkipWithError("an image had no result");
    setTimePerCall(state, calls);
}
BENCHMARK(BM_ResultEveryImageFollowing)->Unit(benchmark::kMillisecond);

// A host's walk through the recording from cold: the first call loads and computes, the
// 999 others read the list. Time per iteration: the whole recording; per_call: mean.
void BM_ResultEveryImageFromCold(benchmark::State &state)
{
    if (!ready(state))
        return;
    const int32_t id = library().dynamicId;
    int64_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        forgetAcquisition();
        state.ResumeTiming();
        calls += resultOfEveryImage(id);
    }
    setTimePerCall(state, calls);
}
BENCHMARK(BM_ResultEveryImageFromCold)->Unit(benchmark::kMillisecond);

// Resolution factor of the display mode: 1, 2, 4 or 8.
void setResolutionFactor(int factor)
{
    VTConfig(kOptionFactor2, 0);
    switch (factor) {
    case 2:
        VTConfig(kOptionFactor2, 1);
        break;
    case 4:
        VTConfig(kOptionFactor4, 1);
        break;
    case 8:
        VTConfig(kOptionFactor8, 1);
        break;
    default:
        break;
    }
}

void setFramesPerSecond(benchmark::State &state)
{
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// VTDraw of the standing image into an 800 x 800 window (offscreen), the acquisition
// current; the argument is the resolution factor (4: 256 x 256 cells drawn). The window's
// picture is what its paint events copy to the screen.
void BM_DrawImage(benchmark::State &state)
{
    if (!ready(state))
        return;
    QWidget window;
    window.resize(kWindowPx, kWindowPx);
    VTInitDraw(&window, 0, 0, kWindowPx, kWindowPx);
    setResolutionFactor(int(state.range(0)));
    const int32_t id = library().staticId;
    if (VTDraw(id, 1, 0, 0) != VT_OK) {
        state.SkipWithError("VTDraw failed");
    } else {
        for (auto _ : state)
            benchmark::DoNotOptimize(VTDraw(id, 1, 0, 0));
        setFramesPerSecond(state);
    }
    setResolutionFactor(1);
    VTInitDraw(nullptr, 0, 0, 0, 0);
}
BENCHMARK(BM_DrawImage)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The renderer alone on the same image and settings into a picture of the window's size:
// what VTDraw adds (window binding, image choice) is the difference.
void BM_RenderImage(benchmark::State &state)
{
    if (!ready(state))
        return;
    const QByteArray cells = standingImage();
    const vt::podo::PressureImage image{reinterpret_cast<const uint8_t *>(cells.constData()), kSide,
                                        kSide};
    vt::podo::RenderSettings settings = vt::podo::currentRenderSettings(kPlateType, 0);
    settings.resolutionFactor = int(state.range(0));
    settings.threshold = vt::currentAcquisition().noiseThreshold;
    const QSize size(kWindowPx, kWindowPx);
    for (auto _ : state) {
        const QImage picture = vt::podo::renderPressureImage(image, nullptr, settings, size);
        benchmark::DoNotOptimize(picture.constBits());
    }
    setFramesPerSecond(state);
}
BENCHMARK(BM_RenderImage)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

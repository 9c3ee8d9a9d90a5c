// The live preview of VTCreate fed by the simulated HVL64PCB plate (64 x 64 cells) paced
// at the family's maximum rate of 220 images per second: each image read, its results
// computed and drawn into an 800 x 800 window (offscreen), for a few seconds, then
// VTCancel. Reported over the preview, from its first image to its last:
//   received, sent  images the preview received, images the simulator sent
//   dropped         sent - received (goal: 0)
//   images_per_s    images the preview received per second of wall clock (the plate's
//                   rate, 220, when the loop keeps up; scheduling on a busy machine
//                   takes a little of it)
//   process_cores   CPU time of the whole process (library and the simulator's thread)
//                   over wall time (goal: at most 1)
//   gui_cores       CPU time of the host's thread, where the preview runs, over wall time
// The argument is the resolution factor of the drawing (1 or 4).
#include "AcquisitionResults.h"
#include "AliasRegistry.h"
#include "Database.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PodoAcquisition.h"
#include "PressureDrawing.h"
#include "SchemaRegistry.h"
#include "UsbPlateSim.h"
#include "veltra.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

constexpr int kSide = 64;
constexpr int kWindowPx = 800;
constexpr int kPlateRateHz = 220;
constexpr int kScanPeriodUs = 1000000 / kPlateRateHz;
constexpr int kPreviewMs = 5000;
constexpr float kWeightKg = 70.0f;
constexpr int kFactor4Option = 2; // VTConfig display option of resolution factor 4

using Clock = std::chrono::steady_clock;

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_podopreview";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt SQL's post routines, run by its destructor, would meet the
    // connection registry already gone at exit.
    static auto *app = new QApplication(argc, argv);
    return *app;
}

// What the preview did between its first image and its last.
struct PreviewCount
{
    int64_t received = 0;
    int firstServed = 0;
    int lastServed = 0;
    Clock::time_point firstWall;
    Clock::time_point lastWall;
    double firstProcessCpu = 0.0;
    double lastProcessCpu = 0.0;
    double firstThreadCpu = 0.0;
    double lastThreadCpu = 0.0;

    // One image received; served: the scans the simulator has sent so far (the preview
    // asks for the next image only after this one is handled).
    void image(int served)
    {
        const Clock::time_point now = Clock::now();
        const double process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        if (received++ == 0) {
            firstServed = served;
            firstWall = now;
            firstProcessCpu = process;
            firstThreadCpu = thread;
        }
        lastServed = served;
        lastWall = now;
        lastProcessCpu = process;
        lastThreadCpu = thread;
    }
};

// An application folder with the library's tables, the HVL64PCB plate in VELTRA.INI and
// the simulated plate serving its device folder.
struct PreviewRig
{
    QTemporaryDir dir;
    std::unique_ptr<usbsim::UsbPlateSim> sim;
    QWidget window;
    bool ok = false;

    PreviewRig()
    {
        qputenv("EQUORIX_HOME", dir.path().toUtf8());
        vt::state().relocate(dir.path());
        const QString data = dir.filePath(QStringLiteral("DATA"));
        if (!createDataFolder(data) ||
            !vt::storage::AliasRegistry(dir.path()).setFolder(QStringLiteral("EQUORIX"), data))
            return;
        const QString root = dir.filePath(QStringLiteral("devices"));
        usbsim::PlateOptions o;
        o.deviceRoot = root.toStdString();
        o.size = kSide;
        o.scanPeriodUs = kScanPeriodUs;
        sim = std::make_unique<usbsim::UsbPlateSim>(o);
        if (!sim->start())
            return;
        // The link's waits between device operations belong to opening the plate, not to
        // the images: left out so that the set-up is quick.
        vt::devices::pressurePlate().makeLink = [root] {
            vt::devices::hvlink::LinkSettings s;
            s.deviceRoot = root;
            s.waitMs = 0;
            s.memoryWriteGapMs = 0;
            s.sleep = [](int) {};
            return vt::devices::makeUsbPlateLink(s);
        };
        QFile ini(dir.filePath(QStringLiteral("VELTRA.INI")));
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[PLATE]\nInterface=USB\nNAME=HVL64PCB\n") < 0)
            return;
        ini.close();
        if (VTInit(nullptr, nullptr, "EQUORIX", 0) != VT_OK)
            return;
        window.resize(kWindowPx, kWindowPx);
        VTInitDraw(&window, 0, 0, kWindowPx, kWindowPx);
        ok = true;
    }

    ~PreviewRig()
    {
        VTInitDraw(nullptr, 0, 0, 0, 0);
        VTExit();
        vt::devices::pressurePlate().shutDown();
        sim.reset();
    }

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
        for (const vt::PlateModel &m : vt::plateModels()) {
            c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                  "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, 7.5, 7.5)"),
                   {m.typeNumber, QString::fromLatin1(m.name), m.columns, m.rows});
        }
        return true;
    }
};

// The engine's calls to the results and the renderer, counting each preview image on
// its way; a call the library left empty gets the library's own.
void countPreviewImages(PreviewCount *count, const usbsim::UsbPlateSim *sim)
{
    vt::podo::EngineCalls &calls = vt::podo::engineCalls();
    std::function<void(vt::TAcqui &)> results = calls.computeResults;
    if (!results)
        results = [](vt::TAcqui &a) { vt::podo::computeAcquisitionResults(a); };
    calls.computeResults = [results, count, sim](vt::TAcqui &a) {
        count->image(sim->scansServed());
        results(a);
    };
    if (!calls.drawImage) {
        calls.drawImage = [](QWidget *, const vt::TAcqui &a, int32_t image) {
            const qsizetype begin = qsizetype(image) * a.imageSize;
            if (a.imageSize > 0 && begin + a.imageSize <= a.images.size()) {
                const auto *cells = reinterpret_cast<const uint8_t *>(a.images.constData());
                vt::podo::drawLiveImage(cells + begin, a.plate, a.noiseThreshold);
            }
        };
    }
}

void BM_Preview220(benchmark::State &state)
{
    application();
    PreviewRig rig;
    if (!rig.ok) {
        state.SkipWithError("simulated plate or library not set up");
        return;
    }
    VTConfig(kFactor4Option, state.range(0) == 4 ? 1 : 0);
    const vt::podo::EngineCalls saved = vt::podo::engineCalls();
    PreviewCount count;
    countPreviewImages(&count, rig.sim.get());
    int32_t result = 0;
    for (auto _ : state) {
        QTimer::singleShot(kPreviewMs, [] { VTCancel(); });
        int16_t option = 0;
        result = VTCreate(0, kWeightKg, &option, 1, 0);
    }
    vt::podo::engineCalls() = saved;
    VTConfig(kFactor4Option, 0);
    if (result != VT_BUSY || count.received < 2) {
        state.SkipWithError("the preview did not run until cancelled");
        return;
    }
    const double wall = std::chrono::duration<double>(count.lastWall - count.firstWall).count();
    const int64_t images = count.received - 1; // after the first
    const int64_t sent = count.lastServed - count.firstServed;
    state.counters["received"] = double(images);
    state.counters["sent"] = double(sent);
    state.counters["images_per_s"] = double(images) / wall;
    state.counters["dropped"] = double(sent - images);
    state.counters["process_cores"] = (count.lastProcessCpu - count.firstProcessCpu) / wall;
    state.counters["gui_cores"] = (count.lastThreadCpu - count.firstThreadCpu) / wall;
}
BENCHMARK(BM_Preview220)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

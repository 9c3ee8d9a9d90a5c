#include "LibraryState.h"
#include "Plate.h"
#include "PlateModels.h"
#include "UsbPlateSim.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace vt::devices;

// Period of one image at the plate's maximum rate, in seconds.
constexpr double kPlatePeriodS = 1.0 / 220.0;

int typeForSide(int side)
{
    return side == 40 ? 11 : side == 64 ? 14 : vt::kPlateHvlQuad;
}

vt::PlateDescription rowFor(int type)
{
    const vt::PlateModel *m = vt::plateModel(type);
    vt::PlateDescription d;
    d.typeNumber = type;
    d.name = QString::fromLatin1(m->name);
    d.columns = m->columns;
    d.rows = m->rows;
    return d;
}

// A plate of the given side set up over the simulator, ready to read.
struct SimPlate
{
    explicit SimPlate(int side)
    {
        vt::state().relocate(dir.path());
        usbsim::PlateOptions o;
        o.deviceRoot = QDir(dir.path()).filePath(QStringLiteral("devices")).toStdString();
        o.size = side;
        sim = std::make_unique<usbsim::UsbPlateSim>(o);
        ok = sim->start();
        plate.timing = {0, 0, 0, 2000, 0, 0, 500, 0};
        const QString root = QString::fromStdString(o.deviceRoot);
        plate.makeLink = [root] {
            hvlink::LinkSettings s;
            s.deviceRoot = root;
            s.waitMs = 0;
            s.sleep = [](int) {};
            return makeUsbPlateLink(s);
        };
        ok = ok && plate.setUpFrom(rowFor(typeForSide(side))) == kSetUpOk;
    }
    QTemporaryDir dir;
    std::unique_ptr<usbsim::UsbPlateSim> sim;
    TPlate plate;
    bool ok = false;
};

// One image read end to end: scan request, transfer from the simulator, corrections.
void BM_ReadImage(benchmark::State &state)
{
    const int side = int(state.range(0));
    SimPlate p(side);
    if (!p.ok) {
        state.SkipWithError("simulated plate not set up");
        return;
    }
    std::vector<uint8_t> image(size_t(side) * size_t(side));
    int64_t read = 0;
    for (auto _ : state) {
        if (p.plate.readImage(image.data(), 1) == kImageRead)
            ++read;
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(read);
    state.counters["images_per_s"] =
        benchmark::Counter(double(read), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadImage)->Arg(40)->Arg(48)->Arg(64)->UseRealTime();

// The library's part of one image: the model's corrections on a loaded image. The label
// gives share_of_period: that time (wall clock) over the plate's period at 220 images per
// second, in percent.
void BM_Corrections(benchmark::State &state)
{
    const int side = int(state.range(0));
    ImageCorrections c;
    c.columns = side;
    c.rows = side;
    c.positioneur = 2;
    c.switches = {true, true, true, true, true};
    std::vector<uint8_t> loaded(size_t(side) * size_t(side));
    for (size_t i = 0; i < loaded.size(); ++i)
        loaded[i] = uint8_t((i * 37) % 200);
    std::vector<uint8_t> image;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        image = loaded;
        switch (typeForSide(side)) {
        case 11: correctHvl40PcbImage(image, c); break;
        case 14: correctHvl64PcbImage(image, c); break;
        default: correctHvlQuadImage(image, c); break;
        }
        benchmark::DoNotOptimize(image.data());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetItemsProcessed(state.iterations());
    // A share, not a time: printed as a percentage in the label (a counter would carry a
    // unit suffix).
    const double sharePercent =
        100.0 * elapsed.count() / double(std::max<int64_t>(state.iterations(), 1)) / kPlatePeriodS;
    char label[64] = {};
    std::snprintf(label, sizeof label, "share_of_period=%.4f%%", sharePercent);
    state.SetLabel(label);
}
BENCHMARK(BM_Corrections)->Arg(40)->Arg(48)->Arg(64);

} // namespace

/*
 * Answers questions about plate models from one constant table, reached by type number or by name.
 * A number is turned directly into an index, so compile-time checks pin the table's size and
 * order; a name is first brought to its canonical spelling and then searched for row by row. Both
 * lookups return a pointer into the table or null, and the threshold functions turn that null into
 * a default key.
 */
#include "PlateModels.h"

#include <iterator>

namespace vt {

namespace {

using F = PlateFamily;
using I = PlateInterface;
using K = NoiseThresholdKey;
using C = ColourClassRanges;
using R = PlateReading;

// Images per second: most models deliver 100; QUADRIX 150; the HVL family 220.
constexpr int32_t kDefaultRateHz = 100;
constexpr int32_t kQuadrixRateHz = 150;
constexpr int32_t kHvlRateHz = 220;
// The walkway records into its own memory: images it holds with each memory size.
constexpr int32_t kWalkwaySmallMemoryImages = 2036;
constexpr int32_t kWalkwayLargeMemoryImages = 4072;

// The older mats (1, 2, 5, 6) keep the scale of their images; every other model is
// stretched to the full scale. QUADRIX reads a 48 x 48 window of its 64 x 64 sensor.
constexpr PlateModel kModels[] = {
    // type, name, family, interface, columns, rows, rate, memory small/large,
    // normalise, modules end to end, threshold key, colour classes, aged-plate correction,
    // reading, ghost cells
    {1, "ARVEN", F::Older, I::StubDriver, 32, 32, kDefaultRateHz, 0, 0, false, false, K::Filter,
     C::Older, false, R::None, false},
    {2, "SORVEN", F::Older, I::None, 32, 32, kDefaultRateHz, 0, 0, false, false, K::Filter,
     C::Standard, false, R::None, false},
    {3, "PLANO", F::Older, I::Plantix, 40, 40, kDefaultRateHz, 0, 0, true, false, K::Filter,
     C::Standard, false, R::None, false},
    {4, "PLANOPCI", F::Older, I::Plantix, 40, 40, kDefaultRateHz, 0, 0, true, false, K::Filter,
     C::Older, false, R::None, false},
    {5, "ARVENPCI", F::Older, I::StubDriver, 32, 32, kDefaultRateHz, 0, 0, false, false, K::Filter,
     C::Older, false, R::None, false},
    {6, "SORVENPCI", F::Older, I::None, 32, 32, kDefaultRateHz, 0, 0, false, false, K::Filter,
     C::Standard, false, R::None, false},
    {7, "QUADRIX", F::Quadrix, I::HvMux, 48, 48, kQuadrixRateHz, 0, 0, true, false, K::UsbFilter,
     C::Standard, true, R::QuadrixWindow, true},
    {8, "HV40", F::Older, I::Plantix, 40, 40, kDefaultRateHz, 0, 0, true, false, K::Filter,
     C::Older, false, R::PlantixScans, false},
    {9, "HVLQUAD", F::HvlQuad, I::UsbPipe, 48, 48, kHvlRateHz, 0, 0, true, false, K::HvlFilter,
     C::Standard, true, R::UsbHvlQuad, true},
    {10, "LANE64", F::Walkway, I::None, 64, 64, kDefaultRateHz, 0, 0, true, false, K::HvlFilter,
     C::EvenSteps, false, R::None, false},
    {11, "HVL40PCB", F::HvlQuad, I::UsbPipe, 40, 40, kHvlRateHz, 0, 0, true, false, K::HvlFilter,
     C::Pcb, false, R::UsbPcb40, false},
    {12, "STRIDEX", F::Walkway, I::WalkwayPipe, 64, 64, kDefaultRateHz, kWalkwaySmallMemoryImages,
     kWalkwayLargeMemoryImages, true, true, K::HvlFilter, C::EvenSteps, false, R::Walkway, false},
    {13, "LANE128", F::Walkway, I::None, 128, 64, kDefaultRateHz, 0, 0, true, false, K::HvlFilter,
     C::EvenSteps, false, R::None, false},
    {14, "HVL64PCB", F::HvlQuad, I::UsbPipe, 64, 64, kHvlRateHz, 0, 0, true, false, K::HvlFilter,
     C::Pcb, false, R::UsbPcb64, false},
};

// plateModel() bounds its index by kPlateTypeMax, not by the table's size, so a row added or
// removed without changing that constant must stop the build.
static_assert(std::size(kModels) == kPlateTypeMax);

// Row i must carry type number i + 1: QUADRIX, type 7, sits at index 6. Inserting a row in the
// middle or swapping two rows fails the assertion below.
constexpr bool numberedInOrder()
{
    for (size_t i = 0; i < std::size(kModels); ++i) {
        if (kModels[i].typeNumber != static_cast<int32_t>(i) + 1)
            return false;
    }
    return true;
}
static_assert(numberedInOrder(), "plateModel() indexes the table by type number");

} // namespace

std::span<const PlateModel> plateModels()
{
    // The span views the static table, so it and the pointers taken from it stay valid while the
    // library is loaded.
    return kModels;
}

const PlateModel *plateModel(int32_t typeNumber)
{
    // Type numbers start at 1, so 0 is refused like a negative number; 14 is the last accepted and
    // gives index 13.
    if (typeNumber < 1 || typeNumber > kPlateTypeMax)
        return nullptr;
    return &kModels[typeNumber - 1];
}

QString canonicalPlateName(const QString &name)
{
    // Surrounding blanks and case are dropped before the former names are compared, so " molta "
    // becomes QUADRIX. An unknown name comes back trimmed and in upper case, so a result does not
    // prove that the model exists.
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("MOLTA"))
        return QStringLiteral("QUADRIX");
    if (upper == QLatin1String("MOLTA2"))
        return QStringLiteral("HVLQUAD");
    return upper;
}

const PlateModel *plateModelForName(const QString &name)
{
    // The table holds only current names, so a former name is found only after this replacement.
    // The match is on the whole name; an empty one finds nothing.
    const QString canonical = canonicalPlateName(name);
    for (const PlateModel &model : kModels) {
        if (canonical == QLatin1String(model.name))
            return &model;
    }
    return nullptr;
}

NoiseThresholdKey thresholdKeyForType(int32_t typeNumber)
{
    const PlateModel *model = plateModel(typeNumber);
    return model ? model->thresholdKey : NoiseThresholdKey::Filter;
}

NoiseThresholdKey thresholdKeyForName(const QString &name)
{
    const PlateModel *model = plateModelForName(name);
    return model ? model->thresholdKey : NoiseThresholdKey::Filter;
}

} // namespace vt

/*
 * Keeps the gait results of one walk at a time and computes them again only when the acquisition,
 * its images or the pressure unit differ. A request by id first makes that acquisition current,
 * then passes the same check. On a miss, the images and settings go to computeGait and the results
 * stay in the shared module state.
 */
#include "WalkResults.h"

#include "AcquisitionStore.h"
#include "Config.h"
#include "ImageStream.h"
#include "Modules.h"

#include <QDebug>

#include <algorithm>
#include <span>

namespace vt::walk {

namespace {

constexpr int kPressureUnitKPa = 1;

struct WalkResultsState : ModuleState
{
    WalkResults kept;

    void relocated() override
    {
        kept.id = -1;
        kept.stream.clear();
    }
};

WalkResultsState &resultsState()
{
    return moduleState<WalkResultsState>();
}

} // namespace

WalkGeometry geometryOfWalk(const TAcqui &a)
{
    WalkGeometry g;
    g.rows = a.plate.rows;
    g.columns = g.rows > 0 ? a.imageSize / g.rows : 0;
    g.cellWidthMm = a.plate.cellWidthMm;
    g.cellHeightMm = a.plate.cellHeightMm;
    return g;
}

int footLaneStart(const Contact &c)
{
    const int length = c.endColumn - c.startColumn + 1;
    if (length > kFootLaneColumns)
        return c.startColumn;
    // Half the spare columns go before the print: columns 100 to 129 are 30 long, leaving 34
    // spare, so the lane starts at 83.
    return std::max(0, c.startColumn - (kFootLaneColumns - length) / 2);
}

bool makeCurrent(int32_t id)
{
    const TAcqui &a = currentAcquisition();
    if (a.valid && a.id == id)
        return true;
    return loadAcquisition(id) > 0;
}

const WalkResults *gaitResultsOf(const TAcqui &a)
{
    WalkResults &s = resultsState().kept;
    const float factor = config().units.pressureFactor;
    const int unit = config().values.unitPressure;
    // Comparing addresses is enough because the kept stream shares the buffer: holding it stops
    // the address being reused, and editing a shared QByteArray detaches it to a new one.
    const bool sameImages =
        s.stream.constData() == a.images.constData() && s.stream.size() == a.images.size();
    if (s.id == a.id && a.id >= 0 && sameImages && s.pressureFactor == factor &&
        s.pressureUnit == unit)
        return &s;
    if (a.kind == kKindStatic) {
        qDebug().noquote() << QStringLiteral(
            "pourkoi ca passe Dans SXResults.calculate pour une static HEIN ????");
        return nullptr;
    }
    // Invalidated before the work, so a refused stream leaves no half-filled results for a later
    // call to match.
    s.id = -1;
    s.stream.clear();
    s.geometry = geometryOfWalk(a);
    s.settings.weightKg = a.weight;
    s.settings.threshold = a.noiseThreshold;
    s.settings.imagePeriodMs = static_cast<float>(a.imagePeriodMs);
    s.settings.pressureUnitFactor = factor;
    s.settings.pressureInKPa = unit == kPressureUnitKPa;
    const auto *cells = reinterpret_cast<const uint8_t *>(a.images.constData());
    const std::span<const uint8_t> stream(cells, static_cast<size_t>(a.images.size()));
    // The maximum image follows the recorded ones, so 200 images need the cells of 201.
    if (s.geometry.cellCount() <= 0 || a.imageCount < 1 ||
        stream.size() <
            static_cast<size_t>(s.geometry.cellCount()) * static_cast<size_t>(a.imageCount + 1)) {
        qDebug().noquote() << QStringLiteral("TSxResults.Calculate : Exception");
        return nullptr;
    }
    s.results = computeGait(stream, a.imageCount, s.geometry, s.settings);
    for (const std::string &line : s.results.diagnostics)
        qDebug().noquote() << QString::fromStdString(line);
    s.id = a.id;
    s.stream = a.images;
    s.pressureFactor = factor;
    s.pressureUnit = unit;
    // Points into the single kept slot, which a request for another walk overwrites.
    return &s;
}

const WalkResults *gaitResultsOfId(int32_t id)
{
    if (!makeCurrent(id))
        return nullptr;
    return gaitResultsOf(currentAcquisition());
}

void forgetGaitResults()
{
    resultsState().kept.id = -1;
    resultsState().kept.stream.clear();
}

} // namespace vt::walk

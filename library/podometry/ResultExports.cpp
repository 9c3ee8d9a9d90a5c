// Exports of the podometric results: one image's results, its front/rear distribution,
// zones of the sequence, medial/lateral zones, centres over the sequence, the foot axis
// and the two zones on either side of it.
#include "AcquisitionResults.h"
#include "AcquisitionStore.h"
#include "Config.h"
#include "Guard.h"
#include "ImageNumberCheck.h"
#include "ImageStream.h"
#include "RecordList.h"
#include "veltra.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vt::podo {

namespace {

constexpr int kPartWhole = 0;
constexpr int kPartLeft = 1;
constexpr int kPartRight = 2;
constexpr double kGramsPerKg = 1000.0;
// Centre coordinate written for an image or region without a centre of pressure.
constexpr float kNoCentre = -1.0f;
// Farther from a plate's edge than any plate is long, in cells.
constexpr int32_t kFarOutsideCells = 1 << 20;

// The image an export works on, once the acquisition is current and the number checked.
struct Target
{
    TAcqui *acquisition = nullptr;
    const AcquisitionResults *results = nullptr;
    int32_t index = 0; // image index in the stream, from 0
    int part = kPartWhole;
    ImageView image;
};

float surfaceFactor()
{
    return config().units.surfaceFactor;
}

LoadSettings loadOf(const TAcqui &a)
{
    return {a.weight, a.noiseThreshold};
}

// Makes id current unless it already is. VT_OK, or VT_ERR_RESULT_NOT_LOADABLE.
int32_t makeCurrent(int32_t id)
{
    const TAcqui &a = currentAcquisition();
    if (a.valid && a.id == id)
        return VT_OK;
    return loadAcquisition(id) > 0 ? VT_OK : VT_ERR_RESULT_NOT_LOADABLE;
}

// Loads id when needed and resolves image number (low 16 bits, from 1) of part (0, 1, 2):
// a number outside 1..N shows the image-number message and becomes 1; the two-foot
// numbering maps it to the image of the part.
int32_t prepare(const char *exportName, int32_t id, int32_t imageNumber, uint8_t part, Target *t)
{
    if (part > kPartRight)
        return VT_ERR_BAD_ARGUMENT;
    if (int32_t rc = makeCurrent(id); rc != VT_OK)
        return rc;
    TAcqui &a = currentAcquisition();
    const auto wanted = static_cast<int32_t>(static_cast<uint16_t>(imageNumber & 0xFFFF));
    if (imagesAvailable(a) == 0) {
        showNotLoaded(exportName, wanted, id, a.kind, a.imageCount);
        return VT_ERR_NO_ACQUISITION;
    }
    const int32_t number = checkImageNumber(exportName, wanted, id, a.kind, a.imageCount);
    t->acquisition = &a;
    t->results = &acquisitionResults(a);
    t->part = part;
    t->index = imageIndexForPart(a.kind, a.imageCount, number, part);
    t->image = imageOf(a, t->index);
    if (t->image.cells == nullptr) {
        showNotLoaded(exportName, wanted, id, a.kind, a.imageCount);
        return VT_ERR_NO_ACQUISITION;
    }
    return VT_OK;
}

// Columns a part covers: a two-foot dynamic image shows one foot on the whole plate (the
// part chose the foot's image); other images hold both feet, one per half.
CellRect columnsOf(const Target &t)
{
    if (t.acquisition->kind == kKindDynamic)
        return wholeImage(t.image.geometry);
    return partColumns(t.image.geometry, t.part);
}

// The result of the target: from the acquisition's list for the whole image and for every
// image of a two-foot dynamic acquisition, computed on the spot for a half of the others.
TResults resultOf(const Target &t)
{
    const auto index = static_cast<std::size_t>(t.index);
    if ((t.part == kPartWhole || t.acquisition->kind == kKindDynamic) &&
        index < t.results->images.size())
        return t.results->images[index];
    TResults r = regionResult(t.image, columnsOf(t), loadOf(*t.acquisition));
    scalePressures(r, t.results->largestSum, t.results->pressureFactor);
    return r;
}

// Mean pressure of a region from its load: sum × load scale (kg) over its surface, in the
// pressure unit; 0 without load or surface.
double loadPressure(const TResults &r, const AcquisitionResults &results)
{
    if (r.sum <= 0 || r.surface <= 0)
        return 0.0;
    return double(r.sum) * double(results.loadScale) / double(r.surface) * kGramsPerKg *
           double(results.pressureFactor);
}

void writeDistribution(const DistributionRecord &d, float *out)
{
    out[0] = float(d.surfaceCm2) * surfaceFactor();
    out[1] = float(d.percentOfImage);
    out[2] = float(d.share);
}

int32_t distribution(const char *exportName, int32_t id, int32_t image, uint8_t part, bool halfRows,
                     float fraction, float *front, float *rear)
{
    if (front == nullptr || rear == nullptr)
        return VT_ERR_BAD_ARGUMENT;
    Target t;
    if (int32_t rc = prepare(exportName, id, image, part, &t); rc != VT_OK)
        return rc;
    const int rows = t.image.geometry.rows;
    const int split = halfRows ? rows / 2 : splitRowForFraction(rows, fraction);
    const auto d = frontRearDistribution(t.image, columnsOf(t), split, loadOf(*t.acquisition));
    writeDistribution(d[0], front);
    writeDistribution(d[1], rear);
    return VT_OK;
}

// Images of a zone listing: mode 1 the first half and its maximum image (index N), mode 2
// (and any other mode of VTResultZone) the second half and its maximum image (N + 1);
// mode 0 (VTResultZoneExt only) every recorded image then every maximum image.
std::vector<int32_t> zoneImages(const TAcqui &a, int mode)
{
    std::vector<int32_t> indices;
    const int32_t n = a.imageCount;
    const int32_t available = imagesAvailable(a);
    const auto add = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i < to && i < available; ++i)
            indices.push_back(i);
    };
    if (mode == 0) {
        add(0, available);
        return indices;
    }
    if (mode == 1) {
        add(0, n / 2);
        add(n, n + 1);
    } else {
        add(n / 2, n);
        add(n + 1, n + 2);
    }
    return indices;
}

// The host's rectangle (first cell from 1) in cells from 0; the first cell is kept within
// reach of any plate so that nothing overflows.
CellRect zoneRect(int32_t firstRow, int32_t firstColumn, int32_t rowCount, int32_t columnCount)
{
    const auto from = [](int32_t first) {
        return std::clamp(first, -kFarOutsideCells, kFarOutsideCells) - 1;
    };
    return {from(firstColumn), from(firstRow), columnCount, rowCount};
}

struct ZoneRecord
{
    float surface = 0.0f; // surface unit
    float peak = 0.0f;    // pressure unit
    float mean = 0.0f;    // pressure unit
    float sum = 0.0f;     // loaded values
    float centreX = kNoCentre;
    float centreY = kNoCentre;
};
static_assert(sizeof(ZoneRecord) == 24);

struct ZoneExtRecord
{
    ZoneRecord zone;
    float loadPercent = 0.0f; // share of the image's load, %
    float maxValue = 0.0f;
};
static_assert(sizeof(ZoneExtRecord) == 32);

ZoneRecord zoneRecord(const TAcqui &a, const AcquisitionResults &results, int32_t index,
                      const CellRect &rect)
{
    TResults r = regionResult(imageOf(a, index), rect, loadOf(a));
    scalePressures(r, results.largestSum, results.pressureFactor);
    ZoneRecord z;
    z.surface = float(r.surface) * surfaceFactor();
    z.peak = float(r.peakPressure);
    z.mean = float(loadPressure(r, results));
    z.sum = float(r.sum);
    if (r.global.valid) {
        z.centreX = r.global.x;
        z.centreY = r.global.y;
    }
    return z;
}

void writePressureRecord(int32_t surfaceCm2, double peak, double mean, float *out)
{
    out[0] = float(surfaceCm2) * surfaceFactor();
    out[1] = float(peak);
    out[2] = float(mean);
}

// Foot of the target for the side conventions: the foot of a two-foot dynamic image,
// else the half chosen, else the footprint's own shape.
int footOf(const Target &t)
{
    const TAcqui &a = *t.acquisition;
    if (a.kind == kKindDynamic)
        return footOfImage(t.index, a.imageCount);
    if (t.part == kPartLeft)
        return kFootLeft;
    if (t.part == kPartRight)
        return kFootRight;
    return podo::recogniseFoot(t.image, columnsOf(t), a.noiseThreshold);
}

} // namespace

} // namespace vt::podo

using namespace vt::podo;

VT_API int32_t VTResult(int32_t id, int32_t image, uint8_t part, float *record)
{
    return vt::guardedInitialised("VTResult", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (record == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        std::fill(record, record + 3, 0.0f);
        Target t;
        if (int32_t rc = prepare("VTResult", id, image, part, &t); rc != VT_OK)
            return rc;
        const TResults r = resultOf(t);
        if (!r.valid)
            return VT_ERR_NO_RESULT;
        const AcquisitionResults &results = *t.results;
        writePressureRecord(
            r.surface,
            valuePressure(r.maxValue, r.cellPressure, results.largestSum, results.pressureFactor),
            r.meanPressure, record);
        return VT_OK;
    });
}

VT_API int32_t VTResultDet(int32_t id, int32_t image, uint8_t part, float *front, float *rear)
{
    return vt::guardedInitialised("VTResultDet", VT_ERR_INTERNAL, [&] {
        return distribution("VTResultDet", id, image, part, true, 0.0f, front, rear);
    });
}

VT_API int32_t VTResultRepart(int32_t id, int32_t image, uint8_t part, float fraction, float *front,
                              float *rear)
{
    return vt::guardedInitialised("VTResultRepart", VT_ERR_INTERNAL, [&] {
        return distribution("VTResultRepart", id, image, part, false, fraction, front, rear);
    });
}

VT_API int32_t VTResultZone(int32_t unused, uint8_t mode, int32_t firstRow, int32_t firstColumn,
                            int32_t rowCount, int32_t columnCount, VTRecordList *list)
{
    (void)unused;
    return vt::guardedInitialised("VTResultZone", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (list == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        vt::TAcqui &a = vt::currentAcquisition();
        if (!a.valid || imagesAvailable(a) == 0) {
            vt::recordListAssign(list, {});
            vt::showNotLoaded("VTResultZone", 0, a.id, a.kind, a.imageCount);
            return VT_ERR_NO_ACQUISITION;
        }
        const AcquisitionResults &results = acquisitionResults(a);
        const CellRect rect = zoneRect(firstRow, firstColumn, rowCount, columnCount);
        std::vector<ZoneRecord> records;
        for (int32_t index : zoneImages(a, mode == 1 ? 1 : 2))
            records.push_back(zoneRecord(a, results, index, rect));
        vt::recordListAssignRecords(list, records);
        return VT_OK;
    });
}

VT_API int32_t VTResultZoneExt(int32_t id, uint8_t mode, int32_t firstRow, int32_t firstColumn,
                               int32_t rowCount, int32_t columnCount, VTRecordList *list)
{
    return vt::guardedInitialised("VTResultZoneExt", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (list == nullptr || mode > 2)
            return VT_ERR_BAD_ARGUMENT;
        vt::recordListAssign(list, {});
        if (int32_t rc = makeCurrent(id); rc != VT_OK)
            return rc;
        vt::TAcqui &a = vt::currentAcquisition();
        if (imagesAvailable(a) == 0) {
            vt::showNotLoaded("VTResultZoneExt", 0, id, a.kind, a.imageCount);
            return VT_ERR_NO_ACQUISITION;
        }
        const AcquisitionResults &results = acquisitionResults(a);
        const CellRect rect = zoneRect(firstRow, firstColumn, rowCount, columnCount);
        // The halves exist only in a two-foot dynamic acquisition.
        const int imagesMode = a.kind == vt::kKindDynamic ? mode : 0;
        std::vector<ZoneExtRecord> records;
        for (int32_t index : zoneImages(a, imagesMode)) {
            ZoneExtRecord r;
            r.zone = zoneRecord(a, results, index, rect);
            const int32_t imageSum = results.images[std::size_t(index)].sum;
            r.loadPercent = imageSum > 0 ? 100.0f * r.zone.sum / float(imageSum) : 0.0f;
            r.maxValue = float(regionResult(imageOf(a, index), rect, loadOf(a)).maxValue);
            records.push_back(r);
        }
        vt::recordListAssignRecords(list, records);
        return VT_OK;
    });
}

VT_API int32_t VTResultMedial(int32_t id, int32_t image, uint8_t part, int32_t medialFirst,
                              int32_t byAxis, float *zone1, float *zone2)
{
    return vt::guardedInitialised("VTResultMedial", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (zone1 == nullptr || zone2 == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        std::fill(zone1, zone1 + 3, 0.0f);
        std::fill(zone2, zone2 + 3, 0.0f);
        Target t;
        if (int32_t rc = prepare("VTResultMedial", id, image, part, &t); rc != VT_OK)
            return rc;
        const vt::TAcqui &a = *t.acquisition;
        if (a.kind != vt::kKindDynamic)
            return VT_ERR_NO_RESULT;
        const AcquisitionResults &results = *t.results;
        const int foot = footOfImage(t.index, a.imageCount);
        std::array<int32_t, 2> surfaces{};
        std::array<double, 2> peaks{};
        std::array<double, 2> means{};
        if (byAxis != 0) {
            const auto zones = twoZonesByAxis(t.image, columnsOf(t), foot, loadOf(a));
            if (zones[0].cells + zones[1].cells == 0)
                return VT_ERR_NO_RESULT;
            for (std::size_t z = 0; z < 2; ++z) {
                TResults scaled;
                scaled.zoneMean[z] = zones[z].meanPressure;
                scaled.zonePeak[z] = zones[z].peakPressure;
                scalePressures(scaled, results.largestSum, results.pressureFactor);
                surfaces[z] = zones[z].surfaceCm2;
                peaks[z] = scaled.zonePeak[z];
                means[z] = scaled.zoneMean[z];
            }
        } else {
            // The centres of the foot's own images decide each cell's side.
            const int32_t half = a.imageCount / 2;
            const int32_t from = foot == kFootLeft ? 0 : half;
            std::vector<CellPoint> centres;
            const auto end = std::min<std::size_t>(std::size_t(from + half), results.images.size());
            for (std::size_t i = std::size_t(from); i < end; ++i)
                centres.push_back(results.images[i].global);
            TResults r = medialZones(t.image, columnsOf(t), centres, foot, loadOf(a));
            if (!r.valid)
                return VT_ERR_NO_RESULT;
            scalePressures(r, results.largestSum, results.pressureFactor);
            for (std::size_t z = 0; z < 2; ++z) {
                surfaces[z] = r.zoneSurface[z];
                peaks[z] = r.zonePeak[z];
                means[z] = r.zoneMean[z];
            }
        }
        const std::size_t first = medialFirst != 0 ? kZoneMedial : kZoneLateral;
        writePressureRecord(surfaces[first], peaks[first], means[first], zone1);
        writePressureRecord(surfaces[1 - first], peaks[1 - first], means[1 - first], zone2);
        return VT_OK;
    });
}

VT_API int32_t VTGetCgCoord(int32_t id, uint8_t part, float *coords, int32_t capacity)
{
    return vt::guardedInitialised("VTGetCgCoord", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (part > kPartRight || capacity < 0 || (coords == nullptr && capacity > 0))
            return VT_ERR_BAD_ARGUMENT;
        if (int32_t rc = makeCurrent(id); rc != VT_OK)
            return rc;
        vt::TAcqui &a = vt::currentAcquisition();
        const AcquisitionResults &results = acquisitionResults(a);
        const int32_t recorded =
            std::min<int32_t>(a.imageCount, static_cast<int32_t>(results.images.size()));
        int32_t from = 0;
        int32_t to = recorded;
        if (a.kind == vt::kKindDynamic && part != kPartWhole) {
            from = part == kPartLeft ? 0 : a.imageCount / 2;
            to = std::min(recorded, from + a.imageCount / 2);
        }
        int32_t written = 0;
        for (int32_t i = from; i < to; ++i, ++written) {
            if (written >= capacity)
                continue;
            const TResults &r = results.images[std::size_t(i)];
            CellPoint c = r.global;
            if (a.kind != vt::kKindDynamic && part == kPartLeft)
                c = r.left;
            else if (a.kind != vt::kKindDynamic && part == kPartRight)
                c = r.right;
            coords[2 * written] = c.valid ? c.x : kNoCentre;
            coords[2 * written + 1] = c.valid ? c.y : kNoCentre;
        }
        return written;
    });
}

namespace {

// The foot axis of the image an axis export names; VT_ERR_NO_RESULT when the footprint
// has none.
int32_t axisOf(const char *exportName, int32_t id, int32_t image, uint8_t part, FootAxis *axis)
{
    Target t;
    if (int32_t rc = prepare(exportName, id, image, part, &t); rc != VT_OK)
        return rc;
    *axis = footAxis(t.image, columnsOf(t), t.acquisition->noiseThreshold);
    return axis->valid ? VT_OK : VT_ERR_NO_RESULT;
}

} // namespace

VT_API int32_t VTGetAxisCoeff(int32_t id, int32_t image, uint8_t part, float *coefficients)
{
    return vt::guardedInitialised("VTGetAxisCoeff", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (coefficients == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        std::fill(coefficients, coefficients + 2, 0.0f);
        FootAxis axis;
        if (int32_t rc = axisOf("VTGetAxisCoeff", id, image, part, &axis); rc != VT_OK)
            return rc;
        coefficients[0] = axis.slope;
        coefficients[1] = axis.intercept;
        return VT_OK;
    });
}

VT_API int32_t VTGetAxisPoints(int32_t id, int32_t image, uint8_t part, float *points)
{
    return vt::guardedInitialised("VTGetAxisPoints", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (points == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        std::fill(points, points + 4, 0.0f);
        FootAxis axis;
        if (int32_t rc = axisOf("VTGetAxisPoints", id, image, part, &axis); rc != VT_OK)
            return rc;
        points[0] = axis.front.x;
        points[1] = axis.front.y;
        points[2] = axis.rear.x;
        points[3] = axis.rear.y;
        return VT_OK;
    });
}

VT_API int32_t VTCalcResults2Zones(int32_t id, int32_t image, uint8_t part, float *zone1,
                                   float *zone2)
{
    return vt::guardedInitialised("VTCalcResults2Zones", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (zone1 == nullptr || zone2 == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        std::fill(zone1, zone1 + 4, 0.0f);
        std::fill(zone2, zone2 + 4, 0.0f);
        Target t;
        if (int32_t rc = prepare("VTCalcResults2Zones", id, image, part, &t); rc != VT_OK)
            return rc;
        const auto zones = twoZonesByAxis(t.image, columnsOf(t), footOf(t), loadOf(*t.acquisition));
        if (zones[0].cells + zones[1].cells == 0)
            return VT_ERR_NO_RESULT;
        const AcquisitionResults &results = *t.results;
        float *const out[2] = {zone1, zone2};
        for (std::size_t z = 0; z < 2; ++z) {
            TResults scaled;
            scaled.meanPressure = zones[z].meanPressure;
            scaled.peakPressure = zones[z].peakPressure;
            scalePressures(scaled, results.largestSum, results.pressureFactor);
            out[z][0] = float(zones[z].surfaceCm2) * surfaceFactor();
            out[z][1] = float(zones[z].loadPercent);
            out[z][2] = float(scaled.peakPressure);
            out[z][3] = float(scaled.meanPressure);
        }
        return VT_OK;
    });
}

// Exports of the walkway's gait results: the parameters and per-contact records of a
// stored walk, which foot came first and how many contacts, the centre of a contact's zone
// in one image, and a two-foot dynamic recording built from two contacts of the walk.
#include "AcquisitionStore.h"
#include "Config.h"
#include "Guard.h"
#include "ImageSequence.h"
#include "ImageStream.h"
#include "Modules.h"
#include "RecordList.h"
#include "WalkResults.h"
#include "veltra.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vt::walk {

namespace {

// VTResultSX indices.
constexpr int32_t kIndexSpeedCadence = -4;
constexpr int32_t kIndexParameters = -3;
constexpr int32_t kIndexContactImages = -1;
constexpr int32_t kIndexHalvesWithLine = -9;
constexpr int32_t kIndexHalves = -2;
constexpr int32_t kIndexHalvesRatio = -5;
// The force field of a single image's record: a fixed marker the hosts recognise.
constexpr float kImageRecordForce = 850.0f;
constexpr double kHundredths = 100.0;
// The two-foot recording built from two contacts: a LANE64 lane of 64 × 64 cells.
constexpr int32_t kLane64Plate = 10;
constexpr int kLaneCells = kFootLaneColumns;
constexpr double kMmToCm = 0.1;
// Together with kMmToCm this gives 0.1 × 10 = 1, so lengthFactor ends up applied to plain
// millimetres.
constexpr double kCmToDisplay = 10.0; // the length factor converts millimetres

// Half prints count the cells on the pressure-centre line (set by -9, cleared by -2).
struct HalfPrintChoice : ModuleState
{
    // Kept between calls: the ratio request (-5) does not set it and uses what the last -9 or -2
    // left, or false before either.
    bool countLine = false;
};

HalfPrintChoice &halfPrintChoice()
{
    return moduleState<HalfPrintChoice>();
}

// Brings a pressure to kPa, so that pressure × factor × 0.1 × surface in cm² is a force in
// newtons: 100 kPa over 20 cm² gives 200.
double forceFactor(const GaitSettings &settings)
{
    return settings.pressureInKPa ? 1.0 : 0.09807;
}

using Record = std::array<float, 6>;

// Images F … L of a contact that the results hold (the maximum image included).
std::vector<int32_t> contactImages(const TSxResults &r, const Contact &c)
{
    std::vector<int32_t> images;
    const auto count = static_cast<int32_t>(r.images.size());
    // Both ends are clamped, the last image is included, and a contact from -1 to 3 gives 0, 1, 2,
    // 3. A contact beyond the results gives an empty list.
    for (int32_t i = std::max(c.firstImage, 0); i <= c.lastImage && i < count; ++i)
        images.push_back(i);
    return images;
}

// Makes one block per record, six floats or 24 bytes, in the order given. The bytes are copied, so
// the caller's records may be temporaries.
void appendRecords(VTRecordList *list, const std::vector<Record> &records)
{
    std::vector<std::vector<uint8_t>> blocks;
    for (const Record &r : records) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(r.data());
        blocks.emplace_back(bytes, bytes + sizeof(Record));
    }
    recordListAppend(list, std::move(blocks));
}

// Unlike appendRecords, puts the whole array in a single block: 18 values make one block of 72
// bytes.
template <size_t N> void appendIntegers(VTRecordList *list, const std::array<int32_t, N> &values)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(values.data());
    recordListAppend(list, {std::vector<uint8_t>(bytes, bytes + sizeof(values))});
}

// Rounds to the nearest hundredth, halves away from zero, rather than truncating: 1.236 becomes
// 124 and -1.236 becomes -124.
int32_t hundredths(double value)
{
    return static_cast<int32_t>(std::lround(value * kHundredths));
}

// Copies 64 columns from `first` of every row of image `index` of the walk (an empty lane
// outside the recorded images or beyond the mat).
void copyLane(const TAcqui &walk, const WalkGeometry &g, int32_t index, int first, uint8_t *out)
{
    // The buffer must hold 64 × 64 bytes. Clearing it first is what leaves zeros wherever the
    // loops below copy nothing: a refused index, missing rows or columns off the mat.
    std::fill(out, out + kLaneCells * kLaneCells, uint8_t{0});
    // VTConvertTenD passes -1 on purpose to get an empty image once a foot's contact has run out.
    if (index < 0 || index >= walk.imageCount)
        return;
    const auto *image = reinterpret_cast<const uint8_t *>(walk.images.constData()) +
                        static_cast<size_t>(index) * static_cast<size_t>(g.cellCount());
    for (int r = 0; r < std::min(g.rows, kLaneCells); ++r)
        for (int c = 0; c < kLaneCells; ++c) {
            // The lane may overhang either edge: with first = -3, lane columns 0 to 2 stay empty
            // and column 3 takes mat column 0.
            const int column = first + c;
            if (column >= 0 && column < g.columns)
                out[r * kLaneCells + c] = image[r * g.columns + column];
        }
}

} // namespace

} // namespace vt::walk

using vt::walk::Record;

VT_API int32_t VTResultSX(int32_t id, int32_t index, int32_t contact, VTRecordList *list)
{
    using namespace vt::walk;
    return vt::guardedInitialised("VTResultSX", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (list == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        const WalkResults *s = gaitResultsOfId(id);
        if (s == nullptr)
            return VT_ERR_RESULT_NOT_LOADABLE;
        const TSxResults &r = s->results;
        // Checked before the index is looked at, so a walk with a single contact is refused even
        // for the values that concern the whole walk.
        if (r.contactCount < 2)
            return VT_ERR_SX_TOO_FEW_CONTACTS;
        // This index and the parameters one are answered before the contact number is checked, so
        // contact is ignored for both.
        if (index == kIndexSpeedCadence) {
            appendIntegers(
                list, std::array<int32_t, 2>{hundredths(r.speedMps), hundredths(r.cadencePerMin)});
            return VT_OK;
        }
        if (index == kIndexParameters) {
            std::array<int32_t, 18> values{};
            // The host receives these values by position, so the order is part of the interface:
            // 16 slots fill places 0 to 15 and the two foot angles, in hundredths of a degree,
            // places 16 and 17.
            const int slots[] = {26, 27, 29, 30, 32, 33, 35, 36, 38, 39, 41, 42, 44, 45, 47, 48};
            size_t n = 0;
            for (int slot : slots)
                values[n++] = r.slot(slot);
            values[n++] = hundredths(r.footAnglesDeg[0]);
            values[n++] = hundredths(r.footAnglesDeg[1]);
            appendIntegers(list, values);
            return VT_OK;
        }
        if (contact < 0 || contact >= r.contactCount)
            return VT_ERR_SX_NO_CONTACT;
        if (index == kIndexHalvesWithLine || index == kIndexHalves || index == kIndexHalvesRatio) {
            HalfPrintChoice &state = halfPrintChoice();
            // A ratio request must leave the choice alone: after -9, a call with -5 still counts
            // the cells on the line.
            if (index != kIndexHalvesRatio)
                state.countLine = index == kIndexHalvesWithLine;
            // The cells come from the current acquisition and not from the id, so it has to be the
            // walk that the results in r describe.
            const vt::TAcqui &a = vt::currentAcquisition();
            const auto *cells = reinterpret_cast<const uint8_t *>(a.images.constData());
            const std::span<const uint8_t> stream(cells, static_cast<size_t>(a.images.size()));
            const HalfPrints mode =
                index == kIndexHalvesRatio ? HalfPrints::Ratio : HalfPrints::Difference;
            std::vector<Record> halves;
            for (const ResultRecord &h :
                 halfPrintRecords(r, stream, a.imageCount, s->geometry, s->settings, contact,
                                  state.countLine, mode, static_cast<float>(a.frequencyHz)))
                halves.push_back(h.fields);
            appendRecords(list, halves);
            return VT_OK;
        }
        // The contact number is also the index of its zone in the per-image arrays read below.
        const auto z = static_cast<size_t>(contact);
        const Contact &c = r.contacts[z];
        std::vector<Record> records;
        const double force = forceFactor(s->settings) * 0.1;
        if (index == kIndexContactImages) {
            for (int32_t i : contactImages(r, c)) {
                const TImgRes &img = r.images[static_cast<size_t>(i)];
                const float surface = img.zoneSurfaceCm2[z];
                Record rec{};
                rec[0] = surface;
                // The peak and total load here belong to the whole image. Without the surface
                // test, an image where this contact has no loaded cell would report the other
                // foot's peak as its own.
                rec[1] = surface > 0.0f ? static_cast<float>(img.peakPressure) : 0.0f;
                rec[2] = img.zonePressure[z];
                rec[3] = static_cast<float>(img.totalLoad);
                rec[5] = surface > 0.0f ? static_cast<float>(img.zonePressure[z] * force * surface)
                                        : 0.0f;
                records.push_back(rec);
            }
        } else if (index >= 1 && index <= static_cast<int32_t>(r.images.size()) - 1) {
            // The index counts from 1 and the last entry of the results is left out: with 101
            // entries, 1 to 100 read entries 0 to 99, while 0 and 101 fall through to the foot
            // records.
            const TImgRes &img = r.images[static_cast<size_t>(index - 1)];
            const float surface = img.zoneSurfaceCm2[z];
            Record rec{};
            rec[0] = surface;
            // Peak and load are the zone's own in this record, whereas the contact's list above
            // gives those of the whole image. Field 4 stays zero in both.
            rec[1] = surface > 0.0f ? img.zonePeak[z] : 0.0f;
            rec[2] = img.zonePressure[z];
            rec[3] = static_cast<float>(img.zoneLoad[z]);
            rec[5] = kImageRecordForce;
            records.push_back(rec);
        } else {
            // Reached by index 0 and by whatever matched no case above, so an unknown index yields
            // the foot records and not an error.
            for (const ResultRecord &foot : footRecords(r, contact, s->settings))
                records.push_back(foot.fields);
        }
        appendRecords(list, records);
        return VT_OK;
    });
}

VT_API int32_t VTGetSummarySXCalculation(int32_t id, uint8_t *firstFoot, int32_t *contactCount)
{
    using namespace vt::walk;
    // Sets no minimum number of contacts, unlike VTResultSX, so a host can read the count first.
    // The outputs are written only on success.
    return vt::guardedInitialised("VTGetSummarySXCalculation", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (firstFoot == nullptr || contactCount == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        const WalkResults *s = gaitResultsOfId(id);
        if (s == nullptr)
            return VT_ERR_RESULT_NOT_LOADABLE;
        *firstFoot = s->results.firstFoot;
        *contactCount = s->results.contactCount;
        return VT_OK;
    });
}

VT_API int32_t VTGetCgCoordSX(int32_t unused, int16_t image, int32_t contact, float *x, float *y)
{
    using namespace vt::walk;
    (void)unused;
    return vt::guardedInitialised("VTGetCgCoordSX", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (x == nullptr || y == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        // There is no id to choose a walk: the call works on the current acquisition, which the
        // host must have loaded beforehand.
        const vt::TAcqui &a = vt::currentAcquisition();
        if (!a.valid)
            return VT_ERR_SX_IMAGE_OUT_OF_RANGE;
        const WalkResults *s = gaitResultsOf(a);
        if (s == nullptr)
            return VT_ERR_SX_IMAGE_OUT_OF_RANGE;
        const TSxResults &r = s->results;
        // An image equal to imageCount passes, because the count starts at 0 and the maximum image
        // follows the recorded ones.
        if (image > a.imageCount) {
            qDebug().noquote() << QStringLiteral("numImg > nbImages");
            return VT_ERR_SX_IMAGE_OUT_OF_RANGE;
        }
        // The results can hold fewer entries than the walk has images, so they need their own
        // bound; a negative image is caught here too.
        if (image < 0 || image >= static_cast<int32_t>(r.images.size())) {
            qDebug().noquote() << QStringLiteral("GetCgCoord nb res < nb img");
            return VT_ERR_SX_IMAGE_OUT_OF_RANGE;
        }
        // Zone 0 stays readable when no contact was counted, hence the minimum of 1.
        if (contact < 0 || contact >= std::max(r.contactCount, 1))
            return VT_ERR_SX_NO_CONTACT;
        const ZoneCentre &centre =
            r.images[static_cast<size_t>(image)].zoneCentre[static_cast<size_t>(contact)];
        // A zone without a valid centre returns its own code and leaves x and y untouched.
        if (!centre.valid)
            return VT_ERR_SX_ZONE_NOT_VALID;
        // From the mat's centre in the display length unit; y grows towards row 0.
        const WalkGeometry &g = s->geometry;
        const double length = vt::config().units.lengthFactor * kMmToCm * kCmToDisplay;
        // The added half cell moves from the cell's edge to its middle. With 128 columns of 5 mm,
        // centre.x = 70 gives (70 - 64) × 5 + 2.5 = 32.5 mm, before the length factor.
        const double w = g.cellWidthMm;
        const double h = g.cellHeightMm;
        *x = static_cast<float>(((centre.x - g.columns / 2.0) * w + w / 2.0) * length);
        *y = static_cast<float>(-((centre.y - g.rows / 2.0) * h + h / 2.0) * length);
        return VT_OK;
    });
}

// Builds the recording as two halves of equal length, the left foot's images then the right's,
// both starting at heel strike, and stores it as a new acquisition whose id is returned. The walk
// is current again afterwards.
VT_API int32_t VTConvertTenD(int32_t id, int32_t contactA, int32_t contactB)
{
    using namespace vt::walk;
    return vt::guardedInitialised("VTConvertTenD", VT_ERR_INTERNAL, [&]() -> int32_t {
        const WalkResults *s = gaitResultsOfId(id);
        if (s == nullptr)
            return VT_ERR_RESULT_NOT_LOADABLE;
        const TSxResults &r = s->results;
        const int32_t contacts = std::max(r.contactCount, 1);
        if (contactA < 0 || contactA >= contacts || contactB < 0 || contactB >= contacts)
            return VT_ERR_SX_NO_CONTACT;
        vt::AcquisitionTables *tables = vt::openTables();
        const auto lane = tables ? tables->findPlate(kLane64Plate) : std::nullopt;
        if (!lane)
            return VT_ERR_RESULT_NOT_LOADABLE;

        // The left foot's contact first.
        const bool aLeft = r.isLeft(contactA);
        // Only contactA's side is tested and contactB takes the other role, so the caller has to
        // pass one contact of each foot.
        const Contact &left = r.contacts[static_cast<size_t>(aLeft ? contactA : contactB)];
        const Contact &right = r.contacts[static_cast<size_t>(aLeft ? contactB : contactA)];
        const int32_t second = r.contactCount >= 2 ? right.lastImage - right.firstImage + 1 : 0;
        // Both halves get the length of the longer one. A left contact over images 10 to 60 gives
        // 50, a right one over 40 to 80 gives 41, so n = 100.
        const int32_t n = 2 * std::max(left.lastImage - left.firstImage, second);
        if (n <= 0)
            return VT_ERR_SX_NO_CONTACT;

        // A full copy, since the current acquisition is overwritten further down and restored from
        // it.
        vt::TAcqui walk = vt::currentAcquisition();
        const WalkGeometry g = s->geometry;
        const int32_t half = n / 2;
        const size_t laneSize = static_cast<size_t>(kLaneCells * kLaneCells);
        // Two images more than n leave the room behind the recording for the maximum images: n =
        // 100 takes 102 × 4096 bytes, all zero at first.
        QByteArray stream(static_cast<qsizetype>(laneSize * static_cast<size_t>(n + 2)), '\0');
        auto *out = reinterpret_cast<uint8_t *>(stream.data());
        // The lane's start is fixed once per foot, so the print keeps its place from one image to
        // the next.
        const int leftStart = footLaneStart(left);
        const int rightStart = r.contactCount >= 2 ? footLaneStart(right) : kFootLaneColumns;
        // With a single contact, the second half reads the same images again, through the lane
        // that starts at column kFootLaneColumns.
        const Contact &rightSource = r.contactCount >= 2 ? right : left;
        for (int32_t k = 0; k < half; ++k) {
            // The shorter foot is padded with empty images to the end of its half, so image k of
            // one foot and image half + k of the other are equally long after their first images.
            const int32_t li = left.firstImage + k;
            copyLane(walk, g, li < left.lastImage ? li : -1, leftStart,
                     out + static_cast<size_t>(k) * laneSize);
            const int32_t ri = rightSource.firstImage + k;
            copyLane(walk, g, ri < rightSource.lastImage ? ri : -1, rightStart,
                     out + static_cast<size_t>(half + k) * laneSize);
        }
        // Must follow the copying loop, as the maxima are taken from the finished images.
        vt::podo::writeMaximumImages(out, vt::kKindDynamic, n, static_cast<int>(laneSize));

        // Saved through the current acquisition, which becomes the walk again afterwards.
        vt::TAcqui &current = vt::currentAcquisition();
        vt::TAcqui twoFoot;
        twoFoot.kind = vt::kKindDynamic;
        twoFoot.imageCount = n;
        twoFoot.imageSize = static_cast<int32_t>(laneSize);
        twoFoot.plate = *lane;
        // Weight, rate and threshold come from the walk, so times and loads read from the new
        // recording stay on the walk's scale.
        twoFoot.weight = walk.weight;
        twoFoot.frequencyHz = walk.frequencyHz;
        twoFoot.imagePeriodMs = walk.imagePeriodMs;
        twoFoot.noiseThreshold = walk.noiseThreshold;
        twoFoot.images = stream;
        twoFoot.valid = true;
        // saveNewAcquisition takes no argument and stores what is current, hence the swap.
        current = twoFoot;
        const int32_t newId = vt::saveNewAcquisition();
        // Put back before the id is examined, so a refused save also leaves the walk current.
        current = walk;
        return newId > 0 ? newId : VT_ERR_RESULT_NOT_LOADABLE;
    });
}

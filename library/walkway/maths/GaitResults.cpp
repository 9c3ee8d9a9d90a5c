#include "GaitResults.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::walk {

namespace {

// A contact starts this many cells of the search row after the print's first column, so that
// a single stray heel cell does not date it.
constexpr int kStartProbeColumn = 1;
// Runs of this many columns or fewer are dropped; runs closer than kMergeGapColumns are one
// contact (a print whose midfoot barely touches splits into heel and forefoot).
constexpr int kMinRunColumns = 8;
constexpr int kMergeGapColumns = 12;
constexpr int kMaxRuns = 16;
// The pressure-centre line: offsets up to this one from a print's start take the line's
// first known row (the heel's first centres lie some columns into the print).
constexpr int kLineBackFillColumns = 10;
// Two prints of one lane are at least this many empty columns apart; narrower gaps lie
// inside a print (between the toes and the metatarsal heads, under a high arch).
constexpr int kPrintGapColumns = 3;
// Rows searched around the lanes' middle row for an empty one.
constexpr int kMiddleSearchBefore = 4;
constexpr int kMiddleSearchAfter = 3;
// The reference load carries the whole weight: this share of the heaviest image's load.
constexpr double kReferenceShare = 0.91;
constexpr int32_t kMinimumLoad = 2;
constexpr double kForceFactorKPa = 1.0;
constexpr double kForceFactorOther = 0.09807;
constexpr double kCm2PerMm2 = 0.01;
// Foot angle: the foot's axis runs from the middle of the heel (the rear quarter of the
// print) to the middle of the metatarsal heads (65 % to 80 % of its length), the bands
// where a print is nearly symmetric about the axis; the toes and the lateral midfoot band
// would pull it sideways.
constexpr double kHeelBandShare = 0.25;
constexpr double kForefootBandFrom = 0.65;
constexpr double kForefootBandTo = 0.80;

struct Cells
{
    std::span<const uint8_t> image;
    const WalkGeometry &g;

    uint8_t at(int column, int row) const
    {
        return image[static_cast<size_t>(row) * static_cast<size_t>(g.columns) +
                     static_cast<size_t>(column)];
    }
    bool rowLoaded(int row, uint8_t threshold) const
    {
        for (int c = 0; c < g.columns; ++c)
            if (at(c, row) > threshold)
                return true;
        return false;
    }
};

std::span<const uint8_t> imageOf(std::span<const uint8_t> stream, const WalkGeometry &g, int i)
{
    return stream.subspan(static_cast<size_t>(i) * static_cast<size_t>(g.cellCount()),
                          static_cast<size_t>(g.cellCount()));
}

// The first column at or after `from` that starts a print in the lane: loaded, after at
// least kPrintGapColumns columns not loaded in the lane. A print still running over `from`
// is not a new one, nor is a toe or forefoot separated from its own print by a narrow gap.
// -1 when none.
int nextPrintStart(const std::vector<uint8_t> &lane, int from)
{
    const int columns = static_cast<int>(lane.size());
    int empty = kPrintGapColumns; // columns before 0 count as empty
    for (int c = 0; c < columns; ++c) {
        if (!lane[static_cast<size_t>(c)]) {
            ++empty;
            continue;
        }
        if (c >= from && empty >= kPrintGapColumns)
            return c;
        empty = 0;
    }
    return -1;
}

} // namespace

std::vector<uint8_t> loadedColumns(std::span<const uint8_t> image, const WalkGeometry &geometry,
                                   uint8_t threshold, int firstRow, int lastRow)
{
    std::vector<uint8_t> loaded(static_cast<size_t>(geometry.columns), 0);
    const Cells cells{image, geometry};
    for (int r = std::max(firstRow, 0); r <= std::min(lastRow, geometry.rows - 1); ++r)
        for (int c = 0; c < geometry.columns; ++c)
            if (cells.at(c, r) > threshold)
                loaded[static_cast<size_t>(c)] = 1;
    return loaded;
}

ContactSearch findContactsByLanes(std::span<const uint8_t> maximum, const WalkGeometry &geometry,
                                  uint8_t threshold, std::vector<std::string> &diagnostics)
{
    ContactSearch out;
    const int C = geometry.columns;
    const int R = geometry.rows;
    const Cells cells{maximum, geometry};

    // The middle row between the lanes: halfway between the first and the last loaded row,
    // moved to an empty row nearby when it is loaded.
    int top = 0;
    for (int r = 0; r <= R - 2; ++r)
        if (cells.rowLoaded(r, threshold)) {
            top = r;
            break;
        }
    int bottom = R - 1;
    for (int r = R - 1; r >= 1; --r)
        if (cells.rowLoaded(r, threshold)) {
            bottom = r;
            break;
        }
    int middle = top + (bottom - top) / 2;
    if (cells.rowLoaded(middle, threshold)) {
        int empty = -1;
        for (int r = middle - kMiddleSearchBefore; r <= middle + kMiddleSearchAfter; ++r)
            if (r >= 0 && r < R && !cells.rowLoaded(r, threshold)) {
                empty = r;
                break;
            }
        if (empty < 0) {
            diagnostics.push_back("lig median pas vide " + std::to_string(middle));
            out.result = kMiddleRowLoaded;
            return out;
        }
        middle = empty;
    }
    const std::vector<uint8_t> upper = loadedColumns(maximum, geometry, threshold, 0, middle - 1);
    const std::vector<uint8_t> lower =
        loadedColumns(maximum, geometry, threshold, middle + 1, R - 1);
    auto firstLoaded = [C](const std::vector<uint8_t> &lane) {
        for (int c = 0; c <= C - 2; ++c)
            if (lane[static_cast<size_t>(c)])
                return c;
        return C - 1;
    };
    const int k = firstLoaded(upper);
    const int i = firstLoaded(lower);

    // Prints alternate between the lanes from the one that starts first.
    std::array<int, kMaxContacts> start{-1, -1, -1, -1};
    const bool upperFirst = k < i;
    out.firstFoot = upperFirst ? kFootLeft : kFootRight;
    const std::vector<uint8_t> &firstLane = upperFirst ? upper : lower;
    const std::vector<uint8_t> &secondLane = upperFirst ? lower : upper;
    start[0] = upperFirst ? k : i;
    start[1] = upperFirst ? i : k;
    if (start[1] < C - 1) {
        start[2] = nextPrintStart(firstLane, start[1]);
        if (start[2] >= 0)
            start[3] = nextPrintStart(secondLane, start[2]);
    }

    // Each print ends at the last column loaded in its own lane before the next print of
    // that lane starts (the print two places on, or the next one found in the lane after
    // the other foot's print). Taking the last column loaded in either lane before the
    // other foot's print would cut a print that the next one overlaps (short steps), and
    // the last print would run on over the prints beyond the table.
    for (int n = kMaxContacts - 1; n >= 0; --n) {
        const int s = start[static_cast<size_t>(n)];
        if (s < 0 || s >= C - 1)
            continue;
        const bool inFirstLane = n % 2 == 0;
        const std::vector<uint8_t> &lane = inFirstLane ? firstLane : secondLane;
        const std::vector<uint8_t> &otherLane = inFirstLane ? secondLane : firstLane;
        int other = n + 1 < kMaxContacts ? start[static_cast<size_t>(n + 1)] : -1;
        if (other < 0)
            other = nextPrintStart(otherLane, s + 1);
        int next = n + 2 < kMaxContacts ? start[static_cast<size_t>(n + 2)] : -1;
        if (next < 0 && other >= 0)
            next = nextPrintStart(lane, other);
        const int limit = next > s ? next - 1 : C - 1;
        Contact &contact = out.contacts[static_cast<size_t>(n)];
        contact.startColumn = s;
        const bool upperLane = inFirstLane == upperFirst;
        contact.topRow = upperLane ? 0 : middle + 1;
        contact.bottomRow = upperLane ? middle - 1 : R - 1;
        for (int c = limit; c > s; --c)
            if (lane[static_cast<size_t>(c)]) {
                contact.endColumn = c;
                break;
            }
    }
    for (int n = kMaxContacts - 1; n >= 0; --n) {
        const int s = start[static_cast<size_t>(n)];
        if (s > 0 && s < C - 1) {
            out.count = n + 1;
            break;
        }
    }
    for (int n = 0; n < out.count; ++n) {
        const Contact &c = out.contacts[static_cast<size_t>(n)];
        if (c.endColumn >= 0 && c.endColumn - c.startColumn > kMaxContactColumns) {
            out.result = kContactTooLong;
            return out;
        }
    }
    return out;
}

ContactSearch findContactsByRuns(std::span<const uint8_t> maximum, const WalkGeometry &geometry,
                                 uint8_t threshold)
{
    ContactSearch out;
    const int C = geometry.columns;
    const std::vector<uint8_t> loaded =
        loadedColumns(maximum, geometry, threshold, 0, geometry.rows - 1);

    // Runs of loaded columns; a run starts one column before its first loaded column.
    struct Run
    {
        int start;
        int end;
    };
    std::vector<Run> runs;
    bool open = C > 0 && loaded[0];
    int runStart = 0;
    for (int j = open ? 1 : 0; j < C && static_cast<int>(runs.size()) < kMaxRuns; ++j) {
        const bool here = loaded[static_cast<size_t>(j)];
        if (!open && here) {
            open = true;
            runStart = j - 1;
        } else if (open && !here) {
            open = false;
            if (runStart + kMinRunColumns < j)
                runs.push_back({runStart, j - 1});
        }
    }
    if (open && C > 0 && loaded[static_cast<size_t>(C - 1)] &&
        static_cast<int>(runs.size()) < kMaxRuns && runStart + kMinRunColumns < C)
        runs.push_back({runStart, C - 1});

    // Runs closer than the merge gap are the heel and forefoot of one print.
    for (size_t r = 0; r < runs.size() && out.count < kMaxContacts; ++r) {
        Contact &contact = out.contacts[static_cast<size_t>(out.count++)];
        contact.startColumn = runs[r].start;
        contact.endColumn = runs[r].end;
        if (r + 1 < runs.size() && runs[r + 1].start - runs[r].end < kMergeGapColumns) {
            contact.endColumn = runs[r + 1].end;
            ++r;
        }
    }

    const Cells cells{maximum, geometry};
    for (int n = 0; n < out.count; ++n) {
        Contact &contact = out.contacts[static_cast<size_t>(n)];
        const int last = std::min(contact.endColumn + 1, C - 1);
        auto rowLoadedHere = [&](int row) {
            for (int c = std::max(contact.startColumn, 0); c <= last; ++c)
                if (cells.at(c, row) > threshold)
                    return true;
            return false;
        };
        for (int r = 0; r < geometry.rows; ++r)
            if (rowLoadedHere(r)) {
                contact.topRow = r;
                break;
            }
        for (int r = geometry.rows - 1; r >= 1; --r)
            if (rowLoadedHere(r)) {
                contact.bottomRow = r;
                break;
            }
    }
    return out;
}

void findContactTimes(std::span<const uint8_t> images, int count, const WalkGeometry &geometry,
                      uint8_t threshold, ContactSearch &search)
{
    for (Contact &c : search.contacts) {
        c.firstImage = -1;
        c.lastImage = -1;
    }
    if (search.count == 0) {
        // Nothing found: the whole mat over the whole recording stands for the walk.
        Contact &whole = search.contacts[0];
        whole.startColumn = 0;
        whole.endColumn = geometry.columns - 1;
        whole.firstImage = 0;
        whole.lastImage = count;
        return;
    }
    // A contact's column counts as loaded only in the contact's own rows (its lane), where
    // another print overlapping those columns does not reach.
    auto loadedAt = [&](int image, const Contact &c, int column) {
        if (image < 0 || column < 0 || column >= geometry.columns)
            return false;
        const Cells cells{imageOf(images, geometry, image), geometry};
        const int top = c.topRow >= 0 ? c.topRow : 0;
        const int bottom = c.bottomRow >= 0 ? c.bottomRow : geometry.rows - 1;
        for (int r = top; r <= bottom; ++r)
            if (cells.at(column, r) > threshold)
                return true;
        return false;
    };
    for (int i = 0; i < count; ++i) {
        for (int n = 0; n < search.count; ++n) {
            Contact &c = search.contacts[static_cast<size_t>(n)];
            if (c.startColumn < 0 || c.firstImage >= 0)
                continue;
            const int probe = c.startColumn + kStartProbeColumn;
            if (!loadedAt(i, c, probe))
                continue;
            // The heel's first touch may show a column further on a little earlier.
            c.firstImage = i;
            if (loadedAt(i - 1, c, probe) || loadedAt(i - 1, c, probe + 1)) {
                c.firstImage = i - 1;
                if (loadedAt(i - 2, c, probe) || loadedAt(i - 2, c, probe + 1))
                    c.firstImage = i - 2;
            }
        }
    }
    for (int i = count - 1; i >= 0; --i) {
        for (int n = 0; n < search.count; ++n) {
            Contact &c = search.contacts[static_cast<size_t>(n)];
            if (c.endColumn >= 0 && c.lastImage < 0 && loadedAt(i, c, c.endColumn))
                c.lastImage = i + 1;
        }
    }
}

float footAngle(std::span<const uint8_t> maximum, const WalkGeometry &geometry,
                const Contact &contact, bool left)
{
    const int S = contact.startColumn;
    const int E = contact.endColumn;
    if (S < 0 || E <= S || E >= geometry.columns || geometry.cellWidthMm <= 0.0f)
        return 0.0f;
    const Cells cells{maximum, geometry};
    const double length = E - S + 1;

    // Mean row of the loaded cells (any value above 0) of a band of the print's length.
    auto meanRow = [&](double fromShare, double toShare, double &row, double &column) {
        const int from = S + static_cast<int>(std::floor(fromShare * length));
        const int to = std::min(E, S + static_cast<int>(std::ceil(toShare * length)) - 1);
        double rows = 0.0, columns = 0.0;
        int n = 0;
        const int top = contact.topRow >= 0 ? contact.topRow : 0;
        const int bottom = contact.bottomRow >= 0 ? contact.bottomRow : geometry.rows - 1;
        for (int r = top; r <= bottom; ++r)
            for (int c = from; c <= to; ++c)
                if (cells.at(c, r) > 0) {
                    rows += r;
                    columns += c;
                    ++n;
                }
        if (n == 0)
            return false;
        row = rows / n;
        column = columns / n;
        return true;
    };
    double heelRow = 0.0, heelColumn = 0.0, foreRow = 0.0, foreColumn = 0.0;
    if (!meanRow(0.0, kHeelBandShare, heelRow, heelColumn) ||
        !meanRow(kForefootBandFrom, kForefootBandTo, foreRow, foreColumn))
        return 0.0f;

    // The foot's axis against the walking direction (along the columns), in millimetres;
    // toes turned away from the mat's middle (out-toeing) count positive for either foot.
    const double along = (foreColumn - heelColumn) * geometry.cellWidthMm;
    const double outwards = (left ? heelRow - foreRow : foreRow - heelRow) * geometry.cellHeightMm;
    if (along <= 0.0)
        return 0.0f;
    return static_cast<float>(std::atan2(outwards, along) * 180.0 / std::numbers::pi);
}

namespace {

TImgRes imageResult(std::span<const uint8_t> image, const WalkGeometry &g,
                    const GaitSettings &settings, const std::array<int, 3> &bounds)
{
    TImgRes res;
    const double cellCm2 = static_cast<double>(g.cellWidthMm) * g.cellHeightMm * kCm2PerMm2;
    std::array<int32_t, kMaxContacts> zoneCells{};
    std::array<double, kMaxContacts> zoneX{}, zoneY{};
    std::array<uint8_t, kMaxContacts> zoneLargest{};
    double sumX = 0.0, sumY = 0.0;
    int32_t loaded = 0;
    for (int r = 0; r < g.rows; ++r) {
        const uint8_t *row = image.data() + static_cast<size_t>(r) * static_cast<size_t>(g.columns);
        for (int c = 0; c < g.columns; ++c) {
            const uint8_t v = row[c];
            if (v == 0)
                continue;
            const size_t z = c < bounds[0] ? 0 : c < bounds[1] ? 1 : c < bounds[2] ? 2 : 3;
            res.totalLoad += v;
            res.zoneLoad[z] += v;
            sumX += static_cast<double>(v) * c;
            sumY += static_cast<double>(v) * r;
            zoneX[z] += static_cast<double>(v) * c;
            zoneY[z] += static_cast<double>(v) * r;
            if (v > res.largest) {
                res.largest = v;
                res.maximum = {true, c + 0.5f, r + 0.5f};
            }
            zoneLargest[z] = std::max(zoneLargest[z], v);
            if (v > settings.threshold) {
                ++loaded;
                ++zoneCells[z];
            }
        }
    }
    res.valid = res.totalLoad >= kMinimumLoad;
    if (res.valid)
        res.centre = {true, static_cast<float>(sumX / res.totalLoad + 0.5),
                      static_cast<float>(sumY / res.totalLoad + 0.5)};
    res.surfaceCm2 = static_cast<int32_t>(std::lround(loaded * cellCm2));
    const double weightG = static_cast<double>(settings.weightKg) * 1000.0;
    if (res.surfaceCm2 > 0) {
        res.meanPressure = weightG * res.totalLoad / res.surfaceCm2;
        res.peakPressure = res.meanPressure * res.largest * loaded / res.totalLoad;
    }
    for (size_t z = 0; z < kMaxContacts; ++z) {
        res.zoneSurfaceCm2[z] = static_cast<float>(zoneCells[z] * cellCm2);
        if (res.zoneSurfaceCm2[z] > 0.0f)
            res.zonePressure[z] =
                static_cast<float>(weightG * res.zoneLoad[z] / res.zoneSurfaceCm2[z]);
        res.zonePeak[z] = zoneLargest[z];
        if (res.zoneLoad[z] >= kMinimumLoad)
            res.zoneCentre[z] = {true, static_cast<float>(zoneX[z] / res.zoneLoad[z] + 0.5),
                                 static_cast<float>(zoneY[z] / res.zoneLoad[z] + 0.5)};
    }
    return res;
}

double forceFactor(const GaitSettings &settings)
{
    return settings.pressureInKPa ? kForceFactorKPa : kForceFactorOther;
}

int32_t roundedTime(int images, const GaitSettings &settings)
{
    return static_cast<int32_t>(std::lround(images * static_cast<double>(settings.imagePeriodMs)));
}

int32_t roundedLength(int columns, const WalkGeometry &g)
{
    return static_cast<int32_t>(std::lround(columns * static_cast<double>(g.cellWidthMm)));
}

} // namespace

TSxResults computeGait(std::span<const uint8_t> stream, int recorded, const WalkGeometry &geometry,
                       const GaitSettings &settings)
{
    TSxResults out;
    const int C = geometry.columns;
    const size_t imageCells = static_cast<size_t>(geometry.cellCount());
    if (recorded < 0 || C <= 0 || geometry.rows <= 0 ||
        stream.size() < imageCells * static_cast<size_t>(recorded + 1))
        return out;
    out.weightPressure = static_cast<float>(settings.weightKg * 1000.0 * 100.0 /
                                            (geometry.cellWidthMm * geometry.cellHeightMm));
    const std::span<const uint8_t> maximum = imageOf(stream, geometry, recorded);

    // Contacts: by lanes, else by runs of columns.
    ContactSearch search =
        findContactsByLanes(maximum, geometry, settings.threshold, out.diagnostics);
    if (search.result != kFound || search.count == 0)
        search = findContactsByRuns(maximum, geometry, settings.threshold);
    std::array<int, 3> bounds{C - 1, C - 1, C - 1};
    if (search.count >= 2) {
        bounds[0] = search.contacts[0].endColumn + 1;
        bounds[1] = search.contacts[1].endColumn + 1;
        bounds[2] = search.count >= 3 ? search.contacts[2].endColumn + 1 : 0;
    }
    findContactTimes(stream, recorded, geometry, settings.threshold, search);
    out.contactCount = search.count;
    out.contacts = search.contacts;
    out.firstFoot = search.firstFoot;
    const std::array<Contact, kMaxContacts> &k = out.contacts;

    // Speed from the first heel strike to the last one on the mat: the distance between
    // the two heels over the time between the two strikes. (From the first heel to the last
    // toe over the time to the last toe off, the last contact's foot length and stance would
    // count as walking: a 1.2 m/s walk would read about 0.9 m/s.)
    const double T = settings.imagePeriodMs;
    if (out.contactCount >= 2) {
        const Contact &last = k[static_cast<size_t>(out.contactCount - 1)];
        const double timeMs = (last.firstImage - k[0].firstImage) * T;
        if (timeMs > 0.0)
            out.speedMps = static_cast<float>((last.startColumn - k[0].startColumn) *
                                              static_cast<double>(geometry.cellWidthMm) / timeMs);
    }
    if (out.contactCount >= 2) {
        const double stepMs = (k[1].firstImage - k[0].firstImage) * T;
        if (stepMs > 0.0)
            out.cadencePerMin = static_cast<float>(60000.0 / stepMs);
    }

    // Per-image results, then scaled by the reference load.
    out.images.reserve(static_cast<size_t>(recorded + 1));
    int32_t heaviest = 0;
    for (int i = 0; i <= recorded; ++i) {
        out.images.push_back(imageResult(imageOf(stream, geometry, i), geometry, settings, bounds));
        if (i < recorded)
            heaviest = std::max(heaviest, out.images.back().totalLoad);
    }
    out.referenceLoad = static_cast<int32_t>(std::lround(std::max(heaviest, 1) * kReferenceShare));
    const double unitPerLoad =
        out.referenceLoad > 0 ? static_cast<double>(settings.pressureUnitFactor) / out.referenceLoad
                              : 0.0;
    double largestForce = 0.0;
    for (int i = 0; i <= recorded; ++i) {
        TImgRes &res = out.images[static_cast<size_t>(i)];
        res.meanPressure = res.surfaceCm2 > 0 ? res.meanPressure * unitPerLoad : 0.0;
        res.peakPressure *= unitPerLoad;
        double zoneForce = 0.0;
        for (size_t z = 0; z < kMaxContacts; ++z) {
            res.zonePressure[z] = static_cast<float>(res.zonePressure[z] * unitPerLoad);
            res.zonePeak[z] =
                static_cast<float>(out.weightPressure * res.zonePeak[z] * unitPerLoad);
            if (res.zoneSurfaceCm2[z] > 0.0f)
                zoneForce =
                    res.zonePressure[z] * forceFactor(settings) * 0.1 * res.zoneSurfaceCm2[z];
            if (i < recorded)
                largestForce = std::max(largestForce, zoneForce);
        }
    }
    out.maximumForce = largestForce > 0.0 ? static_cast<float>(largestForce) : 1.0f;

    // Which foot came first, from the rows of the first two contacts when the lanes did
    // not tell: the left foot walks on the low rows.
    if (out.firstFoot == kFootUnknown && k[0].firstImage >= 0 && k[1].firstImage >= 1) {
        const ZoneCentre &c0 = out.images[static_cast<size_t>(k[0].firstImage)].zoneCentre[0];
        const ZoneCentre &c1 = out.images[static_cast<size_t>(k[1].firstImage)].zoneCentre[1];
        if (!c0.valid)
            out.diagnostics.push_back("detect 1st foot err 1");
        if (!c1.valid)
            out.diagnostics.push_back("detect 1st foot err 2");
        const float row0 = c0.valid ? c0.y : 0.0f;
        const float row1 = c1.valid ? c1.y : 0.0f;
        out.firstFoot = row0 >= row1 ? kFootRight : kFootLeft;
        out.diagnostics.push_back(std::to_string(std::lround(row0)) + " - " +
                                  std::to_string(std::lround(row1)) +
                                  (out.firstFoot == kFootRight ? " right " : " left "));
    }
    if (out.firstFoot == kFootUnknown) {
        out.diagnostics.push_back(" ne peut detecter le 1er pied d'appuie avec methode 1");
        out.firstFoot = kFootLeft;
    }

    if (out.contactCount >= 2) {
        const bool four = out.contactCount >= 4;
        auto F = [&k](int n) { return k[static_cast<size_t>(n)].firstImage; };
        auto L = [&k](int n) { return k[static_cast<size_t>(n)].lastImage; };
        auto S = [&k](int n) { return k[static_cast<size_t>(n)].startColumn; };
        auto time = [&settings](int images) { return roundedTime(images, settings); };
        auto length = [&geometry](int columns) { return roundedLength(columns, geometry); };
        // Each pair: A starts at the first contact, B at the second; swapped so that A
        // always belongs to the left foot.
        auto pair = [&](int slotA, int32_t a, int32_t b) {
            if (out.firstFoot == kFootRight)
                std::swap(a, b);
            out.slots[static_cast<size_t>(slotA - kFirstSlot)] = a;
            out.slots[static_cast<size_t>(slotA + 1 - kFirstSlot)] = b;
        };
        pair(26, time(F(1) - F(0)), time(F(2) - F(1)));            // step times
        pair(29, time(F(2) - F(0)), four ? time(F(3) - F(1)) : 0); // stride times
        pair(32, time(F(2) - L(0)), four ? time(F(3) - L(1)) : 0); // single support
        pair(35, time(L(0) - F(1) + L(1) - F(2)),                  // double support
             four ? time(L(1) - F(2) + L(2) - F(3)) : 0);
        pair(38, time(L(1) - F(0)), time(L(2) - F(1)));                // support
        pair(41, time(L(2) - F(0)), four ? time(L(3) - F(1)) : 0);     // cycle
        pair(44, length(S(1) - S(0)), length(S(2) - S(1)));            // step lengths
        pair(47, length(S(2) - S(0)), four ? length(S(3) - S(1)) : 0); // stride lengths
        for (int n = 0; n < 3 && n < kMaxContacts; ++n)
            out.footAnglesDeg[static_cast<size_t>(n)] =
                footAngle(maximum, geometry, k[static_cast<size_t>(n)], out.isLeft(n));
    }
    return out;
}

std::vector<ResultRecord> footRecords(const TSxResults &results, int contact,
                                      const GaitSettings &settings)
{
    std::vector<ResultRecord> records;
    if (contact < 0 || contact >= kMaxContacts)
        return records;
    // The next contact of the same foot, when the walk has it.
    int partner = -1;
    if (contact == 0 && results.contactCount >= 2)
        partner = 2;
    else if (contact == 1 && results.contactCount >= 3)
        partner = 3;
    const size_t z = static_cast<size_t>(contact);
    records.reserve(results.images.size());
    for (const TImgRes &res : results.images) {
        double surface = res.zoneSurfaceCm2[z];
        double pressure = res.zonePressure[z];
        double load = res.zoneLoad[z];
        double peak = res.zonePeak[z];
        if (partner >= 0) {
            const size_t p = static_cast<size_t>(partner);
            surface += res.zoneSurfaceCm2[p];
            pressure += res.zonePressure[p];
            load += res.zoneLoad[p];
            peak = res.peakPressure;
        }
        ResultRecord record;
        if (surface > 0.0) {
            const double force = pressure * forceFactor(settings) * 0.1 * surface;
            record.fields[1] = static_cast<float>(peak);
            record.fields[5] = static_cast<float>(force * 100.0 / results.maximumForce);
        }
        record.fields[0] = static_cast<float>(surface);
        record.fields[2] = static_cast<float>(pressure);
        record.fields[3] = static_cast<float>(load);
        records.push_back(record);
    }
    return records;
}

namespace {

// The pressure-centre line of a contact: a row per column offset from its start, from the
// zone's centres over its images; -1 when the first image gives no centre.
std::vector<double> centreLine(const TSxResults &r, int contact)
{
    const Contact &c = r.contacts[static_cast<size_t>(contact)];
    const size_t z = static_cast<size_t>(contact);
    const auto count = static_cast<int>(r.images.size());
    if (c.firstImage < 0 || c.firstImage >= count || c.endColumn < c.startColumn)
        return {};
    const ZoneCentre &first = r.images[static_cast<size_t>(c.firstImage)].zoneCentre[z];
    if (!first.valid || first.x < c.startColumn)
        return {};
    const int width = c.endColumn - c.startColumn + 1;
    std::vector<double> line(static_cast<size_t>(width), -1.0);
    // The later contacts' lines sit a little higher: their centres are read 0.6 row up.
    const double shift = contact == 0 ? 0.0 : 0.6;
    for (int i = c.firstImage; i <= c.lastImage && i < count; ++i) {
        const ZoneCentre &centre = r.images[static_cast<size_t>(i)].zoneCentre[z];
        if (!centre.valid)
            continue;
        const long offset = std::lround(centre.x) - c.startColumn;
        if (offset >= 0 && offset < width && line[static_cast<size_t>(offset)] < 0.0)
            line[static_cast<size_t>(offset)] = centre.y - shift;
    }
    for (int o = std::min(kLineBackFillColumns, width - 2); o >= 0; --o)
        if (line[static_cast<size_t>(o)] < 0.0)
            line[static_cast<size_t>(o)] = line[static_cast<size_t>(o + 1)];
    for (int o = 1; o < width; ++o)
        if (line[static_cast<size_t>(o)] < 0.0)
            line[static_cast<size_t>(o)] = line[static_cast<size_t>(o - 1)];
    return line;
}

struct HalfSets
{
    std::vector<int> outer, inner, line; // cell indices
};

struct HalfRecord
{
    double surface = 0.0, peak = 0.0, mean = 0.0, load = 0.0, time = 0.0, force = 0.0;
};

} // namespace

std::vector<ResultRecord> halfPrintRecords(const TSxResults &results,
                                           std::span<const uint8_t> stream, int recorded,
                                           const WalkGeometry &g, const GaitSettings &settings,
                                           int contact, bool countLine, HalfPrints mode,
                                           float frequencyHz)
{
    std::vector<ResultRecord> records;
    if (contact < 0 || contact >= kMaxContacts || recorded < 0 ||
        stream.size() < static_cast<size_t>(g.cellCount()) * static_cast<size_t>(recorded + 1))
        return records;
    const std::vector<double> line = centreLine(results, contact);
    if (line.empty())
        return records;
    const Contact &c = results.contacts[static_cast<size_t>(contact)];
    const bool left = results.isLeft(contact);

    // The print's cells in the maximum image, by side of the line (row 0 is the left edge).
    HalfSets sets;
    const Cells maximum{imageOf(stream, g, recorded), g};
    for (int r = 0; r < g.rows; ++r)
        for (int col = c.startColumn; col <= c.endColumn; ++col) {
            if (maximum.at(col, r) <= settings.threshold)
                continue;
            // Centres count rows from the cells' edges (the middle of row r is r + 0.5):
            // the line runs through the cell whose span holds it. Rounding instead would
            // put the line half a row low, a larger outer half for left prints only.
            const auto lineRow =
                static_cast<long>(std::floor(line[static_cast<size_t>(col - c.startColumn)]));
            const int cell = r * g.columns + col;
            if (r == lineRow)
                sets.line.push_back(cell);
            else if ((r < lineRow) == left)
                sets.outer.push_back(cell);
            else
                sets.inner.push_back(cell);
        }

    const double cellCm2 = static_cast<double>(g.cellWidthMm) * g.cellHeightMm * kCm2PerMm2;
    const double unitPerLoad =
        results.referenceLoad > 0
            ? static_cast<double>(settings.pressureUnitFactor) / results.referenceLoad
            : 0.0;
    long counter = 0; // cells visited with load, over the whole request
    auto halfOf = [&](std::span<const uint8_t> image, const std::vector<int> &cells, bool outer) {
        HalfRecord h;
        int n = 0;
        double w = 0.0;
        uint8_t largest = 0;
        for (int cell : cells) {
            const uint8_t v = image[static_cast<size_t>(cell)];
            if (v > settings.threshold) {
                ++n;
                w += v;
                largest = std::max(largest, v);
            }
            if (w > 0.0)
                ++counter;
        }
        if (countLine) {
            // A cell on the line shares its load with the half its neighbour lies in.
            for (int cell : sets.line) {
                const int row = cell / g.columns;
                const uint8_t v = image[static_cast<size_t>(cell)];
                if (row == 0 || v <= settings.threshold)
                    continue;
                const double above = image[static_cast<size_t>(cell - g.columns)];
                const double below =
                    row + 1 < g.rows ? image[static_cast<size_t>(cell + g.columns)] : 0.0;
                const double side = outer == left ? above : below;
                w += above + below > 0.0 ? v * side / (above + below) : v / 2.0;
                ++n;
            }
        }
        if (w > kMinimumLoad) {
            h.surface = n * cellCm2;
            h.load = w;
            if (results.referenceLoad > 0 && h.surface > 0.0) {
                const double mean = settings.weightKg * 1000.0 * w / h.surface;
                h.mean = mean * unitPerLoad;
                h.peak = mean * largest * n / w * unitPerLoad;
                h.force = h.surface * h.mean * 0.1 *
                          (settings.pressureInKPa ? kForceFactorKPa : kForceFactorOther);
            }
        }
        h.time = frequencyHz < 1.0f ? 0.0 : counter * 1000.0 / frequencyHz;
        return h;
    };
    auto toRecord = [](const HalfRecord &h) {
        return ResultRecord{{static_cast<float>(h.surface), static_cast<float>(h.peak),
                             static_cast<float>(h.mean), static_cast<float>(h.load),
                             static_cast<float>(h.time), static_cast<float>(h.force)}};
    };

    std::array<double, 6> sums{};
    int images = 0;
    for (int d = std::max(c.firstImage, 0); d <= c.lastImage && d <= recorded; ++d) {
        if (d == recorded)
            continue; // the maximum image is no moment of the contact
        const std::span<const uint8_t> image = imageOf(stream, g, d);
        const ResultRecord outer = toRecord(halfOf(image, sets.outer, true));
        const ResultRecord inner = toRecord(halfOf(image, sets.inner, false));
        ResultRecord out;
        if (mode == HalfPrints::Difference) {
            for (size_t f : {size_t{0}, size_t{1}, size_t{2}, size_t{5}})
                out.fields[f] = outer.fields[f] - inner.fields[f];
        } else {
            for (size_t f = 0; f < out.fields.size(); ++f) {
                out.fields[f] = inner.fields[f] > 0.0f ? outer.fields[f] / inner.fields[f] : 0.0f;
                sums[f] += out.fields[f];
            }
        }
        records.push_back(out);
        ++images;
    }
    if (mode == HalfPrints::Ratio && images >= 2) {
        ResultRecord means;
        for (size_t f = 0; f < means.fields.size(); ++f)
            means.fields[f] = static_cast<float>(sums[f] / (images - 1));
        records.push_back(means);
    }
    return records;
}

} // namespace vt::walk

// Podometric results of one pressure image: loaded surface, load sum, mean and peak pressure,
// centres of pressure, cell of maximum pressure, front/rear distribution, medial/lateral
// zones, the foot axis and the recognition of the foot. Plain C++: no Qt, no I/O.
//
// Coordinates: cells from 0, X = column, Y = row; row 0 is the front edge of the plate
// (towards the toes) and column 0 its left edge (the patient's left). A cell counts as
// loaded when its value is above the noise threshold of the plate.
//
// Pressures: a region result holds "raw" pressures, W × load × 1000 / surface (W body
// weight in kg, load in value units, surface in cm²). Divided by the largest image sum of
// the acquisition (the load that carries the whole weight) they become g/cm²;
// scalePressures does that and applies the pressure unit's factor.
#pragma once

#include "PodoImage.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vt::podo {

// A point of the image in cells from 0, with its presence flag.
struct CellPoint
{
    bool valid = false;
    float x = 0.0f;
    float y = 0.0f;
};

// Cells firstColumn .. firstColumn + columns - 1 of rows firstRow .. firstRow + rows - 1,
// counted from 0.
struct CellRect
{
    int firstColumn = 0;
    int firstRow = 0;
    int columns = 0;
    int rows = 0;
};

// What every result needs besides the image.
struct LoadSettings
{
    float weightKg = 0.0f; // patient weight stored with the acquisition
    uint8_t threshold = 0; // noise threshold: a cell is loaded when its value is above it
};

// Results of one image (or region). Zone fields: [0] zone 1, [1] zone 2 (medial/lateral,
// see medialZones).
struct TResults
{
    bool valid = false;        // at least 2 units of load: the centre and maximum are set
    CellPoint global;          // centre of pressure of the region
    CellPoint left;            // centre of pressure of the left half (columns 0 .. C/2 - 1)
    CellPoint right;           // centre of pressure of the right half (C/2 .. C - 1)
    CellPoint maxCell;         // first cell (row by row) holding the highest value
    uint8_t maxValue = 0;      // highest loaded value
    double peakPressure = 0.0; // pressure of the maximum cell (raw, or g/cm² × k scaled)
    std::array<double, 2> zonePeak{};
    int32_t sum = 0; // sum of the loaded values, value units
    std::array<int32_t, 2> zoneSum{};
    double meanPressure = 0.0; // load over surface (raw, or g/cm² × k scaled)
    std::array<double, 2> zoneMean{};
    int32_t surface = 0; // loaded surface, cm², rounded
    std::array<int32_t, 2> zoneSurface{};
    float cellPressure = 0.0f; // W × 1000 × 100 / (p1 × p2): raw pressure of one value unit
    int32_t loadedCells = 0;   // loaded cells counted
};

// Fewer units of load than this: no result.
inline constexpr int32_t kMinimumLoad = 2;
// Fewer loaded cells than this: centre and maximum only, no surface or pressure.
inline constexpr int32_t kMinimumCellsForPressure = 4;

// The rectangle of the whole image.
CellRect wholeImage(const ImageGeometry &geometry);

// Columns of a part of the image over all rows: 0 whole image, 1 left half (columns
// 0 .. C/2 - 1), 2 right half (C/2 .. C - 1). Any other part is the whole image.
CellRect partColumns(const ImageGeometry &geometry, int part);

// The region result of a rectangle (clipped to the image): valid flag, centre of pressure,
// maximum, and with at least four loaded cells the surface, cell pressure, mean and peak
// pressures (raw). The half centres are left unset.
TResults regionResult(const ImageView &image, const CellRect &rect, const LoadSettings &load);

// Centre of pressure of a rectangle: the load-weighted mean cell; not valid below
// kMinimumLoad.
CellPoint centreOfPressure(const ImageView &image, const CellRect &rect, uint8_t threshold);

// The full image result: left and right half centres, then the whole-image region.
TResults imageResult(const ImageView &image, const LoadSettings &load);

// Turns the raw pressures of a result into the shown unit: divides them by the largest
// image sum of the acquisition (which carries the whole weight) and multiplies them by
// the pressure unit's factor (1 g/cm², 0.09807 kPa, 0.01422 psi). A largest sum of 0
// leaves every pressure at 0.
void scalePressures(TResults &result, int64_t largestSum, float pressureFactor);

// Pressure of a value in the shown unit: value × cell pressure / largest sum × factor
// (0 when the largest sum is 0).
double valuePressure(double value, float cellPressure, int64_t largestSum, float pressureFactor);

// Two-foot dynamic acquisitions (N images: the first half one foot, the second half the
// other, then the maximum image of each half): the image index (from 0) of image number n
// (from 1) of a part. n above N/2 designates the foot's maximum image (index N for part 1,
// N + 1 otherwise); part 2 with n up to N/2 designates image N/2 + n. Other kinds: n - 1.
int32_t imageIndexForPart(int kind, int32_t imageCount, int32_t imageNumber, int part);

// Foot (1 or 2) whose images hold index i of a two-foot dynamic acquisition of N images.
int footOfImage(int32_t imageIndex, int32_t imageCount);

// One side of the front/rear distribution.
struct DistributionRecord
{
    int32_t surfaceCm2 = 0;    // loaded surface of the side, rounded
    double percentOfImage = 0; // 100 × side load / load of the whole image
    double share = 0;          // side's share of the part's load, %
};

// Row (from 0) that splits the rows into front rows 0 .. split - 1 and rear rows
// split .. R - 1 for a fraction of the row count: round(R × fraction), kept in 0 .. R.
int splitRowForFraction(int rows, float fraction);

// Front/rear distribution of the columns of rect (all rows) split before row split.
// The percentages are of the load of the whole image; the shares are of front and rear
// together: front share = 100 × front% / (front% + rear%), rear share = 100 - front share,
// both 0 without load, and a front share of 0 leaves the rear share at 100 when the rear is
// loaded.
std::array<DistributionRecord, 2> frontRearDistribution(const ImageView &image,
                                                        const CellRect &rect, int split,
                                                        const LoadSettings &load);

// Side convention of the zones of a foot: zone 1 is the lateral side (towards the little
// toe), zone 2 the medial side (towards the big toe). Viewed from above, the lateral side
// of the left foot (1) is its left, that of the right foot (2) its right.
inline constexpr int kZoneLateral = 0;
inline constexpr int kZoneMedial = 1;
inline constexpr int kFootNone = 0;
inline constexpr int kFootLeft = 1;
inline constexpr int kFootRight = 2;

// Medial/lateral zones of the loaded cells of rect. Each cell goes to a side of the
// nearest of the foot's centres (Euclidean distance in cells; centres without a valid,
// nonzero X are skipped): cells at or right of that centre's X are on the right side of
// the foot, the others on its left; the foot's side convention makes them lateral or
// medial. The result holds zone 1 (lateral) in the main surface, sum and pressure fields
// and in zone field [0], zone 2 (medial) in zone field [1]; raw pressures; the cell
// pressure as for a region result. Without a usable centre every zone stays empty.
TResults medialZones(const ImageView &image, const CellRect &rect,
                     std::span<const CellPoint> footCentres, int foot, const LoadSettings &load);

// The foot axis: the line from the heel centre to the forefoot centre of a footprint,
// written X = slope × Y + intercept (cells; the axis runs mostly along the rows, so X is
// given as a function of Y). The heel centre is the geometric centre of the loaded cells
// of the rear 30 % of the footprint's length, the forefoot centre that of the front 30 %
// (the metatarsal heads and toes): the usual heel-to-second-toe axis of a footprint. The
// end points lie on the line at the front and rear rows of the footprint.
struct FootAxis
{
    bool valid = false;
    float slope = 0.0f;
    float intercept = 0.0f;
    CellPoint front; // on the first loaded row
    CellPoint rear;  // on the last loaded row
};

// Share of the footprint's length (rows) taken as heel and as forefoot.
inline constexpr double kAxisEndShare = 0.3;

// The axis of the loaded cells of rect; not valid when the footprint spans fewer than
// 2 rows or either end holds no loaded cell.
FootAxis footAxis(const ImageView &image, const CellRect &rect, uint8_t threshold);

// Left (1) or right (2) foot from a footprint: the midfoot (between 40 % and 70 % of the
// footprint's length from the front) touches the plate on the lateral side of the foot
// axis, so a midfoot centre left of the axis means a left foot. Without midfoot contact
// (a hollow foot) the footprint's side of the plate decides (left half: left). 0 when
// the rectangle holds no footprint.
int recogniseFoot(const ImageView &image, const CellRect &rect, uint8_t threshold);

// Two zones of a footprint split by its foot axis: zone 1 lateral, zone 2 medial (foot
// 1 left, 2 right decides which side of the axis is lateral). Cells on the axis go to the
// medial zone. Each zone: count, sum, maximum, surface, raw mean and peak pressures, and
// its share of the footprint's load (%).
struct ZoneResult
{
    int32_t cells = 0;
    int32_t sum = 0;
    uint8_t maxValue = 0;
    int32_t surfaceCm2 = 0; // rounded
    double meanPressure = 0.0;
    double peakPressure = 0.0;
    double loadPercent = 0.0;
};
std::array<ZoneResult, 2> twoZonesByAxis(const ImageView &image, const CellRect &rect, int foot,
                                         const LoadSettings &load);

} // namespace vt::podo

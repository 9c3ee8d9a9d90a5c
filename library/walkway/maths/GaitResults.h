// Gait results of a walk recorded on the walkway: the contacts (footprints) found in the
// maximum image, which foot touched first, when each contact starts and ends, the per-image
// surfaces, loads, pressures and centres of pressure of the contacts' column ranges, and the
// gait parameters (speed, cadence, step, stride and support times, step and stride lengths,
// foot angles). Plain C++: no Qt, no I/O; the diagnostics are handed back as texts.
//
// Geometry: C columns along the walk (column 0 is where a stored walk starts), R rows across
// it, row 0 on the walker's left: left prints lie in the upper lane (low rows). A cell is
// loaded when its value is above the noise threshold.
//
// Measures, as clinics read them:
// - speed: distance between the first and the last heel on the mat over the time between
//   their strikes (a walk's last print would otherwise count its foot length and stance);
// - foot angle: the foot's axis, from the middle of the heel to the middle of the
//   metatarsal heads, against the walking direction; out-toeing positive for either foot;
// - a print ends at the last column loaded in its own lane before that lane's next print,
//   and its times are read in its lane, so that overlapping prints (short, shuffling
//   steps) stay apart.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt::walk {

inline constexpr int kMaxContacts = 4;

// First-foot values.
inline constexpr uint8_t kFootUnknown = 0;
inline constexpr uint8_t kFootLeft = 1;
inline constexpr uint8_t kFootRight = 2;

// Results of the contact searches.
inline constexpr int kFound = 0;
inline constexpr int kMiddleRowLoaded = -1; // lanes: no empty row between the two lanes
inline constexpr int kContactTooLong = -2;  // lanes: a print longer than kMaxContactColumns
inline constexpr int kMaxContactColumns = 43;

struct WalkGeometry
{
    int columns = 0;
    int rows = 0;
    float cellWidthMm = 0.0f;  // along the walk
    float cellHeightMm = 0.0f; // across it
    int cellCount() const { return columns * rows; }
};

struct GaitSettings
{
    float weightKg = 0.0f;
    uint8_t threshold = 0;          // noise threshold: loaded means above it
    float imagePeriodMs = 0.0f;     // T
    float pressureUnitFactor = 1.f; // U: raw g/cm² to the display unit
    bool pressureInKPa = false;     // the zone force's factor: 1.0 in kPa, 0.09807 otherwise
};

// One contact; -1 where absent. lastImage is one past the last image in contact.
struct Contact
{
    int startColumn = -1;
    int endColumn = -1;
    int topRow = -1;
    int bottomRow = -1;
    int firstImage = -1;
    int lastImage = -1;
};

struct ContactSearch
{
    int result = kFound;
    uint8_t firstFoot = kFootUnknown;
    int count = 0;
    std::array<Contact, kMaxContacts> contacts{};
};

struct ZoneCentre
{
    bool valid = false;
    float x = 0.0f; // cells, load-weighted mean column + 0.5
    float y = 0.0f; // cells, load-weighted mean row + 0.5
};

// Results of one image; zone z holds the columns of contact z (see zoneBounds).
struct TImgRes
{
    bool valid = false; // total load at least 2
    ZoneCentre centre;
    ZoneCentre maximum; // the first largest cell, row by row
    uint8_t largest = 0;
    int32_t totalLoad = 0;
    double meanPressure = 0.0;
    double peakPressure = 0.0;
    int32_t surfaceCm2 = 0;
    std::array<float, kMaxContacts> zoneSurfaceCm2{};
    std::array<float, kMaxContacts> zonePressure{};
    std::array<float, kMaxContacts> zonePeak{};
    std::array<ZoneCentre, kMaxContacts> zoneCentre{};
    std::array<int32_t, kMaxContacts> zoneLoad{};
};

// Slots of the parameter table, numbered as the hosts know them (24 to 49).
inline constexpr int kFirstSlot = 24;
inline constexpr int kSlotCount = 26;

struct TSxResults
{
    float maximumForce = 1.0f;
    int32_t referenceLoad = 0;
    float weightPressure = 0.0f; // body weight in g/cm² of one cell
    std::vector<TImgRes> images; // N + 1: the maximum image last
    uint8_t firstFoot = kFootUnknown;
    int32_t contactCount = 0;
    std::array<Contact, kMaxContacts> contacts{};
    float speedMps = 0.0f;                   // slot 24
    float cadencePerMin = 0.0f;              // slot 25, steps per minute
    std::array<int32_t, kSlotCount> slots{}; // slots 26-49 (24 and 25 are the two above)
    std::array<float, kMaxContacts> footAnglesDeg{};
    std::vector<std::string> diagnostics; // for the debugger channel

    int32_t slot(int number) const { return slots[static_cast<size_t>(number - kFirstSlot)]; }
    // Contact k was made by the left foot.
    bool isLeft(int k) const { return (firstFoot == kFootRight) == (k % 2 == 1); }
};

// Loaded columns of rows firstRow..lastRow: one flag per column.
std::vector<uint8_t> loadedColumns(std::span<const uint8_t> image, const WalkGeometry &geometry,
                                   uint8_t threshold, int firstRow, int lastRow);

// The contacts of the maximum image split into a left and a right lane.
ContactSearch findContactsByLanes(std::span<const uint8_t> maximum, const WalkGeometry &geometry,
                                  uint8_t threshold, std::vector<std::string> &diagnostics);
// The contacts of the maximum image as runs of loaded columns, whatever the lane.
ContactSearch findContactsByRuns(std::span<const uint8_t> maximum, const WalkGeometry &geometry,
                                 uint8_t threshold);
// First and last images of the contacts over the recorded images (count of them).
void findContactTimes(std::span<const uint8_t> images, int count, const WalkGeometry &geometry,
                      uint8_t threshold, ContactSearch &search);
// Foot angle in degrees of a contact in the maximum image; 0 when it cannot be computed.
float footAngle(std::span<const uint8_t> maximum, const WalkGeometry &geometry,
                const Contact &contact, bool left);

// Everything, over a stream of `recorded` images followed by their maximum image.
TSxResults computeGait(std::span<const uint8_t> stream, int recorded, const WalkGeometry &geometry,
                       const GaitSettings &settings);

// A result record handed to the host: surface (cm²), peak pressure, mean pressure, load,
// time (ms), force (or a percentage or a constant, as the request says).
struct ResultRecord
{
    std::array<float, 6> fields{};
};

// Per-image records of contact k together with the next contact of the same foot (the
// per-foot results): surfaces, pressures and loads added, the force as a percentage of the
// walk's largest force. Empty when k is not a contact.
std::vector<ResultRecord> footRecords(const TSxResults &results, int contact,
                                      const GaitSettings &settings);

// Half-print records of contact k over its images F … L (the maximum image skipped): the
// print split along its pressure-centre line into the outer half (away from the mat's
// middle) and the inner half. Difference: outer minus inner (surface, peak, mean pressure,
// force). Ratio: outer over inner field by field (0 where the inner field is not
// positive), then one record of means (each field's sum over the images divided by the
// number of images - 1, with 2 images or more). countLine lets the cells on the line count
// in both halves, shared with their neighbours. Empty when the contact's centre is not
// known in its first image.
enum class HalfPrints { Difference, Ratio };
std::vector<ResultRecord> halfPrintRecords(const TSxResults &results,
                                           std::span<const uint8_t> stream, int recorded,
                                           const WalkGeometry &geometry,
                                           const GaitSettings &settings, int contact,
                                           bool countLine, HalfPrints mode, float frequencyHz);

} // namespace vt::walk

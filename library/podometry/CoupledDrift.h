// The drift check of the pressure mat that lies on the force plate: the mat's centre of
// pressure is compared with the force plate's over each coupled trial, and a mat whose
// centre drifts away from the force plate's over five of the last eight trials counts as
// aged (its recordings are then corrected when they are loaded).
//
// Coordinates: a coupled sample holds four (X, Y) pairs in millimetres. The force-plate
// pair is in the force plate's frame (origin at the centroid of the sensors, X towards the
// right-hand sensor, Y towards the front one). The three mat pairs (whole image, left
// half, right half) are in the mat's frame: origin at the middle of the mat, X towards the
// mat's right edge, Y towards its front edge (row 0), cell centres one pitch apart. The
// mat lies with its back edge kMatBackEdgeFromBaseMm in front of the sensors' base line
// and centred across the plate, so that its Y moves into the force plate's frame by
// rows × row pitch / 2 + kMatBackEdgeFromBaseMm − h / 3.
//
// The drift log "_molta.log" in the application folder:
//   line 1     acquisitions logged, all kinds
//   lines 2-5  acquisitions of kind 0, 1, 2, and the others
//   line 6     "Date1", or the day the mat was found aged
//   line 7     "Date2", or the day it was found aged beyond the second threshold
//   line 8     the column header (kDriftHeader)
//   then one line per coupled trial (the first 22 columns of the header).
// Settings in VELTRA.INI [Old]: seuil1 (15 mm), seuil2 (30 mm), flag1, flag2, the cursor
// idx (1..8) over the eight keys "1".."8" (1: that trial drifted), NoF (no check).
#pragma once

#include "PodoResults.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vt::podo {

// Floats of a coupled sample and where its pairs start.
inline constexpr int kCoupledFloats = 8;
inline constexpr int kMatPairX = 0;        // whole image; 2: left half, 4: right half
inline constexpr int kForcePlatePairX = 6;
// Sensors' triangle height h = √(400² − 200²) mm; the base line lies h / 3 behind the
// origin. The mat's back edge lies this far in front of the base line.
inline constexpr double kSensorTriangleHeightMm = 346.41;
inline constexpr double kMatBackEdgeFromBaseMm = 11.0;

extern const char *const kDriftHeader;

// The centre of a result, in cells from 0, in the mat's frame (mm); a result without a
// centre gives the middle of the mat (0, 0).
std::array<float, 2> matPoint(const CellPoint &centre, const ImageGeometry &geometry);

// Y of the mat's frame moved into the force plate's frame (mm).
double matYInForcePlateFrame(double yMm, int32_t rows, double rowPitchMm);

// Means of a coupled trial and their differences.
struct CoupledMeans
{
    double xPodo = 0.0; // mat pair 1 (whole image), mm, mat frame
    double yPodo = 0.0; // the same in the force plate's frame
    double xPost = 0.0; // force-plate pair
    double yPost = 0.0;
    double deltaX() const { return xPost - xPodo; }
    double deltaY() const { return yPost - yPodo; }
};

CoupledMeans coupledMeans(std::span<const float> samples, int32_t rows, double rowPitchMm);

// The [Old] settings the check reads and writes.
struct DriftSettings
{
    bool noCheck = false; // NoF
    int threshold1Mm = 15;
    int threshold2Mm = 30;
    bool flag1 = false;
    bool flag2 = false;
    int cursor = 0;       // idx
    std::array<int, 8> drifted{}; // keys "1".."8"
};

struct DriftOutcome
{
    bool corrected = false;  // the trial's images get the aged-mat correction
    bool agedNow = false;    // flag1 was set by this trial (line 6 and Date1 := today)
    bool agedFurther = false; // flag2 was set by this trial (line 7 := today)
};

// Runs the check over settings for a trial whose ΔY is deltaYMm; newTrial: the trial was
// just recorded (a loaded trial only learns whether it is corrected).
DriftOutcome applyDriftCheck(DriftSettings &settings, double deltaYMm, bool newTrial);

// One line of the drift log for a coupled trial.
struct DriftLine
{
    QDate date;
    int32_t frequencyHz = 0;
    // Offset, minimum, integer mean and maximum of the raw readings of G, C, D.
    std::array<std::array<int64_t, 4>, 3> sensors{};
    CoupledMeans means;
    bool corrected = false;
};

// Offset, minimum, integer mean and maximum of one sensor's readings.
std::array<int64_t, 4> sensorSummary(int32_t offset, std::span<const uint16_t> readings);

// The log's lines after one acquisition of kind is counted (and line appended, when given):
// a missing log (no lines) starts with its eight first lines; a wrong header is replaced.
QStringList countInDriftLog(QStringList lines, int32_t kind, const DriftLine *line,
                            const DriftOutcome &outcome, const QDate &today);

// Reads the drift log of the application folder (no lines when it is missing), counts the
// acquisition and writes it back. False when it cannot be written.
bool updateDriftLog(int32_t kind, const DriftLine *line, const DriftOutcome &outcome);

} // namespace vt::podo

// Fixed tables and constants of the posturography computations: shoe sizes, force-plate
// geometry, the norm-correction constants of VFY and LFS, and the FIR filter taps.
// Every table of constants of the stabilometric code lives here, typed, with its unit.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>

namespace vt::posturo {

// ---- Shoe sizes -------------------------------------------------------------------------

// One row of the shoe-size table. The foot length is in centimetres; L1 and L2 are the two
// foot offsets (millimetres) used to place the foot-axis line and the heel reference.
struct ShoeSizeRow
{
    int32_t size;
    float footLengthCm; // L0
    float l1Mm;         // L1
    float l2Mm;         // L2
};

inline constexpr int32_t kSmallestShoeSize = 27;
inline constexpr int32_t kLargestShoeSize = 47;

inline constexpr std::array<ShoeSizeRow, 21> kShoeSizes{{
    {27, 18.0f, 22.2f, 81.8f},  {28, 18.5f, 22.9f, 85.6f},  {29, 19.0f, 23.5f, 89.4f},
    {30, 19.6f, 24.2f, 93.2f},  {31, 20.1f, 24.8f, 96.3f},  {32, 20.7f, 25.5f, 100.5f},
    {33, 21.3f, 26.3f, 104.2f}, {34, 21.9f, 27.0f, 108.0f}, {35, 22.5f, 27.8f, 111.6f},
    {36, 23.1f, 28.5f, 115.4f}, {37, 23.7f, 29.3f, 119.0f}, {38, 24.4f, 30.2f, 122.9f},
    {39, 25.1f, 31.0f, 126.6f}, {40, 25.8f, 31.9f, 130.3f}, {41, 26.5f, 32.8f, 134.0f},
    {42, 27.3f, 33.7f, 137.8f}, {43, 28.0f, 34.6f, 141.3f}, {44, 28.8f, 35.6f, 145.0f},
    {45, 29.6f, 36.6f, 148.7f}, {46, 30.5f, 37.7f, 152.4f}, {47, 31.3f, 38.7f, 156.0f},
}};

// The row for a shoe size; sizes outside 27..47 take the nearest end row.
const ShoeSizeRow &shoeSizeRow(int32_t shoeSize);

// ---- Force-plate geometry ---------------------------------------------------------------

// The sensors form an equilateral triangle of 400 mm side centred on the origin.
inline constexpr double kSensorTriangleSideMm = 400.0;
// Height of that triangle: sqrt(400^2 - 200^2).
inline constexpr double kSensorTriangleHeightMm = 346.41016151377545;
// The sensor base line lies a third of the height behind the origin.
inline constexpr double kBaseLineBehindOriginMm = kSensorTriangleHeightMm / 3.0;
// Distance of the heel line in front of the base line.
inline constexpr double kHeelLineFromBaseMm = 35.0;
// Feet stand turned out by this angle (15 degrees).
inline constexpr double kFootAngleRad = std::numbers::pi / 12.0;
// A pressure mat lying on the force plate starts this far in front of the base line.
inline constexpr double kMatEdgeFromBaseMm = 11.0;

// Gravity used by the inverted-pendulum model of the centre-of-gravity estimate.
inline constexpr double kGravityMPerS2 = 9.80665;
// The pendulum's length as a fraction of the body height.
inline constexpr double kPendulumLengthPerHeight = 0.659;

// Defaults of the [POSTURO] settings, in percent.
inline constexpr float kDefaultFootFractionPercent = 40.0f;  // "CF_Pied"
inline constexpr float kDefaultAxisFractionPercent = 23.0f;  // "Axe_Pied"
inline constexpr float kDefaultCgHeightPercent = 55.0f;      // "CG_Taille"

// Factor from millimetres to the imperial length unit (inches).
inline constexpr float kMmToInch = 0.03937f;

// ---- Norm corrections -------------------------------------------------------------------

// Scale factor of the 90 % confidence ellipse: chi-square(2 dof, 0.90) rounded to 4.6.
inline constexpr double kEllipseChiSquare90 = 4.6;

// Ellipse areas above this (length unit squared) are taken as a failed recording and
// reported as kEllipseAreaFallback.
inline constexpr double kEllipseAreaLimit = 100000.0;
inline constexpr double kEllipseAreaFallback = 1000.0;

// VFY = speed standard deviation (length unit / s) minus the cubic c0 + c1 y + c2 y^2 + c3 y^3
// of the mean antero-posterior position y (length unit).
struct VfyPolynomial
{
    double c0, c1, c2, c3;
};
inline constexpr VfyPolynomial kVfySituationSet{6.777, -0.124, 0.0016, 0.000006};
inline constexpr VfyPolynomial kVfySituationClear{5.597, -0.044, 0.004, 0.00002};

// LFS = path length / (K e^(k S)), S the ellipse area; one pair per situation flag and
// patient type (nonzero or 0).
struct LfsConstants
{
    double scaleK;              // K, length unit
    double areaExponentPerArea; // k, 1 / (length unit squared)
};
inline constexpr LfsConstants kLfsSituationSetTyped{485.0, 0.0008};
inline constexpr LfsConstants kLfsSituationClearTyped{396.0, 0.0008};
inline constexpr LfsConstants kLfsSituationSetType0{973.0, 0.0005};
inline constexpr LfsConstants kLfsSituationClearType0{831.0, 0.0006};

const LfsConstants &lfsConstants(bool situationFlag, uint8_t patientType);
const VfyPolynomial &vfyPolynomial(bool situationFlag);

// ---- FIR filters --------------------------------------------------------------------------

enum class FilterKind : uint8_t { None = 0, LowPass = 1, HighPass = 2 };

inline constexpr int kFirTapCount = 21;

// One set of 21 symmetric taps: h0..h10 are given, h(20 - i) = h(i).
struct FirTapSet
{
    FilterKind kind;
    int32_t frequencyHz;
    std::array<double, 11> halfTaps; // h0 .. h10
};

inline constexpr std::array<FirTapSet, 8> kFirTapSets{{
    {FilterKind::LowPass, 5,
     {-0.000777129436, -0.00223237341, 0.000234567151, 0.00973612474, 0.0130247009,
      -0.0119965737, -0.050820062, -0.0318785637, 0.100579712, 0.286342835, 0.375511208}},
    {FilterKind::LowPass, 10,
     {-0.0017705027, -0.0104071251, -0.0156699635, -0.0188300768, -0.0117695186,
      0.0096527597, 0.0461920359, 0.0927984423, 0.139422244, 0.174006943, 0.186784605}},
    {FilterKind::LowPass, 20,
     {-0.0172897672, 0.0203801415, 0.0243260173, 0.0330365383, 0.0441375438, 0.0560982871,
      0.0678431638, 0.0782225862, 0.0864163444, 0.0916254196, 0.0934316721}},
    {FilterKind::LowPass, 40,
     {0.0946113383, 0.0261636212, 0.0291570849, 0.0320849216, 0.0346782624, 0.0371837079,
      0.039298723, 0.0408042268, 0.0420278959, 0.0427943966, 0.0429019728}},
    {FilterKind::HighPass, 5,
     {0.0693636836, 0.000416567374, -0.00742950032, -0.0200428836, -0.0365877399,
      -0.0554686659, -0.0749386524, -0.0928098973, -0.107283195, -0.116729557, 0.880035332}},
    {FilterKind::HighPass, 10,
     {0.195641714, -0.122034142, -0.0963829872, -0.0797249458, -0.0702937481, -0.0643906441,
      -0.0612903003, -0.0600974487, -0.0592949641, -0.0590123819, 0.940955226}},
    {FilterKind::HighPass, 20,
     {0.004237413, -0.307697969, -0.0256255075, -0.0223250235, -0.0231048117, -0.0234561579,
      -0.023686123, -0.0241669475, -0.0244871527, -0.024564939, 0.97534951}},
    {FilterKind::HighPass, 40,
     {-0.415961432, -0.0084339295, -0.0083563057, -0.0085008173, -0.0083850988, -0.0085094124,
      -0.0083680288, -0.0084489759, -0.0082562042, -0.0081548705, 0.991858633}},
}};

// The tap set of a filter kind at a sampling frequency, or null when there is none (only
// 5, 10, 20 and 40 Hz have taps).
const FirTapSet *firTapSet(FilterKind kind, int32_t frequencyHz);

// The 21 taps h0..h20 of a set.
std::array<double, kFirTapCount> expandTaps(const FirTapSet &set);

} // namespace vt::posturo

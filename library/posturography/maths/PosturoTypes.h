// Sample streams, trial descriptions and the result records of the stabilometric
// computations. The records are plain structs laid out float by float as the hosts
// receive them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vt::posturo {

// ---- Sample streams ---------------------------------------------------------------------

// Where the force-plate centre of pressure sits in one sample.
struct SampleLayout
{
    int32_t floatsPerSample; // 2 (force plate alone) or 8 (four pairs, coupled mode)
    int32_t forcePlateXIndex; // index of the force-plate X among the sample's floats
};

inline constexpr SampleLayout kPosturoLayout{2, 0};
inline constexpr SampleLayout kCoupledLayout{8, 6};

// A read-only view of samples stored back to back as singles (millimetres, force-plate
// frame). Only whole samples count.
class SampleStream
{
public:
    SampleStream() = default;
    explicit SampleStream(std::span<const float> floats, SampleLayout layout = kPosturoLayout)
        : m_floats(floats), m_layout(layout)
    {
    }

    size_t size() const
    {
        return m_layout.floatsPerSample > 0
                   ? m_floats.size() / static_cast<size_t>(m_layout.floatsPerSample)
                   : 0;
    }
    float x(size_t i) const { return m_floats[index(i)]; }
    float y(size_t i) const { return m_floats[index(i) + 1]; }
    SampleLayout layout() const { return m_layout; }
    std::span<const float> floats() const { return m_floats; }

    // The samples first .. first + count - 1 (the caller keeps the range inside the stream).
    SampleStream window(size_t first, size_t count) const
    {
        const auto perSample = static_cast<size_t>(m_layout.floatsPerSample);
        return SampleStream(m_floats.subspan(first * perSample, count * perSample), m_layout);
    }

private:
    size_t index(size_t i) const
    {
        return i * static_cast<size_t>(m_layout.floatsPerSample)
               + static_cast<size_t>(m_layout.forcePlateXIndex);
    }

    std::span<const float> m_floats;
    SampleLayout m_layout = kPosturoLayout;
};

// ---- Trial and settings -----------------------------------------------------------------

// What the computations need to know of a stored trial.
struct PosturoTrial
{
    int32_t frequencyHz = 0;
    uint8_t patientType = 0;     // TypePatient: 0 or a nonzero class
    bool situationFlag = false;  // the eyes digit of the situation text
    int32_t shoeSize = 0;        // Pointure
    int32_t heightCm = 0;        // Taille
};

// Settings of the [POSTURO] section and the measurement system.
struct PosturoSettings
{
    float footFractionPercent = 40.0f; // "CF_Pied": the foot line at this share of the foot
    float axisFractionPercent = 23.0f; // "Axe_Pied": the foot axis at this share
    float cgHeightPercent = 55.0f;     // "CG_Taille": height of the centre of gravity
    float lengthUnitFactor = 1.0f;     // 1 for millimetres, 0.03937 for inches
};

// A pressure mat lying on the force plate (reference kind 4): its first dimension and
// pitch, its row pitch, and the vertical centring shift (rows) of its current image.
struct PlateOnForcePlate
{
    int32_t columns = 0;
    float columnPitchMm = 0.0f;
    float rowPitchMm = 0.0f;
    int32_t centringShiftRows = 0;
};

// Foot reference kinds selectable for the display reference Yref.
enum class ReferenceKind : uint8_t {
    PolygonCentre = 0, // "Centre du Polygone": the plate origin
    FootLine = 1,      // the 40 %-of-foot line
    FootAxis = 2,      // the foot-axis line
    Heel = 3,          // heel line plus the L2 offset
    PressureMat = 4,   // centre of a pressure mat lying on the plate
};

// The three foot references, millimetres in the force-plate frame (Y axis).
struct FootReferences
{
    double yRefMm = 0.0;   // display reference
    double yAxisMm = 0.0;  // foot-axis line
    double yFootMm = 0.0;  // 40 %-of-foot line
};

// ---- Spectrum options -------------------------------------------------------------------

enum class SpectrumOutput : uint8_t { Amplitude = 0, Power = 1, RealPart = 2, ImaginaryPart = 3 };

enum class SpectrumWindow : uint8_t {
    Naturel = 0,
    Triangle = 1,
    Blackman = 2,
    Cloche = 3,
    Sinus = 4,
    Cosinus = 5,
    Parzen = 6,
    Hamming = 7,
    Hanning = 8,
};

struct SpectrumOptions
{
    SpectrumOutput output = SpectrumOutput::Amplitude;
    SpectrumWindow window = SpectrumWindow::Naturel;
};

// ---- Result records ---------------------------------------------------------------------

// Stabilometric record: 41 singles. Lengths in the length unit, areas in its square,
// speeds in length unit per second.
struct StabiloRecord
{
    float pathLength;            // 0  raw
    float ellipseArea;           // 1  90 % ellipse, raw
    float meanSpeed;             // 2  path length / duration, raw
    float reserved3to10[8];      // 3..10 no value (0)
    float meanX;                 // 11 raw
    float meanY;                 // 12 raw
    float reserved13to17[5];     // 13..17 no value (0)
    float maxX;                  // 18
    float maxY;                  // 19
    float minX;                  // 20
    float minY;                  // 21
    float stdDevX;               // 22
    float stdDevY;               // 23
    float vfy;                   // 24
    float lfs;                   // 25
    float speedStdDev;           // 26
    float ellipseSemiAxisA;      // 27
    float ellipseSemiAxisB;      // 28
    float ellipseOrientationRad; // 29
    float correlationXY;         // 30
    float sumAbsStepsX;          // 31
    float sumAbsStepsY;          // 32
    float meanApAngleDeg;        // 33 mean antero-posterior sway angle
    float footLineAngleDeg;      // 34 angle of the 40 % foot line
    float meanLateralAngleDeg;   // 35 mean lateral sway angle
    float filteredMeanX;         // 36
    float filteredMeanY;         // 37
    float filteredPathLength;    // 38
    float filteredEllipseArea;   // 39
    float filteredMeanSpeed;     // 40
};
static_assert(sizeof(StabiloRecord) == 41 * sizeof(float));
static_assert(offsetof(StabiloRecord, meanX) == 11 * sizeof(float));
static_assert(offsetof(StabiloRecord, maxX) == 18 * sizeof(float));
static_assert(offsetof(StabiloRecord, filteredMeanX) == 36 * sizeof(float));

// Spectral record: 46 singles.
struct SpectralRecord
{
    float band016to024FilteredPercent[2]; // 0, 1: X, Y, filtered signal
    float band016to024RawPercent[2];      // 2, 3: X, Y, raw signal
    float band026to034RawPercent[2];      // 4, 5: X, Y, raw signal
    float peakFrequencyHz[10][2];         // 6 + 2(j-1): X, Y of peak j
    float peakAmplitude[10][2];           // 26 + 2(j-1): X, Y of peak j
};
static_assert(sizeof(SpectralRecord) == 46 * sizeof(float));
static_assert(offsetof(SpectralRecord, peakFrequencyHz) == 6 * sizeof(float));
static_assert(offsetof(SpectralRecord, peakAmplitude) == 26 * sizeof(float));

inline constexpr int kPeakCount = 10;

} // namespace vt::posturo

// Measuring units of the displays: the pressure unit and the length system with their
// labels, conversion factors and printf-style number formats.
//
// Stored values are in g/cm² (pressure), cm² (surface) and mm (lengths); a factor converts
// a stored value into the unit shown. Factors are single-precision, as every consumer
// multiplies floats by them.
#pragma once

#include <QString>

namespace vt {

// CONFIG/UnitPressure.
enum class PressureUnit { GramPerCm2 = 0, KiloPascal = 1, Psi = 2 };
// CONFIG/MesureSystem: 0 and 2 metric, 1 imperial.
inline constexpr int kMesureSystemImperial = 1;

struct UnitLabels
{
    QString pressureLabel = QStringLiteral("g/cm²");
    float pressureFactor = 1.0f;           // g/cm² → shown unit
    QString pressureFormat = QStringLiteral("%5.0f");

    QString surfaceLabel = QStringLiteral("cm²");
    float surfaceFactor = 1.0f;            // cm² → shown unit
    QString surfaceFormat = QStringLiteral("%5.0f");
    float lengthFactor = 1.0f;             // mm → shown unit
    QString pathLengthFormat = QStringLiteral("%3.1f");
    QString speedLabel = QStringLiteral("mm/s");
    QString lengthLabel = QStringLiteral("mm");
    QString lengthLabel2 = QStringLiteral("mm");
    QString smallSurfaceLabel = QStringLiteral("mm²");
    QString speedLabel2 = QStringLiteral("mm/s");
    QString coarseLengthLabel = QStringLiteral("cm");
};

// Sets the pressure items for unitPressure (0 g/cm², 1 kPa, 2 psi). Any other value
// leaves labels unchanged and returns false.
bool applyPressureUnit(UnitLabels &labels, int unitPressure);

// Sets the length and surface items for mesureSystem (0 or 2 metric, 1 imperial). Any
// other value leaves labels unchanged and returns false.
bool applyMesureSystem(UnitLabels &labels, int mesureSystem);

} // namespace vt

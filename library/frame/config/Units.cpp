/*
 * Fills UnitLabels from constant tables, one for pressure and one for the length systems. Each
 * apply function checks its number first, then copies a whole row, so labels, factors and formats
 * change together and a rejected number changes nothing. The tables hold untranslated text, which
 * is translated while a row is being copied.
 */
#include "Units.h"

#include <QCoreApplication>

namespace vt {

namespace {

// One row per pressure unit, indexed directly by the UnitPressure number, so the row order must
// follow PressureUnit.
struct PressureUnitRow
{
    const char *label;
    float factor; // from g/cm²
    const char *format;
};

// 1 g/cm² = 0.09807 kPa = 0.01422 psi.
constexpr PressureUnitRow kPressureUnits[] = {
    {QT_TRANSLATE_NOOP("VeltraUnits", "g/cm²"), 1.0f, "%5.0f"},
    {QT_TRANSLATE_NOOP("VeltraUnits", "KPa"), 0.09807f, "%4.1f"},
    {QT_TRANSLATE_NOOP("VeltraUnits", "psi"), 0.01422f, "%4.1f"},
};

// The rows below are filled by position, so a field moved or added here must be moved or added in
// both of them; many neighbours share a type and a swap would still compile.
struct LengthSystemRow
{
    const char *surfaceLabel;
    float surfaceFactor; // from cm²
    const char *surfaceFormat;
    float lengthFactor;  // from mm
    const char *pathLengthFormat;
    const char *speedLabel;
    const char *lengthLabel;
    const char *lengthLabel2;
    const char *smallSurfaceLabel;
    const char *speedLabel2;
    const char *coarseLengthLabel;
};

// 1 cm² = 0.155 in², 1 mm = 0.03937 in; the coarse imperial length is ten inches.
#define VT_UNIT(text) QT_TRANSLATE_NOOP("VeltraUnits", text)
constexpr LengthSystemRow kMetric = {VT_UNIT("cm²"), 1.0f, "%5.0f", 1.0f, "%3.1f",
                                     VT_UNIT("mm/s"), VT_UNIT("mm"), VT_UNIT("mm"),
                                     VT_UNIT("mm²"), VT_UNIT("mm/s"), VT_UNIT("cm")};
// With these factors 10 cm² shows as 1.55 and a path of 100 mm as 3.94.
constexpr LengthSystemRow kImperial = {VT_UNIT("in²"), 0.155f, "%3.2f", 0.03937f, "%2.2f",
                                       VT_UNIT("in/s"), VT_UNIT("in"), VT_UNIT("in"),
                                       VT_UNIT("in²"), VT_UNIT("in/s"), VT_UNIT("x10in")};
#undef VT_UNIT

QString label(const char *text)
{
    // The lookup uses the language in force at the time of the call, so labels already stored
    // follow a language switch only when the apply functions run again. The context must match the
    // one in the table macros.
    return QCoreApplication::translate("VeltraUnits", text);
}

} // namespace

bool applyPressureUnit(UnitLabels &labels, int unitPressure)
{
    // These limits are also the bounds of the table index below.
    if (unitPressure < 0 || unitPressure > 2)
        return false;
    // For 200 g/cm², row 1 gives 19.6 kPa and row 2 gives 2.8 psi.
    const PressureUnitRow &row = kPressureUnits[unitPressure];
    labels.pressureLabel = label(row.label);
    labels.pressureFactor = row.factor;
    labels.pressureFormat = QString::fromLatin1(row.format);
    return true;
}

bool applyMesureSystem(UnitLabels &labels, int mesureSystem)
{
    if (mesureSystem < 0 || mesureSystem > 2)
        return false;
    // Both 0 and 2 select the metric row.
    const LengthSystemRow &row = mesureSystem == kMesureSystemImperial ? kImperial : kMetric;
    labels.surfaceLabel = label(row.surfaceLabel);
    labels.surfaceFactor = row.surfaceFactor;
    labels.surfaceFormat = QString::fromLatin1(row.surfaceFormat);
    labels.lengthFactor = row.lengthFactor;
    labels.pathLengthFormat = QString::fromLatin1(row.pathLengthFormat);
    labels.speedLabel = label(row.speedLabel);
    labels.lengthLabel = label(row.lengthLabel);
    labels.lengthLabel2 = label(row.lengthLabel2);
    labels.smallSurfaceLabel = label(row.smallSurfaceLabel);
    labels.speedLabel2 = label(row.speedLabel2);
    labels.coarseLengthLabel = label(row.coarseLengthLabel);
    return true;
}

} // namespace vt

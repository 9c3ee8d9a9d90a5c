// Normative values: the reference range of each normed parameter in a row of "Norme",
// the test of a measured value against it, and the age classes.
//
// A protocol step names its norm; the key is stored with each recording (FK_Norm) and the
// initial norms come per age class and eyes, so the norm row given to the test is already
// the one of the patient's class.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace clinical {

// Normed parameters, numbered as the analysis pages and reports address them.
enum class NormParameter {
    Surface = 0,       // mm², stabilo entry 1
    Length = 1,        // mm, stabilo entry 0
    Lfs = 2,           // stabilo entry 25
    Vfy = 3,           // stabilo entry 24
    Romberg = 4,       // 100 x surface eyes closed / surface eyes open
    MeanX = 5,         // mm, stabilo entry 11
    MeanY = 6,         // mm, stabilo entry 12
    SpeedVariance = 7, // mm/s, stabilo entry 26
    An02X = 8,         // %, spectral entry 2
    An02Y = 9,         // %, spectral entry 3
};
inline constexpr int kNormParameterCount = 10;

struct NormRange
{
    double min = 0.0;
    double max = 0.0;
    double mean = 0.0;
};

struct NormRow
{
    int key = 0;
    QString name;
    std::array<NormRange, kNormParameterCount> ranges{};

    // The range of parameter; all zero (no range) for a number outside 0 to 9.
    NormRange range(int parameter) const;
};

enum class NormPosition { Below, Inside, Above };

// Where value lies against the row's range of parameter (bounds inside). Without a row, or
// when Min and Max are both 0 (no range defined), every value is inside.
NormPosition normPosition(double value, const NormRow *row, int parameter);

inline bool inNorm(double value, const NormRow *row, int parameter)
{
    return normPosition(value, row, parameter) == NormPosition::Inside;
}

// "(Min > Moy < Max)" with two decimals, e.g. "(10.00 > 150.00 < 300.00)"; empty without
// a row or a range.
QString normText(const NormRow *row, int parameter);

// The row of "Norme" with key; nothing when there is none.
std::optional<NormRow> readNorm(const QSqlDatabase &db, int key);

// Age classes, as CLASSE of the patient and examination rows and the patient type of a
// recording hold them.
enum class AgeClass { Child = 0, Adult = 1 };

// Adult when the age in full years at today is greater than ageAdulte (years).
AgeClass ageClass(const QDate &birth, const QDate &today, int ageAdulte);

} // namespace clinical

/*
 * Fetches one row of norm ranges and places measured values against it. readNorm builds its SELECT
 * from kNormColumns and fills NormRow::ranges in the same order, so a parameter's number is its
 * index in both arrays. normPosition and normText treat a null row, a parameter number out of
 * bounds and an undefined range alike: no norm applies.
 */
#include "Norms.h"

#include "PatientRules.h"

#include <QSqlQuery>
#include <QVariant>

namespace clinical {

namespace {

// Column prefixes of "Norme" in the order of NormParameter.
constexpr std::array<const char *, kNormParameterCount> kNormColumns{
    "SURF", "LONG", "LFS", "VFY", "ROMBERG", "XMoy", "YMoy", "VarVit", "AN02X", "AN02Y"};

bool hasRange(const NormRange &r)
{
    // The mean takes no part; a range of 0 to 5 still counts, since one bound differs from 0.
    return !(r.min == 0.0 && r.max == 0.0);
}

} // namespace

NormRange NormRow::range(int parameter) const
{
    if (parameter < 0 || parameter >= kNormParameterCount)
        return {};
    return ranges[static_cast<size_t>(parameter)];
}

NormPosition normPosition(double value, const NormRow *row, int parameter)
{
    if (row == nullptr)
        return NormPosition::Inside;
    const NormRange r = row->range(parameter);
    if (!hasRange(r))
        return NormPosition::Inside;
    // A NaN fails both comparisons and so comes out as Inside.
    if (value < r.min)
        return NormPosition::Below;
    if (value > r.max)
        return NormPosition::Above;
    return NormPosition::Inside;
}

QString normText(const NormRow *row, int parameter)
{
    if (row == nullptr)
        return QString();
    const NormRange r = row->range(parameter);
    if (!hasRange(r))
        return QString();
    return QStringLiteral("(%1 > %2 < %3)")
        .arg(r.min, 0, 'f', 2)
        .arg(r.mean, 0, 'f', 2)
        .arg(r.max, 0, 'f', 2);
}

std::optional<NormRow> readNorm(const QSqlDatabase &db, int key)
{
    QStringList columns{QStringLiteral("PK_NORME"), QStringLiteral("NOM")};
    for (const char *p : kNormColumns) {
        // The order Min, Max, Moy must stay that of the reads below, which go by position.
        for (const char *suffix : {"_Min", "_Max", "_Moy"})
            columns << QLatin1String(p) + QLatin1String(suffix);
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM Norme WHERE PK_NORME = ?")
                  .arg(columns.join(QStringLiteral(", "))));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return std::nullopt;
    NormRow row;
    row.key = q.value(0).toInt();
    row.name = q.value(1).toString();
    // Columns 0 and 1 are key and name, so parameter p starts at 2 + 3p: ROMBERG (4) takes 14, 15
    // and 16. A NULL reads as 0.0.
    int column = 2;
    for (NormRange &r : row.ranges) {
        r.min = q.value(column++).toDouble();
        r.max = q.value(column++).toDouble();
        r.mean = q.value(column++).toDouble();
    }
    return row;
}

AgeClass ageClass(const QDate &birth, const QDate &today, int ageAdulte)
{
    return practice::patientClasse(birth, today, ageAdulte) == 1 ? AgeClass::Adult
                                                                 : AgeClass::Child;
}

} // namespace clinical

/*
 * Turns situation codes into text and fetches the stimulation names that text needs. A caller
 * first gets a names row, by a stored key or as the newest row, then hands it to situationLabel
 * with the code. Both lookups share namesQuery for the column list and namesFrom for the reading,
 * which must agree on the column order.
 */
#include "Situation.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

namespace clinical {

namespace {

constexpr QChar kFlagSet = QLatin1Char('1');

StimulationNames namesFrom(QSqlQuery &query)
{
    StimulationNames row;
    // A failed query and an empty result both leave key 0, which stimulationNames takes as not
    // found.
    if (!query.exec() || !query.next())
        return row;
    row.key = query.value(0).toInt();
    for (int k = 0; k < kStimulationCount; ++k)
        row.names[static_cast<size_t>(k)] = query.value(k + 1).toString();
    return row;
}

QString namesQuery(const char *tail)
{
    return QStringLiteral("SELECT PK_STIMU, Nom1, Nom2, Nom3, Nom4, Nom5, Nom6 FROM Stimulation ") +
           QLatin1String(tail);
}

} // namespace

QString situationLabel(const QString &code, const StimulationNames &names, LabelForm form)
{
    if (code.size() != kSituationLength)
        return QString();
    const bool closed = code.at(0) == kFlagSet;
    QString label;
    if (form == LabelForm::Long) {
        label = closed ? QCoreApplication::translate("Situation", "Yeux Fermés")
                       : QCoreApplication::translate("Situation", "Yeux Ouverts");
        // The eyes character is left out, or closed eyes alone would add the stimulation line.
        if (code.mid(1).contains(kFlagSet)) {
            label += QLatin1Char('\n') +
                     QCoreApplication::translate("Situation", "Avec pour stimulation :");
        }
    } else {
        label = closed ? QCoreApplication::translate("Situation", "YF")
                       : QCoreApplication::translate("Situation", "Y0");
    }
    for (int k = 0; k < kStimulationCount; ++k) {
        // Code 1010000 has its second '1' at index 2, so k is 1 and the second name is added.
        if (code.at(k + 1) == kFlagSet)
            label += QLatin1Char(' ') + names.names[static_cast<size_t>(k)];
    }
    return label;
}

int situationEyes(const QString &code)
{
    return !code.isEmpty() && code.at(0) == kFlagSet ? 1 : 0;
}

StimulationNames stimulationNames(const QSqlDatabase &db, int key)
{
    QSqlQuery byKey(db);
    byKey.prepare(namesQuery("WHERE PK_STIMU = ?"));
    byKey.addBindValue(key);
    StimulationNames row = namesFrom(byKey);
    if (row.key != 0)
        return row;
    QSqlQuery first(db);
    first.prepare(namesQuery("ORDER BY PK_STIMU LIMIT 1"));
    return namesFrom(first);
}

StimulationNames currentStimulationNames(const QSqlDatabase &db)
{
    QSqlQuery last(db);
    last.prepare(namesQuery("ORDER BY PK_STIMU DESC LIMIT 1"));
    return namesFrom(last);
}

} // namespace clinical

/*
 * Checks the typed patient fields and works out the values stored along with them. checkPatient()
 * uses maskEmpty() to tell an untouched field from a filled one, then readNumber() to see whether
 * the text is a number above zero. Nothing is kept between calls, and the current date is passed
 * in by the caller.
 */
#include "PatientRules.h"

#include <QCoreApplication>

namespace practice {

namespace {

// A masked field left empty still holds its literal characters ("  , ", "   ").
bool maskEmpty(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace() && c != QLatin1Char(',') && c != QLatin1Char('.') && c != QLatin1Char('/'))
            return false;
    }
    return true;
}

bool positiveNumber(const QString &text)
{
    bool ok = false;
    const double value = readNumber(text, &ok);
    // Empty text reads as a valid 0, so the comparison is what refuses it here.
    return ok && value > 0.0;
}

} // namespace

double readNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty()) {
        if (ok)
            *ok = true;
        return 0.0;
    }
    bool parsed = false;
    const double value = t.toDouble(&parsed);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0.0;
}

int ageInFullYears(const QDate &birth, const QDate &today)
{
    // The year difference is one too high until the birthday is reached. Born 15 June 2000, on 14
    // June 2018 the result is 18 - 1 = 17, and a day later 18. Someone born on 29 February gains
    // the year on 1 March in common years.
    int age = today.year() - birth.year();
    if (today.month() < birth.month() ||
        (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return age;
}

int patientClasse(const QDate &birth, const QDate &today, int ageAdulte)
{
    // The comparison is strict: with ageAdulte at 18, an age of 18 gives 0 and 19 gives 1.
    return ageInFullYears(birth, today) > ageAdulte ? 1 : 0;
}

QString flagAfterPost(bool newRow, const QString &flag)
{
    if (newRow)
        return QStringLiteral("A");
    // A row still marked "A" keeps it when edited, and "M" stays "M" through further edits.
    if (flag == QLatin1String("V"))
        return QStringLiteral("M");
    return flag;
}

QString checkPatient(const PatientInput &input)
{
    // Required fields come first, so a missing height is reported before a badly typed weight. An
    // invalid date gets this message too, as it can't be told from an empty one.
    if (input.nom.trimmed().isEmpty() || input.prenom.trimmed().isEmpty() ||
        maskEmpty(input.pointure) || maskEmpty(input.taille) || !input.birth.isValid()) {
        return QCoreApplication::translate("Patient", "Les champs en couleur sont obligatoires !");
    }
    // Weight is optional, so only a filled field is checked; a typed 0 is refused.
    if (!maskEmpty(input.poids) && !positiveNumber(input.poids)) {
        return QCoreApplication::translate(
            "Patient", "Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
    }
    if (!positiveNumber(input.pointure)) {
        return QCoreApplication::translate(
            "Patient", "Format incorrect pour la pointure du patient ... Corrigez S.V.P. !");
    }
    if (!positiveNumber(input.taille)) {
        return QCoreApplication::translate(
            "Patient", "Format incorrect pour la taille du patient ... Corrigez S.V.P. !");
    }
    return QString();
}

} // namespace practice

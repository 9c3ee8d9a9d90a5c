// The rules a patient row must meet before it is posted, shared by the patient pages of
// both programs. Pure functions: no database, no widget.
#pragma once

#include <QDate>
#include <QString>

namespace practice {

// Reads a number typed by the user: the comma is the decimal separator (a point is taken
// too), surrounding blanks are ignored and an empty text reads as 0. ok is false when the
// text is not a number.
double readNumber(const QString &text, bool *ok = nullptr);

// Age in full years at today of someone born on birth.
int ageInFullYears(const QDate &birth, const QDate &today);

// CLASSE: 1 (adult) when the age in full years is greater than ageAdulte, else 0 (child).
int patientClasse(const QDate &birth, const QDate &today, int ageAdulte);

// FLAG after a post: "A" for a new row, "M" for an edited row that had "V", else unchanged.
QString flagAfterPost(bool newRow, const QString &flag);

// The fields of the patient page that the rules look at, as typed.
struct PatientInput
{
    QString nom;
    QString prenom;
    QString pointure; // shoe size, "99,9" mask
    QString taille;   // height in cm, "999" mask
    QString poids;    // weight in kg, optional
    QDate birth;      // invalid when the date mask is empty or not a date
};

// Checks the fields in the order the page shows them; returns the message of the first
// failing rule, or an empty text when the row may be posted.
QString checkPatient(const PatientInput &input);

} // namespace practice

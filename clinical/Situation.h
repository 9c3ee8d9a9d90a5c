// The situation code of a measure and its labels.
//
// A situation code is seven characters '0' or '1': the first is the eyes (0 open,
// 1 closed), the next six flag stimulations 1 to 6. The labels name the stimulations with
// the names of one row of the table "Stimulation", the version in use when the measure
// was recorded, so that renaming a stimulation later leaves old measures as they were.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <array>

namespace clinical {

inline constexpr int kSituationLength = 7;
inline constexpr int kStimulationCount = 6;

// Names of stimulations 1 to 6 (index 0 to 5), one row of "Stimulation".
struct StimulationNames
{
    int key = 0; // PK_STIMU; 0 when the table has no row
    std::array<QString, kStimulationCount> names;
};

enum class LabelForm {
    Short, // "Y0"/"YF", then each stimulation's name
    Long,  // "Yeux Ouverts"/"Yeux Fermés", then a line naming the stimulations
};

// The label of code with names; empty when code is not seven characters long.
QString situationLabel(const QString &code, const StimulationNames &names, LabelForm form);

// Eyes of a code: 0 open, 1 closed (the first character read as a digit); 0 for an empty
// code.
int situationEyes(const QString &code);

// The names row of key, or the first row when no row has that key (an empty row when the
// table is empty).
StimulationNames stimulationNames(const QSqlDatabase &db, int key);

// The row in use (the last one, highest key).
StimulationNames currentStimulationNames(const QSqlDatabase &db);

} // namespace clinical

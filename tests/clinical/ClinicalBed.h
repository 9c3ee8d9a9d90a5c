// A data folder made by the database tool, the library initialised in posturography mode
// on the simulated force plate, and patients whose measures hold real trials (the
// recordings of tests/data/cop-bds at 40 Hz for 51.2 s): what the measure-set tests and
// benchmark load. One per process, since the library's application folder is.
#pragma once

#include "Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace fpsim {
class Source;
}

namespace vt::test {

inline constexpr int kSamples = 2048; // 51.2 s at 40 Hz

struct Measure
{
    int exam = 0;
    int trial = 0; // ID_Acq
    QDate date;    // of its examination
    bool eyesClosed = false;
    QString note;
};

struct Patient
{
    int key = 0;
    QList<int> measures; // PK_MES, in the order they were added
    QList<Measure> details;
};

class ClinicalBed
{
public:
    // Starts everything; false with *error when a step fails. With a source, the simulated
    // plate streams its centre of pressure while recording (recordTrial).
    static bool start(QString *error, std::shared_ptr<fpsim::Source> source = nullptr);
    // VTExit and the simulator stopped.
    static void stop();

    static vt::storage::Connection &db();
    static QString dataFolder();

    // A patient (NOM name, PRENOM "Anne") with one examination per entry of
    // measuresPerExam, each with that many Equora measures of their own trial; measures
    // alternate eyes open (norm 1) and eyes closed on foam (norm 2).
    static Patient addPatient(const QString &name, const QList<int> &measuresPerExam);

    // Records a trial from the simulated plate (VTCreateEquorix, validated at once) at
    // 40 Hz; its ID_Acq, or the library's failure code.
    static int recordTrial(int durationMs);
    // A new trial row holding a copy of trial id's samples; its ID_Acq.
    static int copyTrial(int id);
    // A patient (NOM name) with one examination holding one Equora measure per trial.
    static Patient addPatientWithTrials(const QString &name, const QList<int> &trials);
};

} // namespace vt::test

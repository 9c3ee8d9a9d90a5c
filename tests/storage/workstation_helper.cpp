// One workstation of the two-workstation run: it records trials and creates examinations
// for the practice's patients through the programs' own storage code (the library's trial
// store, the practice module's data module and its one-row and one-transaction writes).
//
//   workstation_helper <data folder or server address> <workstation> <operations>
//
// It prints "ready" and waits for a line on standard input, so that both workstations
// start together. Operation i works on patient 1 + i mod 5: an even i creates an
// examination, an odd i records a 51.2 s trial at 40 Hz and stores its measure in the
// workstation's last examination. Every row written is printed, one a line:
//   E <PK_EXA> <FK_PAT>       an examination
//   T <ID_Acq> <CodeType>     a trial
//   M <PK_MES> <FK_EXA> <FK_DAT>
// and every failure as "X <reason>". Exit status: 0 when nothing failed, 1 otherwise.
#include "AcquisitionTables.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTime>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int kPatients = 5;
// A 51.2 s trial at 40 Hz: 2048 samples of two 4-byte reals.
constexpr int kTrialSamples = 2048;
constexpr int kTrialDurationMs = 51200;
constexpr int kTrialFrequencyHz = 40;

void print(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

// The examination of TfmExamen's "new examination": the patient's measurements, today.
int createExamination(const QSqlDatabase &db, int patient, int user, QString *error)
{
    QSqlQuery read(db);
    read.prepare(QStringLiteral("SELECT POIDS, TAILLE, POINTURE, CLASSE FROM Patient "
                                "WHERE PK_PAT = ?"));
    read.addBindValue(patient);
    if (!read.exec() || !read.next()) {
        *error = QStringLiteral("patient %1 not found").arg(patient);
        return 0;
    }
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO Examen (DATE_EXA, FK_PAT, POIDS, TAILLE, "
                                  "POINTURE, CLASSE, FK_USE) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QVariantList values{QDate::currentDate(),
                              patient,
                              read.value(0).toString(),
                              read.value(1).toString(),
                              read.value(2).toString(),
                              read.value(3).toInt(),
                              user};
    for (int i = 0; i < values.size(); ++i)
        insert.bindValue(i, values.at(i));
    if (!practice::execOneRow(insert, error))
        return 0;
    return insert.lastInsertId().toInt();
}

// The measure of a recorded trial and the trial's norm, in one transaction, as the
// protocol run stores them.
int storeMeasure(QSqlDatabase &db, int exam, int trial, int user, QString *error)
{
    int measure = 0;
    const bool stored = practice::runInTransaction(
        db,
        [&](QString *why) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO Mesure (HEURE, TYPE, NBIMAGE, FREQUENCE, "
                                          "DUREE, FK_EXA, FK_DAT, FK_USE) "
                                          "VALUES (?, 'W', ?, ?, ?, ?, ?, ?)"));
            const QVariantList values{QTime::currentTime(),
                                      kTrialSamples,
                                      kTrialFrequencyHz,
                                      double(kTrialDurationMs),
                                      exam,
                                      trial,
                                      user};
            for (int i = 0; i < values.size(); ++i)
                insert.bindValue(i, values.at(i));
            if (!practice::execOneRow(insert, why))
                return false;
            measure = insert.lastInsertId().toInt();
            QSqlQuery update(db);
            update.prepare(
                QStringLiteral("UPDATE Posturo SET FK_Norm = ?, FK_Stimu = ? WHERE ID_Acq = ?"));
            update.addBindValue(1);
            update.addBindValue(1);
            update.addBindValue(trial);
            return practice::execOneRow(update, why);
        },
        error);
    return stored ? measure : 0;
}

QByteArray samples(int workstation, int operation)
{
    QByteArray bytes(kTrialSamples * 8, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + operation * 7 + workstation) & 0xff);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: workstation_helper <location> <workstation> <operations>\n", stderr);
        return 2;
    }
    const QString location = args[1];
    const int workstation = args[2].toInt();
    const int operations = args[3].toInt();
    const int user = workstation;

    int failures = 0;
    auto fail = [&](const QString &why) {
        print(QStringLiteral("X ") + why);
        ++failures;
    };
    vt::AcquisitionTables tables;
    practice::TF_Data data(location, QStringLiteral("workstation%1").arg(workstation));
    QString error;
    try {
        tables.open(location);
        tables.openPosturo();
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
        return 1;
    }
    if (!data.open(&error)) {
        fail(error);
        return 1;
    }
    QSqlDatabase db = data.database();

    print(QStringLiteral("ready"));
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    int exam = 0;
    for (int i = 0; i < operations; ++i) {
        const int patient = 1 + i % kPatients;
        error.clear();
        if (i % 2 == 0) {
            exam = createExamination(db, patient, user, &error);
            if (exam > 0)
                print(QStringLiteral("E %1 %2").arg(exam).arg(patient));
            else
                fail(error);
            continue;
        }
        vt::PosturoRow row;
        row.codeType = QStringLiteral("WS%1-%2").arg(workstation).arg(i);
        row.durationMs = kTrialDurationMs;
        row.frequencyHz = kTrialFrequencyHz;
        row.situation = QStringLiteral("1000000");
        row.data = samples(workstation, i);
        row.shoeSize = QStringLiteral("40");
        row.heightCm = QStringLiteral("170");
        int trial = 0;
        try {
            trial = tables.insertPosturo(row);
        } catch (const std::exception &e) {
            fail(QString::fromUtf8(e.what()));
            continue;
        }
        print(QStringLiteral("T %1 %2").arg(trial).arg(row.codeType));
        const int measure = exam > 0 ? storeMeasure(db, exam, trial, user, &error) : 0;
        if (measure > 0)
            print(QStringLiteral("M %1 %2 %3").arg(measure).arg(exam).arg(trial));
        else
            fail(error);
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

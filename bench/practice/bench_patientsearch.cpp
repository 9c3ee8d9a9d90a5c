// The search dialog "Chargement" among 100 000 patients: the time of one keystroke in its
// search box (the box upper-cased, the patient found, selected and shown with its
// examinations), typing the first letters of names. Goal: under 50 ms per keystroke. The
// time to open the dialog (reading every patient) is printed beside it. Run from the
// build folder:
//   build/bench/bench_patientsearch
#include "LoadExaminations.h"
#include "TfmLoad.h"

#include "Program.h"
#include "Schema.h"
#include "TF_Data.h"

#include "Database.h"
#include "LibrarySchema.h"
#include "SchemaRegistry.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPatients = 100000;
constexpr int kExaminedEvery = 10; // one patient in ten has two examinations
constexpr quint32 kSeed = 1978;

// Family names built from syllables, so that prefixes are shared as in a real practice.
QString makeName(QRandomGenerator &random)
{
    static const char *const kSyllables[] = {"DU",  "MAR", "BER",  "LE",  "RO",  "PE",  "GAR",
                                             "FON", "TIN", "NARD", "CHE", "VAL", "MOU", "LIN",
                                             "BON", "RI",  "SA",   "CO",  "DE",  "LA"};
    const int count = 2 + int(random.bounded(2));
    QString name;
    for (int i = 0; i < count; ++i)
        name += QLatin1String(kSyllables[random.bounded(int(std::size(kSyllables)))]);
    return name;
}

// A data folder with the practice tables and the patients, written in one transaction
// through one prepared statement.
bool populate(const QString &folder, QString *error)
{
    vt::storage::Connection c;
    if (!c.open(vt::storage::databaseFile(folder), true, error))
        return false;
    vt::storage::SchemaRegistry registry;
    registry.add(vt::storage::librarySchema());
    registry.add(practice::practiceSchema());
    if (!vt::storage::applySchema(c, registry, error))
        return false;
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QRandomGenerator random(kSeed);
    QSqlQuery patient(db);
    patient.prepare(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, FK_USE, "
                                   "POINTURE, TAILLE, SEXE) VALUES (?, ?, ?, 1, '40,0', "
                                   "'170', ?)"));
    QSqlQuery exam(db);
    exam.prepare(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE) "
                                "VALUES (?, ?, ?)"));
    const QDate firstBirth(1930, 1, 1);
    for (int i = 0; i < kPatients; ++i) {
        patient.bindValue(0, makeName(random));
        // The number keeps (NOM, PRENOM, BIRTHDT) unique, as the table requires.
        patient.bindValue(1, QStringLiteral("Prénom %1").arg(i));
        patient.bindValue(2, firstBirth.addDays(random.bounded(30000)));
        patient.bindValue(3, i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        if (!patient.exec()) {
            *error = patient.lastError().text();
            return false;
        }
        if (i % kExaminedEvery == 0) {
            const int key = patient.lastInsertId().toInt();
            for (int e = 0; e < 2; ++e) {
                exam.bindValue(0, key);
                exam.bindValue(1, QDate(2025, 1 + e, 10));
                exam.bindValue(2, QStringLiteral("Bilan %1").arg(e + 1));
                if (!exam.exec()) {
                    *error = exam.lastError().text();
                    return false;
                }
            }
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

struct Bed
{
    QTemporaryDir folder;
    std::unique_ptr<practice::TF_Data> data;
    std::unique_ptr<practice::TfmLoad> dialog;
    QLineEdit *box = nullptr;
    double populateMs = 0;
    double openMs = 0;
};

Bed &bed()
{
    static Bed b = [] {
        Bed made;
        practice::setProgram(practice::Program::Equora);
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!populate(made.folder.path(), &error)) {
            std::fprintf(stderr, "populating failed: %s\n", qPrintable(error));
            return made;
        }
        made.populateMs = double(timer.nsecsElapsed()) / 1e6;
        made.data =
            std::make_unique<practice::TF_Data>(made.folder.path(), QStringLiteral("bench"));
        if (!made.data->open(&error)) {
            std::fprintf(stderr, "opening failed: %s\n", qPrintable(error));
            made.data.reset();
            return made;
        }
        made.dialog.reset(
            clinical::LoadExaminations::createDialog(made.data.get(), [] { return 0; }, {}));
        timer.restart();
        made.dialog->show();
        QCoreApplication::processEvents();
        made.openMs = double(timer.nsecsElapsed()) / 1e6;
        made.box = made.dialog->findChild<QLineEdit *>(QStringLiteral("eSearch"));
        return made;
    }();
    return b;
}

// Each iteration is one keystroke and the repaint it causes; words of three letters are
// typed one after the other into an emptied box.
void BM_SearchKeystroke(benchmark::State &state)
{
    Bed &b = bed();
    if (!b.box) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    static const char *const kWords[] = {"dum", "MAR", "rob", "LAS", "VAL", "peg", "COD", "zzz"};
    int word = 0;
    int letter = 0;
    for (auto _ : state) {
        if (letter == 0) {
            state.PauseTiming();
            b.box->clear();
            state.ResumeTiming();
        }
        QTest::keyClick(b.box, kWords[word][letter]);
        // The list and the pages repainted, as the user sees them.
        QCoreApplication::processEvents();
        if (++letter == 3) {
            letter = 0;
            word = (word + 1) % int(std::size(kWords));
        }
    }
    benchmark::DoNotOptimize(b.dialog->selectedPatient());
    state.counters["patients"] = kPatients;
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Bed &b = bed();
    std::printf("%d patients written in %.0f ms (one transaction); dialog opened in %.0f ms\n",
                kPatients, b.populateMs, b.openMs);
    std::printf("goal: under 50 ms per keystroke\n");
    b.dialog.reset();
    b.data.reset();
    benchmark::Shutdown();
    return 0;
}

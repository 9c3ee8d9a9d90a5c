// The clinical program's start, as main() runs it, up to the login dialog on screen, over a
// data folder of 10 000 patients: the guard and the other programs' servers, the start-up
// window, the settings, the library's database check, the practice tables (the patient
// table read whole) and the login dialog. Goal: under 1.5 s.
#include "EquoraStart.h"

#include "LoginDialog.h"
#include "Program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Tells the restarted process that EQUORIX_HOME is this benchmark's own folder. main() tests this
// mark and not EQUORIX_HOME, which may already name a real one.
constexpr char kScratchMark[] = "VT_BENCH_SCRATCH";
constexpr int kPatients = 10000;
constexpr double kGoalMs = 1500.0;
constexpr int kToolTimeoutMs = 120000;

// Stops at the first failure and returns false: the tool creates the database, then the settings
// file is written, then the patients are inserted.
bool makeDataFolder(const QString &app)
{
    const QString data = app + QStringLiteral("/DATA");
    QProcess tool;
    tool.start(
        QStringLiteral(VT_BIN_DIR "/equorix-db"),
        {QStringLiteral("init"), data, QStringLiteral("--alias"), QStringLiteral("EQUORIX")});
    if (!tool.waitForFinished(kToolTimeoutMs) || tool.exitCode() != 0)
        return false;
    QFile ini(app + QStringLiteral("/Equorix.INI"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Main]\r\nLanguage=12\r\n") < 0)
        return false;
    ini.close();
    bool ok = false;
    {
        // The inner block destroys the connection handle and the query before removeDatabase,
        // which needs every copy of the connection gone.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(data + QStringLiteral("/equorix.sqlite"));
        // One transaction for all the rows; otherwise SQLite would commit, and sync to disk, after
        // each insert.
        if (db.open() && db.transaction()) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, "
                                          "TAILLE, POIDS, CLASSE, FK_USE, CP, VILLE) VALUES "
                                          "(?, ?, ?, '41,0', '172', '68', 1, 1, '69003', "
                                          "'Lyon')"));
            ok = true;
            for (int i = 0; i < kPatients && ok; ++i) {
                // Padded to five digits, PATIENT00000 to PATIENT09999, so that the names are
                // distinct and their text order is the number order.
                insert.bindValue(0, QStringLiteral("PATIENT%1").arg(i, 5, 10, QLatin1Char('0')));
                insert.bindValue(1, QStringLiteral("Prénom %1").arg(i % 97));
                // Three days apart: the last patient, i = 9999, is born 29997 days after the
                // first, on 16 February 2022.
                insert.bindValue(2, QDate(1940, 1, 1).addDays(i * 3));
                ok = insert.exec();
            }
            // After a failed insert nothing is committed, and closing the connection drops the
            // open transaction.
            ok = ok && db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

void BM_StartToLogin(benchmark::State &state)
{
    QTemporaryDir runtime;
    for (auto _ : state) {
        clinical::EquoraStart start(runtime.path());
        if (start.checkInstances() != clinical::EquoraStart::Instances::Alone) {
            state.SkipWithError("another instance holds the lock");
            break;
        }
        start.showSplash();
        if (!start.openDatabase()) {
            state.SkipWithError("the database check refused the start");
            break;
        }
        practice::TfmLogin *login = start.loginDialog();
        login->show();
        // Handles the events that show() posted, so that this work counts in the time.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(login->isVisible());
        state.PauseTiming();
        login->hide();
        // Timing resumes before start goes out of scope, so its destruction belongs to the
        // measured iteration.
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = kGoalMs;
    state.counters["patients"] = kPatients;
}
BENCHMARK(BM_StartToLogin)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The library fixes its application folder when it is loaded: run again with a scratch
    // folder of our own, never in a folder that holds a practice's patients.
    if (!qEnvironmentVariableIsSet(kScratchMark)) {
        QTemporaryDir scratch;
        if (!scratch.isValid())
            return 1;
        // The folder has to outlive this process image: the restarted program fills it and removes
        // it at the end of main().
        scratch.setAutoRemove(false);
        setenv("EQUORIX_HOME", scratch.path().toLocal8Bit().constData(), 1);
        setenv(kScratchMark, "1", 1);
        // Keeps the arguments and the changed environment; it returns only when it fails.
        execv("/proc/self/exe", argv);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    practice::setProgram(practice::Program::Equora);
    const QString home = qEnvironmentVariable("EQUORIX_HOME");
    // Made before the benchmarks run, so filling the table is not timed.
    if (!makeDataFolder(home)) {
        fprintf(stderr, "data folder of %d patients not made in %s\n", kPatients, qPrintable(home));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(home).removeRecursively();
    return 0;
}

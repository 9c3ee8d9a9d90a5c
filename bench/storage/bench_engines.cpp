// The database engines side by side: each case runs on a data folder's SQLite file and on
// a PostgreSQL database, in one run.
//
//   StoreTrial        a 51.2 s trial at 40 Hz stored by the library (insert in one
//                     transaction, then read back and compared)
//   LoadMeasureSet    the eight measures of an examination loaded as the measure set
//                     loads them: each measure with its examination and patient, the
//                     trial's own fields, the trial's samples
//   SearchByName      the patients whose name starts with a few letters, first 50 in the
//                     order of the name index, among 100 000 patients
//
// Before the search is timed, its plan is read from the engine (EXPLAIN); a plan that does
// not go through the name index stops that case with the plan as its error. The plans are
// printed.
//
// PostgreSQL: the server named by $VT_BENCH_POSTGRES (an address as an alias writes it),
// else a throw-away server started with tools/pg-test-server.sh in a temporary folder and
// stopped at the end. When neither is possible the PostgreSQL cases stop with the reason.
// Run from the build folder:
//   build/bench/bench_engines
#include "AcquisitionTables.h"
#include "Database.h"
#include "LibrarySchema.h"
#include "Schema.h"
#include "SchemaRegistry.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPatients = 100000;
constexpr int kMeasures = 8;
constexpr int kSearchLimit = 50;
constexpr quint32 kSeed = 1978;
// A 51.2 s trial at 40 Hz: 2048 samples of two 4-byte reals.
constexpr int kTrialSamples = 2048;
constexpr int kTrialDurationMs = 51200;
constexpr int kTrialFrequencyHz = 40;

const char *const kPrefixes[] = {"D", "DU", "MAR", "BERLE", "ROPE", "GARFON", "LIN", "SACO"};

enum class Engine { Sqlite, Postgres };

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

vt::PosturoRow trialRow(quint32 seed)
{
    QRandomGenerator random(seed);
    vt::PosturoRow row;
    row.codeType = QStringLiteral("ROMBERG");
    row.durationMs = kTrialDurationMs;
    row.frequencyHz = kTrialFrequencyHz;
    row.situation = QStringLiteral("1000000");
    row.data = QByteArray(kTrialSamples * 8, '\0');
    for (char &b : row.data)
        b = char(random.bounded(256));
    row.shoeSize = QStringLiteral("40");
    row.heightCm = QStringLiteral("170");
    return row;
}

// The search: the patients whose NOM starts with the letters, in the order of the name
// index. The range gives the engine the index; every name in it starts with the letters.
const char kSearchSql[] = "SELECT PK_PAT, NOM, PRENOM, BIRTHDT FROM Patient "
                          "WHERE NOM >= ? AND NOM < ? ORDER BY NOM, PRENOM, BIRTHDT LIMIT %1";

// The first text after every text that starts with prefix.
QString pastPrefix(const QString &prefix)
{
    QString next = prefix;
    next.back() = QChar(next.back().unicode() + 1);
    return next;
}

// The engine's plan of the search, one line per step.
QString searchPlan(const vt::storage::Connection &c, Engine engine)
{
    // EXPLAIN cannot be prepared on every engine: the plan is asked for constant bounds.
    const QString sql = QString::fromLatin1(kSearchSql)
                            .arg(kSearchLimit)
                            .replace(QLatin1String("NOM >= ?"), QLatin1String("NOM >= 'DU'"))
                            .replace(QLatin1String("NOM < ?"), QLatin1String("NOM < 'DV'"));
    QSqlQuery q(c.db());
    const bool sqlite = engine == Engine::Sqlite;
    if (!q.exec((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) +
                sql))
        return q.lastError().text();
    QStringList lines;
    while (q.next())
        lines << q.value(sqlite ? 3 : 0).toString();
    return lines.join(QLatin1Char('\n'));
}

// A server started here, stopped when the bed goes (after its connections closed).
struct StartedServer
{
    QString folder;

    ~StartedServer()
    {
        if (!folder.isEmpty())
            QProcess::execute(QStringLiteral("bash"),
                              {QStringLiteral(VT_SOURCE_DIR "/tools/pg-test-server.sh"),
                               QStringLiteral("stop"), folder});
    }
};

struct Bed
{
    Engine engine = Engine::Sqlite;
    QTemporaryDir folder;
    StartedServer server;
    QString location; // data folder or server address
    QString error;    // why the bed cannot serve
    vt::storage::Connection connection;
    vt::AcquisitionTables tables;
    std::vector<int> measureKeys;
    QString plan;
    bool planUsesIndex = false;
    quint32 stored = 0;

    bool startServer()
    {
        location = qEnvironmentVariable("VT_BENCH_POSTGRES");
        if (!location.isEmpty())
            return true;
        const QString serverFolder = folder.filePath(QStringLiteral("pg"));
        QProcess script;
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(VT_SOURCE_DIR "/tools/pg-test-server.sh"),
                      QStringLiteral("start"), serverFolder});
        script.waitForFinished(120000);
        location = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
        if (script.exitCode() != 0 || location.isEmpty()) {
            error = QStringLiteral("no PostgreSQL server: ") +
                    QString::fromUtf8(script.readAllStandardError()).trimmed();
            return false;
        }
        server.folder = serverFolder;
        return true;
    }

    // The tables, the patients, one examination of eight measures with their trials.
    bool populate()
    {
        if (!connection.open(vt::storage::databaseFile(location), true, &error))
            return false;
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        registry.add(practice::practiceSchema());
        if (!vt::storage::applySchema(connection, registry, &error))
            return false;
        try {
            tables.open(location);
            tables.openPosturo();
            vt::storage::Transaction tx(connection);
            QRandomGenerator random(kSeed);
            QSqlQuery patient(connection.db());
            patient.prepare(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, FK_USE, "
                                           "POINTURE, TAILLE, SEXE) VALUES (?, ?, ?, 1, '40,0', "
                                           "'170', 'F')"));
            const QDate firstBirth(1930, 1, 1);
            for (int i = 0; i < kPatients; ++i) {
                patient.bindValue(0, makeName(random));
                // The number keeps (NOM, PRENOM, BIRTHDT) unique, as the table requires.
                patient.bindValue(1, QStringLiteral("Prénom %1").arg(i));
                patient.bindValue(2, firstBirth.addDays(random.bounded(30000)));
                if (!patient.exec())
                    vt::storage::throwStatementError(connection.db(), patient.lastQuery(),
                                                     patient.lastError());
            }
            connection.exec("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE) "
                            "VALUES (1, ?, 'Bilan')",
                            {QDate(2025, 1, 10)});
            tx.commit();
            const int exam = connection.scalar("SELECT MAX(PK_EXA) FROM Examen")->toInt();
            for (int m = 0; m < kMeasures; ++m) {
                const int trial = tables.insertPosturo(trialRow(quint32(m)));
                connection.exec("INSERT INTO Mesure (HEURE, TYPE, NBIMAGE, FREQUENCE, DUREE, "
                                "FK_EXA, FK_DAT) VALUES (?, 'W', ?, ?, ?, ?, ?)",
                                {QTime(10, m, 0), kTrialSamples, double(kTrialFrequencyHz),
                                 double(kTrialDurationMs), exam, trial});
                const auto measure = connection.scalar("SELECT MAX(PK_MES) FROM Mesure");
                measureKeys.push_back(measure->toInt());
            }
            // Statistics for the planner, as a server's autovacuum keeps them.
            connection.exec("ANALYZE");
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
            return false;
        }
        plan = searchPlan(connection, engine);
        planUsesIndex = plan.contains(QLatin1String("Patient_Existant"), Qt::CaseInsensitive);
        std::printf("%s search plan:\n%s\n", engine == Engine::Sqlite ? "SQLite" : "PostgreSQL",
                    qPrintable(plan));
        return true;
    }
};

std::unique_ptr<Bed> beds[2];

Bed &bed(Engine engine)
{
    std::unique_ptr<Bed> &b = beds[engine == Engine::Sqlite ? 0 : 1];
    if (!b) {
        b = std::make_unique<Bed>();
        b->engine = engine;
        if (engine == Engine::Sqlite)
            b->location = b->folder.path();
        if ((engine == Engine::Sqlite || b->startServer()) && b->populate())
            b->error.clear();
        else if (b->error.isEmpty())
            b->error = QStringLiteral("cannot set up the database");
    }
    return *b;
}

bool ready(benchmark::State &state, const Bed &b)
{
    if (b.error.isEmpty())
        return true;
    state.SkipWithError(qPrintable(b.error));
    return false;
}

void storeTrial(benchmark::State &state, Engine engine)
{
    Bed &b = bed(engine);
    if (!ready(state, b))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        const vt::PosturoRow row = trialRow(1000 + ++b.stored);
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.tables.insertPosturo(row));
    }
    state.SetBytesProcessed(state.iterations() * kTrialSamples * 8);
}

void loadMeasureSet(benchmark::State &state, Engine engine)
{
    Bed &b = bed(engine);
    if (!ready(state, b))
        return;
    const QSqlDatabase db = b.connection.db();
    QSqlQuery measure(db);
    measure.prepare(QStringLiteral(
        "SELECT m.TYPE, m.FK_DAT, m.HEURE, m.NOTE, e.PK_EXA, e.DATE_EXA, e.NOTE, p.PK_PAT, "
        "p.NOM, p.PRENOM, p.NOTE FROM Mesure m "
        "LEFT JOIN Examen e ON e.PK_EXA = m.FK_EXA LEFT JOIN Patient p ON p.PK_PAT = e.FK_PAT "
        "WHERE m.PK_MES = ?"));
    QSqlQuery fields(db);
    fields.prepare(QStringLiteral("SELECT CodeType, Situation, TypePatient, FK_Norm, FK_Stimu "
                                  "FROM Posturo WHERE ID_Acq = ?"));
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const int key : b.measureKeys) {
            measure.bindValue(0, key);
            if (!measure.exec() || !measure.next()) {
                state.SkipWithError("a measure cannot be read");
                return;
            }
            const int trial = measure.value(1).toInt();
            fields.bindValue(0, trial);
            if (!fields.exec() || !fields.next()) {
                state.SkipWithError("a trial's fields cannot be read");
                return;
            }
            const auto row = b.tables.findPosturo(trial);
            bytes += row ? row->data.size() : 0;
        }
    }
    state.SetBytesProcessed(bytes);
}

void searchByName(benchmark::State &state, Engine engine)
{
    Bed &b = bed(engine);
    if (!ready(state, b))
        return;
    if (!b.planUsesIndex) {
        state.SkipWithError(
            qPrintable(QStringLiteral("the search does not use the name index: ") + b.plan));
        return;
    }
    QSqlQuery q(b.connection.db());
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kSearchSql).arg(kSearchLimit));
    size_t next = 0;
    qint64 found = 0;
    for (auto _ : state) {
        const QString prefix = QString::fromLatin1(kPrefixes[next++ % std::size(kPrefixes)]);
        q.bindValue(0, prefix);
        q.bindValue(1, pastPrefix(prefix));
        if (!q.exec()) {
            state.SkipWithError(qPrintable(q.lastError().text()));
            return;
        }
        while (q.next())
            ++found;
    }
    state.counters["patients found per search"] =
        benchmark::Counter(double(found) / double(std::max<int64_t>(state.iterations(), 1)));
}

[[maybe_unused]] const int registered = [] {
    for (const auto &[engine, name] :
         {std::pair{Engine::Sqlite, "sqlite"}, std::pair{Engine::Postgres, "postgresql"}}) {
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("StoreTrial" + suffix).c_str(), storeTrial, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LoadMeasureSet" + suffix).c_str(), loadMeasureSet, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SearchByName" + suffix).c_str(), searchByName, engine)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace

// The beds go before the application object (Qt SQL loads its drivers through it) and
// before the program ends: connections closed, a server started here stopped. Left to the
// end of the process, Qt's own objects could go first.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::unique_ptr<Bed> &b : beds)
        b.reset();
    return 0;
}

/*
 * Builds a test bed in one process: a simulated force plate, a fresh database and the initialised
 * library, then fills the database with patients, exams, measures and trials. All functions share
 * one static Bed, so there is one bed per process. start() has to succeed first, since it loads
 * the recordings that new trials are made from and opens the connection that the inserts use. Rows
 * are built from the top down, each new key being read back and used as the foreign key of the
 * next row.
 */
#include "ClinicalBed.h"

#include "ForcePlateSim.h"
#include "PosturoTestData.h"
#include "TestSupport.h"

#include "veltra.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace vt::test {

namespace {

constexpr int kSimPort = 3;
constexpr int kFrequencyHz = 40;
// At 40 Hz this makes 51.2 × 40 = 2048 samples; the tables store it in milliseconds, as 51200.
constexpr double kSeconds = 51.2;
constexpr int kPosturographyKind = 6; // TypeAcq of a posturography trial

// The static instance would otherwise be destroyed only after main() has ended, so stop() releases
// the simulator, connection and window earlier.
struct Bed
{
    QString app; // the library's application folder
    std::unique_ptr<fpsim::ForcePlateSim> sim;
    vt::storage::Connection db;
    std::vector<CopRecording> recordings;
    int trialsStored = 0;
    std::unique_ptr<QWidget> window; // the recordings' drawing window
};

Bed &bed()
{
    static Bed b;
    return b;
}

bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what;
    return false;
}

// Stores one trial and returns its key. Recordings are used in turn, so the list must not be
// empty: the index is taken modulo its size.
int storeTrial(bool eyesClosed)
{
    Bed &b = bed();
    const CopRecording &rec =
        b.recordings.at(static_cast<size_t>(b.trialsStored) % b.recordings.size());
    std::vector<float> samples = resampleCop(rec, kFrequencyHz, kSeconds);
    // Forces exactly kSamples pairs: a longer result is cut, a shorter one is filled up with
    // zeros.
    samples.resize(size_t(kSamples) * 2);
    // Each trial its own: the same recording comes back shifted sideways.
    const float shiftMm = 0.5f * static_cast<float>(b.trialsStored++);
    // Steps by two to shift only the first value of each pair. Trial 0 moves by 0 mm, trial 3 by
    // 1.5 mm.
    for (size_t i = 0; i < samples.size(); i += 2)
        samples[i] += shiftMm;
    // Data is the raw float array in the machine's byte order, two floats per sample. Closed eyes
    // change both the Situation text and FK_Norm.
    b.db.exec(QStringLiteral("INSERT INTO Posturo (TypeAcq, ID_Pla, CodeType, Duree, Frequence, "
                             "TypePatient, Situation, Data, Pointure, Taille, FK_Norm, FK_Stimu) "
                             "VALUES (?, 0, 'Romberg adulte', ?, ?, 1, ?, ?, '38', '165', ?, 1)"),
              {kPosturographyKind, int(kSeconds * 1000), kFrequencyHz,
               eyesClosed ? QStringLiteral("1100000") : QStringLiteral("0000000"),
               QByteArray(reinterpret_cast<const char *>(samples.data()),
                          static_cast<qsizetype>(samples.size() * sizeof(float))),
               eyesClosed ? 2 : 1});
    return b.db.scalar(QStringLiteral("SELECT MAX(ID_Acq) FROM Posturo"))->toInt();
}

// Gives the row just inserted only if keys grow and nothing else inserts in between. The names go
// into the SQL text unescaped, so pass literals.
int lastKey(const char *table, const char *key)
{
    return bed()
        .db
        .scalar(
            QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(key), QLatin1String(table)))
        ->toInt();
}

} // namespace

// Stops at the first failing step and leaves in the bed what earlier steps set up.
bool ClinicalBed::start(QString *error, std::shared_ptr<fpsim::Source> source)
{
    Bed &b = bed();
    b.recordings = loadCopRecordings(testData(QStringLiteral("cop-bds")).toStdString());
    if (b.recordings.empty())
        return fail(error, QStringLiteral("no recordings in tests/data/cop-bds"));
    // The library fixes its application folder when it is loaded, before main(): the bed
    // works in that folder, which must be one of its own (ctest gives each test one).
    b.app = qEnvironmentVariable("EQUORIX_HOME");
    if (b.app.isEmpty())
        return fail(error, QStringLiteral("EQUORIX_HOME must name a scratch folder"));
    // Clears what an earlier run left in the folder, so that keys and settings do not carry over.
    QDir(b.app + QStringLiteral("/DATA")).removeRecursively();
    for (const char *file : {"aliases.ini", "VELTRA.INI"})
        QFile::remove(b.app + QLatin1Char('/') + QLatin1String(file));
    const QString data = b.app + QStringLiteral("/DATA");
    QProcess tool;
    tool.start(
        QStringLiteral(VT_BIN_DIR "/equorix-db"),
        {QStringLiteral("init"), data, QStringLiteral("--alias"), QStringLiteral("EQUORIX")});
    // waitForFinished() is false after 60 seconds and also when the tool could not be started.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return fail(error, QStringLiteral("equorix-db init: ") +
                               QString::fromUtf8(tool.readAllStandardOutput() +
                                                 tool.readAllStandardError()));

    fpsim::Options options;
    options.linkType = 2;
    options.source = std::move(source);
    b.sim = std::make_unique<fpsim::ForcePlateSim>(options);
    std::string simError;
    if (!b.sim->start(&simError))
        return fail(error, QString::fromStdString(simError));
    const QString ini = b.app + QStringLiteral("/VELTRA.INI");
    QFile iniFile(ini);
    if (!iniFile.open(QIODevice::WriteOnly) ||
        iniFile.write("[PlatePosturo]\r\nTypePlate=2\r\nPortComm=3\r\nVisuRealTime=0\r\n") < 0)
        return fail(error, QStringLiteral("VELTRA.INI not written"));
    // Closed before the next step so that the text is on disk when the simulator adds its entry to
    // the same file. PortComm=3 there repeats kSimPort; change both together.
    iniFile.close();
    if (!b.sim->writePortsEntry(ini.toStdString(), kSimPort))
        return fail(error, QStringLiteral("VELTRA.INI not written"));
    if (VTCheckDBVersion("EQUORIX", 0, 25) != VT_OK)
        return fail(error, QStringLiteral("database check refused"));
    const int32_t init = VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO);
    if (init != VT_OK)
        return fail(error, QStringLiteral("VTInit: %1\n").arg(init) +
                               QString::fromUtf8(readFile(b.app + QStringLiteral("/_veltra.log"))));
    QString openError;
    if (!b.db.open(vt::storage::databaseFile(data), false, &openError))
        return fail(error, openError);
    return true;
}

void ClinicalBed::stop()
{
    Bed &b = bed();
    // The library goes first, while the simulator and the window whose pointer it was given still
    // exist.
    VTExit();
    b.db.close();
    b.sim.reset();
    b.window.reset();
}

vt::storage::Connection &ClinicalBed::db()
{
    return bed().db;
}

QString ClinicalBed::dataFolder()
{
    return bed().app + QStringLiteral("/DATA");
}

// For {2, 1} this makes an exam on 2026-01-10 with two measures and one on 2026-02-11 with one.
// Month and day both grow with the exam index, so at most 12 exams get a valid date.
Patient ClinicalBed::addPatient(const QString &name, const QList<int> &measuresPerExam)
{
    vt::storage::Connection &c = bed().db;
    Patient p;
    c.exec(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, TAILLE, CLASSE) "
                          "VALUES (?, 'Anne', '1970-03-02', '38', '165', 1)"),
           {name});
    p.key = lastKey("Patient", "PK_PAT");
    int n = 0;
    for (int e = 0; e < measuresPerExam.size(); ++e) {
        const QDate date(2026, 1 + e, 10 + e);
        c.exec(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, NOTE, CLASSE) "
                              "VALUES (?, ?, 'Bilan', 1)"),
               {p.key, date});
        const int exam = lastKey("Examen", "PK_EXA");
        // m restarts with each exam and sets the minute, while n runs on across exams: odd n has
        // closed eyes, and n = 0, 3, 6 carry a note.
        for (int m = 0; m < measuresPerExam.at(e); ++m, ++n) {
            Measure detail;
            detail.exam = exam;
            detail.date = date;
            detail.eyesClosed = n % 2 == 1;
            detail.note = n % 3 == 0 ? QStringLiteral("Mesure %1").arg(n) : QString();
            detail.trial = storeTrial(detail.eyesClosed);
            // An empty note is stored as whitespace while detail.note stays empty, so a comparison
            // with the row must allow for that.
            c.exec(QStringLiteral("INSERT INTO Mesure (HEURE, NOTE, TYPE, NBIMAGE, DUREE, "
                                  "FREQUENCE, FK_EXA, FK_DAT) VALUES (?, ?, 'W', ?, ?, ?, ?, ?)"),
                   {QTime(9, m, 0), detail.note.isEmpty() ? QStringLiteral("  \n") : detail.note,
                    kSamples, kSeconds * 1000, kFrequencyHz, exam, detail.trial});
            // measures and details grow together: the same index means the same measure.
            p.measures << lastKey("Mesure", "PK_MES");
            p.details << detail;
        }
    }
    return p;
}

int ClinicalBed::recordTrial(int durationMs)
{
    // The recording draws its live trace into a window of the host.
    constexpr int kWindowPx = 300;
    Bed &b = bed();
    if (!b.window) {
        b.window = std::make_unique<QWidget>();
        b.window->resize(kWindowPx, kWindowPx);
    }
    VTInitDraw(b.window.get(), 0, 0, kWindowPx, kWindowPx);
    // Queued before the recording call, because the timer fires only once events are processed,
    // thus after VTCreateEquorix has been entered.
    QTimer::singleShot(0, [] { VTValidate(); });
    return VTCreateEquorix(durationMs, kFrequencyHz, "Romberg adulte", "0000000", 1, 38, 165);
}

int ClinicalBed::copyTrial(int id)
{
    vt::storage::Connection &c = bed().db;
    const QString columns = QStringLiteral("TypeAcq, ID_Pla, CodeType, Duree, Frequence, "
                                           "TypePatient, Situation, Data, Pointure, Taille, "
                                           "FK_Norm, FK_Stimu");
    // ID_Acq is left out of the columns so that the copy gets its own key. The id must exist:
    // otherwise nothing is inserted and the newest existing key comes back.
    c.exec(QStringLiteral("INSERT INTO Posturo (%1) SELECT %1 FROM Posturo WHERE ID_Acq = ?")
               .arg(columns),
           {id});
    return lastKey("Posturo", "ID_Acq");
}

// Puts existing trials into one exam, one measure each. Lengths and rates are asked of the
// library, which must therefore be initialised; eyesClosed and note keep their defaults.
Patient ClinicalBed::addPatientWithTrials(const QString &name, const QList<int> &trials)
{
    vt::storage::Connection &c = bed().db;
    Patient p;
    c.exec(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, TAILLE, CLASSE) "
                          "VALUES (?, 'Anne', '1970-03-02', '38', '165', 1)"),
           {name});
    p.key = lastKey("Patient", "PK_PAT");
    const QDate date(2026, 2, 3);
    c.exec(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, NOTE, CLASSE) "
                          "VALUES (?, ?, 'Bilan', 1)"),
           {p.key, date});
    const int exam = lastKey("Examen", "PK_EXA");
    for (int m = 0; m < trials.size(); ++m) {
        Measure detail;
        detail.exam = exam;
        detail.date = date;
        detail.trial = trials.at(m);
        const int samples = VTNbImg(detail.trial);
        const int frequency = VTGetFreq(detail.trial);
        c.exec(QStringLiteral("INSERT INTO Mesure (HEURE, NOTE, TYPE, NBIMAGE, DUREE, "
                              "FREQUENCE, FK_EXA, FK_DAT) VALUES (?, '', 'W', ?, ?, ?, ?, ?)"),
               {QTime(10, m, 0), samples, VTGetDuree(detail.trial) * 1000, frequency, exam,
                detail.trial});
        p.measures << lastKey("Mesure", "PK_MES");
        p.details << detail;
    }
    return p;
}

} // namespace vt::test

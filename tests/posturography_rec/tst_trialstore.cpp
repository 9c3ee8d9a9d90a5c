// What becomes of a recorded trial on its way to the database: retries while another
// connection holds the write lock, the recovery file when the lock stays, its store at the
// next start, and the data mode of the files a trial leaves.
#include "RecordingFixture.h"

#include "AcquisitionStore.h"
#include "FileModes.h"
#include "RecoveryFile.h"
#include "TrialStore.h"
#include "TfmProgress.h"
#include "AcqPosturo.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <sys/stat.h>

namespace {

using vt::test::RecordingFixture;

unsigned modeOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class TrialStoreTest : public RecordingFixture
{
protected:
    void SetUp() override { m_umask = ::umask(0); }
    void TearDown() override
    {
        vt::storePolicy() = {};
        RecordingFixture::TearDown();
        ::umask(m_umask);
        vt::platform::setFileSharing(vt::platform::FileSharing::Owner);
    }
    mode_t m_umask = 022;
};

TEST_F(TrialStoreTest, SensorLogsTakeTheDataModeUnderAPermissiveUmask)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group" : "owner");
        const QString extra = QStringLiteral("[Main]\r\nSaveSensor=1\r\n[Storage]\r\n"
                                             "GroupShared=%1\r\n")
                                  .arg(group ? 1 : 0);
        // The folder is made anew for each sharing.
        QDir(m_app.file(QStringLiteral("clinic/Sensor"))).removeRecursively();
        startLibrary(2, {}, false, true, extra);
        const unsigned fileMode = group ? 0660 : 0600;
        EXPECT_EQ(modeOf(m_app.file("_veltra.log")), fileMode);
        const int32_t id = record(1000, 20);
        ASSERT_GT(id, 0);
        const QString kept = QDir(vt::state().dataPath).filePath(QStringLiteral("Sensor/%1.log")
                                                                     .arg(id));
        ASSERT_TRUE(QFile::exists(kept));
        EXPECT_EQ(modeOf(kept), fileMode);
        EXPECT_EQ(modeOf(QFileInfo(kept).path()), group ? 0770u : 0700u);
    }
}

// Holds the database's write lock from another connection, as a backup or a long query of
// the other program would.
class WriteLock
{
public:
    explicit WriteLock(const QString &folder)
    {
        QString error;
        EXPECT_TRUE(m_db.open(vt::storage::databaseFile(folder), false, &error))
            << error.toStdString();
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        m_held = true;
    }
    ~WriteLock() { release(); }
    void release()
    {
        if (m_held)
            m_db.exec(QStringLiteral("ROLLBACK"));
        m_held = false;
    }

private:
    vt::storage::Connection m_db;
    bool m_held = false;
};

QByteArray finalSampleBytes()
{
    const auto &samples = vt::posturo::posturoWorker()->finalSamples();
    return QByteArray(reinterpret_cast<const char *>(samples.data()),
                      static_cast<qsizetype>(samples.size() * sizeof(float)));
}

QStringList recoveryFiles()
{
    return QDir(vt::recoveryFolder()).entryList({QStringLiteral("*.vtrec")}, QDir::Files);
}

// Queues answers for a start of the library: the plate-interface warning of the fixture's
// settings (no pressure plate configured), then answer for the offer of a kept trial.
void answerTheStartThen(QMessageBox::StandardButton answer)
{
    vt::messages::queueAnswer(QMessageBox::Ok);
    vt::messages::queueAnswer(answer);
}

// Messages shown since the last reset that name a recovery file (besides the plate
// warnings of a start).
int offers(const QString &file)
{
    int n = 0;
    for (const QString &text : vt::messages::shown())
        n += text.contains(file) ? 1 : 0;
    return n;
}

// True once the progress dialog has told the operator that the store waits.
bool waitingShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<vt::TfmProgress *>(w);
        if (dialog != nullptr && dialog->isVisible()
            && dialog->stateLabel()->text().contains(QStringLiteral("occupée"))) {
            // What the operator sees while the store waits, for a look at its layout.
            QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
            dialog->grab().save(QStringLiteral(VT_BIN_DIR "/../screenshots/progress-waiting.png"));
            return true;
        }
    }
    return false;
}

TEST_F(TrialStoreTest, ATrialWaitsForALockReleasedDuringTheRetries)
{
    startLibrary(2);
    vt::storePolicy() = {60000, 100, 400, 100};
    WriteLock lock(vt::state().dataPath);
    bool told = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!told && waitingShown()) {
            told = true;
            lock.release();
        }
    });
    watch.start(20);
    const int32_t id = record(1000, 20);
    watch.stop();
    EXPECT_TRUE(told);
    ASSERT_GT(id, 0);
    const auto row = vt::openTables()->findPosturo(id);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->data, finalSampleBytes());
    EXPECT_EQ(row->data.size(), 20 * 8);
    EXPECT_TRUE(recoveryFiles().isEmpty());
    EXPECT_TRUE(vt::state().acquisitionIdle);
}

TEST_F(TrialStoreTest, ALockKeptBeyondTheRetriesKeepsTheTrialForTheNextStart)
{
    startLibrary(2);
    vt::storePolicy() = {600, 100, 200, 100};
    auto lock = std::make_unique<WriteLock>(vt::state().dataPath);
    vt::messages::reset();
    EXPECT_EQ(record(1000, 20), VT_ERR_TRIAL_KEPT);
    const QByteArray samples = finalSampleBytes();
    const int32_t durationMs = vt::posturo::posturoWorker()->storedDurationMs();
    ASSERT_EQ(samples.size(), 20 * 8);
    const QStringList files = recoveryFiles();
    ASSERT_EQ(files.size(), 1);
    const QString file = QDir(vt::recoveryFolder()).filePath(files.first());
    EXPECT_EQ(modeOf(file), 0600u);
    const QStringList shown = vt::messages::shown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(file)) << shown.last().toStdString();
    lock.reset();

    // Declined: the file stays for a later start.
    ASSERT_EQ(VTExit(), 1);
    vt::messages::reset();
    answerTheStartThen(QMessageBox::No);
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
    EXPECT_EQ(offers(file), 1);
    EXPECT_EQ(vt::messages::pendingAnswers(), 0);
    EXPECT_EQ(recoveryFiles(), files);

    // Accepted: stored exactly as the recording would have stored it, and the file goes.
    ASSERT_EQ(VTExit(), 1);
    vt::messages::reset();
    answerTheStartThen(QMessageBox::Yes);
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
    EXPECT_TRUE(recoveryFiles().isEmpty());
    const auto id = vt::openTables()->connection().scalar(
        QStringLiteral("SELECT MAX(ID_Acq) FROM Posturo"));
    ASSERT_TRUE(id.has_value());
    const auto row = vt::openTables()->findPosturo(id->toInt());
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->data, samples);
    EXPECT_EQ(row->kind, 6);
    EXPECT_EQ(row->durationMs, durationMs);
    EXPECT_EQ(row->frequencyHz, 20);
    EXPECT_EQ(row->codeType, "PROTO");
    EXPECT_EQ(row->situation, "0000000");
    EXPECT_EQ(row->patientType, 1);
    EXPECT_EQ(row->shoeSize, "42");
    EXPECT_EQ(row->heightCm, "175");
    EXPECT_TRUE(vt::messages::shown().last().contains(QString::number(id->toInt())));

    // Nothing is offered twice.
    ASSERT_EQ(VTExit(), 1);
    vt::messages::reset();
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
    EXPECT_EQ(offers(file), 0);
}

TEST(RecoveryFile, KeepsEveryFieldAndRefusesDamagedFiles)
{
    vt::KeptTrial trial;
    trial.keptAtMs = 1765700000123;
    trial.row.kind = 6;
    trial.row.codeType = QStringLiteral("PROTO é");
    trial.row.durationMs = 30000;
    trial.row.frequencyHz = 40;
    trial.row.patientType = 3;
    trial.row.situation = QStringLiteral("0100000");
    trial.row.shoeSize = QStringLiteral("42");
    trial.row.heightCm = QStringLiteral("175");
    trial.row.data = QByteArray(1200 * 8, '\x5a');
    trial.reason = QStringLiteral("database is locked");
    trial.databaseFile = QStringLiteral("/data/equorix.sqlite");
    const QByteArray bytes = vt::encodeKeptTrial(trial);

    const auto back = vt::decodeKeptTrial(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->keptAtMs, trial.keptAtMs);
    EXPECT_EQ(back->row.codeType, trial.row.codeType);
    EXPECT_EQ(back->row.durationMs, 30000);
    EXPECT_EQ(back->row.frequencyHz, 40);
    EXPECT_EQ(back->row.patientType, 3);
    EXPECT_EQ(back->row.situation, trial.row.situation);
    EXPECT_EQ(back->row.shoeSize, "42");
    EXPECT_EQ(back->row.heightCm, "175");
    EXPECT_EQ(back->row.data, trial.row.data);
    EXPECT_EQ(back->reason, trial.reason);
    EXPECT_EQ(back->databaseFile, trial.databaseFile);

    QByteArray flipped = bytes;
    flipped[100] = static_cast<char>(flipped[100] ^ 1);
    QByteArray otherMagic = bytes;
    otherMagic[0] = 'X';
    const struct
    {
        const char *name;
        QByteArray bytes;
    } damaged[] = {
        {"empty", QByteArray()},
        {"a changed byte", flipped},
        {"cut short", bytes.left(bytes.size() - 10)},
        {"a byte added", bytes + 'x'},
        {"another magic", otherMagic},
    };
    for (const auto &d : damaged) {
        SCOPED_TRACE(d.name);
        QString why;
        EXPECT_FALSE(vt::decodeKeptTrial(d.bytes, &why).has_value());
        EXPECT_FALSE(why.isEmpty());
    }
}

} // namespace

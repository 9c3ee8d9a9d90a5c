/*
 * Writes a finished recording to the database and falls back to a recovery file when the database
 * does not take it. storeRecordedTrial and storeAcquisitionRow wrap their row in an Insert and
 * share storeOrKeep, which runs insertOnce, then retryWhileBusy if the failure was a lock, then
 * keepInFile. offerKeptTrials later walks the recovery folder and passes each file to offerOne,
 * which removes it only after its row is stored. While a retry waits, state().acquisitionIdle is
 * false, and setting it to true while events run ends the wait.
 */
#include "TrialStore.h"
#include "Modules.h"

#include "AcquisitionStore.h"
#include "FileModes.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "QtHost.h"
#include "RecoveryFile.h"
#include "TfmProgress.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vt {

namespace {

using Clock = std::chrono::steady_clock;

// Turns of the waiting loop, ms: short, so the dialog stays responsive.
constexpr int kWaitTurnMs = 20;

// Context of this module's texts in the translation files.
class TrialStore
{
    // The class name is the lookup context of tr(), so renaming the class would cut the texts off
    // from their translations.
    Q_DECLARE_TR_FUNCTIONS(TrialStore)
};

int msSince(Clock::time_point start)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Waits ms while the host's events run; false when the operator stopped the waiting.
bool pause(int ms)
{
    // With ms at 0 the loop body never runs: the result is true and no events are handled.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        processEvents();
        // Tested right after the events, because a stop can arrive through them. retryWhileBusy
        // must have cleared the flag before, or the first turn would already count as stopped.
        if (state().acquisitionIdle.load())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitTurnMs));
    }
    return true;
}

// Appends one row (and reads it back): the new ID_Acq.
using Insert = std::function<int32_t(AcquisitionTables &)>;

Insert insertOf(const PosturoRow &row)
{
    // The closure holds a reference, so row must outlive the Insert; the callers use it up within
    // the call that received the row.
    return [&row](AcquisitionTables &tables) { return tables.insertPosturo(row); };
}

// The stream of an image row is stored as every new row of Data: zlib above the size limit.
Insert insertOf(const DataRow &row)
{
    return [&row](AcquisitionTables &tables) {
        // Works on a copy: the caller's row keeps its raw stream for the recovery file, and each
        // retry starts again from raw data instead of compressing twice.
        DataRow stored = row;
        // The choice rests on imageCount and imageSize, not on the bytes in data. zipped records
        // the same choice, so the two must change together.
        const bool compressed = storesCompressed(row.imageCount, row.imageSize);
        stored.data = compressed ? compressStream(row.data) : row.data;
        stored.zipped = compressed ? 1 : 0;
        return tables.insertData(stored);
    };
}

// One attempt: the new ID_Acq, or 0 with the failure in *error and *busy.
int32_t insertOnce(AcquisitionTables &tables, const Insert &insert, QString *error, bool *busy)
{
    // Only a StorageError can report a lock; another exception clears busy, which keeps
    // storeOrKeep from retrying a failure that is not a lock.
    try {
        return insert(tables);
    } catch (const storage::StorageError &e) {
        *error = QString::fromUtf8(e.what());
        *busy = e.busy();
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        *busy = false;
    }
    // Reached only after an exception. A normal return leaves error and busy at their earlier
    // values, so callers must look at the id first.
    return 0;
}

// The progress dialog while the store waits for the lock.
class WaitDisplay
{
public:
    WaitDisplay()
    {
        auto &st = state();
        // Without an initScope there is no dialog; the wait then goes on unseen, and show and the
        // destructor do nothing.
        m_dialog = st.initScope ? st.initScope->progress.get() : nullptr;
        if (m_dialog == nullptr)
            return;
        m_savedLabel = m_dialog->stateLabel()->text();
        m_dialog->setCancelled(false);
        m_dialog->show();
    }
    ~WaitDisplay()
    {
        if (m_dialog == nullptr)
            return;
        m_dialog->hide();
        m_dialog->showNotice(QString(), 0, 0);
        m_dialog->stateLabel()->setText(m_savedLabel);
        m_dialog->countLabel()->clear();
    }
    WaitDisplay(const WaitDisplay &) = delete;
    WaitDisplay &operator=(const WaitDisplay &) = delete;

    void show(int elapsedS, int periodS)
    {
        if (m_dialog == nullptr)
            return;
        m_dialog->showNotice(
            TrialStore::tr("Base de données occupée par un autre programme : nouvel essai "
                           "d'enregistrement…"),
            elapsedS, periodS);
    }

private:
    // A QPointer because events run between the calls: if the dialog is destroyed meanwhile, this
    // turns null and the checks above skip it.
    QPointer<TfmProgress> m_dialog;
    QString m_savedLabel;
};

// Tries again while the lock stays and the operator waits. The new ID_Acq, or 0.
int32_t retryWhileBusy(AcquisitionTables &tables, const Insert &insert, QString *error, bool *busy)
{
    const StorePolicy policy = storePolicy();
    auto &st = state();
    st.acquisitionIdle = false;
    WaitDisplay display;
    // An insert blocks this thread while it waits for the lock. The limit brings control back to
    // pause, where events and a stop are handled.
    tables.connection().setBusyTimeout(policy.attemptBusyMs);
    const auto start = Clock::now();
    int pauseMs = policy.firstPauseMs;
    // The failed insertOnce in storeOrKeep counts as the first attempt.
    int attempts = 1;
    int32_t id = 0;
    *busy = true;
    // With the default policy and a lock that never clears, the pauses are 0.5, 1, 2 and 4 s, then
    // 8 s five times, each followed by about 1 s inside the insert. That makes 56.5 s, so the next
    // pause is cut to the 3.5 s left and one last insert runs at the 60 s mark: 11 attempts in
    // about 61 s.
    while (*busy && msSince(start) < policy.retryPeriodMs) {
        display.show(msSince(start) / 1000, policy.retryPeriodMs / 1000);
        if (!pause(std::min(pauseMs, std::max(0, policy.retryPeriodMs - msSince(start))))) {
            logLine(QStringLiteral("Store : waiting ended by the operator"));
            break;
        }
        pauseMs = std::min(pauseMs * 2, policy.longestPauseMs);
        ++attempts;
        // A failure other than a lock clears busy and so ends the loop with that newer error.
        id = insertOnce(tables, insert, error, busy);
        if (id > 0)
            break;
    }
    // The connection outlives this wait, so the normal limit comes back after success, failure or
    // a stop. An error here is only logged, since id already holds the outcome.
    try {
        tables.connection().setBusyTimeout(storage::kBusyTimeoutMs);
    } catch (const storage::StorageError &e) {
        logLine(QStringLiteral("Store : ") + QString::fromUtf8(e.what()));
    }
    st.acquisitionIdle = true;
    logLine(QStringLiteral("Store : %1 after %2 attempts in %3 ms")
                .arg(id > 0 ? QStringLiteral("stored") : QStringLiteral("not stored"))
                .arg(attempts)
                .arg(msSince(start)));
    return id;
}

bool syncFolder(const QString &folder)
{
    // Syncing the folder is what makes a rename in it survive a power loss; fsync on the file
    // covers the file's own contents.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Writes trial into a new recovery file, reads it back and compares. Its path, or an
// empty text with the reason in *error.
QString keepInFile(const KeptTrial &trial, QString *error)
{
    const QString folder = recoveryFolder();
    if (!platform::makeDataFolder(folder)) {
        *error = QStringLiteral("cannot create ") + folder;
        return QString();
    }
    const QByteArray bytes = encodeKeptTrial(trial);
    // The UTC time leads the name, so name order is age order, and the process id keeps two
    // programs on one workstation apart within the same millisecond.
    const QString name = QDateTime::fromMSecsSinceEpoch(trial.keptAtMs, Qt::UTC)
                             .toString(QStringLiteral("yyyyMMdd-HHmmsszzz"))
                         + QStringLiteral("-%1").arg(::getpid());
    QString path;
    // Tries the plain name, then the endings -1 to -99. If all 100 exist, path stays empty and the
    // test below stops before a file is opened.
    for (int n = 0; path.isEmpty() && n < 100; ++n) {
        const QString candidate = QDir(folder).filePath(
            name + (n > 0 ? QStringLiteral("-%1").arg(n) : QString())
            + QLatin1String(kRecoveryFileSuffix));
        if (!QFileInfo::exists(candidate))
            path = candidate;
    }
    const QString part = path + QStringLiteral(".part");
    QFile out;
    // NewOnly makes the open fail if the part file exists, so another writer's file is not
    // overwritten.
    if (path.isEmpty()
        || !platform::openDataFile(out, part, QIODevice::WriteOnly | QIODevice::NewOnly,
                                   error)) {
        if (error->isEmpty())
            *error = QStringLiteral("no free file name in ") + folder;
        return QString();
    }
    // flush hands Qt's buffer to the system before fsync forces it to disk; in the other order
    // fsync could miss the tail.
    const bool written = out.write(bytes) == bytes.size() && out.flush()
                         && ::fsync(out.handle()) == 0;
    out.close();
    // The file gets its final name only once complete, so a crash leaves a ".part" file
    // and never a half-written recovery file.
    if (!written || ::rename(QFile::encodeName(part).constData(),
                             QFile::encodeName(path).constData())
                        != 0) {
        *error = QStringLiteral("cannot write ") + part;
        QFile::remove(part);
        return QString();
    }
    syncFolder(folder);
    // Besides comparing the bytes, decodes them once, so a trial that a later start could not
    // decode is not reported as kept.
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != bytes
        || !decodeKeptTrial(bytes)) {
        *error = QStringLiteral("the file read back differs: ") + path;
        return QString();
    }
    return path;
}

QString localTime(int64_t msSinceEpoch)
{
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime(),
                              QLocale::ShortFormat);
}

// Offers a kept pressure-image acquisition; once its row is stored, removes its file.
void offerImages(AcquisitionTables &tables, const QString &path, const KeptTrial &trial)
{
    const DataRow &row = *trial.images;
    Message question;
    question.kind = MessageKind::Question;
    question.title = QStringLiteral("Veltra");
    question.text = TrialStore::tr("Une acquisition de %1 images enregistrée le %2 n'a pas pu "
                                   "être écrite dans la base de données : %3\nElle a été "
                                   "conservée dans %4.\n\nL'enregistrer maintenant dans la "
                                   "base de données ?")
                        .arg(row.imageCount)
                        .arg(localTime(trial.keptAtMs))
                        .arg(trial.reason, path);
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultAnswer = QMessageBox::Yes;
    if (showMessage(question) != QMessageBox::Yes) {
        logLine(QStringLiteral("Recovery file %1 kept for a later start").arg(path));
        return;
    }
    // One attempt without retries: on a lock the file stays and waits for the next start.
    QString error;
    bool busy = false;
    // insertData reads the row back and throws when it differs.
    const int32_t id = insertOnce(tables, insertOf(row), &error, &busy);
    if (id <= 0) {
        logLine(QStringLiteral("Recovery file %1 not stored : %2").arg(path, error));
        showError(TrialStore::tr("L'acquisition conservée n'a pas pu être enregistrée (%1). "
                                 "Elle reste dans %2 et sera proposée au prochain démarrage.")
                      .arg(error, path));
        return;
    }
    if (!QFile::remove(path))
        logLine(QStringLiteral("Recovery file %1 stored as %2 but not removed").arg(path).arg(id));
    logLine(QStringLiteral("Recovery file %1 stored as acquisition %2").arg(path).arg(id));
    showInformation(
        TrialStore::tr("L'acquisition conservée a été enregistrée sous le numéro %1.").arg(id));
}

// Offers one kept trial; once its row is stored and read back, removes its file. Skipped
// silently when another process is storing it.
void offerOne(AcquisitionTables &tables, const QString &path)
{
    // The lock lasts as long as this QFile is open, so it covers the question to the operator, the
    // insert and the removal.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Held while the trial is stored; another program that starts meanwhile skips it.
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
        return;
    // flock locks the opened file, not its name, and another program may have removed that file
    // before the lock was granted. Equal inode and device numbers show that the name still leads
    // to the locked file.
    struct stat opened{};
    struct stat named{};
    if (::fstat(file.handle(), &opened) != 0
        || ::stat(QFile::encodeName(path).constData(), &named) != 0
        || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev)
        return; // stored and removed by another program in between

    QString why;
    const std::optional<KeptTrial> trial = decodeKeptTrial(file.readAll(), &why);
    if (!trial) {
        logLine(QStringLiteral("Recovery file %1 unreadable : %2").arg(path, why));
        showError(TrialStore::tr("Le fichier de récupération %1 est endommagé (%2) : il est "
                                 "laissé en place.")
                      .arg(path, why));
        return;
    }
    // Image trials do not use Posturo, so they are handled before the test for that table.
    if (trial->images) {
        offerImages(tables, path, *trial);
        return;
    }
    if (!tables.posturoOpen()) {
        logLine(QStringLiteral("Recovery file %1 waits for the posturography table").arg(path));
        return;
    }
    const PosturoRow &row = trial->row;
    Message question;
    question.kind = MessageKind::Question;
    question.title = QStringLiteral("Veltra");
    // The last three texts go in through a single arg call, so a %1 inside the type, the reason or
    // the path is not taken for a place marker.
    question.text = TrialStore::tr("Un essai enregistré le %1 (%2 s à %3 Hz, type « %4 ») "
                                   "n'a pas pu être écrit dans la base de données : %5\nIl a "
                                   "été conservé dans %6.\n\nL'enregistrer maintenant dans la "
                                   "base de données ?")
                        .arg(localTime(trial->keptAtMs))
                        .arg(QLocale().toString(row.durationMs / 1000.0, 'f', 1))
                        .arg(row.frequencyHz)
                        .arg(row.codeType, trial->reason, path);
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultAnswer = QMessageBox::Yes;
    if (showMessage(question) != QMessageBox::Yes) {
        logLine(QStringLiteral("Recovery file %1 kept for a later start").arg(path));
        return;
    }
    QString error;
    bool busy = false;
    const int32_t id = insertOnce(tables, insertOf(row), &error, &busy);
    // A failed insert and a row that reads back differently share the branch below; an empty error
    // marks the second case.
    const auto stored = id > 0 ? tables.findPosturo(id) : std::nullopt;
    if (!stored || stored->data != row.data || stored->durationMs != row.durationMs) {
        if (error.isEmpty())
            error = QStringLiteral("the stored row reads back differently");
        logLine(QStringLiteral("Recovery file %1 not stored : %2").arg(path, error));
        showError(TrialStore::tr("L'essai conservé n'a pas pu être enregistré (%1). Il reste "
                                 "dans %2 et sera proposé au prochain démarrage.")
                      .arg(error, path));
        return;
    }
    if (!QFile::remove(path))
        logLine(QStringLiteral("Recovery file %1 stored as %2 but not removed").arg(path).arg(id));
    logLine(QStringLiteral("Recovery file %1 stored as trial %2").arg(path).arg(id));
    showInformation(
        TrialStore::tr("L'essai conservé a été enregistré sous le numéro %1.").arg(id));
}

} // namespace

namespace {
struct StorePolicyHolder : ModuleState
{
    StorePolicy policy;
};
} // namespace

StorePolicy &storePolicy()
{
    return moduleState<StorePolicyHolder>().policy;
}

QString recoveryFolder()
{
    // Built from the program folder, not from the database's, so keeping a trial does not depend
    // on a database server being reachable.
    return QDir(state().appFile(QStringLiteral("DATA"))).filePath(QStringLiteral("recovery"));
}

namespace {

// Stores a row, retrying while the database is locked, else keeps it in a recovery file.
int32_t storeOrKeep(const Insert &insert, bool tableOpen, KeptTrial trial)
{
    AcquisitionTables *tables = openTables();
    QString error = QStringLiteral("tables closed");
    int32_t id = 0;
    bool busy = false;
    if (tables != nullptr && tableOpen) {
        id = insertOnce(*tables, insert, &error, &busy);
        if (id <= 0 && busy) {
            logLine(QStringLiteral("Store busy, trying again : ") + error);
            id = retryWhileBusy(*tables, insert, &error, &busy);
        }
    }
    if (id > 0)
        return id;

    logLine(QStringLiteral("Store failed : ") + error);
    // Must be set before keepInFile, which builds the file name from it.
    trial.keptAtMs = QDateTime::currentMSecsSinceEpoch();
    trial.reason = error;
    if (tables != nullptr && tables->isOpen())
        trial.databaseFile = tables->connection().path();
    QString keepError;
    const QString path = keepInFile(trial, &keepError);
    if (path.isEmpty()) {
        logLine(QStringLiteral("Recovery file not written : ") + keepError);
        showError(TrialStore::tr("L'essai n'a pas pu être enregistré dans la base de données "
                                 "(%1) ni conservé dans un fichier de récupération (%2).")
                      .arg(error, keepError));
        return VT_ERR_NOTHING_STORED;
    }
    logLine(QStringLiteral("Trial kept in ") + path);
    // busy still set means the last failure was a lock, which includes a wait ended by the
    // operator.
    const QString why =
        busy ? TrialStore::tr("elle est restée occupée par un autre programme.") : error;
    Message kept;
    kept.kind = MessageKind::Warning;
    kept.title = QStringLiteral("Veltra");
    kept.text = TrialStore::tr("L'essai n'a pas pu être enregistré dans la base de données : "
                               "%1\nIl n'est pas perdu : il est conservé dans %2 et sera "
                               "proposé à l'enregistrement au prochain démarrage.")
                    .arg(why, path);
    showMessage(kept);
    return VT_ERR_TRIAL_KEPT;
}

} // namespace

int32_t storeRecordedTrial(const PosturoRow &row)
{
    AcquisitionTables *tables = openTables();
    KeptTrial trial;
    trial.row = row;
    return storeOrKeep(insertOf(row), tables != nullptr && tables->posturoOpen(), trial);
}

int32_t storeAcquisitionRow(const DataRow &row)
{
    AcquisitionTables *tables = openTables();
    KeptTrial trial;
    // Keeps the raw stream; insertOf compresses its own copy, both now and when the file is
    // offered later.
    trial.images = row;
    return storeOrKeep(insertOf(row), tables != nullptr && tables->isOpen(), trial);
}

void offerKeptTrials()
{
    AcquisitionTables *tables = openTables();
    const QDir folder(recoveryFolder());
    // The suffix filter passes over unfinished .part files, and a folder that does not exist gives
    // an empty list.
    const QStringList files =
        folder.entryList({QStringLiteral("*") + QLatin1String(kRecoveryFileSuffix)},
                         QDir::Files, QDir::Name);
    if (files.isEmpty())
        return;
    if (tables == nullptr || !tables->isOpen()) {
        logLine(QStringLiteral("%1 kept trials wait for the tables").arg(files.size()));
        return;
    }
    for (const QString &name : files)
        offerOne(*tables, folder.filePath(name));
}

} // namespace vt

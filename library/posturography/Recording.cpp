/*
 * Records one trial from the host's call to the stored row. createEquorix waits for the host's
 * validation, lets recordKind6 drive the worker, stores the samples and then makes the new trial
 * the main stream. Both waiting loops process events on the calling thread and watch
 * acquisitionIdle, so the timer, the progress dialog and the host's calls keep working meanwhile.
 * The main stream receives the frequency and shoe size before recording starts, because the live
 * drawing reads them there. Its identifier and samples follow only once storage has returned a
 * positive id.
 */
#include "Recording.h"

#include "AcqPosturo.h"
#include "AcquisitionStore.h"
#include "FileModes.h"
#include "Guard.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "QtHost.h"
#include "ResultPosturo.h"
#include "SampleCount.h"
#include "Slots.h"
#include "TrajectoryDrawing.h"
#include "TrialStore.h"
#include "WindowBinding.h"
#include "Config.h"
#include "TfmProgress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

namespace vt::posturo {

namespace {

constexpr int32_t kSituationLength = 10; // Situation column
constexpr int32_t kCodeTypeLength = 30;  // CodeType column
// Compared with the whole situation text. Such a trial is recorded and displayed like another one,
// but createEquorix returns before the storage step.
const QString kTestSituation = QStringLiteral("TEST");

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// DoneInPart: recorded up to a frame that did not decode; the samples before it form a
// shorter trial.
enum class Outcome { Done, DoneInPart, Cancelled, Failed };

// What recordKind6 needs of a trial; createEquorix fills it after validation. The count is derived
// from duration and frequency and decides when the recording is complete.
struct TrialRequest
{
    int32_t durationMs = 0;
    int32_t frequencyHz = 0;
    int32_t count = 0;
    int32_t shoeSize = 0;
    int32_t heightCm = 0;
};

// Prepares the shared dialog for n samples. Its cancelled flag is cleared first, since one left
// from an earlier recording would cancel this one on the first pass of the loop.
void showProgress(TfmProgress *dialog, int32_t n)
{
    if (dialog == nullptr)
        return;
    dialog->setCancelled(false);
    // A range of 0 to 0 would turn a QProgressBar into a busy indicator, hence the maximum of at
    // least 1.
    dialog->progressBar()->setRange(0, std::max(n, 1));
    dialog->progressBar()->setValue(0);
    dialog->countLabel()->setText(QStringLiteral("1 / %1").arg(n));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred horizontally at the top edge of the usable screen area: a 400 pixel dialog on a
        // 1920 pixel screen starts at 760.
        dialog->move(area.left() + (area.width() - dialog->width()) / 2, area.top());
    }
    dialog->show();
}

// Acquisition kind 6: records n samples with the worker while this thread shows the
// progress and, in live view, the trajectory and the sway angles.
Outcome recordKind6(TAcqPosturo &worker, const TrialRequest &request)
{
    auto &st = state();
    auto &ps = posturoState();
    const int32_t n = request.count;
    if (n <= 0)
        return Outcome::Failed;
    TfmProgress *dialog = st.initScope ? st.initScope->progress.get() : nullptr;
    const bool liveView = config().values.platePosturo.visuRealTime;

    // Nothing of the previous trial shows while this one starts (or without live view).
    ps.lastLoad = 0.0f;
    ps.inclinationDeg = 0.0f;
    ps.lateralDeg = 0.0f;

    showProgress(dialog, n);
    QTimer timer;
    // One tick per sample period, rounded to whole milliseconds: 25 ms at 40 Hz.
    timer.setInterval(static_cast<int>(std::lround(1000.0 / request.frequencyHz)));
    // The handler runs inside processEvents() of the loop below, on this thread. Setting
    // acquisitionIdle once n samples have arrived is what ends that loop.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const int32_t k = worker.acquiredCount();
        if (dialog != nullptr) {
            dialog->countLabel()->setText(QStringLiteral("%1 / %2").arg(k).arg(n));
            dialog->progressBar()->setValue(k);
        }
        if (k >= n)
            st.acquisitionIdle = true;
    });

    // Must be false before the loop starts, because the waiting phase left it true and the loop
    // would otherwise end at once.
    st.acquisitionIdle = false;
    const int32_t started = worker.start(request.durationMs, request.frequencyHz, liveView);
    if (started != VT_OK) {
        if (dialog != nullptr)
            dialog->hide();
        st.acquisitionIdle = true;
        showError(workerFailureMessage(started));
        return Outcome::Failed;
    }
    timer.start();

    // The live drawing: the heel reference as display reference, no offset, zoom 1, only
    // the trace, its points and its centre.
    const PosturoSettings settings = currentSettings();
    const FootReferences heel =
        footReferences(request.shoeSize, settings, ReferenceKind::Heel);
    // Back to the defaults, so that offsets or a zoom from an earlier VTDrawCG do not shift the
    // live trace.
    ps.drawSettings = DrawSettings{};
    ps.drawSettings.reference = ReferenceKind::Heel;
    ps.drawSettings.yRefMm = heel.yRefMm;
    ps.drawSettings.live = true;
    clearDrawingWindow();
    // Height of the centre of gravity in mm: 170 cm at 55 percent gives 170 * 10 * 55 / 100 = 935.
    const double cgHeightMm = request.heightCm * 10.0 * settings.cgHeightPercent / 100.0;

    std::vector<float> live;
    size_t drawn = 0;
    while (!st.acquisitionIdle.load()) {
        if (dialog != nullptr && dialog->cancelled())
            worker.requestCancel();
        if (liveView) {
            size_t m = worker.copyLiveSamples(live);
            // The newest sample is held back as soon as there are two or more; a single one is
            // used as it is.
            if (m > 1)
                m -= 1;
            if (m > 0 && m != drawn) {
                // Passes the count already drawn and the new one, so that drawLiveSamples can add
                // just the segments between them.
                drawLiveSamples(live, drawn, m);
                drawn = m;
                const double x = live[2 * (m - 1)];
                const double y = live[2 * (m - 1) + 1];
                // A height of 0 would divide by zero; the angles then stay at the 0 set above.
                // With 935 mm, a point 16.3 mm in front of the heel axis gives atan(16.3 / 935),
                // about 1 degree.
                if (cgHeightMm != 0.0) {
                    ps.inclinationDeg = static_cast<float>(
                        std::atan((y - heel.yAxisMm) / cgHeightMm) * 180.0 / std::numbers::pi);
                    ps.lateralDeg = static_cast<float>(std::atan(x / cgHeightMm) * 180.0
                                                       / std::numbers::pi);
                }
            }
            ps.lastLoad = worker.lastLoad();
        }
        processEvents();
        sleepMs(10);
    }
    timer.stop();
    if (dialog != nullptr)
        dialog->hide();
    // Read before stop(), which has to be told whether the recording was cancelled. Either the
    // dialog or the worker may carry the request.
    const bool cancelled = (dialog != nullptr && dialog->cancelled()) || worker.cancelRequested();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t stopped = worker.stop(cancelled);
    QGuiApplication::restoreOverrideCursor();
    // Taken again after the stop, so the last load is also set when live view was off.
    ps.lastLoad = worker.lastLoad();
    if (stopped == kDecodedInPart && !cancelled)
        return Outcome::DoneInPart;
    if (stopped == VT_OK || stopped == kCancelledNoError)
        return cancelled ? Outcome::Cancelled : Outcome::Done;
    showError(workerFailureMessage(stopped));
    return Outcome::Failed;
}

// Moves the sensor log to Sensor/<id>.log in the data folder, when the configuration asks for it.
// It needs the stored id for the name, so it runs after storage.
void keepSensorLog(int32_t id)
{
    if (!config().values.saveSensor)
        return;
    const QString source = state().appFile(QStringLiteral("sensor.log"));
    if (!QFile::exists(source) || state().dataPath.isEmpty())
        return;
    QDir data(state().dataPath);
    platform::makeDataFolder(data.filePath(QStringLiteral("Sensor")));
    const QString target = data.filePath(QStringLiteral("Sensor/%1.log").arg(id));
    // QFile::copy does not overwrite an existing file, so an older log of the same id goes first.
    // The source is deleted only after a successful copy.
    QFile::remove(target);
    if (QFile::copy(source, target))
        QFile::remove(source);
}

// The trial was stored, shorter than asked, because the frames after a point could not be
// decoded: the operator decides whether to record it again.
void tellShortenedTrial(int32_t samples, int32_t storedMs, int32_t askedMs)
{
    // Each arg() fills the lowest numbered marker left, so the calls must stay in the order
    // samples, stored, asked. A stored duration of 12500 ms is shown as 12.50.
    const QString text =
        QCoreApplication::translate("TAcqPosturo",
                                    "Erreur traitement data : l'enregistrement s'arrête à la "
                                    "première trame illisible. Les %1 échantillons reçus avant "
                                    "elle sont enregistrés (%2 s au lieu de %3 s).")
            .arg(samples)
            .arg(storedMs / 1000.0, 0, 'f', 2)
            .arg(askedMs / 1000.0, 0, 'f', 2);
    showMessage({MessageKind::Warning, QStringLiteral("Veltra"), text, QMessageBox::Ok,
                 QMessageBox::Ok});
}

} // namespace

// A code without its own case keeps the general text. The French strings are also the lookup keys
// of the translation, so changing one here loses its translated form.
QString workerFailureMessage(int32_t code)
{
    const char *text = "Erreur inattendue";
    switch (code) {
    case kDecodeFailed: text = "Erreur traitement data"; break;
    case kBadParameters: text = "Erreur Paramètres incorrects"; break;
    case kHaltFailed: text = "Erreur init plate POSTURO"; break;
    default: break;
    }
    return QCoreApplication::translate("TAcqPosturo", text);
}

int32_t createEquorix(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                      const char *situation, int32_t patientType, int32_t shoeSize,
                      int32_t heightCm)
{
    auto &st = state();
    auto &ps = posturoState();
    // The host can call again from the events processed below; such a call is refused here before
    // it touches any state.
    if (acquisitionRunning())
        return VT_BUSY;
    // From here to the return the host's events run: the exports that would touch the
    // plate, the worker, the slots or the tables refuse meanwhile.
    const AcquisitionScope running;
    if (drawingWindow() == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    TAcqPosturo *worker = posturoWorker();
    if (worker == nullptr)
        return VT_ERR_NOTHING_STORED;

    const QString situationText = QString::fromUtf8(situation != nullptr ? situation : "");
    const bool test = situationText == kTestSituation;
    LoadedTrial trial;
    trial.frequencyHz = frequencyHz;
    // Only the low byte counts, so 257 becomes 1; shoe size and height keep their low 16 bits in
    // the same way.
    trial.patientType = patientType & 0xFF;
    trial.shoeSize = static_cast<uint16_t>(shoeSize & 0xFFFF);
    trial.heightCm = static_cast<uint16_t>(heightCm & 0xFFFF);
    trial.codeType = QString::fromUtf8(typeCode != nullptr ? typeCode : "").left(kCodeTypeLength);
    if (!test)
        trial.situation = situationText.left(kSituationLength);

    // Waiting phase: the host shows its instructions and calls VTValidate or VTCancel.
    // While paused a validation waits for the pause to be released; a cancel ends it.
    st.acquisitionIdle = false;
    st.validated = false;
    st.paused = false;
    // Two ways out: acquisitionIdle set, or a validation with no pause in force. The flags are
    // reset just above, so a validation given before this call does not count.
    while (!st.acquisitionIdle.load() && !(st.validated.load() && !st.paused.load())) {
        processEvents();
        sleepMs(1);
    }
    st.acquisitionIdle = true;
    // A validation still held by a pause when the wait was cancelled does not start.
    if (!st.validated.load() || st.paused.load())
        return VT_ERR_CANCELLED;
    QApplication::beep();

    TrialRequest request;
    request.durationMs = durationMs;
    request.frequencyHz = frequencyHz;
    request.count = samplesForDuration(durationMs, frequencyHz);
    request.shoeSize = trial.shoeSize;
    request.heightCm = trial.heightCm;
    // The id is still 0 here. If the recording fails or is cancelled, the main stream therefore
    // counts as holding no trial, and drawCG reports that instead of drawing.
    ps.main = trial;
    ps.main.raw.clear();

    Outcome outcome = Outcome::Failed;
    try {
        outcome = recordKind6(*worker, request);
    } catch (...) {
        st.acquisitionIdle = true;
        // An exception can leave the worker with a recording under way; it is stopped as cancelled
        // before the failure is reported.
        if (worker->expectedCount() > 0)
            worker->stop(true);
        showError(QStringLiteral("TAcqui.ReadPlatForm : unknown error"));
        outcome = Outcome::Failed;
    }
    st.acquisitionIdle = true;
    if (outcome == Outcome::Cancelled)
        return VT_ERR_CANCELLED;
    if ((outcome != Outcome::Done && outcome != Outcome::DoneInPart)
        || worker->storedCount() <= 0)
        return VT_ERR_NOTHING_STORED;
    // Tested after the cancel and failure checks, so a cancelled test still reports the
    // cancellation.
    if (test)
        return VT_ERR_NOTHING_STORED;

    AcquisitionTables *tables = openTables();
    if (tables == nullptr || !tables->posturoOpen()) {
        logLine(QStringLiteral("VTCreateEquorix : table Posturo not open"));
        return VT_ERR_NOTHING_STORED;
    }
    const std::vector<float> &samples = worker->finalSamples();
    PosturoRow row;
    row.kind = 6;
    row.codeType = trial.codeType;
    // The duration really stored, not the one asked for: readTrial derives the sample count from
    // duration and frequency, and both must agree with the data of a shortened trial.
    row.durationMs = worker->storedDurationMs();
    row.frequencyHz = frequencyHz;
    row.patientType = trial.patientType;
    row.situation = trial.situation;
    // Copies the floats as raw bytes, X then Y, 8 bytes per sample: 1200 samples make 9600 bytes.
    // readTrial copies them back unchanged.
    row.data = QByteArray(reinterpret_cast<const char *>(samples.data()),
                          static_cast<qsizetype>(samples.size() * sizeof(float)));
    row.shoeSize = QString::number(trial.shoeSize);
    row.heightCm = QString::number(trial.heightCm);
    // Zero or a negative value is a result code and goes to the caller as it is.
    const int32_t id = storeRecordedTrial(row);
    if (id <= 0)
        return id;
    ps.main = trial;
    ps.main.id = id;
    ps.main.durationMs = row.durationMs;
    // With id and samples in place, VTDrawCG can draw the new trial without reading the table.
    ps.main.raw = samples;
    QApplication::beep();
    keepSensorLog(id);
    if (outcome == Outcome::DoneInPart)
        tellShortenedTrial(worker->storedCount(), row.durationMs, durationMs);
    return id;
}

} // namespace vt::posturo

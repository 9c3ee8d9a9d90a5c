/*
 * Runs a coupled trial from preview to storage and keeps the last one for the drift check.
 * createCouplage shows the live mat until validation, lets the worker record both plates, merges
 * images and force-plate samples into one series, then stores that series before the images that
 * link to it. CouplingState carries the samples and mat geometry from recording or loading to
 * driftCheck, so it must be filled before the check runs. All waiting happens in loops that keep
 * processing events, so the flags in state() and the AcquisitionScope guard against re-entry.
 * registerCoupling hands the load and check to other modules as hooks.
 */
#include "Coupling.h"

#include "AcqCouplage.h"
#include "AcquisitionHooks.h"
#include "AcquisitionResults.h"
#include "AcquisitionStore.h"
#include "AcquisitionTables.h"
#include "ColorScale.h"
#include "Config.h"
#include "CoupledDrift.h"
#include "Guard.h"
#include "ImageMoves.h"
#include "ImageSequence.h"
#include "ImageStream.h"
#include "IniFile.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PlatePosturo.h"
#include "PosturoState.h"
#include "PressureDrawing.h"
#include "QtHost.h"
#include "SampleCount.h"
#include "TfmProgress.h"
#include "TrialStore.h"
#include "WindowBinding.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace vt::podo {

namespace {

constexpr int32_t kSituationLength = 10; // Situation column
constexpr int32_t kCodeTypeLength = 30;  // CodeType column
const QString kTestSituation = QStringLiteral("TEST");
// The stored images of a coupled trial are kept at this rate; the samples at the full one.
constexpr int32_t kStoredImagesHz = 5;
// The progress of a coupled trial is looked at every this many ms and shown every tenth
// image; the caller waits in turns of kWaitTurnMs.
constexpr int kProgressTickMs = 500;
// Integer division decides when the dialog is redrawn: 37 images give 3, so the next redraw comes
// once a tick finds 40 or more.
constexpr int kProgressEveryImages = 10;
constexpr int kWaitTurnMs = 400;
constexpr int kPreviewSleepMs = 1;

// Written by createCouplage and by the load hook, read by driftCheck and lastDeltaY. Samples and
// geometry belong together: the mean Y can only be moved into the force plate's frame with the
// rows and pitch of the mat that gave the samples.
struct CouplingState : ModuleState
{
    // Stays 0 until a trial is recorded or loaded, and keeps its value when the samples are
    // cleared at exit.
    double deltaYMm = 0.0;
    // Samples of the coupled trial last recorded or loaded (kCoupledFloats per sample),
    // and the mat geometry they were taken on.
    std::vector<float> samples;
    ImageGeometry geometry;
};

CouplingState &coupling()
{
    return moduleState<CouplingState>();
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

devices::TPlate &plate()
{
    return devices::pressurePlate();
}

ImageGeometry geometryOfPlate(const PlateDescription &d)
{
    return ImageGeometry{d.columns, d.rows, d.cellWidthMm, d.cellHeightMm};
}

// Clamped before the cast because a larger setting would wrap: 300 gives 255 here, where a bare
// cast to uint8_t would give 44.
uint8_t matThreshold()
{
    return uint8_t(std::clamp(config().currentNoiseThreshold(), 0, 255));
}

// Messages shown for the worker's results.
QString failureMessage(int32_t code)
{
    switch (code) {
    case kDecodeFailed:
        return QCoreApplication::translate("TAcqCouplage", "Erreur traitement data");
    case kBadParameters:
        return QCoreApplication::translate("TAcqCouplage", "Erreur Paramètres incorrects");
    case kHaltFailed:
        return QCoreApplication::translate("TAcqCouplage", "Erreur init plate POSTURO");
    case kPressurePlateFailed:
        return QCoreApplication::translate("TAcqCouplage", "Erreur init plate PLANO");
    default:
        // The number goes into the text so that a code without its own message can still be
        // identified.
        return QCoreApplication::translate("TAcqCouplage", "Erreur inattendue: %1").arg(code);
    }
}

// --- waiting phase ----------------------------------------------------------------------

// The preview of the mat until validated or cancelled; without the mat one blank image.
void runPreview(bool withPressurePlate)
{
    // The loop ends in two ways, and createCouplage tells them apart afterwards: acquisitionIdle
    // set from outside means cancelled, validated without paused means go. A validation given
    // during a pause is held until the pause ends. The flags change while processEvents runs, so
    // the loop must keep calling it.
    auto &st = state();
    const PlateDescription &d = plate().description();
    std::vector<uint8_t> image(size_t(std::max(d.imageSize, 0)), 0);
    const uint8_t threshold = matThreshold();
    bool drawn = false;
    while (!st.acquisitionIdle.load() && !(st.validated.load() && !st.paused.load())) {
        if (!image.empty() && (withPressurePlate || !drawn)) {
            // Only results below kNothingRead blank the picture; kNothingRead itself leaves the
            // last image on screen, which avoids flicker between two images of the mat.
            if (withPressurePlate && plate().readImage(image.data(), 1) < devices::kNothingRead)
                std::fill(image.begin(), image.end(), uint8_t{0});
            drawLiveImage(image.data(), d, threshold);
            drawn = true;
        }
        processEvents();
        sleepMs(kPreviewSleepMs);
    }
}

// --- recording (acquisition kind 4) -----------------------------------------------------

enum class Outcome { Done, Cancelled, Failed };

// Starts the worker, waits for it while events run, and stops it on the paths that follow a start.
// An exception leaves this function without stopping the worker; createCouplage catches it and
// does that.
Outcome recordKind4(TAcqCouplage &worker, int32_t durationMs, int32_t frequencyHz,
                    bool withPressurePlate)
{
    auto &st = state();
    const int32_t n = samplesForDuration(durationMs, frequencyHz);
    if (n <= 0)
        return Outcome::Failed;
    // Without an initScope there is no dialog: the trial then runs without progress display, and
    // each use below tests for null.
    TfmProgress *dialog = st.initScope ? st.initScope->progress.get() : nullptr;
    if (dialog != nullptr) {
        dialog->setCancelled(false);
        dialog->showProgress(0, n);
        dialog->show();
    }
    // The timer lives on this stack frame, so its connection ends with it and the lambda's
    // references to local variables cannot outlive them. It fires only while processEvents runs on
    // this thread.
    QTimer timer;
    timer.setInterval(kProgressTickMs);
    int shown = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const int32_t images = worker.imageCount();
        if (dialog != nullptr && images / kProgressEveryImages != shown) {
            shown = images / kProgressEveryImages;
            dialog->showProgress(images, n);
        }
        // Both streams must be complete: mat images alone are not enough, because merging pairs
        // each image with a force-plate sample and would drop the images left without one.
        if (images >= n && worker.frameCount() >= worker.framesWanted())
            st.acquisitionIdle = true;
    });

    // Cleared before the start because the waiting loop below runs only while it is false.
    st.acquisitionIdle = false;
    const int32_t started = worker.start(durationMs, frequencyHz, withPressurePlate,
                                         matThreshold());
    if (started != VT_OK) {
        if (dialog != nullptr)
            dialog->hide();
        // Set back before the error box is shown, so that the library no longer counts as
        // recording while the operator reads it.
        st.acquisitionIdle = true;
        // The worker's force plate may have started streaming before the mat failed.
        worker.stop(true);
        const QString message = failureMessage(started);
        logLine(QStringLiteral("TAcqui.ReadPLateform :") + message);
        showError(message);
        return Outcome::Failed;
    }
    timer.start();
    // The dialog's cancel button is looked at once per turn of about 400 ms, while the inner loop
    // checks for the end every 10 ms, so a finished trial does not wait out its turn. Cancelling
    // only asks the worker; the loop goes on until acquisitionIdle is set.
    while (!st.acquisitionIdle.load()) {
        if (dialog != nullptr && dialog->cancelled())
            worker.requestCancel();
        processEvents();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitTurnMs);
        while (!st.acquisitionIdle.load() && std::chrono::steady_clock::now() < until) {
            processEvents();
            sleepMs(10);
        }
    }
    timer.stop();
    if (dialog != nullptr)
        dialog->hide();
    // The dialog is asked again because a click made after the last turn began has not reached the
    // worker as a request.
    const bool cancelled = (dialog != nullptr && dialog->cancelled()) || worker.cancelRequested();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t stopped = worker.stop(cancelled);
    QGuiApplication::restoreOverrideCursor();
    if (stopped == VT_OK && !cancelled)
        return Outcome::Done;
    if (stopped == kCancelledNoError)
        return Outcome::Cancelled;
    showError(failureMessage(stopped));
    return Outcome::Failed;
}

// --- merging ----------------------------------------------------------------------------

struct MergedTrial
{
    // For each sample, the whole, left and right mat pairs, each in the mat's own frame, then the
    // force-plate pair.
    std::vector<float> samples; // kCoupledFloats per sample
    QByteArray images;          // kept images, then their maximum image
    int32_t keptImages = 0;
    // Rate of the kept images, which is lower than the rate of the samples once the trial is
    // recorded at 10 Hz or more.
    int32_t imagesHz = 0;
    int32_t count = 0;          // samples
};

// The images as a podometric sequence, one sample per image (the three mat pairs of its
// result, then the next force-plate sample), and one image in frequency / 5 kept.
MergedTrial mergeTrial(const TAcqCouplage &worker, const PlateDescription &d, float weightKg,
                       uint8_t threshold)
{
    MergedTrial m;
    const int32_t size = worker.imageSize();
    const std::vector<float> &post = worker.finalSamples();
    // A worker without an image size gives 0 images, which also avoids the division by zero; count
    // then becomes 0 and createCouplage reports the trial as not acquired.
    const int32_t taken = size > 0 ? int32_t(worker.images().size() / size_t(size)) : 0;
    // An early stop or a short stream leaves fewer of one than the other: the trial is
    // what both recorded.
    m.count = std::min<int32_t>(std::min(taken, worker.imageCount()), int32_t(post.size() / 2));
    // A copy, because normalising rewrites the cells and the worker is const here. It is cut to
    // count, so images without a matching force-plate sample neither get a result nor enter the
    // maximum image.
    std::vector<uint8_t> images(worker.images().begin(),
                                worker.images().begin() + ptrdiff_t(m.count) * size);
    // Done before the centres are computed and before images are kept, so that samples and stored
    // images come from the same values.
    if (d.normalise && m.count > 0)
        normaliseImages(images.data(), m.count, size, m.count);
    const ImageGeometry g = geometryOfPlate(d);
    m.samples.reserve(size_t(m.count) * kCoupledFloats);
    for (int32_t i = 0; i < m.count; ++i) {
        const ImageView view{images.data() + size_t(i) * size_t(size), g};
        const TResults r = imageResult(view, LoadSettings{weightKg, threshold});
        // The order is fixed by the sample layout: these three pairs fill floats 0 to 5 and the
        // force-plate pair fills 6 and 7. Changing it would mix up the halves in stored trials and
        // in coupledMeans.
        for (const CellPoint &p : {r.global, r.left, r.right}) {
            const auto point = matPoint(p, g);
            m.samples.insert(m.samples.end(), point.begin(), point.end());
        }
        // The force-plate stream holds two floats per sample, so sample 3 is read from positions 6
        // and 7.
        m.samples.push_back(post[size_t(2 * i)]);
        m.samples.push_back(post[size_t(2 * i) + 1]);
    }
    // Step between kept images, at least 1 so that rates under 5 Hz keep every image. At 100 Hz
    // the step is 20 and imagesHz is 5; at 12 Hz the step is 2 and imagesHz is 6, because the
    // division rounds down.
    const int32_t d5 = std::max(worker.frequencyHz() / kStoredImagesHz, 1);
    m.imagesHz = worker.frequencyHz() / d5;
    // Rounded up, since image 0 is kept too: 250 samples with a step of 20 give 13 images, taken
    // at 0, 20, up to 240. The last index thus stays below count.
    m.keptImages = (m.count + d5 - 1) / d5;
    // Sized by imagesInStream rather than keptImages, to leave room for the maximum image that
    // writeMaximumImages puts after the kept ones.
    std::vector<uint8_t> kept(size_t(imagesInStream(kKindCoupled, m.keptImages)) * size_t(size));
    for (int32_t k = 0; k < m.keptImages; ++k)
        std::memcpy(kept.data() + size_t(k) * size_t(size),
                    images.data() + size_t(k) * size_t(d5) * size_t(size), size_t(size));
    if (m.keptImages > 0)
        writeMaximumImages(kept.data(), kKindCoupled, m.keptImages, size);
    // This QByteArray constructor copies the bytes, so the result does not depend on the local
    // buffer.
    m.images = QByteArray(reinterpret_cast<const char *>(kept.data()), qsizetype(kept.size()));
    return m;
}

// --- drift check ------------------------------------------------------------------------

DriftSettings readDriftSettings(const platform::IniFile &ini)
{
    const QString old = QStringLiteral("Old");
    DriftSettings s;
    // The no-check setting comes from the loaded configuration, the rest from the file. A missing
    // threshold key keeps the default of DriftSettings, 15 or 30 mm.
    s.noCheck = config().values.old.noF;
    s.threshold1Mm = ini.intValue(old, QStringLiteral("seuil1"), s.threshold1Mm);
    s.threshold2Mm = ini.intValue(old, QStringLiteral("seuil2"), s.threshold2Mm);
    s.flag1 = ini.boolValue(old, QStringLiteral("flag1"), false);
    s.flag2 = ini.boolValue(old, QStringLiteral("flag2"), false);
    s.cursor = ini.intValue(old, QStringLiteral("idx"), 0);
    for (size_t k = 0; k < s.drifted.size(); ++k)
        s.drifted[k] = ini.intValue(old, QString::number(k + 1), 0);
    return s;
}

void writeDriftSettings(platform::IniFile &ini, const DriftSettings &s)
{
    // Writes back only what the check changes; the thresholds are settings of the user and are
    // left as they are. A failed save is logged and the outcome of this trial still stands.
    const QString old = QStringLiteral("Old");
    ini.setIntValue(old, QStringLiteral("idx"), s.cursor);
    ini.setBoolValue(old, QStringLiteral("flag1"), s.flag1);
    ini.setBoolValue(old, QStringLiteral("flag2"), s.flag2);
    for (size_t k = 0; k < s.drifted.size(); ++k)
        ini.setIntValue(old, QString::number(k + 1), s.drifted[k]);
    if (!ini.save())
        logLine(QStringLiteral("drift check : VELTRA.INI not written"));
}

// The check over the samples of the coupled trial in coupling(); newTrial: the trial was
// just stored (its line goes to the drift log). True when its images are to be corrected.
bool driftCheck(bool newTrial, int32_t frequencyHz)
{
    // Needs the samples and geometry of the trial in coupling(), put there by createCouplage or
    // the load hook. For a new trial it also reads the force plate's raw readings, so it has to
    // run before another recording replaces them.
    CouplingState &c = coupling();
    const CoupledMeans means = coupledMeans(c.samples, c.geometry.rows, c.geometry.pitch2Mm);
    c.deltaYMm = means.deltaY();
    DriftSettings settings;
    DriftOutcome outcome;
    // With the check switched off, outcome keeps its defaults: nothing is corrected and no flag
    // changes, but a new trial is still written to the drift log.
    if (!config().values.old.noF) {
        platform::IniFile ini(config().iniPath());
        settings = readDriftSettings(ini);
        outcome = applyDriftCheck(settings, c.deltaYMm, newTrial);
        writeDriftSettings(ini, settings);
        if (outcome.agedNow && !config().writeAgedPlate(QDate::currentDate()))
            logLine(QStringLiteral("drift check : VELTRA.INI not written"));
    }
    // A loaded trial stops here: it was logged when it was recorded, and counting it again at each
    // load would falsify the totals.
    if (!newTrial)
        return outcome.corrected;
    DriftLine line;
    line.date = QDate::currentDate();
    line.frequencyHz = frequencyHz;
    const devices::TPlatePosturo &fp = devices::forcePlate();
    // The log lists the sensors G, C, D; the plate keeps them as G, D, C.
    constexpr std::array<size_t, 3> kLogOrder{0, 2, 1};
    // The second log column takes plate index 2 and the third takes index 1, which puts C before
    // D.
    for (size_t k = 0; k < kLogOrder.size(); ++k) {
        const size_t sensor = kLogOrder[k];
        line.sensors[k] = sensorSummary(fp.offsets[sensor], fp.rawSensors[sensor]);
    }
    line.means = means;
    line.corrected = outcome.corrected;
    updateDriftLog(kKindCoupled, &line, outcome);
    return outcome.corrected;
}

// --- storage ----------------------------------------------------------------------------

struct TrialText
{
    QString codeType;
    QString situation;
    int32_t patientType = 0;
    int32_t shoeSize = 0;
    int32_t heightCm = 0;
};

// Stores the samples first, because the Data row needs the Posturo row's identifier as its link.
// In between it makes the trial the current acquisition, so the images can be used even when their
// row is not stored. Returns the result of storing the Data row, or VT_ERR_NOT_ACQUIRED when the
// Posturo table is not open.
int32_t storeCoupledTrial(const MergedTrial &m, const TrialText &text, int32_t frequencyHz,
                          float weightKg, const PlateDescription &d)
{
    AcquisitionTables *tables = openTables();
    if (tables == nullptr || !tables->posturoOpen()) {
        logLine(QStringLiteral("VTCreateCouplage : table Posturo not open"));
        return VT_ERR_NOT_ACQUIRED;
    }
    PosturoRow row;
    row.kind = kKindCoupled;
    row.codeType = text.codeType;
    // Computed from the samples really merged, not from the requested duration, because a short
    // stream shortens the trial.
    row.durationMs = durationForSamples(m.count, frequencyHz);
    row.frequencyHz = frequencyHz;
    row.patientType = text.patientType;
    row.situation = text.situation;
    row.data = QByteArray(reinterpret_cast<const char *>(m.samples.data()),
                          qsizetype(m.samples.size() * sizeof(float)));
    row.shoeSize = QString::number(text.shoeSize);
    row.heightCm = QString::number(text.heightCm);
    const int32_t posturoId = storeRecordedTrial(row);
    if (posturoId <= 0) {
        // The samples wait in a recovery file; the images are stored all the same, without
        // their link, rather than lost.
        logLine(QStringLiteral("VTCreateCouplage : samples kept, images stored unlinked"));
    }

    TAcqui &a = currentAcquisition();
    // Stays -1 unless the Data row gets a positive identifier below, so an unstored trial cannot
    // be taken for a stored one.
    a.id = -1;
    a.kind = kKindCoupled;
    a.plate = d;
    a.imageSize = d.imageSize;
    a.imageCount = m.keptImages;
    a.frequencyHz = m.imagesHz;
    // 5 images per second give 200 ms; a rate below 1 gives 0 instead of a division by zero.
    a.imagePeriodMs = m.imagesHz < 1 ? 0.0 : 1000.0 / m.imagesHz;
    a.weight = weightKg;
    a.noiseThreshold = matThreshold();
    a.images = m.images;
    a.phaseTimes = {};
    // A failed store answers 0 or less; the link is then 0, so that no error code is written as a
    // row number.
    a.vp = std::max(posturoId, 0);
    a.corrected = false;
    a.valid = true;

    DataRow data;
    data.kind = kKindCoupled;
    data.imageCount = a.imageCount;
    data.imageSize = a.imageSize;
    data.plateType = d.typeNumber;
    data.weight = weightKg;
    data.frequencyHz = a.frequencyHz;
    data.vp = a.vp;
    data.data = a.images;
    const int32_t id = storeAcquisitionRow(data);
    if (id > 0)
        a.id = id;
    return id;
}

} // namespace

int32_t createCouplage(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                       const char *situation, int32_t patientType, int32_t shoeSize,
                       int32_t heightCm, float weightKg, bool noPressurePlate)
{
    auto &st = state();
    // Tested before the scope is opened, since the scope itself marks an acquisition as running;
    // it ends with this function, whichever return is taken.
    if (acquisitionRunning())
        return VT_BUSY;
    // From here to the return the host's events run: the exports that would touch the
    // plates, the worker or the tables refuse meanwhile.
    const AcquisitionScope running;
    if (drawingWindow() == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    TAcqCouplage *worker = couplingWorker();
    if (worker == nullptr)
        return VT_ERR_NOT_ACQUIRED;
    const bool withPressurePlate = !noPressurePlate;
    // Copied once, so that preview results, merging and storage describe the same mat throughout
    // the trial.
    const PlateDescription d = plate().description();
    if (withPressurePlate && !plate().opened())
        return VT_ERR_PODO_PLATE_SILENT;

    const QString situationText = QString::fromUtf8(situation != nullptr ? situation : "");
    // Compared before the text is cut to its column width, and exactly: "test" or "TEST 2" is an
    // ordinary situation and is stored.
    const bool test = situationText == kTestSituation;
    TrialText text;
    text.codeType = QString::fromUtf8(typeCode != nullptr ? typeCode : "").left(kCodeTypeLength);
    text.situation = situationText.left(kSituationLength);
    // Reduced to the width of the stored values: a patient type of 300 becomes 44, a shoe size of
    // 65537 becomes 1.
    text.patientType = patientType & 0xFF;
    text.shoeSize = static_cast<uint16_t>(shoeSize & 0xFFFF);
    text.heightCm = static_cast<uint16_t>(heightCm & 0xFFFF);

    // All three are reset before the preview. A validation left from an earlier trial would start
    // the recording at once, and a true acquisitionIdle would end the preview as if it had been
    // cancelled.
    st.acquisitionIdle = false;
    st.validated = false;
    st.paused = false;
    runPreview(withPressurePlate);
    st.acquisitionIdle = true;
    // A validation still held by a pause when the wait was cancelled does not start.
    if (!st.validated.load() || st.paused.load())
        return VT_ERR_CANCELLED;
    // Tells the operator that the preview is over and the recording begins; a second beep follows
    // once the trial is stored or kept.
    QApplication::beep();

    Outcome outcome = Outcome::Failed;
    // Whatever is thrown, the worker is stopped and the idle flag is set, and outcome keeps its
    // initial Failed, so the caller gets VT_ERR_NOT_ACQUIRED.
    try {
        outcome = recordKind4(*worker, durationMs, frequencyHz, withPressurePlate);
    } catch (...) {
        st.acquisitionIdle = true;
        worker->stop(true);
        showError(QStringLiteral("TAcqui.ReadPlatForm : unknown error"));
    }
    st.acquisitionIdle = true;
    if (outcome == Outcome::Cancelled)
        return VT_ERR_CANCELLED;
    if (outcome != Outcome::Done)
        return VT_ERR_NOT_ACQUIRED;

    const MergedTrial merged = mergeTrial(*worker, d, weightKg, matThreshold());
    if (merged.count <= 0)
        return VT_ERR_NOT_ACQUIRED;
    CouplingState &c = coupling();
    // Set before the test for "TEST", so that lastDeltaY also answers for a trial that is not
    // stored.
    c.samples = merged.samples;
    c.geometry = geometryOfPlate(d);
    c.deltaYMm = coupledMeans(c.samples, c.geometry.rows, c.geometry.pitch2Mm).deltaY();
    if (test)
        return VT_TEST_TRIAL_NOT_STORED;
    const int32_t id = storeCoupledTrial(merged, text, frequencyHz, weightKg, d);
    // A trial kept for a later store counts as recorded, so it goes through the drift check too.
    // The correction is only flagged on the current acquisition: the images were stored before the
    // check, as recorded.
    if (id > 0 || id == VT_ERR_TRIAL_KEPT) {
        QApplication::beep();
        if (driftCheck(true, frequencyHz))
            currentAcquisition().corrected = true;
    }
    // Any other storing result reaches the host as VT_ERR_PARAMS_CANCELLED; the cause is not
    // passed on.
    return id > 0 || id == VT_ERR_TRIAL_KEPT ? id : VT_ERR_PARAMS_CANCELLED;
}

double lastDeltaY()
{
    return coupling().deltaYMm;
}

int32_t startContinuous()
{
    devices::TPlate &p = plate();
    // Other mats have nothing to start, so this is a success and the noise threshold is left
    // alone.
    if (p.typeNumber() != kPlateQuadrix)
        return VT_OK;
    if (p.startMeasuring() != devices::kMeasuringOk)
        return VT_ERR_CONTINUOUS_NOT_STARTED;
    // Images of a measuring mat are filtered with its own threshold.
    config().setNoiseThreshold(config().values.plate.usbFilter);
    return VT_OK;
}

int32_t stopContinuous()
{
    devices::TPlate &p = plate();
    if (p.typeNumber() == kPlateQuadrix)
        p.stopMeasuring();
    return VT_OK;
}

// The image is read straight from the mat and changes neither the current acquisition nor
// coupling(). On an error none of the four outputs is written.
int32_t readPodoCentre(float *xCells, float *yCells, float *left, float *right)
{
    devices::TPlate &p = plate();
    const PlateDescription &d = p.description();
    if (!p.opened() || d.imageSize <= 0)
        return VT_ERR_NO_PODO_IMAGE;
    std::vector<uint8_t> image(size_t(d.imageSize), 0);
    // Stricter than the preview: kNothingRead is an error here too, since the zeroed buffer would
    // otherwise pass for an unloaded mat.
    if (p.readImage(image.data(), 1) != devices::kImageRead)
        return VT_ERR_NO_PODO_IMAGE;
    const ImageGeometry g = geometryOfPlate(d);
    const uint8_t threshold = matThreshold();
    const ImageView view{image.data(), g};
    const TResults r = imageResult(view, LoadSettings{currentAcquisition().weight, threshold});
    // Each half is computed only when its pointer is given. The weight is passed as 0 because only
    // the raw sum of the region is used.
    auto halfLoad = [&](int part) {
        return float(regionResult(view, partColumns(g, part), LoadSettings{0.0f, threshold}).sum);
    };
    if (xCells != nullptr)
        *xCells = r.global.x;
    if (yCells != nullptr)
        *yCells = r.global.y;
    if (left != nullptr)
        *left = halfLoad(kFootLeft);
    if (right != nullptr)
        *right = halfLoad(kFootRight);
    return VT_OK;
}

namespace {

// The mat the coupled acquisition was recorded on (the plate's when none is current), and
// how many rows its maximum image moves to be centred vertically.
std::optional<posturo::PlateOnForcePlate> matOnForcePlate()
{
    // Only a valid coupled acquisition describes its own mat. For any other, the connected plate
    // is used and the centring shift keeps its default, as there is no coupled maximum image to
    // measure.
    const TAcqui &a = currentAcquisition();
    const bool coupled = a.kind == kKindCoupled && a.valid && a.imageSize > 0;
    const PlateDescription &d = coupled ? a.plate : plate().description();
    if (d.columns <= 0 || d.rows <= 0)
        return std::nullopt;
    posturo::PlateOnForcePlate mat;
    mat.columns = d.columns;
    mat.columnPitchMm = d.cellWidthMm;
    mat.rowPitchMm = d.cellHeightMm;
    // The maximum image follows the kept ones: with 13 images of 2304 cells it starts at byte
    // 29952. The size test below keeps a shorter stream from being read past its end.
    const qsizetype maximumAt = qsizetype(a.imageCount) * a.imageSize;
    if (coupled && a.images.size() >= maximumAt + a.imageSize) {
        const auto *cells = reinterpret_cast<const uint8_t *>(a.images.constData()) + maximumAt;
        mat.centringShiftRows =
            verticalCentringShift(ImageView{cells, geometryOfPlate(d)}, a.noiseThreshold);
    }
    return mat;
}

} // namespace

// Ties the module to the library's life: the worker and the hooks come at init, both are taken
// back at exit, and unload releases the worker by its own path.
void registerCoupling()
{
    ModuleSteps steps;
    steps.name = "coupling";
    steps.initAt = InitStep::Workers;
    steps.init = [](const InitOptions &options) {
        createCouplingWorkerAtInit(options.posturography);
        AcquisitionHooks &hooks = acquisitionHooks();
        // Replaces the samples and geometry in coupling() by those of the stored trial. When the
        // row is not found it answers false and leaves the previous trial untouched.
        hooks.loadCoupledRecording = [](TAcqui &a, int32_t posturoId) {
            AcquisitionTables *tables = openTables();
            const auto row = tables != nullptr && tables->posturoOpen()
                                 ? tables->findPosturo(posturoId)
                                 : std::nullopt;
            if (!row)
                return false;
            CouplingState &c = coupling();
            // Rounds down to whole samples of 32 bytes: a blob of 100 bytes gives 3 samples and
            // its last 4 bytes are ignored. An empty blob gives none, and the copy is skipped.
            const auto count = size_t(row->data.size()) / (kCoupledFloats * sizeof(float));
            c.samples.assign(count * kCoupledFloats, 0.0f);
            if (count > 0)
                std::memcpy(c.samples.data(), row->data.constData(),
                            c.samples.size() * sizeof(float));
            // Uses the mat the recording was made on, not the connected one, so a.plate must be
            // filled before this hook is called.
            c.geometry = geometryOfPlate(a.plate);
            c.deltaYMm =
                coupledMeans(c.samples, c.geometry.rows, c.geometry.pitch2Mm).deltaY();
            return true;
        };
        // Works on what loadCoupledRecording left in coupling(), so that hook must have succeeded
        // first for the same acquisition.
        hooks.coupledDriftCheck = [](TAcqui &a) { return driftCheck(false, a.frequencyHz); };
        posturo::posturoState().matOnForcePlate = matOnForcePlate;
        return 0;
    };
    steps.exitAt = ExitStep::Workers;
    // The pointer to matOnForcePlate is cleared so that the force-plate code stops asking this
    // module for a mat after exit.
    steps.exit = [](const InitOptions &, bool) {
        releaseCouplingWorkerAtExit();
        coupling().samples.clear();
        posturo::posturoState().matOnForcePlate = nullptr;
    };
    steps.unloadAt = UnloadStep::Plates;
    steps.unload = [] { releaseCouplingWorkerAtUnload(); };
    vt::registerModule(std::move(steps));
}

} // namespace vt::podo

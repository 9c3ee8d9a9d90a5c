/*
 * Runs the plate acquisitions from the first read to the stored row. Raw images are read into a
 * buffer at the pace of the plate, resampled to the requested number, then normalised, trimmed or
 * centred according to kind and plate, and saved. The current acquisition holds one byte stream:
 * its images, followed by the maximum images derived from them, which must be rewritten whenever
 * the images change. The loops are steered by shared flags (idle, validated, paused) that other
 * code raises while events run, so a loop that stops running events can no longer be stopped from
 * the screen.
 */
#include "PodoAcquisition.h"

#include "AcquisitionResults.h"
#include "AcquisitionSettings.h"
#include "AcquisitionStore.h"
#include "AcquisitionTables.h"
#include "ColorScale.h"
#include "CoupledDrift.h"
#include "Guard.h"
#include "ImageMoves.h"
#include "ImageOperations.h"
#include "ImageSequence.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "Notify.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PressureDrawing.h"
#include "QtHost.h"
#include "RecordList.h"
#include "TfmMsgBox.h"
#include "TfmParamDyn.h"
#include "TfmParamPos.h"
#include "TfmProgress.h"
#include "TrialStore.h"
#include "WindowBinding.h"
#include "veltra.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcPodo, "veltra.podo")

namespace vt::podo {

namespace {

using devices::TPlate;

// Display options the acquisitions switch off and restore.
constexpr int kOptionPhases = 9;
constexpr int kOptionTools = 12;
constexpr int kOptionStepDisplay = 4;
constexpr int kOptionSplit1 = 22;
constexpr int kOptionSplit2 = 23;
constexpr int kOptionSplit3 = 24;
// VTCreate's option: a positional acquisition keeps its maximum image alone.
constexpr int16_t kKeepMaximumOnly = 200;
// The raw images are looked at by the host's events every this many reads.
constexpr int kEventsEveryImages = 50;
// Images of the first step are scaled to this share of the full scale, later steps alike.
constexpr double kStepScaleShare = 0.85;
// The preview reads images of this kind (one scan, not stored).
constexpr int kKindPreview = 3;
// Rotation settings of DYNAMIC/rotation.
constexpr int kRotateRight = 1;
constexpr int kRotateLeft = 2;
// VTModifyStepDyn operations.
constexpr int32_t kStepDelete = 0;
constexpr int32_t kStepToRight = 1;
constexpr int32_t kStepToLeft = 2;
constexpr int32_t kStepLoad = 3;
constexpr int32_t kStepAssemble = 4;
constexpr int32_t kStepSaveSequence = 5;

// The parameters of the next dynamic and positional acquisitions when no dialog gives
// them (VTSetParamAcq, or the last accepted dialog).
struct DynamicValues
{
    int frequencyHz = 0; // images per second
    int durationS = 0;   // per foot
    int imagesPerFoot = 0;
    bool video = false;
};

struct PositionalValues
{
    int frequencyHz = 0; // images per second
    int durationS = 0;
    int images = 0;
    int scansPerImage = 1;
    bool video = false;
};

// The results and the renderer of this module.
EngineCalls moduleCalls()
{
    EngineCalls calls;
    calls.computeResults = [](TAcqui &a) { computeAcquisitionResults(a); };
    calls.recogniseFoot = [](TAcqui &a) { return int32_t(recogniseFoot(a)); };
    calls.stepImageRecord = [](TAcqui &a, int32_t image) {
        StepImageRecord record;
        const AcquisitionResults &results = acquisitionResults(a);
        // An image number outside the computed results gives back the record as constructed, so a
        // caller may ask for more images than have results.
        if (image < 0 || size_t(image) >= results.images.size())
            return record;
        const TResults &r = results.images[size_t(image)];
        const auto &units = config().units;
        record.surface = float(r.surface) * units.surfaceFactor;
        record.peakPressure = float(r.peakPressure);
        // kg over cm², × 1000: g/cm², then the pressure unit.
        if (r.surface != 0) {
            // With 30 kg over 100 cm² the quotient is 0.3 and the factor 1000 makes it 300 g/cm².
            // A surface of zero never reaches this division, and the mean then keeps its initial
            // value.
            record.meanPressure = float(double(r.sum) * results.loadScale / r.surface * 1000.0 *
                                        units.pressureFactor);
        }
        return record;
    };
    calls.drawImage = [](QWidget *, const TAcqui &a, int32_t image) {
        if (a.kind == kKindPreview) {
            // The preview is drawn straight from the bytes of the acquisition passed in, which
            // hold a single image. The other branch hands over only the image number.
            drawLiveImage(reinterpret_cast<const uint8_t *>(a.images.constData()), a.plate,
                          a.noiseThreshold);
        } else {
            drawAcquisitionImage(image);
        }
    };
    return calls;
}

struct EngineState : ModuleState
{
    EngineCalls calls = moduleCalls();
    EngineTiming timing;
    // Both sets stay empty until a dialog is accepted or values are set by call. Once filled they
    // win over the dialogs and the settings in every later acquisition, until they are replaced.
    std::optional<DynamicValues> dynamic;
    std::optional<PositionalValues> positional;
    // Written by the first step of a series and read by the following ones, so it has to outlive a
    // single call.
    double stepScale = 1.0; // scale of the steps after the first of a series
    int32_t videoLink = 0;  // 1: the last acquisition was recorded with video
    bool video = false;     // the running acquisition is recorded with video
};

EngineState &engine()
{
    return moduleState<EngineState>();
}

TPlate &plate()
{
    return devices::pressurePlate();
}

bool isHvlFamily(int32_t typeNumber)
{
    const PlateModel *m = plateModel(typeNumber);
    return m != nullptr && m->family == PlateFamily::HvlQuad;
}

bool isQuadrix(int32_t typeNumber)
{
    return typeNumber == kPlateQuadrix;
}

// PLANO, PLANOPCI and HV40 images are always centred after acquisition.
bool centredModel(int32_t typeNumber)
{
    constexpr int32_t kPlano = 3;
    constexpr int32_t kPlanoPci = 4;
    return typeNumber == kPlano || typeNumber == kPlanoPci || typeNumber == kPlateHv40;
}

uint8_t noiseThresholdFor(int32_t typeNumber)
{
    const auto &p = config().values.plate;
    // Cells are bytes, so the threshold has to fit one: a setting of 300 becomes 255 and a
    // negative one becomes 0, where a bare cast would wrap 300 to 44.
    const int value = isQuadrix(typeNumber) ? p.usbFilter : p.hvlFilter;
    return uint8_t(std::clamp(value, 0, 255));
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void letEventsRun()
{
    processEvents();
}

uint8_t *imageAt(TAcqui &a, int index)
{
    // There is no range check: the stream must already be allocated. Index imageCount is the first
    // maximum image, just behind the recorded ones. The pointer is lost as soon as a.images is
    // assigned or resized.
    return reinterpret_cast<uint8_t *>(a.images.data()) + size_t(index) * size_t(a.imageSize);
}

// Reads one image; false when the device failed (an HVL plate that did not deliver, or a
// plate that is not open or not measuring). A QUADRIX with no picture ready clears it.
bool readOne(uint8_t *buffer, int scans)
{
    TPlate &p = plate();
    const int32_t rc = p.readImage(buffer, scans);
    // The return code is judged by family: an HVL plate must really have delivered an image, while
    // for the others a read that brought nothing new is still a success, and only codes below that
    // are failures.
    if (isHvlFamily(p.typeNumber()))
        return rc == devices::kImageRead;
    return rc >= devices::kNothingRead;
}

void computeResults(TAcqui &a)
{
    if (engine().calls.computeResults)
        engine().calls.computeResults(a);
}

void drawImage(const TAcqui &a, int image)
{
    QWidget *window = drawingWindow();
    if (window != nullptr && engine().calls.drawImage)
        engine().calls.drawImage(window, a, image);
}

void eraseDrawing()
{
    if (QWidget *window = drawingWindow()) {
        const uint32_t c = colors::color(colors::kBackground);
        eraseWindow(window, QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c)));
    }
}

void invalidateDrawing()
{
    if (QWidget *window = drawingWindow())
        window->update();
}

TfmProgress *progressDialog()
{
    auto &st = state();
    // The dialogs belong to the initialisation scope. Without one these getters return null, and
    // the callers then do without the dialog.
    return st.initScope ? st.initScope->progress.get() : nullptr;
}

TfmParamDyn *dynamicDialog()
{
    auto &st = state();
    return st.initScope ? st.initScope->paramDyn.get() : nullptr;
}

TfmParamPos *positionalDialog()
{
    auto &st = state();
    return st.initScope ? st.initScope->paramPos.get() : nullptr;
}

// The library's message box; true when answered OK (or Yes).
bool askLibraryBox(const QString &title, const QString &text, bool withCancel)
{
    auto &st = state();
    if (st.initScope && st.initScope->msgBox)
        return st.initScope->msgBox->execute(title, text, withCancel) == QDialog::Accepted;
    Message m;
    m.kind = withCancel ? MessageKind::Question : MessageKind::Information;
    m.title = title;
    m.text = text;
    m.buttons = withCancel ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok;
    m.defaultAnswer = withCancel ? QMessageBox::Yes : QMessageBox::Ok;
    const auto answer = showMessage(m);
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("TAcqui", text);
}

// The operator is asked to put each foot on the plate in turn.
const char *const kWaitTexts[2] = {QT_TRANSLATE_NOOP("TAcqui", "Attente pied gauche"),
                                   QT_TRANSLATE_NOOP("TAcqui", "Attente pied droit")};

DynamicValues dynamicValues()
{
    // Values are taken from the first source that has them: those kept in the engine state, then
    // the dialog's current fields, then the saved settings.
    if (engine().dynamic)
        return *engine().dynamic;
    DynamicValues v;
    if (TfmParamDyn *d = dynamicDialog()) {
        v.frequencyHz = d->frequency();
        v.durationS = d->durationS();
        v.imagesPerFoot = d->imageCount();
    } else {
        const AcquisitionSettings &s = acquisitionSettings();
        v.frequencyHz = s.dynamicFrequency;
        v.durationS = int(std::lround(s.dynamicDurationS));
        // The settings hold no image count, so it is derived from the rounded duration: 3 s at 50
        // images per second gives 150 images per foot.
        v.imagesPerFoot = v.durationS * v.frequencyHz;
    }
    return v;
}

PositionalValues positionalValues()
{
    if (engine().positional)
        return *engine().positional;
    PositionalValues v;
    if (TfmParamPos *d = positionalDialog()) {
        v.frequencyHz = d->imagesPerSecond();
        v.durationS = d->durationS();
        v.images = d->imageCount();
        v.scansPerImage = d->scansPerImage();
    } else {
        const AcquisitionSettings &s = acquisitionSettings();
        v.durationS = int(std::lround(s.positionalDurationS));
        // Held at 1 or more because the next line divides by it.
        v.scansPerImage = std::max(s.scanFactor, 1);
        // The setting counts scans, not images: 100 scans per second with 10 scans per image makes
        // 10 images per second, and 30 s then gives 300 images.
        v.frequencyHz = int(std::lround(double(s.positionalFrequency) / v.scansPerImage));
        v.images = v.durationS * v.frequencyHz;
    }
    return v;
}

// The display options and the positioning accessory that acquisitions change.
class SavedDisplay
{
public:
    // The snapshot is taken on construction, so the object must exist before the first option is
    // switched off.
    SavedDisplay()
    {
        auto &c = config();
        for (size_t i = 0; i < kSaved.size(); ++i)
            m_options[i] = c.display.isOn(kSaved[i]);
        m_positioneur = c.values.positioneur;
    }
    void switchOff(std::initializer_list<int> options, bool positioneur)
    {
        auto &c = config();
        for (int option : options)
            c.display.set(option, false);
        if (positioneur)
            c.values.positioneur = 0;
    }
    // Writes back all five options and the accessory, including those that switchOff was not asked
    // to touch. A change made to one of them in between is therefore undone too.
    void restore()
    {
        auto &c = config();
        for (size_t i = 0; i < kSaved.size(); ++i)
            c.display.set(kSaved[i], m_options[i]);
        c.values.positioneur = m_positioneur;
    }

private:
    static constexpr std::array<int, 5> kSaved{kOptionPhases, kOptionTools, kOptionSplit1,
                                               kOptionSplit2, kOptionSplit3};
    std::array<bool, 5> m_options{};
    int m_positioneur = 0;
};

// --- the acquisition routine ------------------------------------------------------------

// Raw images read by a capture, at most capacity.
struct RawImages
{
    std::vector<uint8_t> cells;
    int capacity = 0;
    int count = 0;
    int imageSize = 0;

    bool allocate(int images, int size)
    {
        imageSize = size;
        // There is room for one image even when rate times duration comes to nothing, because the
        // contact wait writes into slot 0 before any capacity test.
        capacity = std::max(images, 1);
        // The buffer holds every raw image of the recording and can be large. Running out of
        // memory is told to the operator and reported as false instead of leaving as an exception.
        try {
            cells.assign(size_t(capacity) * size_t(size), 0);
        } catch (const std::bad_alloc &) {
            showError(QStringLiteral("enable to allocate space"));
            return false;
        }
        return true;
    }
    uint8_t *slot(int index) { return cells.data() + size_t(index) * size_t(imageSize); }
};

// What a capture ended with.
enum class Capture { Done, Cancelled, DeviceFailed };

// Gives the acquisition the geometry of the connected plate and marks it as neither valid nor
// stored. It becomes valid only at the end of a successful reading, so an early return needs no
// clean-up. The noise threshold, the weight and the foot are left as they were: callers set them
// afterwards.
void beginRoutine(TAcqui &a, int kind, int frequencyHz, int images)
{
    a.valid = false;
    a.id = -1;
    a.plate = plate().description();
    a.imageSize = a.plate.imageSize;
    a.imageCount = images;
    a.frequencyHz = frequencyHz;
    a.kind = int16_t(kind);
    // 50 images per second gives 20 ms. A kind without a frequency passes 0 and gets a period of 0
    // instead of a division by zero.
    a.imagePeriodMs = frequencyHz < 1 ? 0.0 : 1000.0 / frequencyHz;
    a.images.clear();
    a.phaseTimes = {};
    a.vp = 0;
    a.corrected = false;
}

void allocateStream(TAcqui &a, int images)
{
    // The count includes the places for the maximum images, so callers pass more than
    // a.imageCount: two more for two feet, one more for a sequence. The zero fill leaves a blank
    // image wherever nothing is written.
    a.images = QByteArray(qsizetype(images) * a.imageSize, '\0');
}

// Kinds 0 (scans: STATIC/NBSCAN) and 3 (preview, 1 scan): one image.
bool readSingleImage(TAcqui &a, int scans)
{
    allocateStream(a, 1);
    // An HVL plate is read with one scan whatever the caller asked for. On failure the acquisition
    // keeps the invalid state set by beginRoutine.
    if (!readOne(imageAt(a, 0), isHvlFamily(a.plate.typeNumber) ? 1 : scans))
        return false;
    if (a.plate.normalise)
        normaliseImages(imageAt(a, 0), 1, a.imageSize, 1);
    a.valid = true;
    return true;
}

void showProgress(TfmProgress *dialog, int position, int total)
{
    if (dialog == nullptr)
        return;
    dialog->showProgress(position, total);
}

// The step capture of one foot into half `foot` (0 left, 1 right) of the stream.
// Returns whether the step is accepted; *failed tells a device failure.
bool captureStep(TAcqui &a, int foot, int durationMs, bool confirmation, bool progress,
                 Capture *outcome)
{
    auto &st = state();
    // The stream holds the left foot in its first half and the right foot in its second, so with
    // 300 images the right foot starts at image 150.
    const int perFoot = a.imageCount / 2;
    TPlate &p = plate();
    const bool hvl = isHvlFamily(a.plate.typeNumber);
    const uint8_t threshold = a.noiseThreshold;
    *outcome = Capture::Done;

    invalidateDrawing();
    // The cursor override is a stack in Qt: each set needs exactly one restore. The guard below
    // gives it back, and hides the dialog, on every way out, exceptions included.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfmProgress *dialog = progress ? progressDialog() : nullptr;
    if (dialog != nullptr) {
        dialog->setCancelled(false);
        showProgress(dialog, 0, perFoot);
        dialog->show();
    }
    struct Restore
    {
        TfmProgress *dialog;
        ~Restore()
        {
            if (dialog != nullptr)
                dialog->hide();
            QApplication::restoreOverrideCursor();
        }
    } restore{dialog};

    RawImages raw;
    // The capacity is the most the plate can deliver in the time: 100 images per second over 3000
    // ms is 300. The product is taken in 64 bits because rate times milliseconds can pass the
    // range of an int. A refused allocation is reported as a device failure, which makes the
    // caller give up instead of asking for the foot again.
    if (!raw.allocate(int(int64_t(p.maxRateHz()) * durationMs / 1000), a.imageSize)) {
        *outcome = Capture::DeviceFailed;
        return false;
    }
    const int pauseMs = a.frequencyHz > 0 ? 1000 / a.frequencyHz : 0;
    const bool video = engine().video;
    if (video)
        postNotification(VT_MSG_VIDEO_START, foot + 1, 0);

    // Contact: the foot is on the plate once enough cells are loaded.
    const int minimumCells = config().values.dynamic.nbStart;
    // One image is read ahead of the wait on an HVL plate. Slot 0 is overwritten by the loop, so
    // it is not kept, but a failure here ends the step before any waiting.
    if (hvl && !readOne(raw.slot(0), 1))
        *outcome = Capture::DeviceFailed;
    // The wait has no time limit: it ends on contact, on a device failure or when the idle flag
    // goes up. Each read reuses slot 0, so the empty plate takes no room in the buffer.
    while (*outcome == Capture::Done && !st.acquisitionIdle.load()) {
        if (config().values.cpu.hyperThreading)
            sleepMs(1);
        if (!readOne(raw.slot(0), 1)) {
            *outcome = Capture::DeviceFailed;
            break;
        }
        if (footContact(raw.slot(0), a.imageSize, threshold, minimumCells))
            break;
        letEventsRun();
    }
    // The image that showed the contact is kept as the first of the step, so reading goes on from
    // slot 1.
    raw.count = 1;

    if (video)
        postNotification(VT_MSG_VIDEO_TIMESTAMP, foot + 1,
                         intptr_t(QDateTime::currentMSecsSinceEpoch()));
    QElapsedTimer clock;
    // Started after the wait, so the duration counts from the contact and not from the moment the
    // operator was asked.
    clock.start();
    if (*outcome == Capture::Done && !st.acquisitionIdle.load()) {
        // Only the other plates are paced by a sleep of one image period. An HVL plate is read
        // again at once.
        if (!hvl)
            sleepMs(pauseMs);
        while (clock.elapsed() < durationMs && !st.acquisitionIdle.load()) {
            if (raw.count < raw.capacity) {
                if (!readOne(raw.slot(raw.count), 1)) {
                    *outcome = Capture::DeviceFailed;
                    break;
                }
                ++raw.count;
                if (dialog != nullptr)
                    showProgress(dialog, int(perFoot * clock.elapsed() / std::max(durationMs, 1)),
                                 perFoot);
                // Events are not run after each read, to keep the reading rate up. The price is
                // that a stop given on screen takes effect only at the next such pass.
                if (raw.count % kEventsEveryImages == 0)
                    letEventsRun();
                if (!hvl)
                    sleepMs(pauseMs);
            } else {
                // Full: nothing more is kept, the step lasts its time.
                letEventsRun();
                sleepMs(engine().timing.loopSleepMs);
            }
        }
    }
    const qint64 elapsed = clock.elapsed();
    // A device failure keeps precedence over a stop, since the caller treats the two differently.
    if (st.acquisitionIdle.load() && *outcome == Capture::Done)
        *outcome = Capture::Cancelled;
    if (perFoot > 0) {
        // 3000 ms for 150 images is stored as 20. The first foot uses entry 0 and the second entry
        // 4.
        a.phaseTimes[size_t(foot) * 4] = int32_t(elapsed / perFoot); // ms per image
        recordFootImageTime(foot, int32_t(elapsed / perFoot));
    }
    // Brings what was really read to the fixed number of images: 300 raw images for 150 wanted
    // give a step of 2.0. This also runs after a failure or a stop, but the step is then refused
    // and its half is cleared before another try.
    resample(raw.cells.data(), raw.count, imageAt(a, foot * perFoot), perFoot, a.imageSize,
             double(raw.count) / std::max(perFoot, 1));
    if (video)
        postNotification(VT_MSG_VIDEO_END, 0, 0);
    if (*outcome != Capture::Done)
        return false;
    if (!confirmation)
        return true;

    // The operator sees the step played back and says whether it is right.
    computeResults(a);
    // The first image of the foot is left out of the playback: with 150 images per foot the left
    // one shows 1 to 149 and the right one 151 to 299.
    const int first = foot == 0 ? 1 : perFoot + 1;
    const int last = foot == 0 ? perFoot - 1 : a.imageCount - 1;
    for (int i = first; i <= last; ++i) {
        drawImage(a, i);
        letEventsRun();
        sleepMs(engine().timing.playGapMs);
    }
    sleepMs(engine().timing.playEndMs);
    invalidateDrawing();
    // A refusal returns false with the outcome still Done, and that pair is what makes the caller
    // record the same foot again.
    return askLibraryBox(QCoreApplication::translate("TAcqui", "Attention..."),
                         QCoreApplication::translate("TAcqui", "L'acquisition est-elle correcte ?"),
                         true);
}

// Kind 1: the left foot, then the right foot, each waited for and confirmed.
void recordTwoFeet(TAcqui &a, int durationMs)
{
    auto &st = state();
    if (a.imageCount <= 0)
        return;
    // The two extra images take the maximum of each foot, behind the recorded ones.
    allocateStream(a, a.imageCount + 2);
    // The flag was raised when the preview ended. It must be down again here, or the loops below
    // would take it for a stop and record nothing.
    st.acquisitionIdle = false;
    const bool video = engine().video;
    bool accepted[2] = {false, false};
    for (int foot = 0; foot < 2; ++foot) {
        // A foot is repeated until it is accepted or the idle flag goes up. The right foot is not
        // asked for before the left one is accepted.
        while (!accepted[foot] && !st.acquisitionIdle.load()) {
            askLibraryBox(QCoreApplication::translate("TAcqui", "Attention..."),
                          tr(kWaitTexts[foot]), false);
            // The flag may have gone up while the message box was open, so it is tested again
            // before the plate is read.
            if (st.acquisitionIdle.load())
                break;
            // Wipes the half left by a refused attempt. The other half, which may already hold an
            // accepted foot, is not touched.
            std::memset(imageAt(a, foot * (a.imageCount / 2)), 0,
                        size_t(a.imageCount / 2) * size_t(a.imageSize));
            Capture outcome = Capture::Done;
            // The duration received covers both feet, so each capture gets half: 6000 ms becomes
            // 3000 ms per foot.
            accepted[foot] = captureStep(a, foot, durationMs / 2, true, true, &outcome);
            if (outcome == Capture::DeviceFailed) {
                st.acquisitionIdle = true;
                return;
            }
        }
    }
    // With video the per-foot image times go to the first phase time of each foot.
    if (!video)
        a.phaseTimes = {};
    st.acquisitionIdle = true;
    // One foot alone is not a recording: after a stop during the second, the first is dropped as
    // well and the acquisition stays invalid.
    if (!accepted[0] || !accepted[1])
        return;
    // Normalising and trimming work on a vector copy, and a.images takes the result only once both
    // are done.
    std::vector<uint8_t> stream(a.images.begin(), a.images.end());
    if (a.plate.normalise)
        normaliseImages(stream.data(), a.imageCount, a.imageSize, a.imageCount);
    // The image count becomes what the trim returns. From here on the code must use a.imageCount,
    // and not the number requested, to find the second foot and the maximum images.
    a.imageCount = trimTwoFootRecording(stream, a.imageCount, a.imageSize, a.noiseThreshold);
    a.images = QByteArray(reinterpret_cast<const char *>(stream.data()), qsizetype(stream.size()));
    a.valid = true;
    // Written last, because the maxima have to describe the images after normalising and trimming,
    // and their place depends on the new count.
    writeMaximumImages(imageAt(a, 0), kKindDynamic, a.imageCount, a.imageSize);
    if (video)
        engine().videoLink = 1;
}

// Kind 2: a sequence of images on the plate, resampled to N.
void recordSequence(TAcqui &a, int durationMs, int scansPerImage)
{
    auto &st = state();
    const int n = a.imageCount;
    if (n <= 0)
        return;
    TPlate &p = plate();
    const bool hvl = isHvlFamily(a.plate.typeNumber);
    // One extra image for the maximum of the whole sequence.
    allocateStream(a, n + 1);
    // The time is shared evenly: 30000 ms for 300 images is a pause of 100 ms, or 99 ms with
    // several scans per image. The clamp below keeps very short periods from going negative.
    int pauseMs = int(std::lround(double(durationMs) / n));
    if (scansPerImage > 1)
        pauseMs -= 1;
    pauseMs = std::max(pauseMs, 0);
    st.acquisitionIdle = false;

    RawImages raw;
    // The flag was lowered just above, so this early return has to raise it again. The acquisition
    // stays invalid and the caller reports that nothing was acquired.
    if (!raw.allocate(int(int64_t(durationMs) * p.maxRateHz() / 1000), a.imageSize)) {
        st.acquisitionIdle = true;
        return;
    }
    std::vector<uint8_t> discard(size_t(a.imageSize));
    // These reads come before the clock starts and their results are ignored, failures included:
    // they neither enter the sequence nor shorten it.
    for (int i = 0; i < config().values.posturo.nbInit; ++i)
        readOne(discard.data(), 1);

    TfmProgress *dialog = progressDialog();
    if (dialog != nullptr) {
        dialog->setCancelled(false);
        showProgress(dialog, 0, n);
        dialog->show();
    }
    const int scans = hvl ? 1 : scansPerImage;
    bool failed = false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < durationMs && !st.acquisitionIdle.load()) {
        if (raw.count < raw.capacity) {
            // A failed read ends the loop, but the video end notice, the resampling and the hiding
            // of the dialog still take place before the failure is acted on.
            if (!readOne(raw.slot(raw.count), scans)) {
                failed = true;
                break;
            }
            ++raw.count;
            showProgress(dialog, int(n * clock.elapsed() / std::max(durationMs, 1)), n);
            if (raw.count % kEventsEveryImages == 0)
                letEventsRun();
            if (!hvl)
                sleepMs(pauseMs);
        } else {
            // With the buffer full, further images are not read, yet the loop waits for the full
            // duration and still answers events and a stop.
            letEventsRun();
            sleepMs(engine().timing.loopSleepMs);
        }
    }
    if (engine().video)
        postNotification(VT_MSG_VIDEO_END, 0, 0);
    const double step = hvl ? double(raw.count) / n : double(scans);
    resample(raw.cells.data(), raw.count, imageAt(a, 0), n, a.imageSize, step);
    if (dialog != nullptr)
        dialog->hide();
    // A sequence that was stopped or failed is not kept in part: valid is still false from
    // beginRoutine, and the flag is up on leaving.
    if (failed || st.acquisitionIdle.load()) {
        st.acquisitionIdle = true;
        return;
    }
    st.acquisitionIdle = true;
    if (a.plate.normalise)
        normaliseImages(imageAt(a, 0), n, a.imageSize, n);
    a.valid = true;
    writeMaximumImages(imageAt(a, 0), kKindPositional, n, a.imageSize);
    if (engine().video)
        engine().videoLink = 1;
}

// The routine's failure inside: the acquisition is not valid.
template <typename Body> void guardedRoutine(TAcqui &a, Body &&body)
{
    try {
        body();
    } catch (...) {
        // The body may have thrown while the flag was down. Left down, it would make the library
        // look busy with an acquisition that no longer exists.
        state().acquisitionIdle = true;
        a.valid = false;
        showError(QStringLiteral("TAcqui.ReadPlatForm : unknown error"));
    }
}

// --- centring after acquisition ---------------------------------------------------------

void centreRange(TAcqui &a, int first, int count, const uint8_t *reference)
{
    // Moves only the images asked for. The maximum images lie outside the range given for feet and
    // sequences, so those callers write them again afterwards.
    const ImageGeometry g = geometryOf(a);
    // The reference may be one of the moved images: both shifts are taken on a copy.
    // Vertical moves keep the loaded columns, so the horizontal shift is the same after.
    std::vector<uint8_t> ref(reference, reference + a.imageSize);
    const ImageView view{ref.data(), g};
    centreVertically(imageAt(a, first), count, g, view, a.noiseThreshold);
    centreHorizontally(imageAt(a, first), count, g, view, a.noiseThreshold);
}

void rotateAll(TAcqui &a, bool clockwise)
{
    const ImageGeometry g = geometryOf(a);
    // The rotations write to a second buffer, so each image is turned into the scratch image and
    // copied back over itself. The maximum images are not turned here: the caller recomputes them.
    std::vector<uint8_t> scratch(size_t(a.imageSize));
    for (int i = 0; i < a.imageCount; ++i) {
        uint8_t *image = imageAt(a, i);
        if (clockwise)
            rotateClockwise(image, scratch.data(), g);
        else
            rotateCounterClockwise(image, scratch.data(), g);
        std::copy(scratch.begin(), scratch.end(), image);
    }
}

void centreStatic(TAcqui &a)
{
    // A single image has no maximum image behind it and serves as its own reference.
    centreRange(a, 0, 1, imageAt(a, 0));
}

void centreTwoFeet(TAcqui &a)
{
    const int rotation = config().values.dynamic.rotation;
    if (rotation == kRotateLeft)
        rotateAll(a, false);
    else if (rotation == kRotateRight)
        rotateAll(a, true);
    // The references below are the maximum images, and after a rotation the old ones would no
    // longer match. They are therefore computed before the centring, and once more after it for
    // the stored stream.
    writeMaximumImages(imageAt(a, 0), kKindDynamic, a.imageCount, a.imageSize);
    const int half = a.imageCount / 2;
    // With 300 images, 0 to 149 are centred on image 300 and 150 to 299 on image 301. Each foot
    // gets one common shift, so its images keep their positions relative to each other.
    centreRange(a, 0, half, imageAt(a, a.imageCount));
    centreRange(a, half, half, imageAt(a, a.imageCount + 1));
    writeMaximumImages(imageAt(a, 0), kKindDynamic, a.imageCount, a.imageSize);
}

void centreSequence(TAcqui &a)
{
    // The reference is the maximum over the whole sequence, so every image is shifted alike and
    // the movement within the sequence is preserved.
    centreRange(a, 0, a.imageCount, imageAt(a, a.imageCount));
    writeMaximumImages(imageAt(a, 0), kKindPositional, a.imageCount, a.imageSize);
}

// --- storage ----------------------------------------------------------------------------

// Stores the current acquisition as a new row of Data (read back before it counts). A
// database that stays locked, or any other failure, keeps the images in a recovery file
// for the next start. The new ID_Acq, VT_ERR_TRIAL_KEPT, or VT_ERR_PARAMS_CANCELLED when
// they could be neither stored nor kept (the operator was told each time).
int32_t saveVerified(TAcqui &a)
{
    DataRow row;
    row.kind = a.kind;
    row.imageCount = a.imageCount;
    row.imageSize = a.imageSize;
    row.plateType = a.plate.typeNumber;
    row.weight = a.weight;
    row.frequencyHz = a.frequencyHz;
    row.vp = a.vp;
    // Cuts the stream to the length its kind and count call for, so bytes beyond that are not
    // stored.
    row.data = a.images.left(qsizetype(imagesInStream(a.kind, a.imageCount)) * a.imageSize);
    const int32_t id = storeAcquisitionRow(row);
    // Only a positive result is an identifier. Everything else leaves the acquisition marked as
    // not stored, and is reduced to the two errors described above.
    if (id > 0) {
        a.id = id;
        a.phaseTimes = {};
        // With the force plate under the mat, the drift log counts every acquisition.
        if (state().options.forcePlateInPodo)
            updateDriftLog(a.kind, nullptr, {});
        return id;
    }
    a.id = -1;
    logLine(QStringLiteral("VTCreate : acquisition not stored"));
    return id == VT_ERR_TRIAL_KEPT ? id : VT_ERR_PARAMS_CANCELLED;
}

// --- VTCreate steps ---------------------------------------------------------------------

// Step 2: an HVL plate that stopped answering, or that slept, is set up again.
bool plateReady()
{
    auto &st = state();
    TPlate &p = plate();
    if (!isHvlFamily(p.typeNumber()))
        return true;
    // All three must hold: the device is open, the computer has not slept since, and the plate
    // replies. Otherwise it is closed and set up from the beginning.
    if (p.opened() && !st.powerSuspend.load() && p.stillAnswers())
        return true;
    p.shutDown();
    if (p.setUp(config().values.plate.name) != devices::kSetUpOk) {
        showError(
            QCoreApplication::translate("TAcqui", "Plate-forme podo absente ou défectueuse !"));
        return false;
    }
    // Cleared only after a successful set-up, so after a failed one the next call tries again.
    st.powerSuspend = false;
    return true;
}

// Step 9: the live preview until validated or cancelled. False when the plate failed and
// could not be set up again.
bool runPreview(TAcqui &a)
{
    auto &st = state();
    // A validation given while paused takes effect once the pause is released.
    while (!st.acquisitionIdle.load() && !(st.validated.load() && !st.paused.load())) {
        if (!readSingleImage(a, 1)) {
            // A failed read does not end the preview by itself. If the plate can be set up again,
            // reading goes on and the operator keeps the window.
            if (!plateReady())
                return false;
            continue;
        }
        computeResults(a);
        drawImage(a, 0);
        // The picture is frozen while paused, but events still run so that the pause can be
        // released or the preview stopped. The sleep keeps the wait from taking a whole processor
        // core.
        while (st.paused.load() && !st.acquisitionIdle.load()) {
            letEventsRun();
            sleepMs(engine().timing.loopSleepMs);
        }
        letEventsRun();
    }
    return true;
}

// Shows a parameters dialog with its video box; false when cancelled.
template <typename Dialog>
bool askParameters(Dialog *dialog, bool noDialog, bool videoAllowed, bool showVideo)
{
    // Having no dialog is not a refusal: the acquisition goes on with the kept values or the
    // settings.
    if (dialog == nullptr)
        return true;
    // The box is prepared even when the dialog will not be shown, because one caller uses this
    // function for that alone and then runs the dialog itself.
    if (auto *box = dialog->template findChild<QCheckBox *>(QStringLiteral("chkVideo"))) {
        box->setVisible(showVideo);
        box->setEnabled(videoAllowed);
    }
    if (noDialog)
        return true;
    return dialog->execute() == QDialog::Accepted;
}

bool videoTicked(QDialog *dialog)
{
    if (dialog == nullptr)
        return false;
    auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("chkVideo"));
    return box != nullptr && box->isVisible() && box->isChecked();
}

// The walkway module's recording (set once, when the library loads).
WalkwayRecording &walkwayRecording()
{
    // Empty until a module sets it. The caller tests it before the call, since calling an empty
    // std::function throws.
    static WalkwayRecording recording;
    return recording;
}

} // namespace

DynamicRecording nextDynamicRecording()
{
    const DynamicValues v = dynamicValues();
    return {v.frequencyHz, v.durationS, v.imagesPerFoot};
}

void keepDynamicRecording(const DynamicRecording &values)
{
    // Kept in the same place as an accepted dialog, so these values win over the dialog's fields
    // and the settings the next time.
    engine().dynamic = DynamicValues{values.frequencyHz, values.durationS, values.imagesPerFoot,
                                     false};
}

void setWalkwayRecording(WalkwayRecording recording)
{
    walkwayRecording() = std::move(recording);
}

EngineCalls &engineCalls()
{
    // Returned by reference so that single entries can be replaced. The code here tests an entry
    // before it calls it, so an emptied one is skipped.
    return engine().calls;
}

EngineTiming &engineTiming()
{
    return engine().timing;
}

// Runs the steps in a fixed order: checks, preview, parameters, recording, centring, storage,
// results. Returns the new identifier when positive, otherwise an error code. The option is both
// input and output: it is read for the request to keep the maximum alone, and then overwritten
// with the video link.
int32_t createAcquisition(int32_t kind, float weight, int16_t *option, bool noDialog,
                          bool videoAllowed)
{
    auto &st = state();
    if (acquisitionRunning())
        return VT_BUSY;
    if (kind != kKindStatic && kind != kKindDynamic && kind != kKindPositional)
        return VT_ERR_BAD_ARGUMENT;
    const AcquisitionScope running;
    if (!plateReady())
        return VT_ERR_PODO_PLATE_SILENT;
    if (drawingWindow() == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    TPlate &p = plate();
    if (!p.opened())
        return VT_ERR_PODO_PLATE_SILENT;
    eraseDrawing();
    st.acquisitionIdle = false;
    // Flags left over from an earlier acquisition would end the preview at once or hold it paused.
    st.validated = false;
    st.paused = false;
    engine().video = false;
    engine().videoLink = 0;

    // Runs on every return below, including refusals and cancelled dialogs: it raises the idle
    // flag, stops a QUADRIX when the settings ask for it, and puts the display options back. It is
    // set up before the plate starts measuring, so a failed start is covered too.
    struct Finish
    {
        // Restored after a cancelled dialog too: the host's display options are its own.
        SavedDisplay saved;
        ~Finish()
        {
            auto &s = state();
            s.acquisitionIdle = true;
            if (isQuadrix(plate().typeNumber()) && config().values.quadrixStopAcquiContinue)
                plate().stopMeasuring();
            saved.restore();
        }
    } finish;

    if (isQuadrix(p.typeNumber()) && p.startMeasuring() != devices::kSetUpOk)
        return VT_ERR_PODO_PLATE_SILENT;
    TAcqui &a = currentAcquisition();
    a.noiseThreshold = noiseThresholdFor(p.typeNumber());
    // Validating in advance makes the preview loop end without a pass, unless it is paused: each
    // foot is waited for later instead.
    if (kind == kKindDynamic)
        st.validated = true;
    // Removes the videos of an earlier recording, so they cannot be taken for those of this one.
    for (const char *video : {"_left.asf", "_right.asf"})
        QFile::remove(st.appFile(QString::fromLatin1(video)));
    if (kind == kKindDynamic)
        finish.saved.switchOff(
            {kOptionPhases, kOptionTools, kOptionSplit1, kOptionSplit2, kOptionSplit3}, true);
    else
        finish.saved.switchOff({kOptionPhases, kOptionTools}, false);

    // The walkway records by itself: its module takes over from here.
    if (p.typeNumber() == kPlateWalkway) {
        // Whatever this returns is final: no preview, storage or results follow here, but the
        // guard above still restores the flags and the display.
        const int32_t result = walkwayRecording()
                                   ? walkwayRecording()(kind, weight, option, noDialog,
                                                        videoAllowed)
                                   : VT_ERR_NOT_ACQUIRED;
        qCDebug(lcPodo).noquote() << QStringLiteral(" exit VTCreate ")
                                  << (option != nullptr ? *option : 0);
        return result;
    }

    // Preview.
    beginRoutine(a, kKindPreview, 0, 1);
    a.noiseThreshold = noiseThresholdFor(p.typeNumber());
    // The result is not looked at: the preview loop reads again and deals with a failure itself.
    readSingleImage(a, 1);
    a.weight = weight;
    if (!runPreview(a))
        return VT_ERR_PODO_PLATE_SILENT;
    st.acquisitionIdle = true;
    // The loop also ends on a stop. Only a validation with the pause released goes on to the
    // recording.
    if (!st.validated.load() || st.paused.load())
        return VT_ERR_CANCELLED;

    QApplication::beep();
    eraseDrawing();
    engine().video = false;
    const uint8_t threshold = noiseThresholdFor(p.typeNumber());
    if (kind == kKindStatic) {
        beginRoutine(a, kKindStatic, 0, 1);
        a.noiseThreshold = threshold;
        guardedRoutine(a, [&] { readSingleImage(a, config().values.nbScan); });
        // Some models are centred whatever the settings say, the others only when the setting asks
        // for it. The same rule holds for two feet below.
        if (a.valid && (centredModel(a.plate.typeNumber) || config().values.centerStatic))
            centreStatic(a);
    } else if (kind == kKindDynamic) {
        // Switched off with the rest above and needed again from here on. The guard still puts
        // back the host's own choice at the end.
        config().display.set(kOptionPhases, true);
        TfmParamDyn *dialog = dynamicDialog();
        if (!askParameters(dialog, noDialog, videoAllowed, true)) {
            return VT_ERR_PARAMS_CANCELLED;
        }
        if (dialog != nullptr && !noDialog) {
            DynamicValues v{dialog->frequency(), dialog->durationS(), dialog->imageCount(), false};
            // Values kept from an earlier acquisition would win over what was just accepted in the
            // dialog, so they have to be replaced here. With noDialog they are left alone, which
            // lets values set by call take effect.
            engine().dynamic = v;
        }
        engine().video = videoTicked(dialog);
        invalidateDrawing();
        const DynamicValues v = dynamicValues();
        // The acquisition counts the images of both feet: 150 per foot makes 300.
        beginRoutine(a, kKindDynamic, v.frequencyHz, 2 * v.imagesPerFoot);
        a.noiseThreshold = threshold;
        a.weight = weight;
        // The duration is per foot and is doubled here because the routine halves it again: 3 s is
        // passed as 6000 ms.
        guardedRoutine(a, [&] { recordTwoFeet(a, 2 * int(std::lround(v.durationS * 1000.0))); });
        if (a.valid && (centredModel(a.plate.typeNumber) || config().values.centerDynamic))
            centreTwoFeet(a);
    } else {
        TfmParamPos *dialog = positionalDialog();
        if (!askParameters(dialog, noDialog, videoAllowed, true)) {
            return VT_ERR_PARAMS_CANCELLED;
        }
        if (dialog != nullptr && !noDialog) {
            engine().positional =
                PositionalValues{dialog->imagesPerSecond(), dialog->durationS(),
                                 dialog->imageCount(), std::max(dialog->scansPerImage(), 1), false};
        }
        engine().video = videoTicked(dialog);
        if (engine().video) {
            // A sequence has no wait for contact, so start and time stamp are sent together before
            // the reading. The end notice comes from the routine itself.
            postNotification(VT_MSG_VIDEO_START, 1, 0);
            postNotification(VT_MSG_VIDEO_TIMESTAMP, 1,
                             intptr_t(QDateTime::currentMSecsSinceEpoch()));
        }
        const PositionalValues v = positionalValues();
        beginRoutine(a, kKindPositional, v.frequencyHz, v.images);
        a.noiseThreshold = threshold;
        guardedRoutine(
            a, [&] { recordSequence(a, int(std::lround(v.durationS * 1000.0)), v.scansPerImage); });
        if (a.valid && a.plate.typeNumber == kPlateHv40)
            centreSequence(a);
    }
    a.weight = weight;

    if (!a.valid)
        return VT_ERR_NOT_ACQUIRED;
    QApplication::beep();
    if (kind == kKindPositional && option != nullptr && *option == kKeepMaximumOnly) {
        // The maximum image sits just behind the recorded ones: with 300 images it is image 300.
        // It becomes a static acquisition of one image, without frequency or period, and the
        // sequence itself is not stored.
        a.images = a.images.mid(qsizetype(a.imageCount) * a.imageSize, a.imageSize);
        a.kind = kKindStatic;
        a.imageCount = 1;
        a.frequencyHz = 0;
        a.imagePeriodMs = 0.0;
    }
    // The link is 1 only after a recording with video has succeeded. It is passed to the caller
    // after the option has been read above, since both use the same variable.
    a.vp = engine().videoLink;
    if (option != nullptr)
        *option = int16_t(engine().videoLink);
    const int32_t id = saveVerified(a);
    // Results are not computed for an acquisition without a row, even when its images were kept
    // for recovery.
    if (id <= 0)
        return id;
    computeResults(a);
    if (kind == kKindDynamic)
        a.phaseTimes = {};
    return id;
}

namespace {

// The images of a stored step as the current acquisition (kind 1, its N and foot).
bool loadStep(int32_t id)
{
    AcquisitionTables *tables = openTables();
    const auto step =
        tables != nullptr && tables->stepTableOpen() ? tables->findStep(id) : std::nullopt;
    if (!step)
        return false;
    TAcqui &a = currentAcquisition();
    // Loading clears the current acquisition but keeps its frequency, and takes the geometry of
    // the plate connected now.
    beginRoutine(a, kKindDynamic, a.frequencyHz, step->imageCount);
    a.noiseThreshold = noiseThresholdFor(a.plate.typeNumber);
    a.footSelection = step->foot;
    a.images = step->data;
    const qsizetype expected = qsizetype(imagesInStream(kKindDynamic, a.imageCount)) * a.imageSize;
    // A row shorter than its images plus their maxima is filled up with zeros, so that later code
    // can address each of them without going past the end.
    if (a.images.size() < expected)
        a.images.append(QByteArray(expected - a.images.size(), '\0'));
    a.valid = true;
    return true;
}

int32_t assembleSteps(int32_t leftId, int32_t rightId)
{
    AcquisitionTables *tables = openTables();
    const auto left = tables->findStep(leftId);
    const auto right = tables->findStep(rightId);
    if (!left)
        return VT_ERR_NO_STEP;
    if (!right) {
        showError(QStringLiteral("Unable to find 2nd record\n\rEnregistrement 2 introuvable"));
        return VT_ERR_NO_STEP;
    }
    TAcqui &a = currentAcquisition();
    const int size = plate().imageSize();
    // The shorter step decides: counts of 300 and 280 give 140 images per foot. A step fills only
    // the first half of its stream, hence the division by two.
    const int perFoot = std::min(left->imageCount, right->imageCount) / 2;
    const qsizetype half = qsizetype(perFoot) * size;
    if (perFoot <= 0 || left->data.size() < half || right->data.size() < half)
        return VT_ERR_NO_STEP;
    beginRoutine(a, kKindDynamic, a.frequencyHz, 2 * perFoot);
    a.noiseThreshold = noiseThresholdFor(a.plate.typeNumber);
    std::vector<uint8_t> stream(size_t(2 * perFoot + 2) * size_t(size), 0);
    std::memcpy(stream.data(), left->data.constData(), size_t(half));
    // Both steps are read from the start of their own stream, whichever foot they carry. The
    // second one goes to the second half of the new stream.
    std::memcpy(stream.data() + half, right->data.constData(), size_t(half));
    a.imageCount = trimTwoFootRecording(stream, a.imageCount, size, a.noiseThreshold);
    normaliseImages(stream.data(), a.imageCount, size, a.imageCount);
    a.images = QByteArray(reinterpret_cast<const char *>(stream.data()), qsizetype(stream.size()));
    a.valid = true;
    writeMaximumImages(imageAt(a, 0), kKindDynamic, a.imageCount, size);
    // Stored as a new acquisition: the two steps remain in their table.
    return saveVerified(a);
}

int32_t saveStepSequence(int32_t id)
{
    qCDebug(lcPodo).noquote() << QStringLiteral("save idx ") << id;
    if (!loadStep(id))
        return VT_ERR_NO_STEP;
    TAcqui &a = currentAcquisition();
    a.kind = kKindSteps;
    // The length is set for the new kind first, and then the maximum images are written again,
    // because they depend on the kind as well as on the count.
    a.images.resize(qsizetype(imagesInStream(kKindSteps, a.imageCount)) * a.imageSize);
    writeMaximumImages(imageAt(a, 0), kKindSteps, a.imageCount, a.imageSize);
    a.valid = true;
    return saveVerified(a);
}

int32_t setFoot(int32_t id, int32_t from, int32_t to)
{
    AcquisitionTables *tables = openTables();
    auto step = tables->findStep(id);
    if (!step)
        return VT_ERR_NO_STEP;
    // A step that is not on the expected foot is left as it is and still reported as done, so
    // repeating the call does no harm.
    if (step->foot != from)
        return VT_OK;
    return tables->setStepFoot(id, to) ? VT_OK : VT_ERR_NO_STEP;
}

} // namespace

// Captures one step of a series, scales it, recognises its foot, fills the caller's record list
// and stores the row in the step table. Unlike a full acquisition it leaves the idle flag down on
// success, so the series counts as running between two calls.
int32_t createStepDyn(bool firstStep, float weight, uint8_t *foot, VTRecordList *results,
                      bool noDialog)
{
    auto &st = state();
    // A series of steps keeps the idle flag down: only a running export makes this busy.
    if (st.acquisitionExportRunning.load())
        return VT_BUSY;
    const AcquisitionScope running;
    TPlate &p = plate();
    const bool quadrix = isQuadrix(p.typeNumber());
    // The plate is not started here: a QUADRIX must already be measuring when the call comes, and
    // the models outside these two families are refused.
    if (!(quadrix && p.measuring()) && !isHvlFamily(p.typeNumber()))
        return VT_ERR_PODO_PLATE_SILENT;
    AcquisitionTables *tables = openTables();
    // Tested before the operator steps on the plate, since the step could not be stored otherwise.
    if (tables == nullptr || !tables->stepTableOpen())
        return VT_ERR_STEP_NOT_CAPTURED;
    st.acquisitionIdle = false;
    st.paused = false;
    st.validated = true;
    TAcqui &a = currentAcquisition();
    const uint8_t threshold = noiseThresholdFor(p.typeNumber());

    TfmParamDyn *dialog = dynamicDialog();
    if (firstStep && !noDialog && dialog != nullptr) {
        // Called with noDialog only to hide and disable the video box. The dialog itself is run on
        // the next line.
        askParameters(dialog, true, false, false);
        if (dialog->execute() != QDialog::Accepted) {
            if (quadrix)
                p.stopMeasuring();
            return VT_ERR_PARAMS_CANCELLED;
        }
        // Kept for the later steps, which show no dialog and so record with the same values.
        engine().dynamic =
            DynamicValues{dialog->frequency(), dialog->durationS(), dialog->imageCount(), false};
    }
    SavedDisplay saved;
    saved.switchOff({kOptionSplit1, kOptionSplit2, kOptionSplit3}, true);
    struct Finish
    {
        SavedDisplay &saved;
        ~Finish()
        {
            saved.restore();
            config().display.set(kOptionStepDisplay, true);
        }
    } finish{saved};

    const DynamicValues v = dynamicValues();
    // The stream has room for two feet although only its first half is filled. The second half
    // stays blank, which gives a step the same layout as a two-foot acquisition.
    beginRoutine(a, kKindDynamic, v.frequencyHz, 2 * v.imagesPerFoot);
    a.noiseThreshold = threshold;
    a.weight = weight;
    engine().video = false;
    if (a.imageCount <= 0)
        return VT_ERR_STEP_NOT_CAPTURED;
    allocateStream(a, a.imageCount + 2);

    if (isHvlFamily(p.typeNumber())) {
        // Two images are read and thrown away before the wait for contact, so the step does not
        // begin with them. Their failures are not looked at, since the capture tests its own
        // reads.
        std::vector<uint8_t> discard(size_t(a.imageSize));
        for (int i = 0; i < 2; ++i) {
            readOne(discard.data(), 1);
            if (config().values.cpu.overlap)
                sleepMs(config().values.cpu.readTimeoutMs);
        }
    }
    Capture outcome = Capture::Done;
    bool accepted = false;
    guardedRoutine(a, [&] {
        accepted =
            captureStep(a, 0, int(std::lround(v.durationS * 1000.0)), false, false, &outcome);
    });
    // False after a device failure or a stop, and also when the routine threw, because the
    // assignment was then never reached.
    if (!accepted)
        return VT_ERR_STEP_NOT_CAPTURED;
    // Every step of a series keeps the scale of the first, so that steps compare.
    if (firstStep) {
        // A largest cell of 100 gives 0.85 × 255 / 100 = 2.1675, which brings that cell to about
        // 217. An empty step uses 0.85 alone and so avoids the division by zero.
        const uint8_t largest = largestCell(imageAt(a, 0), a.imageCount, a.imageSize);
        engine().stepScale = largest == 0 ? kStepScaleShare : kStepScaleShare * 255.0 / largest;
    }
    // Done before the maxima, the results and the stored row, so that all of them are on the same
    // scale.
    scaleCells(imageAt(a, 0), a.imageCount, a.imageSize, engine().stepScale);
    writeMaximumImages(imageAt(a, 0), kKindDynamic, a.imageCount, a.imageSize);
    computeResults(a);
    const int32_t recognised = engine().calls.recogniseFoot ? engine().calls.recogniseFoot(a) : 0;
    a.footSelection = recognised;
    if (foot != nullptr)
        *foot = uint8_t(recognised);

    std::vector<std::vector<uint8_t>> records;
    // Only the first half holds the step, so 300 images give 150 records, one for each captured
    // image.
    for (int i = 0; i < a.imageCount / 2; ++i) {
        StepImageRecord r;
        if (engine().calls.stepImageRecord)
            r = engine().calls.stepImageRecord(a, i);
        qCDebug(lcPodo) << r.meanPressure;
        // The record is copied out as its raw bytes. Its layout in memory is therefore what the
        // reader of the list receives, and changing a field changes that format.
        const auto *bytes = reinterpret_cast<const uint8_t *>(&r);
        records.emplace_back(bytes, bytes + sizeof r);
    }
    recordListAppend(results, std::move(records));

    StepRow row;
    row.imageCount = a.imageCount;
    row.foot = recognised;
    row.data = a.images;
    int32_t id = -1;
    try {
        id = tables->insertStep(row);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("VTCreateStepDyn : ") + QString::fromUtf8(e.what()));
        return VT_ERR_STEP_NOT_CAPTURED;
    }
    const auto back = tables->findStep(id);
    // The row counts only if it reads back with the same bytes. Otherwise it is deleted again, so
    // that no damaged step remains in the table.
    if (!back || back->data != row.data) {
        tables->deleteStep(id);
        return VT_ERR_STEP_NOT_CAPTURED;
    }
    a.id = id;
    // The routine leaves the flag false, and it is set only now that the row is known to be
    // stored.
    a.valid = true;
    return id;
}

// The first step must exist for every operation. The second identifier is used only when two steps
// are assembled, and is checked there.
int32_t modifyStepDyn(int32_t operation, int32_t id, int32_t secondId)
{
    if (state().acquisitionExportRunning.load())
        return VT_BUSY;
    const AcquisitionScope running;
    AcquisitionTables *tables = openTables();
    if (tables == nullptr || !tables->stepTableOpen() || !tables->findStep(id))
        return VT_ERR_NO_STEP;
    int32_t result = VT_ERR_NO_STEP;
    switch (operation) {
    case kStepDelete:
        result = tables->deleteStep(id) ? VT_OK : VT_ERR_NO_STEP;
        break;
    case kStepToRight:
        result = setFoot(id, kFootLeft, kFootRight);
        break;
    case kStepToLeft:
        result = setFoot(id, kFootRight, kFootLeft);
        break;
    case kStepLoad:
        result = loadStep(id) ? VT_OK : VT_ERR_NO_STEP;
        break;
    case kStepAssemble:
        result = assembleSteps(id, secondId);
        break;
    case kStepSaveSequence:
        result = saveStepSequence(id);
        break;
    default:
        // Leaves at once, without the results being computed again.
        return VT_ERR_NO_STEP;
    }
    TAcqui &a = currentAcquisition();
    // Also runs after a deletion or a change of foot, which do not load anything: the results are
    // then those of whatever acquisition is current.
    if (a.valid)
        computeResults(a);
    return result;
}

bool readStaticImage(TAcqui &acquisition)
{
    // Works on the acquisition given by the caller, which need not be the current one, and neither
    // centres nor stores it.
    beginRoutine(acquisition, kKindStatic, 0, 1);
    acquisition.noiseThreshold = noiseThresholdFor(plate().typeNumber());
    return readSingleImage(acquisition, config().values.nbScan);
}

int32_t setParamAcq(int32_t kind, int32_t durationS, int32_t frequencyHz)
{
    if (kind == kKindDynamic || kind == kKindSteps) {
        // The image count follows from the other two: 3 s at 100 images per second gives 300 per
        // foot.
        engine().dynamic = DynamicValues{frequencyHz, durationS, durationS * frequencyHz, false};
        if (TfmParamDyn *d = dynamicDialog()) {
            // The dialog is brought in line as well, so that it shows these values when it next
            // opens.
            d->setParameters(frequencyHz, durationS, durationS * frequencyHz);
            if (auto *box = d->findChild<QCheckBox *>(QStringLiteral("chkVideo")))
                box->setChecked(false);
        }
        return VT_OK;
    }
    if (kind == kKindPositional) {
        // This call has no argument for the scans, so a fixed number is used. It does not enter
        // the image count, which stays duration times frequency.
        constexpr int kScansPerImage = 10;
        engine().positional = PositionalValues{frequencyHz, durationS, durationS * frequencyHz,
                                               kScansPerImage, false};
        if (TfmParamPos *d = positionalDialog()) {
            if (auto *box = d->findChild<QCheckBox *>(QStringLiteral("chkVideo")))
                box->setChecked(false);
        }
        return VT_OK;
    }
    return VT_ERR_BAD_ARGUMENT;
}

} // namespace vt::podo

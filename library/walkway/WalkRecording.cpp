#include "WalkRecording.h"

#include "AcquisitionResults.h"
#include "AcquisitionStore.h"
#include "AcquisitionTables.h"
#include "ColorScale.h"
#include "Config.h"
#include "ImageMoves.h"
#include "ImageSequence.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "Notify.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PodoAcquisition.h"
#include "PressureDrawing.h"
#include "QtHost.h"
#include "RecordList.h"
#include "TfmParamDyn.h"
#include "TfmParamPos.h"
#include "TfmProgress.h"
#include "TrialStore.h"
#include "WalkBlocks.h"
#include "WalkResults.h"
#include "WindowBinding.h"
#include "veltra.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <thread>

namespace vt::walk {

namespace {

// The recording's steps go to the debug channel (category "veltra.walkrecord").
Q_LOGGING_CATEGORY(lcWalkRecord, "veltra.walkrecord")

using devices::Walkway;

// Acquisition kinds of the walkway.
constexpr int kKindPreviewImage = 3;
constexpr int kKindWalk = kKindSteps; // 5: a walk across the walkway
// Configuration: the static and preview recordings run at 40 images per second; walks and
// positional recordings pass 80 as their real-time value.
constexpr int kStaticRateHz = 40;
constexpr int kLiveValue = 80;
constexpr int kConfigurationC2 = 4;
// Firmware from this version on takes a walk's rates as codes (major × 100 + minor).
constexpr int32_t kCodedRatesFirmware = 200;
constexpr int kCodedRecordingRate = 200;
constexpr int kBaseRealTimeRate = 40;
// Display option that shows the walkway's tools.
constexpr int kOptionWalkway = 16;
// Display-mode byte while the walkway records: resolution factor 4.
constexpr uint8_t kRecordingDisplayMode = 4;
// Lanes cut out of the walkway for static and positional recordings.
constexpr int kLane64Columns = 64;
constexpr int kLane128Columns = 128;
constexpr int32_t kLane64Plate = 10;
constexpr int32_t kLane128Plate = 13;
// The walk's foot value in the step table.
constexpr int32_t kWalkFoot = 0;
// The identifier of a walk whose row is not written yet.
constexpr int32_t kUnsavedWalkId = 1;

void debugOut(const QString &text)
{
    qCDebug(lcWalkRecord).noquote() << text;
}

void debugOut(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        debugOut(QString::fromStdString(line));
}

struct WalkObject : ModuleState
{
    std::unique_ptr<TAcquiSX> current;
    WalkTiming timing;
};

WalkObject &walkModule()
{
    return moduleState<WalkObject>();
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint8_t noiseThreshold()
{
    return static_cast<uint8_t>(std::clamp(config().values.plate.hvlFilter, 0, 255));
}

// Frees the previous object and makes a new one on the walkway's description.
TAcquiSX &newWalkObject(int kind, float weight)
{
    auto &current = walkModule().current;
    current = std::make_unique<TAcquiSX>();
    TAcqui &a = current->acquisition;
    a.plate = devices::pressurePlate().description();
    a.imageSize = a.plate.imageSize;
    a.weight = weight;
    a.kind = static_cast<int16_t>(kind);
    a.noiseThreshold = noiseThreshold();
    return *current;
}

void freeWalkObject()
{
    walkModule().current.reset();
}

uint8_t *imageAt(QByteArray &images, int index, int imageSize)
{
    return reinterpret_cast<uint8_t *>(images.data()) +
           static_cast<size_t>(index) * static_cast<size_t>(imageSize);
}

void setFrequency(TAcqui &a, int frequencyHz)
{
    a.frequencyHz = frequencyHz;
    a.imagePeriodMs = frequencyHz < 1 ? 0.0 : 1000.0 / frequencyHz;
}

// --- parameters ---------------------------------------------------------------------------

// The real-time rate byte of a walk for firmware that takes codes.
int realTimeCode(int value)
{
    switch (value) {
    case 200:
        return 0;
    case 50:
        return 128;
    case 40:
        return 192;
    default:
        return 64;
    }
}

// Voltages, configuration and start of a recording; false when the walkway refused the
// configuration or the start (the voltages are told and the recording goes on).
bool configure(Walkway &w, int count, int value, int rate, int32_t mode)
{
    const WalkTiming &t = walkTiming();
    const bool walk = mode == devices::kWalkwayWalk;
    const auto offsets = [&](size_t group) {
        w.wait(t.deviceWaitMs);
        if (!w.setOffsets(group))
            debugOut(QStringLiteral("write V offset BAD"));
    };
    const auto electrodes = [&](size_t group) {
        w.wait(t.deviceWaitMs);
        if (!w.setElectrodes(group))
            debugOut(QStringLiteral("write V electrode BAD"));
    };
    if (walk) {
        offsets(devices::kWalkOffsets);
        electrodes(devices::kWalkElectrodes);
    } else {
        electrodes(devices::kStaticElectrodes);
        offsets(devices::kStaticOffsets);
    }
    w.wait(t.deviceWaitMs);

    const int c0 = w.memory().threshold;
    const int c1 = w.memory().modules - 1;
    const int c2 = kConfigurationC2;
    int c3 = value;
    int c4 = rate;
    if (walk) {
        int32_t firmware = -1;
        w.firmwareVersion(&firmware);
        w.wait(t.versionWaitMs);
        c3 = kBaseRealTimeRate;
        if (firmware >= kCodedRatesFirmware) {
            c4 = kCodedRecordingRate;
            c3 = kBaseRealTimeRate + realTimeCode(value);
        }
    }
    c3 = std::clamp(c3, 0, 255);
    c4 = std::clamp(c4, 0, 255);
    debugOut(QStringLiteral("seuils %1, F tps reel %2, F diff %3").arg(c0).arg(c3).arg(c4));
    if (!w.writeConfiguration(c2 * 1024 + c1 * 256 + c0, c4 * 256 + c3)) {
        debugOut(QStringLiteral("setparam WriteConfig error"));
        return false;
    }
    debugOut(QStringLiteral("nbImages %1, param1 %2, param2 %3").arg(count).arg(0).arg(mode));
    w.wait(t.startWaitMs);
    if (!w.start(count, mode)) {
        debugOut(QStringLiteral("setparam InitAcqui error"));
        return false;
    }
    w.wait(t.startWaitMs);
    return true;
}

// Sends the parameters of the object's kind; false when the walkway refused them.
bool sendParameters(Walkway &w, TAcquiSX &o)
{
    TAcqui &a = o.acquisition;
    a.id = -1;
    a.valid = false;
    a.imageSize = a.plate.imageSize;
    a.images.clear();
    const int rate = static_cast<int>(std::lround(a.frequencyHz));
    switch (a.kind) {
    case kKindStatic:
    case kKindPreviewImage:
        setFrequency(a, kStaticRateHz);
        a.imageCount = 1;
        return configure(w, kStaticRateHz, kStaticRateHz, kStaticRateHz, devices::kWalkwayLive);
    case kKindPositional:
        return configure(w, a.imageCount, kLiveValue, rate, devices::kWalkwayLive);
    case kKindWalk:
        return configure(w, a.imageCount, kLiveValue, rate, devices::kWalkwayWalk);
    default:
        return true;
    }
}

// --- the recording ------------------------------------------------------------------------

TfmProgress *progressDialog()
{
    InitScope *scope = state().initScope.get();
    return scope != nullptr ? scope->progress.get() : nullptr;
}

bool cancelled(const TfmProgress *dialog)
{
    return state().acquisitionIdle.load() || (dialog != nullptr && dialog->cancelled());
}

enum class Wait { Reached, Cancelled, Stalled };

// Polls the walkway until it holds the object's N images, the count stalls (stallMs after
// the start without moving between two polls), the walkway stops answering or the
// recording is cancelled. The progress dialog shows the count (shown only when asked).
Wait waitForRecording(Walkway &w, TAcquiSX &o, int stallMs, bool showDialog)
{
    const WalkTiming &t = walkTiming();
    const int n = o.acquisition.imageCount;
    TfmProgress *dialog = progressDialog();
    if (dialog != nullptr) {
        dialog->setCancelled(false);
        dialog->showProgress(0, n);
        if (showDialog)
            dialog->show();
    }
    debugOut(QStringLiteral("nb img attendues %1").arg(n));
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer silence;
    silence.start();
    int count = 0;
    bool videoTimed = false;
    Wait outcome = Wait::Reached;
    while (count < n) {
        if (cancelled(dialog)) {
            outcome = Wait::Cancelled;
            break;
        }
        const int previous = count;
        devices::WalkwayStatus status;
        if (w.readStatus(&status)) {
            count = status.images;
            silence.restart();
        } else if (silence.elapsed() > t.silentMs) {
            debugOut(QStringLiteral("walkway silent"));
            outcome = Wait::Stalled;
            break;
        }
        if (dialog != nullptr) {
            dialog->stateLabel()->setText(status.state == devices::kWalkwayStateRecording
                                              ? QCoreApplication::translate("TAcquiSX", "Acqui")
                                              : QCoreApplication::translate("TAcquiSX", "Arret"));
            dialog->showProgress(std::min(count, n), n);
        }
        if (o.video && !videoTimed && count > 0) {
            videoTimed = true;
            postNotification(VT_MSG_VIDEO_TIMESTAMP, 1,
                             static_cast<intptr_t>(QDateTime::currentMSecsSinceEpoch()));
        }
        if (count >= n)
            break;
        if (clock.elapsed() > stallMs && count == previous) {
            outcome = Wait::Stalled;
            break;
        }
        processEvents();
        sleepMs(t.pollMs);
    }
    sleepMs(t.endWaitMs);
    if (dialog != nullptr && showDialog)
        dialog->hide();
    return outcome;
}

// Reads the walkway's blocks and rebuilds the object's N images (then, for a walk, turned
// to start on the left; a walk and a positional sequence get room for their maximum
// image). False, with the stream cleared, when anything of the hand-over fails.
bool readImages(Walkway &w, TAcquiSX &o)
{
    TAcqui &a = o.acquisition;
    devices::WalkwayStatus status;
    if (!w.readStatus(&status)) {
        debugOut(QStringLiteral("get image -1 "));
        return false;
    }
    if (a.kind == kKindPreviewImage && status.state != devices::kWalkwayStateLive) {
        debugOut(QStringLiteral("get image -2 "));
        return false;
    }
    int32_t infoSize = 0;
    int32_t dataSize = 0;
    if (!w.readCounters(&infoSize, &dataSize)) {
        debugOut(QStringLiteral("get image -3 "));
        return false;
    }
    if (infoSize <= 0 || dataSize <= 0) {
        debugOut(QStringLiteral("Size info %1, Size Data %2").arg(infoSize).arg(dataSize));
        return false;
    }
    a.imageSize = a.plate.imageSize;
    a.images.clear();
    const int n = a.imageCount;
    if (n < 1 || a.imageSize <= 0)
        return false;

    std::vector<uint8_t> info;
    std::vector<uint8_t> data;
    std::vector<std::string> diagnostics;
    const devices::BlockRead read = w.readBlocks(
        static_cast<size_t>(infoSize), static_cast<size_t>(dataSize), info, data, diagnostics);
    debugOut(diagnostics);
    if (read != devices::BlockRead::Done) {
        debugOut(QStringLiteral("strdx_Read_Data Error"));
        return false;
    }

    const bool withMaximum = a.kind == kKindWalk || a.kind == kKindPositional;
    QByteArray images(static_cast<qsizetype>(n + (withMaximum ? 1 : 0)) * a.imageSize, '\0');
    const std::span<uint8_t> cells(reinterpret_cast<uint8_t *>(images.data()),
                                   static_cast<size_t>(n) * static_cast<size_t>(a.imageSize));
    const Rebuilt rebuilt = rebuildImages(info, data, n, a.plate.columns, a.plate.rows, cells);
    debugOut(rebuilt.diagnostics);
    if (rebuilt.result != kImageRebuilt) {
        logLine(QStringLiteral("walkway: image %1 of %2 not rebuilt (%3), nothing kept")
                    .arg(rebuilt.failedImage)
                    .arg(n)
                    .arg(rebuilt.result));
        return false;
    }
    if (a.kind == kKindWalk &&
        turnWalkToTheLeft(cells, n, a.plate.columns, a.plate.rows, a.noiseThreshold))
        debugOut(QStringLiteral("walk turned to start on the left"));
    if (a.plate.normalise)
        podo::normaliseImages(cells.data(), n, a.imageSize, n);
    a.images = images;
    return true;
}

void writeMaximum(TAcqui &a)
{
    podo::writeMaximumImages(imageAt(a.images, 0, a.imageSize), a.kind, a.imageCount, a.imageSize);
}

// Cuts a lane of `width` columns out of the object's images: its plate becomes LANE64 or
// LANE128. False when the lane's plate row is missing.
bool cutLaneOf(TAcqui &a, int width, int images, const uint8_t *reference)
{
    AcquisitionTables *tables = openTables();
    const auto lane =
        tables ? tables->findPlate(width == kLane128Columns ? kLane128Plate : kLane64Plate)
               : std::nullopt;
    if (!lane)
        return false;
    const int columns = a.plate.columns;
    const int rows = a.plate.rows;
    const std::span<const uint8_t> all(reinterpret_cast<const uint8_t *>(a.images.constData()),
                                       static_cast<size_t>(a.images.size()));
    const std::span<const uint8_t> ref(reference, static_cast<size_t>(a.imageSize));
    const int start = laneStartColumn(ref, columns, rows, width, a.noiseThreshold);
    const std::vector<uint8_t> cut = cutLane(all, images, columns, rows, start, width);
    a.images =
        QByteArray(reinterpret_cast<const char *>(cut.data()), static_cast<qsizetype>(cut.size()));
    a.plate = *lane;
    a.plate.imageSize = width * lane->rows;
    a.imageSize = a.plate.imageSize;
    return true;
}

void centreLane(TAcqui &a, int first, int count, bool vertically)
{
    const podo::ImageGeometry g = podo::geometryOf(a);
    const uint8_t *last = imageAt(a.images, first + count - 1, a.imageSize);
    std::vector<uint8_t> ref(last, last + a.imageSize);
    const podo::ImageView view{ref.data(), g};
    if (vertically)
        podo::centreVertically(imageAt(a.images, first, a.imageSize), count, g, view,
                               a.noiseThreshold);
    podo::centreHorizontally(imageAt(a.images, first, a.imageSize), count, g, view,
                             a.noiseThreshold);
}

// Stores the object's recording as a new Data row; the new ID_Acq, VT_ERR_TRIAL_KEPT or
// VT_ERR_NOTHING_STORED.
int32_t storeRecording(TAcqui &a)
{
    DataRow row;
    row.kind = a.kind;
    row.imageCount = a.imageCount;
    row.imageSize = a.imageSize;
    row.plateType = a.plate.typeNumber;
    row.weight = a.weight;
    row.frequencyHz = a.frequencyHz;
    row.vp = a.vp;
    row.data =
        a.images.left(static_cast<qsizetype>(imagesInStream(a.kind, a.imageCount)) * a.imageSize);
    return storeAcquisitionRow(row);
}

// The recording becomes the library's current acquisition.
void makeCurrent(const TAcqui &recorded, int32_t id)
{
    TAcqui &current = currentAcquisition();
    current = recorded;
    current.id = id;
    current.valid = true;
    current.currentImage = 0;
    forgetGaitResults();
}

// The preview of static and positional recordings: the walkway's image of the moment,
// drawn until validated or cancelled.
void runPreview(Walkway &w, TAcquiSX &o)
{
    auto &st = state();
    TAcquiSX preview;
    preview.acquisition = o.acquisition;
    preview.acquisition.kind = kKindStatic;
    preview.acquisition.imageCount = 1;
    while (!st.acquisitionIdle.load() && !(st.validated.load() && !st.paused.load())) {
        if (readImages(w, preview)) {
            podo::drawLiveImage(
                reinterpret_cast<const uint8_t *>(preview.acquisition.images.constData()),
                preview.acquisition.plate, preview.acquisition.noiseThreshold);
        }
        while (st.paused.load() && !st.acquisitionIdle.load()) {
            processEvents();
            sleepMs(walkTiming().pollMs);
        }
        processEvents();
        sleepMs(walkTiming().pollMs);
    }
}

template <typename Dialog> bool askDialog(Dialog *dialog, bool videoAllowed)
{
    if (dialog == nullptr)
        return true;
    if (auto *box = dialog->template findChild<QCheckBox *>(QStringLiteral("chkVideo"))) {
        box->setVisible(true);
        box->setEnabled(videoAllowed);
    }
    return dialog->execute() == QDialog::Accepted;
}

bool videoTicked(QDialog *dialog)
{
    if (dialog == nullptr)
        return false;
    auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("chkVideo"));
    return box != nullptr && box->isVisible() && box->isChecked();
}

void eraseDrawing()
{
    if (QWidget *window = drawingWindow()) {
        const uint32_t c = colors::color(colors::kBackground);
        eraseWindow(window, QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c)));
    }
}

// Appends the per-foot records of contact (0 the first foot, 1 the second) of the current
// acquisition: VTResultSX's records for index 0; none with fewer than two contacts.
void appendFootResults(int contact, VTRecordList *list)
{
    const WalkResults *w = gaitResultsOf(currentAcquisition());
    if (w == nullptr || w->results.contactCount < 2 || contact >= w->results.contactCount)
        return;
    std::vector<std::vector<uint8_t>> records;
    for (const ResultRecord &foot : footRecords(w->results, contact, w->settings)) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(foot.fields.data());
        records.emplace_back(bytes, bytes + sizeof(foot.fields));
    }
    recordListAppend(list, std::move(records));
}

// Reloads the acquisition that was current before a recording that stored nothing.
void restorePrevious(int32_t previousId)
{
    if (previousId > 0 && loadAcquisition(previousId) > 0) {
        TAcqui &a = currentAcquisition();
        a.currentImage = std::max(a.imageCount - 1, 0);
    }
}

} // namespace

WalkTiming &walkTiming()
{
    return walkModule().timing;
}

TAcquiSX *walkObject()
{
    return walkModule().current.get();
}

// Sets the display-mode byte for as long as it lives, then puts the previous value back.
class DisplayModeSwitch
{
public:
    explicit DisplayModeSwitch(uint8_t mode) : m_previous(config().display.displayMode)
    {
        config().display.displayMode = mode;
    }
    ~DisplayModeSwitch() { restore(); }
    DisplayModeSwitch(const DisplayModeSwitch &) = delete;
    DisplayModeSwitch &operator=(const DisplayModeSwitch &) = delete;

    void restore()
    {
        if (m_active)
            config().display.displayMode = m_previous;
        m_active = false;
    }

private:
    uint8_t m_previous;
    bool m_active = true;
};

int32_t createOnWalkway(int32_t kind, float weight, int16_t *option, bool noDialog,
                        bool videoAllowed)
{
    auto &st = state();
    Walkway *w = devices::pressurePlate().walkway();
    if (w == nullptr)
        return VT_ERR_PODO_PLATE_SILENT;
    const int32_t previousId = currentAcquisition().valid ? currentAcquisition().id : -1;
    const auto failed = [&](int32_t code) {
        freeWalkObject();
        restorePrevious(previousId);
        return code;
    };
    st.acquisitionIdle = false;
    st.validated = false;
    TAcquiSX &o = newWalkObject(kind, weight);
    TAcqui &a = o.acquisition;
    InitScope *scope = st.initScope.get();

    // 2. The dialog of the kind.
    int durationS = 0;
    if (kind == kKindDynamic) {
        TfmParamDyn *dialog = scope != nullptr ? scope->paramDyn.get() : nullptr;
        if (!noDialog && !askDialog(dialog, videoAllowed))
            return failed(VT_ERR_PARAMS_CANCELLED);
        if (dialog != nullptr && !noDialog)
            podo::keepDynamicRecording(
                {dialog->frequency(), dialog->durationS(), dialog->imageCount()});
        st.validated = true; // walks have no preview
        a.kind = kKindWalk;
        const podo::DynamicRecording values = podo::nextDynamicRecording();
        setFrequency(a, values.frequencyHz);
        a.imageCount = values.frequencyHz * values.durationS;
        o.video = !noDialog && videoTicked(dialog);
    } else if (kind == kKindPositional) {
        TfmParamPos *dialog = scope != nullptr ? scope->paramPos.get() : nullptr;
        if (!noDialog && !askDialog(dialog, videoAllowed))
            return failed(VT_ERR_PARAMS_CANCELLED);
        setFrequency(a, dialog != nullptr ? dialog->imagesPerSecond() : 0);
        durationS = dialog != nullptr ? dialog->durationS() : 0;
        a.imageCount = 1;
        o.video = !noDialog && videoTicked(dialog);
    } else {
        a.imageCount = 1;
    }

    // 3-4. Parameters, then the walkway's tools on.
    if (!sendParameters(*w, o)) {
        debugOut(QStringLiteral("erreur send param acqui"));
        return failed(VT_ERR_PARAMS_CANCELLED);
    }
    if (o.video)
        postNotification(VT_MSG_VIDEO_START, 1, 0);
    config().display.set(kOptionWalkway, true);
    // The walkway's images are drawn at resolution factor 4 while it records; the host's
    // own factor comes back once the recording has ended, by every path.
    DisplayModeSwitch recordingMode(kRecordingDisplayMode);

    // 5-7. Preview of static and positional recordings, then the positional start.
    runPreview(*w, o);
    if (kind == kKindPositional && !st.acquisitionIdle.load()) {
        a.imageCount = a.frequencyHz * durationS;
        a.images.clear();
        if (a.imageCount < 1 || !w->start(a.imageCount, devices::kWalkwayWalk)) {
            debugOut(QStringLiteral("erreur send param acqui"));
            return failed(VT_ERR_PARAMS_CANCELLED);
        }
    }
    bool validated = !st.acquisitionIdle.load() && st.validated.load();
    if (!validated && o.video)
        postNotification(VT_MSG_VIDEO_END, 0, 0);

    // 8. The walkway records by itself: a walk must start before the stall limit.
    if (validated && (a.kind == kKindWalk || a.kind == kKindPositional)) {
        const int lengthMs =
            a.frequencyHz > 0 ? static_cast<int>(int64_t(a.imageCount) * 1000 / a.frequencyHz) : 0;
        const int limitMs = walkTiming().stallBaseMs + lengthMs;
        const Wait outcome = waitForRecording(*w, o, limitMs, true);
        validated = outcome == Wait::Reached;
        if (outcome == Wait::Stalled)
            showError(QCoreApplication::translate(
                          "TAcquiSX", "Le patient doit commencer la marche avant %1 sec")
                          .arg(limitMs / 1000));
    }
    recordingMode.restore();
    if (o.video)
        postNotification(VT_MSG_VIDEO_END, 0, 0);
    if (!validated) {
        w->stop();
        return failed(VT_ERR_CANCELLED);
    }

    // 11. The images.
    st.acquisitionIdle = true;
    QApplication::beep();
    eraseDrawing();
    bool valid = false;
    if (a.kind == kKindStatic) {
        w->stop();
        // A static recording whose image could not be read is not stored.
        if (readImages(*w, o) &&
            cutLaneOf(a, kLane64Columns, 1, imageAt(a.images, 0, a.imageSize))) {
            if (config().values.centerStatic)
                centreLane(a, 0, 1, false);
            setFrequency(a, 0);
            valid = true;
        }
    } else if (a.kind == kKindPositional) {
        if (readImages(*w, o)) {
            writeMaximum(a);
            const uint8_t *maximum = imageAt(a.images, a.imageCount, a.imageSize);
            const std::span<const uint8_t> max(maximum, static_cast<size_t>(a.imageSize));
            const int width = occupiedWidth(max, a.plate.columns, a.plate.rows, a.noiseThreshold) >=
                                      kLane64Columns
                                  ? kLane128Columns
                                  : kLane64Columns;
            if (cutLaneOf(a, width, a.imageCount + 1, maximum)) {
                centreLane(a, 0, a.imageCount + 1, true);
                writeMaximum(a);
                valid = true;
            }
        }
    } else if (a.kind == kKindWalk) {
        if (readImages(*w, o)) {
            writeMaximum(a);
            valid = true;
        }
    }
    config().display.set(kOptionWalkway, true);
    if (!valid)
        return failed(VT_ERR_NOT_ACQUIRED);

    // 12. Stored, then current.
    QApplication::beep();
    a.phaseTimes = {};
    a.vp = o.video ? 1 : 0;
    if (o.video && option != nullptr)
        *option = 1;
    const int32_t id = storeRecording(a);
    if (id <= 0) {
        logLine(QStringLiteral("VTCreate : walkway recording not stored"));
        restorePrevious(previousId);
        return id == VT_ERR_TRIAL_KEPT ? id : VT_ERR_NOT_ACQUIRED;
    }
    makeCurrent(a, id);
    return id;
}

int32_t createWalkSX(bool showDialog, float weight, VTRecordList *left, VTRecordList *right)
{
    auto &st = state();
    Walkway *w = devices::pressurePlate().walkway();
    if (w == nullptr)
        return VT_ERR_SX_NOT_CONFIGURED;
    st.acquisitionIdle = false;
    st.validated = false;
    TAcquiSX &o = newWalkObject(kKindWalk, weight);
    TAcqui &a = o.acquisition;

    // 2-3. The dynamic dialog without its video box, or the values last set.
    InitScope *scope = st.initScope.get();
    TfmParamDyn *dialog = scope != nullptr ? scope->paramDyn.get() : nullptr;
    if (showDialog && dialog != nullptr) {
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("chkVideo"));
        if (box != nullptr)
            box->setEnabled(false);
        const bool accepted = dialog->execute() == QDialog::Accepted;
        if (box != nullptr)
            box->setEnabled(true);
        if (!accepted) {
            freeWalkObject();
            return VT_SX_DIALOG_CANCELLED;
        }
        podo::keepDynamicRecording(
            {dialog->frequency(), dialog->durationS(), dialog->imageCount()});
    }
    const podo::DynamicRecording values = podo::nextDynamicRecording();
    setFrequency(a, values.frequencyHz);
    a.imageCount = values.frequencyHz * values.durationS;

    // 4. Parameters: a walk of no image cannot be asked for.
    if (a.imageCount < 1 || !sendParameters(*w, o)) {
        debugOut(QStringLiteral("erreur send param acqui"));
        freeWalkObject();
        return VT_ERR_SX_NOT_CONFIGURED;
    }

    // 5-6. The walkway records; the progress dialog's labels follow it, hidden.
    if (waitForRecording(*w, o, walkTiming().walkStallMs, false) != Wait::Reached) {
        w->stop();
        st.acquisitionIdle = true;
        return VT_ERR_SX_WALK_INCOMPLETE;
    }

    // 7. The images, their maximum; the results of the walk.
    st.acquisitionIdle = true;
    QApplication::beep();
    if (!readImages(*w, o))
        return VT_ERR_SX_IMAGES_NOT_READ;
    writeMaximum(a);
    makeCurrent(a, kUnsavedWalkId);
    if (left != nullptr)
        appendFootResults(0, left);
    if (right != nullptr)
        appendFootResults(1, right);

    // 9. The walk in the step table, read back before it counts.
    QApplication::beep();
    AcquisitionTables *tables = openTables();
    StepRow row;
    row.imageCount = a.imageCount;
    row.foot = kWalkFoot;
    row.data = a.images;
    int32_t id = -1;
    if (tables != nullptr && tables->stepTableOpen()) {
        try {
            id = tables->insertStep(row);
            const auto back = tables->findStep(id);
            if (!back || back->data != row.data) {
                tables->deleteStep(id);
                id = -1;
            }
        } catch (const std::exception &e) {
            logLine(QStringLiteral("VTCreateWalkSX : ") + QString::fromUtf8(e.what()));
            id = -1;
        }
    }
    if (id <= 0) {
        // The walk is a patient's recording: kept as an acquisition of Data, or in a
        // recovery file, rather than lost.
        const int32_t kept = storeRecording(a);
        logLine(QStringLiteral("VTCreateWalkSX : walk not written to the step table, kept as "
                               "acquisition %1")
                    .arg(kept));
        return kept == VT_ERR_NOTHING_STORED ? VT_ERR_SX_IMAGES_NOT_READ : VT_ERR_TRIAL_KEPT;
    }
    currentAcquisition().id = id;
    currentAcquisition().valid = true;
    return id;
}

int32_t readTension()
{
    Walkway *w = devices::pressurePlate().walkway();
    if (w == nullptr)
        return VT_ERR_SX_NO_WALKWAY;
    newWalkObject(kKindWalk, currentAcquisition().weight);
    w->wait(w->link().settings().waitMs);
    return w->readVoltages() ? VT_OK_TENSION_READ : VT_ERR_SX_VOLTAGES_DEFAULT;
}

void registerModule()
{
    podo::setWalkwayRecording(createOnWalkway);
    ModuleSteps steps;
    steps.name = "walkway recording";
    vt::registerModule(std::move(steps));
}

} // namespace vt::walk

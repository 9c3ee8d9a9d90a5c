#include "AcqCouplage.h"

#include "AcqPosturo.h"
#include "Config.h"
#include "LibraryState.h"
#include "Modules.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PlatePosturo.h"
#include "SampleCount.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace vt::podo {

namespace {

using Clock = std::chrono::steady_clock;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               Clock::now().time_since_epoch())
        .count();
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Images between two reads of the force plate, and the time one image is expected to take
// before any was measured: at 40 Hz, otherwise.
constexpr int32_t kChunkAt40Hz = 30;
constexpr int32_t kChunkOtherwise = 20;
// A serial plate is read in large blocks; the chunk then spans more images.
constexpr int32_t kSerialReadBytes = 2048;
constexpr double kSerialChunkFactor = 2.5;
// Poll intervals outside 1 .. kLongestPollMs are not kept.
constexpr int32_t kLongestPollMs = 600;
// Once every image is taken, the force plate is read every this many ms.
constexpr int32_t kTailPollMs = 30;
// A recording that receives no byte for this long has lost its force plate.
constexpr int kSilenceLimitMs = 2500;
// After the worker is parked, the frames still on their way are collected for at most
// this long (plus three frame periods).
constexpr int kTailCollectMs = 300;
// The force plate settles after a cancelled trial or one at 5 Hz before the halt.
constexpr int kSettleBeforeHaltMs = 800;
constexpr int kSlowFrequencyHz = 5;
constexpr int kFastFrequencyHz = 40;

struct WorkerHolder : ModuleState
{
    std::unique_ptr<TAcqCouplage> worker;
};

std::unique_ptr<TAcqCouplage> &workerSlot()
{
    return moduleState<WorkerHolder>().worker;
}

bool streamsContinuously(const devices::TPlate &plate)
{
    const PlateModel *m = plateModel(plate.typeNumber());
    return m != nullptr && m->reading == PlateReading::QuadrixWindow;
}

} // namespace

TAcqCouplage::TAcqCouplage(devices::TPlatePosturo &forcePlate, devices::TPlate &pressurePlate)
    : m_forcePlate(forcePlate), m_pressurePlate(pressurePlate)
{
    m_thread = std::thread([this] { run(); });
    logLine(QStringLiteral("TH_Couplage - thread creation"));
}

TAcqCouplage::~TAcqCouplage()
{
    {
        std::lock_guard lock(m_mutex);
        m_terminate = true;
        m_runRequested = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_forcePlate.platePresent.load()) {
        m_forcePlate.shutDown();
        m_forcePlate.releaseFrameBuffer();
    }
    if (!m_quietEnd)
        logLine(QStringLiteral("TH_Couplage - thread destroyed"));
}

int32_t TAcqCouplage::framesWanted() const
{
    const int32_t n = m_expected.load();
    return m_halveFrames ? 2 * n : n;
}

int32_t TAcqCouplage::start(int32_t durationMs, int32_t frequencyHz, bool withPressurePlate,
                            uint8_t threshold)
{
    m_status = 0;
    m_cancel = false;
    m_images.store(0, std::memory_order_release);
    m_frames.store(0, std::memory_order_release);
    m_expected = 0;
    m_final.clear();
    m_imageStream.clear();
    if (frequencyHz <= 0 || durationMs < 0 || durationMs > kMaxCoupledMs) {
        m_status = kBadParameters;
        return kBadParameters;
    }
    m_frequencyHz = frequencyHz;
    m_durationMs = durationMs;
    m_withPressurePlate = withPressurePlate;
    m_threshold = threshold;
    const int32_t n = samplesForDuration(durationMs, frequencyHz);
    for (auto &values : m_forcePlate.rawSensors) {
        values.clear();
        values.reserve(static_cast<size_t>(n));
    }

    const auto &tuning = config().values.platePosturo;
    m_chunkLength = frequencyHz == kFastFrequencyHz ? kChunkAt40Hz : kChunkOtherwise;
    m_msPerImage = frequencyHz == kFastFrequencyHz ? tuning.freqAcq40Hz : tuning.freqAcq5Hz;
    int32_t poll = n > 0 ? static_cast<int32_t>((durationMs - n * m_msPerImage) / n) : 1;
    if (poll < 1 || poll > kLongestPollMs)
        poll = 1;
    m_pollMs = poll;

    m_continuousMode = withPressurePlate && streamsContinuously(m_pressurePlate);
    if (m_continuousMode && m_pressurePlate.startMeasuring() != devices::kMeasuringOk)
        return kPressurePlateFailed;
    m_imageSize = m_pressurePlate.imageSize();

    auto &fp = m_forcePlate;
    if (!fp.platePresent)
        return VT_ERR_PLATE_ABSENT;
    if (fp.portOpen) {
        fp.configurePort(false);
    } else if (!fp.openPort() || !fp.configurePort(false)) {
        return VT_ERR_PORT_CLOSED;
    }
    fp.frequencyHz = frequencyHz;
    fp.durationMs = durationMs;
    m_halveFrames = fp.serial() && frequencyHz == kSlowFrequencyHz;
    if (fp.serial()) {
        m_chunkLength = static_cast<int32_t>(m_chunkLength * kSerialChunkFactor);
        fp.readChunkBytes = kSerialReadBytes;
    } else {
        fp.readChunkBytes = m_chunkLength * devices::kFrameBytes;
    }
    const int32_t sent = fp.startRecording(kMaxCoupledMs);
    if (sent == devices::kUnsupportedFrequency) {
        m_status = kBadParameters;
        return kBadParameters;
    }
    if (sent <= 0)
        return VT_ERR_PORT_CLOSED;

    // The host may change the mat's settings while the worker reads it.
    if (withPressurePlate)
        m_pressurePlate.freezeCorrections();
    m_expected = n;
    m_chunkCounter = 0;
    m_imageStream.assign(static_cast<size_t>(n) * static_cast<size_t>(std::max(m_imageSize, 0)),
                         0);
    m_startMs = nowMs();
    m_lastDataMs = m_startMs;
    {
        std::lock_guard lock(m_mutex);
        m_runRequested = true;
    }
    m_wake.notify_all();
    return VT_OK;
}

int32_t TAcqCouplage::framesAsSamples() const
{
    int32_t f = m_forcePlate.frameTotal.load();
    if (f > 1)
        f -= 1;
    return f;
}

void TAcqCouplage::run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_parked = true;
            m_wake.notify_all();
            m_wake.wait(lock, [this] { return m_runRequested || m_terminate; });
            if (m_terminate)
                return;
            m_parked = false;
        }
        posturo::raiseThreadPriority();
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                // The poll interval; a stop request ends the wait at once.
                m_wake.wait_for(lock, std::chrono::milliseconds(m_pollMs.load()),
                                [this] { return !m_runRequested || m_terminate; });
                if (!m_runRequested || m_terminate)
                    break;
            }
            turn();
        }
    }
}

void TAcqCouplage::turn()
{
    if (m_cancel.load() || m_status.load() != 0)
        return;
    const int32_t n = m_expected.load();
    if (m_chunkCounter >= m_chunkLength) {
        m_chunkCounter = 0;
        readForcePlate();
        if (m_status.load() != 0)
            return;
    }
    const int32_t taken = m_images.load(std::memory_order_relaxed);
    if (taken >= n) {
        // Every image is in: the force plate is read on every turn until the trial ends.
        m_chunkCounter = m_chunkLength;
        m_pollMs = kTailPollMs;
        return;
    }
    takeImage(taken);
    m_images.store(taken + 1, std::memory_order_release);
    ++m_chunkCounter;
    pace(taken + 1);
}

void TAcqCouplage::readForcePlate()
{
    const int32_t read = m_forcePlate.readChunk();
    const int64_t now = nowMs();
    m_frames.store(framesAsSamples(), std::memory_order_release);
    if (read > 0) {
        m_lastDataMs = now;
    } else if (now - m_lastDataMs > kSilenceLimitMs
               && m_forcePlate.frameTotal.load() < framesWanted()) {
        // The force plate stopped talking: the trial cannot complete.
        m_status = kHaltFailed;
        m_cancel = true;
        state().acquisitionIdle = true;
        return;
    }
    if (m_withPressurePlate && m_images.load(std::memory_order_relaxed) > 0 && lastImageEmpty()) {
        // Nobody stands on a mat that reads nothing: the mat has failed.
        m_status = kPressurePlateFailed;
        m_cancel = true;
        state().acquisitionIdle = true;
    }
}

bool TAcqCouplage::lastImageEmpty() const
{
    const int32_t last = m_images.load(std::memory_order_relaxed) - 1;
    if (last < 0 || m_imageSize <= 1)
        return false;
    const auto first = m_imageStream.begin() + static_cast<std::ptrdiff_t>(last) * m_imageSize;
    // Cell 0 does not count: some mats hold a marker there.
    return std::none_of(first + 1, first + m_imageSize,
                        [this](uint8_t v) { return v > m_threshold; });
}

void TAcqCouplage::takeImage(int32_t index)
{
    if (m_imageSize <= 0)
        return;
    uint8_t *image = m_imageStream.data() + static_cast<size_t>(index) * size_t(m_imageSize);
    if (!m_withPressurePlate)
        return; // the stream is zeroed
    if (m_pressurePlate.readImage(image, 1) != devices::kImageRead)
        std::fill(image, image + m_imageSize, kFailedReadValue);
}

void TAcqCouplage::pace(int32_t taken)
{
    // Image k is due at k × duration / n from the start: the wait before the next image
    // is what is left of its time after this turn's work.
    const int32_t n = m_expected.load();
    const int64_t dueMs = m_startMs + static_cast<int64_t>(m_durationMs) * taken / n;
    const int64_t wait = dueMs - nowMs();
    m_pollMs = static_cast<int32_t>(std::clamp<int64_t>(wait, 0, kLongestPollMs));
}

void TAcqCouplage::park()
{
    std::unique_lock lock(m_mutex);
    m_runRequested = false;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return m_parked; });
}

int32_t TAcqCouplage::stop(bool cancelled)
{
    const int64_t t0 = nowMs();
    park();
    m_pressurePlate.thawCorrections();
    logLine(QStringLiteral("***** Stop %1").arg(nowMs() - t0));
    if (cancelled)
        m_cancel = true;
    const bool cancel = m_cancel.load();
    const int32_t status = m_status.load();
    if (status == kHaltFailed)
        logLine(QStringLiteral("ReceiveThAcqPosturo error code %1").arg(status));
    else if (status == kPressurePlateFailed)
        logLine(QStringLiteral("fsrusb acq : buffer podo vide"));

    int32_t result = VT_OK;
    if (m_continuousMode && m_pressurePlate.stopMeasuring() != devices::kMeasuringOk)
        result = kPressurePlateFailed;

    auto &fp = m_forcePlate;
    if (!cancel) {
        // The frames of the last samples may still be on the line: collect them before the
        // halt command clears the line. Two frames open every recording.
        const int32_t wanted = framesWanted() + 2;
        const int64_t deadline = nowMs() + kTailCollectMs + 3000 / std::max(m_frequencyHz, 1);
        while (fp.frameTotal.load() < wanted && nowMs() < deadline) {
            if (fp.readChunk() <= 0)
                sleepMs(5);
        }
    }
    if (cancel || m_frequencyHz == kSlowFrequencyHz)
        sleepMs(kSettleBeforeHaltMs);
    if (fp.halt() != VT_OK) {
        fp.purge();
        result = kHaltFailed;
    }
    fp.purge();
    m_frames.store(framesAsSamples(), std::memory_order_release);

    if (cancel) {
        fp.releaseFrameBuffer();
        return status != 0 ? status : kCancelledNoError;
    }
    if (result != VT_OK) {
        fp.releaseFrameBuffer();
        return result;
    }
    float load = 0.0f;
    fp.decodeRecording(m_final, false, &load);
    fp.releaseFrameBuffer();
    const size_t n = static_cast<size_t>(m_expected.load());
    if (m_final.size() / 2 > n)
        m_final.resize(n * 2);
    if (m_final.empty()) {
        m_status = kDecodeFailed;
        logLine(QStringLiteral("DeBufferizage error code %1").arg(kDecodeFailed));
        return kDecodeFailed;
    }
    return VT_OK;
}

TAcqCouplage *couplingWorker()
{
    return workerSlot().get();
}

void createCouplingWorkerAtInit(bool posturographyMode)
{
    if (posturographyMode)
        return;
    logLine(QStringLiteral("create AcqCouplag"));
    workerSlot() = std::make_unique<TAcqCouplage>(devices::forcePlate(), devices::pressurePlate());
}

void releaseCouplingWorkerAtExit()
{
    workerSlot().reset();
}

void releaseCouplingWorkerAtUnload()
{
    if (workerSlot())
        workerSlot()->setQuietEnd();
    workerSlot().reset();
}

} // namespace vt::podo

/*
 * Runs a posturography trial on two threads. The GUI thread calls start(), which resets the
 * counters, sizes the buffers, sets up the plate and wakes the worker. The worker polls the plate,
 * turns the frame total into a sample count and, for a live view, publishes decoded samples.
 * stop() parks the worker before it touches the frame buffer, collects the last frames, halts the
 * plate and decodes the whole recording. The module steps at the end create the worker at init and
 * destroy it at exit.
 */
#include "AcqPosturo.h"

#include "FileModes.h"
#include "LibraryState.h"
#include "Modules.h"
#include "PosturoState.h"
#include "SampleCount.h"
#include "Config.h"
#include "ForcePlateCodec.h"
#include "PlatePosturo.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <pthread.h>
#include <sched.h>

namespace vt::posturo {

namespace {

using Clock = std::chrono::steady_clock;

// Steady time, so a change of the system clock can neither fake a silent plate nor stretch the
// tail deadline in stop().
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


// Read sizes (bytes) and poll intervals (ms): a serial plate is read in large chunks,
// one frame at a time at 5 Hz, eight frames otherwise.
constexpr int32_t kSerialReadBytes = 2048;
constexpr int32_t kSerialPollMs = 200;
constexpr int32_t kSingleFrameBytes = 13;
// At 5 Hz a frame is due every 200 ms, so polling every 120 ms looks more often than frames
// arrive.
constexpr int32_t kSingleFramePollMs = 120;
// 8 x 13 bytes.
constexpr int32_t kEightFramesBytes = 104;
constexpr int32_t kEightFramesPollMs = 30;

// After the worker is parked, the frames still on their way are collected for at most
// this long (plus three frame periods).
constexpr int kTailCollectMs = 300;

// The worker, kept by the library state; destroyed before the force plate it reads.
struct WorkerHolder : ModuleState
{
    std::unique_ptr<TAcqPosturo> worker;
};

// Returns the slot by reference, so that init can fill it and exit can empty it.
std::unique_ptr<TAcqPosturo> &workerSlot()
{
    return moduleState<WorkerHolder>().worker;
}

} // namespace

void raiseThreadPriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // Not allowed without the real-time privilege: the thread keeps its priority.
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
        return;
}

// The thread starts in the body, once the mutex, condition variable and flags it uses exist. It
// parks at once and leaves the plate alone until start().
TAcqPosturo::TAcqPosturo(devices::TPlatePosturo &plate) : m_plate(plate)
{
    m_thread = std::thread([this] { run(); });
    logLine(QStringLiteral("TH_Posturo - thread creation"));
}

// The join comes before the plate is shut down, because a turn in progress may still be reading
// from it.
TAcqPosturo::~TAcqPosturo()
{
    {
        // Changed under the mutex so the worker cannot miss the wake-up between testing its
        // condition and going to sleep.
        std::lock_guard lock(m_mutex);
        m_terminate = true;
        m_runRequested = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_plate.shutDown();
    m_plate.releaseFrameBuffer();
    logLine(QStringLiteral("TH_Posturo - thread destroyed"));
}

int32_t TAcqPosturo::readSizeBytes() const
{
    return m_plate.readChunkBytes;
}

// Call it only while the worker is parked: the settings and vectors written here are plain members
// without a lock. The previous trial's results are cleared first, so they are gone even when this
// call fails.
int32_t TAcqPosturo::start(int32_t durationMs, int32_t frequencyHz, bool liveView)
{
    m_status = 0;
    m_cancel = false;
    m_acquired.store(0, std::memory_order_release);
    m_livePublished.store(0, std::memory_order_release);
    m_final.clear();
    m_storedCount = 0;
    m_storedDurationMs = 0;
    // Tested before the settings are stored. A duration of 0 or of exactly 409600 ms passes.
    if (frequencyHz <= 0 || durationMs < 0 || durationMs > kMaxRecordingMs) {
        m_status = kBadParameters;
        return kBadParameters;
    }
    m_frequencyHz = frequencyHz;
    m_durationMs = durationMs;
    m_liveView = liveView;
    const int32_t n = samplesForDuration(durationMs, frequencyHz);
    m_expected = n;
    // Two floats per sample, so 300 samples take 600 floats. Sizing it here means the worker never
    // reallocates the vector while the GUI thread reads it.
    m_live.assign(static_cast<size_t>(n) * 2, 0.0f);
    m_liveScratch.clear();
    m_liveScratch.reserve(static_cast<size_t>(n) * 2);
    m_lastLoad = 0.0f;
    for (auto &values : m_plate.rawSensors) {
        values.clear();
        values.reserve(static_cast<size_t>(n));
    }

    if (!m_plate.platePresent)
        return VT_ERR_PLATE_ABSENT;
    // A port left open by an earlier trial is only configured again; otherwise it is opened first,
    // and configuring is skipped if that fails.
    if (m_plate.portOpen) {
        m_plate.configurePort(liveView);
    } else if (!m_plate.openPort() || !m_plate.configurePort(liveView)) {
        return VT_ERR_PORT_CLOSED;
    }

    m_plate.frequencyHz = frequencyHz;
    m_plate.durationMs = durationMs;
    m_halveFrames = m_plate.serial() && frequencyHz == 5;
    // Serial is tested before the frequency, so a serial plate keeps its large reads at 5 Hz too.
    if (m_plate.serial()) {
        m_plate.readChunkBytes = kSerialReadBytes;
        m_pollMs = kSerialPollMs;
    } else if (frequencyHz == 5) {
        m_plate.readChunkBytes = kSingleFrameBytes;
        m_pollMs = kSingleFramePollMs;
    } else {
        m_plate.readChunkBytes = kEightFramesBytes;
        m_pollMs = kEightFramesPollMs;
    }

    // The plate is given the maximum duration, not the one asked for. The trial's own length is
    // kept by turn(), which stops reading once m_expected samples are in.
    const int32_t sent = m_plate.startRecording(kMaxRecordingMs);
    // Tested before the general failure, so that the caller gets a bad parameter and not a closed
    // port.
    if (sent == devices::kUnsupportedFrequency) {
        m_status = kBadParameters;
        return kBadParameters;
    }
    if (sent <= 0)
        return VT_ERR_PORT_CLOSED;

    // Restarts the silence clock before the worker wakes. With the time of an earlier trial, the
    // first empty read could already exceed the limit.
    m_lastDataMs = nowMs();
    {
        std::lock_guard lock(m_mutex);
        m_runRequested = true;
    }
    m_wake.notify_all();
    return VT_OK;
}

// Converts the frame total to samples: halved when the plate streams double, then less one. With
// halving, 100 frames give 50, then 49; without it, 100 give 99. A total of 1 stays 1.
int32_t TAcqPosturo::framesAsSamples() const
{
    int32_t f = m_plate.frameTotal.load();
    if (m_halveFrames)
        f /= 2;
    if (f > 1)
        f -= 1;
    return f;
}

// The outer loop parks between trials, the inner one polls during a trial. Termination also leaves
// the inner loop first and is then seen at the park wait.
void TAcqPosturo::run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_parked = true;
            m_wake.notify_all();
            m_wake.wait(lock, [this] { return m_runRequested || m_terminate; });
            if (m_terminate)
                return;
            // Cleared under the same lock that saw the request, so park() cannot take a worker
            // about to read for a parked one.
            m_parked = false;
        }
        // Done here because it acts on the calling thread, and repeated for each trial.
        raiseThreadPriority();
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                // The poll interval; a stop request ends the wait at once.
                m_wake.wait_for(lock, std::chrono::milliseconds(m_pollMs),
                                [this] { return !m_runRequested || m_terminate; });
                if (!m_runRequested || m_terminate)
                    break;
            }
            // Runs without the mutex, so stop() can post its request during a read; park() then
            // waits for this turn to end.
            turn();
        }
    }
}

// One poll. Once the samples are complete, or after a cancel or an error, it does nothing and the
// worker idles until stop() parks it.
void TAcqPosturo::turn()
{
    const int32_t n = m_expected.load();
    if (m_acquired.load() >= n || m_cancel.load() || m_status.load() != 0)
        return;
    const int32_t read = m_plate.readChunk();
    const int64_t now = nowMs();
    if (read > 0) {
        // Any byte restarts the 2500 ms limit. With the last data at 1000 ms, an empty read at
        // 3500 still passes and one at 3501 ends the trial.
        m_lastDataMs = now;
    } else if (now - m_lastDataMs > kSilenceLimitMs) {
        // The plate stopped talking: the recording cannot complete.
        m_status = devices::kReplyTooLong; // -4, the plate's link failed
        m_cancel = true;
        state().acquisitionIdle = true;
        return;
    }
    const int32_t acquired = std::min(framesAsSamples(), n);
    m_acquired.store(acquired, std::memory_order_release);
    if (m_liveView)
        decodeLive();
}

// Decodes the buffer from its start on each turn, then publishes only the new part.
void TAcqPosturo::decodeLive()
{
    m_liveScratch.clear();
    devices::DecodeSettings settings;
    settings.frequencyHz = m_frequencyHz;
    settings.durationMs = m_durationMs;
    settings.skipAlternate = m_halveFrames;
    float load = m_lastLoad.load();
    const size_t used = std::min(m_plate.frameBytes.load(), m_plate.frameBuffer.size());
    const int32_t result = devices::decodeFrames(
        m_plate.frameBuffer.data(), used, settings, m_plate.offsets, m_plate.calibration,
        [&](const devices::DecodedSample &s) {
            m_liveScratch.push_back(s.cop.xMm);
            m_liveScratch.push_back(s.cop.yMm);
            load = s.cop.load;
        });
    // Stored before the result is tested, so a failed decode still leaves the load of the last
    // good sample.
    m_lastLoad = load;
    if (result < 0) {
        // Nothing after this frame can be decoded: the trial ends here, and stop() keeps
        // the samples before it.
        m_status = kDecodeFailed;
        state().acquisitionIdle = true;
        return;
    }
    // Only samples beyond those already published are written: the GUI thread may be
    // reading the published ones.
    const size_t published = m_livePublished.load(std::memory_order_relaxed);
    // Capped at the size fixed by start(). With 26 floats decoded and 8 samples published, count
    // is 13 and floats 16 to 25 are copied.
    const size_t count = std::min(m_liveScratch.size(), m_live.size()) / 2;
    if (count <= published)
        return;
    std::copy(m_liveScratch.begin() + static_cast<std::ptrdiff_t>(published * 2),
              m_liveScratch.begin() + static_cast<std::ptrdiff_t>(count * 2),
              m_live.begin() + static_cast<std::ptrdiff_t>(published * 2));
    m_livePublished.store(count, std::memory_order_release);
}

// The acquire load pairs with the release store in decodeLive(), which makes the samples below
// count visible here.
size_t TAcqPosturo::copyLiveSamples(std::vector<float> &out) const
{
    const size_t count = m_livePublished.load(std::memory_order_acquire);
    out.assign(m_live.begin(), m_live.begin() + static_cast<std::ptrdiff_t>(count * 2));
    return count;
}

// Returns once the worker waits in its outer loop. If the worker had not yet woken for the trial,
// m_parked is still true and this returns at once.
void TAcqPosturo::park()
{
    std::unique_lock lock(m_mutex);
    m_runRequested = false;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return m_parked; });
}

int32_t TAcqPosturo::stop(bool cancelled)
{
    const int64_t t0 = nowMs();
    park();
    logLine(QStringLiteral("***** Stop %1").arg(nowMs() - t0));
    if (cancelled)
        m_cancel = true;
    // Read after parking, so a cancel set by the worker's last turn counts. A silent plate sets it
    // too; a failed live decode does not, and its trial is still decoded below.
    const bool cancel = m_cancel.load();
    const int32_t status = m_status.load();
    if (status == devices::kReplyTooLong)
        logLine(QStringLiteral("ReceiveThAcqPosturo error code %1").arg(status));
    else if (status == kDecodeFailed)
        logLine(QStringLiteral("DeBufferizage error code %1").arg(status));

    const int32_t acquired = m_acquired.load();
    if (!cancel && acquired > 0) {
        // The frames of the last samples may still be on the line: collect them before
        // the halt command clears the line. Two frames open every recording.
        int32_t wantedFrames = acquired + 2;
        // Doubled after adding the two opening frames: 49 samples need (49 + 2) x 2 = 102 frames.
        if (m_halveFrames)
            wantedFrames *= 2;
        // Three frame periods come on top: 300 + 600 = 900 ms at 5 Hz, 300 + 300 = 600 ms at 10
        // Hz.
        const int64_t deadline = nowMs() + kTailCollectMs + 3000 / std::max(m_frequencyHz, 1);
        while (m_plate.frameTotal.load() < wantedFrames && nowMs() < deadline) {
            if (m_plate.readChunk() <= 0)
                sleepMs(5);
        }
    }

    int32_t result = VT_OK;
    if (m_plate.halt() != VT_OK) {
        m_plate.purge();
        result = kHaltFailed;
    }
    sleepMs(8);
    m_plate.purge();

    // A cancel outranks a failed halt: the worker's status is returned if it has one.
    if (cancel) {
        m_plate.releaseFrameBuffer();
        return status != 0 ? status : kCancelledNoError;
    }
    if (result != VT_OK) {
        m_plate.releaseFrameBuffer();
        return result;
    }
    if (acquired == 0)
        return VT_OK;

    const bool saveSensor = config().values.saveSensor;
    if (saveSensor) {
        QFile log;
        if (platform::openDataFile(log, state().appFile(QStringLiteral("sensor.log")),
                                   QIODevice::WriteOnly | QIODevice::Truncate)) {
            const auto &o = m_plate.offsets;
            const auto &c = m_plate.calibration;
            log.write(QStringLiteral("Offset G-D-C\r\n%1;%2;%3\r\nCCalibration G-D-C\r\n"
                                     "%4;%5;%6\r\nSensors G-D-C\r\n")
                          .arg(o[0])
                          .arg(o[1])
                          .arg(o[2])
                          .arg(static_cast<double>(c[0]))
                          .arg(static_cast<double>(c[1]))
                          .arg(static_cast<double>(c[2]))
                          .toLatin1());
        }
    }
    // Passed in and out: the decoder starts from the last live load and may update it.
    float load = m_lastLoad.load();
    const int32_t decoded = m_plate.decodeRecording(m_final, saveSensor, &load);
    m_lastLoad = load;
    m_plate.releaseFrameBuffer();
    // The decoder stops at the first frame that is torn or holds foreign bytes, having
    // passed on the samples before it: those are the trial, shortened.
    const auto samples = static_cast<int32_t>(m_final.size() / 2);
    if (samples < acquired) {
        m_status = kDecodeFailed;
        logLine(QStringLiteral("DeBufferizage error code %1 : %2 samples of %3")
                    .arg(decoded < 0 ? decoded : kDecodeFailed)
                    .arg(samples)
                    .arg(acquired));
        if (samples == 0)
            return kDecodeFailed;
    }
    // The tail may add samples beyond the acquired count, and these are dropped: 52 decoded of 50
    // acquired keep 50, while 48 keep 48 and return kDecodedInPart.
    const int32_t kept = std::min(samples, acquired);
    m_final.resize(static_cast<size_t>(kept) * 2);
    m_storedCount = kept;
    // The duration the samples cover, also when the count was rounded from the one asked:
    // Duree x Frequence / 1000 gives the stored count back.
    m_storedDurationMs = durationForSamples(kept, m_frequencyHz);
    return kept < acquired ? kDecodedInPart : VT_OK;
}

TAcqPosturo *posturoWorker()
{
    return workerSlot().get();
}

// The trials are reset in every mode, the worker is created only in posturography mode.
void createWorkerAtInit(bool posturographyMode)
{
    resetTrials();
    if (!posturographyMode)
        return;
    logLine(QStringLiteral("create AcqPosturo"));
    workerSlot() = std::make_unique<TAcqPosturo>(devices::forcePlate());
}

// The worker goes first: its destructor joins the thread and shuts the plate down before the
// trials are reset.
void releaseWorkerAtExit()
{
    workerSlot().reset();
    resetTrials();
}

// The exit step ignores its options, since emptying a slot that never held a worker does nothing.
void registerModule()
{
    ModuleSteps steps;
    steps.name = "posturography";
    steps.initAt = InitStep::Workers;
    steps.init = [](const InitOptions &options) {
        createWorkerAtInit(options.posturography);
        return 0;
    };
    steps.exitAt = ExitStep::Workers;
    steps.exit = [](const InitOptions &, bool) { releaseWorkerAtExit(); };
    vt::registerModule(std::move(steps));
}

} // namespace vt::posturo

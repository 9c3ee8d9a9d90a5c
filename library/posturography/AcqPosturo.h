// The posturography recording worker: a thread that reads the force plate's frames while
// the GUI thread shows the progress and the live trajectory.
//
// The thread is created parked when the library is initialised in posturography mode and
// lives until VTExit. start() hands it a trial and wakes it; stop() parks it again (the
// worker finishes its turn first), then reads what is left and decodes the trial.
//
// Sharing with the GUI thread:
// - flags and counters are atomics (acquired count, status, cancel, last load);
// - the live samples are written by the worker into a vector sized once before the
//   worker is woken; each batch is published by a release store of the sample count, and
//   the GUI thread reads only the samples below the count it loaded with acquire;
// - the force plate's frame buffer is touched by the worker alone while it runs; the GUI
//   thread reads it after stop() has parked the worker (the hand-over goes through the
//   park mutex);
// - parking and waking use a mutex and a condition variable, never a forced suspension.
//
// Result codes of start(): VT_OK started, VT_ERR_PLATE_ABSENT plate not detected,
// VT_ERR_PORT_CLOSED port cannot be opened or configured, kBadParameters (frequency 0 or
// without a frame rate, duration above 409600 ms). Of stop(): VT_OK decoded;
// kDecodedInPart decoded up to a frame that does not decode, the samples before it kept
// as a shorter trial; kHaltFailed the halt command failed; kDecodeFailed not one frame
// could be decoded; kCancelledNoError cancelled without error, or the worker's status
// when it failed (-4 the plate went silent). A live decode that fails ends the trial at
// once; stop() then keeps the samples before the failing frame. The worker's own codes
// below never leave an export: the recording turns them into VT_ERR_NOTHING_STORED.
#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vt::devices {
class TPlatePosturo;
}

namespace vt::posturo {

inline constexpr int32_t kMaxRecordingMs = 409600;
// Results of the worker (see above).
inline constexpr int32_t kDecodedInPart = 2;
inline constexpr int32_t kHaltFailed = -4;
inline constexpr int32_t kBadParameters = -5;
inline constexpr int32_t kDecodeFailed = -6;
inline constexpr int32_t kCancelledNoError = -7;
// A recording that receives no byte for this long has lost its plate.
inline constexpr int kSilenceLimitMs = 2500;

class TAcqPosturo
{
public:
    explicit TAcqPosturo(devices::TPlatePosturo &plate);
    // Ends the thread, halts the plate and closes its port.
    ~TAcqPosturo();
    TAcqPosturo(const TAcqPosturo &) = delete;
    TAcqPosturo &operator=(const TAcqPosturo &) = delete;

    // GUI thread. Prepares a trial of durationMs at frequencyHz and wakes the worker.
    int32_t start(int32_t durationMs, int32_t frequencyHz, bool liveView);
    // GUI thread. Parks the worker, halts the plate and decodes the trial (see results).
    int32_t stop(bool cancelled);

    // Either thread.
    int32_t acquiredCount() const { return m_acquired.load(std::memory_order_acquire); }
    int32_t status() const { return m_status.load(); }
    bool cancelRequested() const { return m_cancel.load(); }
    void requestCancel() { m_cancel = true; }
    float lastLoad() const { return m_lastLoad.load(); }
    int32_t expectedCount() const { return m_expected.load(); }

    // GUI thread while recording: copies the live samples published so far (X, Y per
    // sample) into out; returns the sample count copied.
    size_t copyLiveSamples(std::vector<float> &out) const;

    // GUI thread after stop(): the decoded trial and the sample count / duration that
    // describe it (shorter than asked after an early stop).
    const std::vector<float> &finalSamples() const { return m_final; }
    int32_t storedCount() const { return m_storedCount; }
    int32_t storedDurationMs() const { return m_storedDurationMs; }
    int32_t frequencyHz() const { return m_frequencyHz; }

    // Poll interval and read size chosen for a trial (exposed for the tests).
    int32_t pollIntervalMs() const { return m_pollMs; }
    int32_t readSizeBytes() const;

private:
    void run();
    void turn();
    void decodeLive();
    void park();
    int32_t framesAsSamples() const;

    devices::TPlatePosturo &m_plate;

    // Trial settings: written by the GUI thread while the worker is parked.
    int32_t m_pollMs = 100;
    int32_t m_frequencyHz = 10;
    int32_t m_durationMs = 30000;
    bool m_liveView = false;
    bool m_halveFrames = false; // serial plate at 5 Hz streams 10 frames per second

    std::atomic<int32_t> m_expected{0};
    std::atomic<int32_t> m_acquired{0};
    std::atomic<int32_t> m_status{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<float> m_lastLoad{0.0f};

    // Live samples: sized before the worker wakes, published by m_livePublished.
    std::vector<float> m_live;
    std::atomic<size_t> m_livePublished{0};
    std::vector<float> m_liveScratch; // worker only

    // Worker-side bookkeeping of a trial.
    int64_t m_lastDataMs = 0;
    std::vector<float> m_final;
    int32_t m_storedCount = 0;
    int32_t m_storedDurationMs = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_runRequested = false; // guarded by m_mutex
    bool m_parked = true;        // guarded by m_mutex
    bool m_terminate = false;    // guarded by m_mutex
    std::thread m_thread;
};

// The worker of this process, nullptr outside VTInit .. VTExit or outside posturography
// mode.
TAcqPosturo *posturoWorker();
// VTInit step: creates the worker in posturography mode.
void createWorkerAtInit(bool posturographyMode);
// VTExit step: ends the worker (halts and closes the force plate).
void releaseWorkerAtExit();

// Registers the posturography steps with the frame (once, when the library loads).
void registerModule();

// Raises the calling thread to the highest real-time priority the system grants; stays
// silently at its priority where it is not allowed.
void raiseThreadPriority();

} // namespace vt::posturo

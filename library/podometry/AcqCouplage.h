// The coupled recording worker: a thread that takes the pressure mat's images and reads the
// force plate's frames of one trial together, the mat lying on the force plate.
//
// The thread is created parked when the library is initialised outside posturography mode
// and lives until VTExit. start() hands it a trial and wakes it; stop() parks it again,
// then halts the force plate and decodes its frames.
//
// Each turn of the worker takes the next image, after waiting the poll interval; every
// chunk of images it reads what the force plate sent meanwhile. The poll interval follows
// the measured time per image, so that the n images spread over the trial's duration.
//
// Sharing with the GUI thread:
// - flags and counters are atomics (images taken, samples received, status, cancel);
// - the image stream is sized once before the worker is woken; the worker writes image k
//   and then publishes the count k + 1 with a release store, the GUI thread reads images
//   below the count it loaded with acquire;
// - the pressure plate and the force plate's frame buffer are touched by the worker alone
//   while it runs (the exports that would reach them refuse meanwhile); the GUI thread
//   uses them after stop() has parked the worker (the hand-over goes through the park
//   mutex);
// - parking and waking use a mutex and a condition variable, never a forced suspension.
//
// Result codes of start(): VT_OK started; kBadParameters (frequency not positive, duration
// above 102400 ms); kPressurePlateFailed the mat's continuous mode does not start;
// VT_ERR_PLATE_ABSENT force plate not detected; VT_ERR_PORT_CLOSED its port cannot be
// opened or configured. Of stop(): VT_OK decoded; kHaltFailed the halt command failed;
// kDecodeFailed no frame could be decoded; kCancelledNoError cancelled without error, or
// the worker's status when it failed (kHaltFailed the force plate went silent,
// kPressurePlateFailed the mat delivered an empty image).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vt::devices {
class TPlate;
class TPlatePosturo;
} // namespace vt::devices

namespace vt::podo {

inline constexpr int32_t kMaxCoupledMs = 102400;
inline constexpr int32_t kPressurePlateFailed = -3;
inline constexpr int32_t kHaltFailed = -4;
inline constexpr int32_t kBadParameters = -5;
inline constexpr int32_t kDecodeFailed = -6;
inline constexpr int32_t kCancelledNoError = -7;
// A cell of an image that could not be read holds this value.
inline constexpr uint8_t kFailedReadValue = 125;

class TAcqCouplage
{
public:
    TAcqCouplage(devices::TPlatePosturo &forcePlate, devices::TPlate &pressurePlate);
    // Ends the thread, halts the force plate and closes its port; logs the end unless
    // quiet (the library unloads without VTExit: its last log lines are the modules').
    ~TAcqCouplage();
    void setQuietEnd() { m_quietEnd = true; }
    TAcqCouplage(const TAcqCouplage &) = delete;
    TAcqCouplage &operator=(const TAcqCouplage &) = delete;

    // GUI thread. Prepares a trial of durationMs at frequencyHz and wakes the worker.
    // withPressurePlate false: the images are blank. threshold: noise threshold of the
    // mat's emptiness test.
    int32_t start(int32_t durationMs, int32_t frequencyHz, bool withPressurePlate,
                  uint8_t threshold);
    // GUI thread. Parks the worker, halts the force plate and decodes its frames.
    int32_t stop(bool cancelled);

    // Either thread.
    int32_t imageCount() const { return m_images.load(std::memory_order_acquire); }
    int32_t frameCount() const { return m_frames.load(std::memory_order_acquire); }
    int32_t expectedCount() const { return m_expected.load(); }
    int32_t status() const { return m_status.load(); }
    bool cancelRequested() const { return m_cancel.load(); }
    void requestCancel() { m_cancel = true; }
    // Samples the force plate must have sent for n samples (2n: a serial plate at 5 Hz
    // streams ten frames per second).
    int32_t framesWanted() const;

    // GUI thread after stop(): the images (n × image size) and the decoded force-plate
    // samples (X, Y per sample, mm).
    const std::vector<uint8_t> &images() const { return m_imageStream; }
    int32_t imageSize() const { return m_imageSize; }
    const std::vector<float> &finalSamples() const { return m_final; }
    int32_t frequencyHz() const { return m_frequencyHz; }
    int32_t durationMs() const { return m_durationMs; }

    // Pacing chosen for a trial (exposed for the tests).
    int32_t chunkLength() const { return m_chunkLength; }
    int32_t pollIntervalMs() const { return m_pollMs.load(); }

private:
    void run();
    void turn();
    void readForcePlate();
    bool lastImageEmpty() const;
    void takeImage(int32_t index);
    void pace(int32_t taken);
    void park();
    int32_t framesAsSamples() const;

    devices::TPlatePosturo &m_forcePlate;
    devices::TPlate &m_pressurePlate;

    // Trial settings: written by the GUI thread while the worker is parked.
    int32_t m_frequencyHz = 10;
    int32_t m_durationMs = 30000;
    int32_t m_chunkLength = 20;
    int32_t m_imageSize = 0;
    double m_msPerImage = 45.0;
    bool m_withPressurePlate = true;
    bool m_continuousMode = false; // the mat streams continuously (QUADRIX)
    bool m_halveFrames = false;    // serial plate at 5 Hz streams 10 frames per second
    uint8_t m_threshold = 0;
    bool m_quietEnd = false;

    std::atomic<int32_t> m_pollMs{100};
    std::atomic<int32_t> m_expected{0};
    std::atomic<int32_t> m_images{0};
    std::atomic<int32_t> m_frames{0};
    std::atomic<int32_t> m_status{0};
    std::atomic<bool> m_cancel{false};

    // Worker-side bookkeeping of a trial.
    int32_t m_chunkCounter = 0;
    int64_t m_startMs = 0;
    int64_t m_lastDataMs = 0;
    std::vector<uint8_t> m_imageStream;
    std::vector<float> m_final;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_runRequested = false; // guarded by m_mutex
    bool m_parked = true;        // guarded by m_mutex
    bool m_terminate = false;    // guarded by m_mutex
    std::thread m_thread;
};

// The worker of this process, nullptr outside VTInit .. VTExit or in posturography mode.
TAcqCouplage *couplingWorker();
// VTInit step: creates the worker outside posturography mode.
void createCouplingWorkerAtInit(bool posturographyMode);
// VTExit step: ends the worker. At the unload (a host that ended without VTExit) it ends
// before the pressure plate closes, without a log line.
void releaseCouplingWorkerAtExit();
void releaseCouplingWorkerAtUnload();

} // namespace vt::podo

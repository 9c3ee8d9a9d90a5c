// TAcqCg: the centre-of-pressure feed of the games, and the holder of its last sample.
//
// A game starts the feed with a handler; the feed starts the plate's stream
// (VTStartAcquiCG) and runs the sampling loop inside that call: one VTReadCG per turn,
// the handler for every fresh sample that is not exactly (0, 0), then the pending events
// (the game window's buttons and timers run between two samples). The library's read
// returns about 20 ms after its request, which paces the loop at about 50 samples per
// second; the loop adds no waiting of its own. Pause and stop end the loop and halt the
// plate (VTStopAcquiCG); no read follows either. A new start (after a pause) starts the
// stream again and runs a new loop.
//
// One program-wide instance lives for the whole run (feed()); one game uses it at a time,
// from the GUI thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace training {

class TAcqCg
{
public:
    // The library calls the feed makes; the real exports by default.
    struct Calls
    {
        std::function<int32_t()> start;                         // VTStartAcquiCG
        std::function<int32_t(float *, float *, float *)> read; // VTReadCG
        std::function<int32_t()> stop;                          // VTStopAcquiCG
    };
    static Calls libraryCalls();

    // A fresh sample: x and y in mm (x to the patient's right, y forward).
    using SampleHandler = std::function<void(float xMm, float yMm)>;

    explicit TAcqCg(Calls calls = libraryCalls());
    ~TAcqCg();
    TAcqCg(const TAcqCg &) = delete;
    TAcqCg &operator=(const TAcqCg &) = delete;

    // Starts the stream and runs the sampling loop until pause() or stop(). Returns
    // VTStartAcquiCG's result; the loop runs only when it is 1 (a plate that did not start
    // would only fail every read). Called from an event of a running loop (a "Pause"
    // released at once), it starts the stream again and that loop goes on: loops never
    // nest.
    int32_t start(SampleHandler handler);
    // Pause: the loop ends and the plate halts; start() resumes.
    void pause();
    // Stop, the game's end, the window's closing: the loop ends and the plate halts.
    void stop();

    bool running() const { return m_running; }
    bool streaming() const { return m_streaming; }
    bool inLoop() const { return m_inLoop; }

    // The last sample: kept when a read fails. w is the library's third value (the load),
    // which the games do not use.
    float x() const { return m_x; }
    float y() const { return m_y; }
    float w() const { return m_w; }

    // Measures of the feed since the last start of a stream: reads made, reads that
    // brought a frame, and the rate of those in samples per second (0 before two).
    int reads() const { return m_reads; }
    int samples() const { return m_samples; }
    double samplesPerSecond() const;

private:
    void halt();
    void runLoop();

    Calls m_calls;
    SampleHandler m_handler;
    bool m_running = false;
    bool m_streaming = false;
    bool m_inLoop = false;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_w = 0.0f;
    int m_reads = 0;
    int m_samples = 0;
    std::chrono::steady_clock::time_point m_firstSample;
    std::chrono::steady_clock::time_point m_lastSample;
};

// The program's one feed, created at its first use and kept until the program ends.
TAcqCg &feed();

} // namespace training

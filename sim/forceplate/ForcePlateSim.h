// Force plate simulator: a controller with three load sensors behind a pseudo-terminal.
//
// It answers the controller's ASCII commands as a serial plate (link type 1, 10 frames per
// second at most 40) or a USB-serial plate (link type 2) would, and streams 13-byte frames
// (twelve hexadecimal digits G, D, C and a carriage return) while recording. The centre of
// pressure comes from a model of quiet standing or from a replayed recording and is turned
// into sensor readings with the plate's own calibration and zero-load offsets.
//
// Usable in-process: start() opens the pseudo-terminal and serves on its own thread until
// stop() or destruction.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fpsim {

class Source;

enum class Fault {
    None,
    Silence,         // never answers, never streams
    BadCom,          // answers every command with "BADCOM"
    Garbage,         // answers with random bytes; random bytes between recorded frames
    DropFrames,      // leaves out every fifth recorded frame
    TornFrames,      // sends every fifth recorded frame cut short
    LoadedAtZero,    // someone stands on the plate while the zero is read
    EndlessReply,    // after its first reply the plate keeps sending bytes
    Disconnect,      // the device goes away in the middle of a recording
};

// Parses a fault name as the program's --fault option spells it ("none", "silence",
// "badcom", "garbage", "drop", "torn", "loaded", "endless", "disconnect").
bool parseFault(const std::string &name, Fault *fault);

struct Options
{
    int linkType = 2;                                     // 1 serial, 2 USB-serial
    std::array<double, 3> rawPerNewton{80.0, 81.0, 79.0}; // calibration of G, D, C
    std::array<int, 3> zeroReading{3000, 3100, 2900};     // raw readings without load
    std::string calibrationDate = "150626";               // ddmmyy
    std::string firmware = "V2.1";
    std::string identification = "FP400-00123";
    double bodyMassKg = 70.0;
    std::array<double, 2> footCentreMm{0.0, 0.0};         // where the person stands
    bool eyesClosed = false;
    std::string replayFile;   // a recording with COPx, COPy (cm) and Fz (N) at 100 Hz
    // When set, the centre of pressure comes from here (a person model that a test shares
    // with other simulated devices); called on the simulator's thread.
    std::shared_ptr<Source> source;
    uint32_t seed = 1;
    Fault fault = Fault::None;
    int faultAfterFrames = 20; // recorded frames before a disconnect
    int statusReplyBytes = 35; // length of the "ST" reply (longer replies pad with spaces)
    int resetBusyMs = 500;     // time between "BUSY" and "OK" of a reset
};

// One frame as sent: raw readings of G, D, C.
using Frame = std::array<uint16_t, 3>;

class ForcePlateSim
{
public:
    explicit ForcePlateSim(Options options);
    ~ForcePlateSim();
    ForcePlateSim(const ForcePlateSim &) = delete;
    ForcePlateSim &operator=(const ForcePlateSim &) = delete;

    // Opens the pseudo-terminal and starts serving. False (with a reason) on failure.
    bool start(std::string *error = nullptr);
    void stop();
    // Path of the device a client opens (the pseudo-terminal's slave side).
    std::string devicePath() const { return m_path; }

    // Sets "[Ports] COM<port>=<devicePath()>" in the settings file at iniPath, keeping the
    // rest of the file; creates the file when missing.
    bool writePortsEntry(const std::string &iniPath, int port) const;

    // Writes raw bytes to the client now (test hook for unexpected traffic).
    void inject(const std::string &bytes);
    // Changes the fault from now on.
    void setFault(Fault fault) { m_fault = fault; }
    void setStatusReplyBytes(int bytes) { m_statusReplyBytes = bytes; }

    // Commands received so far (without the carriage return).
    std::vector<std::string> commands() const;
    // Sample frames sent by recordings so far, in order.
    std::vector<Frame> sentFrames() const;
    // Frames per second of the running recording, 0 when idle.
    int streamRate() const { return m_rate; }

    // Sensor readings for a centre of pressure (mm) and a load (N) with this plate's
    // calibration and zero.
    Frame readingsFor(double xMm, double yMm, double loadN) const;

private:
    void serve();
    void handleCommand(const std::string &command);
    void reply(const std::string &bytes);
    void streamDue();
    std::string memoryDigits() const;

    Options m_options;
    std::atomic<Fault> m_fault;
    std::atomic<int> m_statusReplyBytes;
    int m_master = -1;
    int m_slaveKeep = -1; // keeps the line up between client opens
    std::string m_path;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_rate{0};
    bool m_endless = false;
    int64_t m_nextFrameUs = 0;
    int m_framesThisRecording = 0;
    int64_t m_resetOkDueUs = -1;
    std::string m_input;
    std::shared_ptr<Source> m_source;
    uint32_t m_noise;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::vector<Frame> m_sent;
};

} // namespace fpsim

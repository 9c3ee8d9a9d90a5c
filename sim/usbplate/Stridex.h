// The walkway STRIDEX behind the USB pipe device (docs/usb-pipes.md, "Walkway"): its
// memory, its configuration, the recordings it makes by itself, and the information and
// data blocks it hands over afterwards. No sockets here: UsbPlateSim feeds it the requests
// and pipe reads; every function takes the time of the request, so that a paced recording
// can be driven by a test without sleeping.
//
// A recording (start with mode 1) takes `count` images of a walk from the gait model at the
// recording rate (configuration byte c4, images per second): at once, or, when paced, as
// the time goes by. Live mode (start with mode 2) keeps one image ready, the walk's image
// of the moment. The counters request freezes the blocks of the images recorded so far
// and rewinds both pipes' read positions.
#pragma once

#include "GaitModel.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace usbsim {

using SimClock = std::chrono::steady_clock;

// Faults of the walkway's hand-over.
enum class WalkFault {
    None,
    StopTransfer, // the device resets after faultAfterBytes bytes of the data block: the
                  // data pipe's connection closes in the middle of a piece
    BoxOutside,   // the middle image's box reaches beyond the mat's last column
    ShortBlock,   // the data block ends halfway through what the counters announce
    NoRecording,  // a started recording never takes an image
};

struct WalkwayOptions
{
    int modules = 0;          // 0: the device is a plate; 1 to 4: a STRIDEX of that many
    bool largeMemory = false; // memory byte 2: 2 large, 1 small
    // The voltage table at memory 16-31: static offsets and electrodes (0-3, 4-7), walk
    // offsets and electrodes (8-11, 12-15); the fourth byte of each group is not used.
    std::array<uint8_t, 16> voltages{21, 22, 23, 0, 181, 182, 183, 0,
                                     31, 32, 33, 0, 191, 192, 193, 0};
    // The walk the walkway records. Its modules and frame rate follow the device.
    pressure::GaitOptions gait;
    bool paced = false; // images are taken in real time at the recording rate
    WalkFault fault = WalkFault::None;
    long faultAfterBytes = 0; // StopTransfer: data bytes handed over before the reset
};

// Parses a walk as the program's --walk option spells it: "walk", "stop", "shuffle",
// "one-foot-off"; and a walkway fault as --walk-fault spells it: "none", "stop-transfer",
// "box-outside", "short-block", "no-recording". False for any other text.
bool parseWalkScene(const std::string &name, pressure::GaitScene *scene);
bool parseWalkFault(const std::string &name, WalkFault *fault);

// Status states.
inline constexpr uint16_t kWalkIdle = 0;
inline constexpr uint16_t kWalkRecording = 1;
inline constexpr uint16_t kWalkLive = 2;

// Bytes of the information block: a heading, then one record per image.
inline constexpr size_t kInfoHeadingBytes = 2;
inline constexpr size_t kInfoRecordBytes = 6;
// Blocks are handed over in whole units of this many bytes (zeros after the block).
inline constexpr size_t kBlockUnitBytes = 256;

class Stridex
{
public:
    explicit Stridex(WalkwayOptions options);

    const WalkwayOptions &options() const { return m_options; }
    int columns() const { return m_modules * pressure::GaitModel::kModuleCells; }

    // Write 131: word 1 = c2 × 1024 + c1 × 256 + c0, word 2 = c4 × 256 + c3.
    void configure(int32_t word1, int32_t word2);
    // Write 132: count and argument 2 (the mode: 1 walk, 2 live; 0 stops).
    void start(int32_t count, int32_t mode, SimClock::time_point now);
    // Read 3: state (16 bits) then images recorded (16 bits).
    std::array<uint8_t, 4> status(SimClock::time_point now);
    // Read 5: the sizes of the information and data blocks; freezes both blocks.
    std::array<uint8_t, 8> counters(SimClock::time_point now);

    // The next piece (at most `wanted` bytes) of the information block (control pipe) or
    // of the data block (data pipe); empty once the block is exhausted. *reset is set when
    // the device resets instead of answering (StopTransfer).
    std::vector<uint8_t> readInfo(size_t wanted);
    std::vector<uint8_t> readData(size_t wanted, bool *reset);

    // Configuration bytes last written, c0 … c4.
    std::array<uint8_t, 5> configuration() const { return m_config; }
    int recordingRateHz() const;

private:
    int recorded(SimClock::time_point now) const;
    // The walk's image shown live at now.
    int liveFrame(SimClock::time_point now) const;
    void buildBlocks(int images, SimClock::time_point now);
    void appendImage(const std::vector<uint8_t> &image);

    WalkwayOptions m_options;
    int m_modules;
    std::array<uint8_t, 5> m_config{};
    uint16_t m_state = kWalkIdle;
    int m_count = 0;      // images asked for
    int m_stoppedAt = -1; // images recorded when stopped early; -1 running or never
    int m_liveFrame = -1; // the image kept when live mode stopped; -1 none
    SimClock::time_point m_started;
    std::unique_ptr<pressure::GaitModel> m_walk;
    std::vector<uint8_t> m_info;
    std::vector<uint8_t> m_data;
    size_t m_infoSize = 0; // the sizes the counters announce
    size_t m_dataSize = 0;
    size_t m_infoRead = 0;
    size_t m_dataRead = 0;
};

} // namespace usbsim

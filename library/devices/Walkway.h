// The walkway STRIDEX on its USB link (hvlink, docs/usb-pipes.md "Walkway"): its memory
// (modules, memory size, noise threshold, voltage table), the voltages and configuration
// sent before a recording, the start and stop requests, the status and counters polled
// while it records, and the read of its information and data blocks with the transfer
// limits of its memory. What the blocks mean is the walkway module's (walkway/maths).
//
// Ownership: a Walkway owns its hvlink::Link, which owns the two pipes. The pressure plate
// (Plate.h) owns the Walkway of a STRIDEX from its set-up to its shut-down.
//
// Every request answers true on success; failures are told on the debug channel (category
// "veltra.walkway") and the caller goes on or turns them into its own result codes.
// Used from the GUI thread only.
#pragma once

#include "Hvlink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt::devices {

// Columns of one module of the walkway; its rows.
inline constexpr int kWalkwayModuleColumns = 64;
inline constexpr int kWalkwayRows = 64;
inline constexpr int kWalkwayMaxModules = 4;

// Memory: bytes 1-3 at address 0, the voltage table at 16.
inline constexpr int kWalkwayMemoryAddress = 0;
inline constexpr int kWalkwayMemoryBytes = 4;
inline constexpr int kWalkwayVoltageAddress = 16;
inline constexpr size_t kWalkwayVoltageBytes = 16;
using WalkwayVoltages = std::array<uint8_t, kWalkwayVoltageBytes>;
// The table used when the walkway does not answer: offsets 17, electrodes 200.
inline constexpr WalkwayVoltages kDefaultWalkwayVoltages{17, 17, 17, 17, 200, 200, 200, 200,
                                                         17, 17, 17, 17, 200, 200, 200, 200};
// Groups of the voltage table (channels 1-3 from the group's first three bytes).
inline constexpr size_t kStaticOffsets = 0;
inline constexpr size_t kStaticElectrodes = 4;
inline constexpr size_t kWalkOffsets = 8;
inline constexpr size_t kWalkElectrodes = 12;
inline constexpr size_t kVoltageChannels = 3;

struct WalkwayMemory
{
    int modules = 0;          // 1 module = 64 columns
    bool largeMemory = false; // memory size byte 2
    uint8_t threshold = 0;    // the walkway's noise threshold
};

// Start modes (argument 2 of the start request).
inline constexpr int32_t kWalkwayStop = 0;
inline constexpr int32_t kWalkwayWalk = 1;
inline constexpr int32_t kWalkwayLive = 2;
// States of the status request.
inline constexpr int kWalkwayStateRecording = 1;
inline constexpr int kWalkwayStateLive = 2;

struct WalkwayStatus
{
    int state = 0;  // 1 recording, 2 live
    int images = 0; // images recorded so far
};

// Transfer limits of the blocks, bytes, after rounding up to kBlockUnitBytes.
inline constexpr size_t kBlockUnitBytes = 256;
inline constexpr size_t kInfoPieceBytes = 16384;
inline constexpr size_t kDataPieceBytes = 8192;
inline constexpr size_t kLargeInfoLimit = 49184;
inline constexpr size_t kLargeDataLimit = 0x3FA0000;
inline constexpr size_t kSmallInfoLimit = 24752;
inline constexpr size_t kSmallDataLimit = 0x1FD0000;
// Reads that return nothing before a block read gives up.
inline constexpr int kMaxEmptyInfoReads = 10;
inline constexpr int kMaxEmptyDataReads = 9;

// How a block read ended.
enum class BlockRead {
    Done,
    InfoTooLarge, // above the memory's limit: both blocks drained
    InfoFailed,   // the information block did not arrive whole
    DataTooLarge, // above the memory's limit: the data block drained
    DataFailed,   // the data block did not arrive whole
};

// The sizes rounded up to whole units.
size_t roundedBlockSize(size_t size);

class Walkway
{
public:
    explicit Walkway(hvlink::LinkSettings settings = hvlink::LinkSettings::fromConfiguration());

    // Opens both pipes and asks the version (hvlink::Link::openWalkway): kWalkwayOpen or
    // kNoDevice.
    int32_t open();
    void close();
    bool isOpen() const { return m_link.isOpen(); }

    // Sets the walkway up: opens it, then the voltage table and the memory. False (closed)
    // when it does not open, or its memory does not tell 1 to 4 modules.
    bool setUp();
    const WalkwayMemory &memory() const { return m_memory; }
    const WalkwayVoltages &voltages() const { return m_voltages; }
    // Reads the voltage table into voltages(); false, with the default table in place, when
    // the walkway does not answer.
    bool readVoltages();

    // Voltages of channels 1-3 from a group of the table; a zero byte is not sent.
    bool setElectrodes(size_t group);
    bool setOffsets(size_t group);
    bool writeConfiguration(int32_t word1, int32_t word2);
    bool start(int32_t count, int32_t mode);
    bool stop();
    bool readStatus(WalkwayStatus *status);
    bool readCounters(int32_t *infoSize, int32_t *dataSize);
    bool firmwareVersion(int32_t *firmware);
    bool versionNumbers(int32_t *fpga, int32_t *firmware);
    // One memory byte read: the walkway is still there and answering.
    bool stillAnswers();

    // Reads the information block (infoSize bytes) from the control pipe and the data block
    // (dataSize bytes) from the data pipe, in pieces, within the limits of the walkway's
    // memory. info and data receive the blocks (the unrounded sizes); diagnostics the
    // texts for the debugger channel.
    BlockRead readBlocks(size_t infoSize, size_t dataSize, std::vector<uint8_t> &info,
                         std::vector<uint8_t> &data, std::vector<std::string> &diagnostics);

    // Waits ms (the link's sleeping function).
    void wait(int ms) const;
    // Longest wait for one piece of a block, ms.
    int pieceTimeoutMs = 2000;

    hvlink::Link &link() { return m_link; }

private:
    bool setChannels(size_t group, bool electrodes);
    // One piece of at most `wanted` bytes into buffer; its length, or -1 when nothing came.
    int64_t readPiece(platform::UsbPipeDevice &pipe, uint8_t *buffer, size_t wanted);
    void drain(platform::UsbPipeDevice &pipe, size_t pieces, size_t pieceBytes);

    hvlink::Link m_link;
    WalkwayMemory m_memory;
    WalkwayVoltages m_voltages = kDefaultWalkwayVoltages;
};

} // namespace vt::devices

// The USB link of the HVL-family pressure plates (HVLQUAD, HVL40PCB, HVL64PCB) and of the
// walkway: opening the device, its I/O control commands and the image transfers, over the
// USB pipe layer of the platform (platform/UsbPipeDevice.h, docs/usb-pipes.md).
//
// Ownership: a Link owns the handles it opened: the data pipe (PIPE0) of a plate or
// walkway and the control pipe (PIPE1) of a walkway. Requests go through the control
// pipe's handle when it is open, else through the data pipe's. close() (and the
// destructor) closes both. A device that is missing leaves an invalid handle, and every
// later request on it simply fails; callers turn a false answer into their own result
// codes.
//
// Every request returns true on success and false on failure (no handle, no answer in
// time, status other than done, an answer shorter than expected). Answers are read
// through the bounded framing of the pipe layer: a short, long or garbled answer never
// writes past the caller's buffer.
//
// Device steps are separated by waits (LinkSettings); tests shorten them or replace the
// sleeping function. The steps are told on the debug channel (category "veltra.hvlink"),
// never the log.
//
// Used from one thread at a time (the GUI thread, or a worker that holds the plate).
#pragma once

#include "UsbPipeDevice.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace vt::devices::hvlink {

// Device interface class of the plates' driver; names the device, nothing is looked up
// by it on this system.
inline constexpr char kDeviceInterfaceClass[] = "{A1155B78-A32C-11D1-9AED-00A0C98BA608}";
// The plate or walkway is always device index 0.
inline constexpr int kDeviceIndex = 0;

// I/O control request codes.
inline constexpr uint32_t kReadRequest = 2236440;  // 0x222018
inline constexpr uint32_t kWriteRequest = 2236436; // 0x222014

// Commands of the request block: command, argument 1, argument 2.
enum class Command : int32_t {
    Version = 1,            // read 8 bytes: see VersionBlock
    Status = 3,             // read 4 bytes
    Memory = 4,             // read n bytes from address (argument 1)
    Counters = 5,           // read 8 bytes: two int32 (walkway)
    Electrode = 128,        // write value × 256 + channel
    Offset = 129,           // write value × 256 + channel
    MemoryByte = 130,       // write address, byte
    Configuration = 131,    // write word 1, word 2
    StartAcquisition = 132, // write count, mode × 256 + option; all 0: one scan
};

// Answer of the version command: bytes 0-1 USB version (major, minor), bytes 3-2 FPGA
// version (major at 3, minor at 2), bytes 5-4 firmware version (major at 5, minor at 4),
// bytes 6-7 zero.
using VersionBlock = std::array<uint8_t, 8>;
// FPGA and firmware versions as major × 100 + minor.
int32_t fpgaVersion(const VersionBlock &version);
int32_t firmwareVersion(const VersionBlock &version);
// "Usb %d.%d - Soft %d.%d - Fpga %d.%d" (Soft is the firmware).
QString versionText(const VersionBlock &version);

// Plate memory: bytes 0-7 the configuration (0 size, 1 electrode, 2 offset, 3 noise
// threshold), bytes 16-20 the five correction bytes of an HVLQUAD plate.
inline constexpr int kConfigurationAddress = 0;
inline constexpr int kConfigurationBytes = 8;
inline constexpr int kCorrectionAddress = 16;
inline constexpr int kCorrectionCount = 5;
// Address read as the "does the plate still answer" probe.
inline constexpr int kProbeAddress = 1;
inline constexpr int kThresholdAddress = 3;
// Noise threshold used when the plate does not tell its own.
inline constexpr int kDefaultNoiseThreshold = 2;
// A correction byte reading 255 has never been set: it takes its default.
inline constexpr uint8_t kUnsetCorrection = 255;
inline constexpr std::array<uint8_t, kCorrectionCount> kDefaultCorrections{35, 50, 20, 10, 5};
// The configuration command's first word: 2 × 256 + 1.
inline constexpr int32_t kConfigurationWord1 = 2 * 256 + 1;

using ConfigurationBytes = std::array<uint8_t, kConfigurationBytes>;
using Corrections = std::array<uint8_t, kCorrectionCount>;

// Image side in cells from configuration byte 0: 64, 40 or 32 as stated, anything else 48.
int imageSizeFromConfiguration(uint8_t sizeByte);
// The correction bytes as read, each 255 replaced by its default.
Corrections correctionsWithDefaults(const Corrections &read);

// Results of openPlate() and openWalkway().
inline constexpr int32_t kNoDevice = -1;  // no device, or its pipe cannot be opened
inline constexpr int32_t kNoVersion = -2; // the plate did not answer the version query
inline constexpr int32_t kWalkwayOpen = 1;

struct LinkSettings
{
    QString deviceRoot;           // folder of the device folders ([USB] DeviceRoot)
    bool overlapped = true;       // the plate's data pipe waits with a time-out (cpu/overlap)
    int waitMs = 200;             // between two device operations
    int memoryWriteGapMs = 100;   // between two memory byte writes
    int walkwayWakeMs = 2000;     // after the walkway's pipes are opened
    int walkwayStartMs = 500;     // before the walkway's acquisition start
    int ioctlTimeoutMs = platform::UsbPipeDevice::kIoctlTimeoutMs;
    // Sleeps ms milliseconds; empty: the thread sleeps.
    std::function<void(int ms)> sleep;

    // The device root and cpu/overlap of the library's configuration, default waits.
    static LinkSettings fromConfiguration();
};

class Link
{
public:
    explicit Link(LinkSettings settings = LinkSettings::fromConfiguration());
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    const LinkSettings &settings() const { return m_settings; }

    // Devices present under the device root (indices 0..16 with an `ioctl` socket).
    int countDevices() const;
    // Opens pipe suffix ("PIPE0", "PIPE1") of device kDeviceIndex; an invalid handle when
    // the device or the pipe is missing.
    platform::UsbPipeDevice openPipe(const QString &suffix, bool overlapped) const;

    // Opens a plate on its data pipe and sets it up from its memory: version, correction
    // bytes, configuration (the size), configuration word, electrode and offset. Returns
    // the image side in cells (64, 40, 32 or 48), kNoDevice, or kNoVersion. Closes what
    // was open first.
    int32_t openPlate();
    // Opens a walkway's data and control pipes (blocking), reads its version and starts
    // its acquisition. kWalkwayOpen, or kNoDevice when the control pipe cannot be opened
    // or the version query fails.
    int32_t openWalkway();
    // Closes the handles. Safe when nothing is open.
    void close();
    // The data pipe is open.
    bool isOpen() const { return m_data.isOpen(); }

    // --- what the last openPlate() / openWalkway() found --------------------------------
    int imageSize() const { return m_imageSize; }
    const ConfigurationBytes &configuration() const { return m_configuration; }
    // The correction bytes with defaults in place of unset bytes.
    const Corrections &corrections() const { return m_corrections; }
    // The walkway's versions as composed by openWalkway(); empty before.
    QString walkwayVersion() const { return m_walkwayVersion; }

    // --- requests -----------------------------------------------------------------------
    bool queryVersion(VersionBlock &version);
    // FPGA and firmware versions (major × 100 + minor); both -1 and false when the
    // device does not answer.
    bool versionNumbers(int32_t *fpga, int32_t *firmware);
    // count bytes of plate memory from address into bytes (count of room).
    bool readMemory(int address, uint8_t *bytes, int count);
    // Writes bytes from address, one request per byte, memoryWriteGapMs apart; stops at
    // the first failure.
    bool writeMemory(int address, std::span<const uint8_t> bytes);
    bool readStatus(std::array<uint8_t, 4> &status);
    bool readCounters(int32_t &first, int32_t &second);
    // Electrode and offset voltages of up to three channels: values[i] goes to channel
    // i + 1 as value × 256 + channel; a zero value is not sent. False when more than three
    // values are given or a request fails.
    bool setElectrode(std::span<const uint8_t> values);
    bool setOffset(std::span<const uint8_t> values);
    bool writeConfiguration(int32_t word1, int32_t word2);
    // One scan: the plate then sends one image on the data pipe.
    bool startScan();
    bool startAcquisition(int32_t count, int32_t mode, int32_t option);
    // Configuration byte 3 read from the plate now; kDefaultNoiseThreshold when the read
    // fails.
    int noiseThreshold();
    // One memory byte read: the plate is still there and answering.
    bool stillAnswers();

    // --- images -------------------------------------------------------------------------
    // Reads one image transfer from the data pipe into cells (cellCount of room): true when
    // a transfer of exactly cellCount bytes arrived within timeoutMs (see the pipe layer
    // for the waits and for when the pipe is closed). A transfer of another length is
    // consumed and fails the read.
    bool readImage(uint8_t *cells, size_t cellCount, int timeoutMs);

    // The handles, for the walkway recording.
    platform::UsbPipeDevice &dataPipe() { return m_data; }
    platform::UsbPipeDevice &controlPipe() { return m_control; }

private:
    platform::UsbPipeDevice &requestPipe();
    bool read(Command command, int32_t argument1, int32_t argument2, uint8_t *answer,
              size_t size);
    bool write(Command command, int32_t argument1, int32_t argument2);
    bool setChannels(Command command, std::span<const uint8_t> values);
    void wait(int ms) const;

    LinkSettings m_settings;
    platform::UsbPipeDevice m_data;
    platform::UsbPipeDevice m_control;
    int m_imageSize = 0;
    ConfigurationBytes m_configuration{};
    Corrections m_corrections = kDefaultCorrections;
    QString m_walkwayVersion;
};

} // namespace vt::devices::hvlink

// The force plate: a triangular top on three load sensors G (left), D (right), C (front),
// read by a controller that talks ASCII over a serial port (link type 1, RS-232 at 19200
// baud) or a USB serial adapter (link type 2, 57600 baud).
//
// One object per process, created when the library loads and kept in the library state.
// The posturography workers call readChunk() on their thread while the GUI thread may call
// halt(); the flags and counters they share are atomics, and only one recording runs at a
// time. Everything else is called from the GUI thread.
//
// Timing decisions:
// - An exchange reads the reply in bursts of at most 81 bytes: a burst waits at most the
//   remaining reply time for its first byte and ends once the line has been quiet for
//   50 ms. A reply is complete when the expected count arrived or the line stayed quiet
//   for the reply timeout (200 ms serial, 350 ms USB), so a silent plate costs two reply
//   timeouts per exchange and never the port's 1000 ms read timeout.
// - A chunk refused because the reply would reach 255 bytes does not restart the reply
//   timer: a plate that never stops talking ends the exchange with -4 instead of holding
//   it forever.
// - The reset waits 3500 ms before reading "BUSY" and "OK".
// - The drain after "HA" reads at most 15 bursts and stops at the first reply timeout
//   without data.
// - PlatePosturo/hComm receives the descriptor number (-1 on failure) for the settings
//   file's sake only; VTInitPlate opens the configured port again instead of using it.
//
// Result codes are those of the force plate exports (veltra_results.h): VT_OK,
// VT_OK_PLATE_LOADED, VT_ERR_PLATE_ABSENT, VT_ERR_PORT_CLOSED, VT_ERR_NO_REPLY,
// VT_ERR_BAD_REPLY, VT_ERR_PLATE_IN_USE; and three statuses of an exchange or a start
// that no export returns (each caller turns them into one of those): kReplyTooLong,
// kUnsupportedFrequency, kBadCommand.
#pragma once

#include "ForcePlateCodec.h"
#include "SerialPort.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace vt {
struct InitOptions;
}

namespace vt::devices {

// The reply would reach 255 bytes: the plate does not stop talking.
inline constexpr int32_t kReplyTooLong = -4;
// startRecording: a frequency other than 5, 10, 20 or 40 Hz.
inline constexpr int32_t kUnsupportedFrequency = -7;
// The plate answered "BADCOM".
inline constexpr int32_t kBadCommand = -10;

class TPlatePosturo
{
public:
    // Reads PlatePosturo "Lecture Coeff", PortComm and TypePlate from VELTRA.INI.
    TPlatePosturo();
    ~TPlatePosturo();
    TPlatePosturo(const TPlatePosturo &) = delete;
    TPlatePosturo &operator=(const TPlatePosturo &) = delete;

    bool serial() const { return linkType != 2; }

    // --- port ---------------------------------------------------------------------------
    // Opens "COM<portNumber>" (its device from [Ports] of VELTRA.INI), writes the
    // descriptor to PlatePosturo/hComm (-1 on failure) and configures blocking reads. The
    // port stays locked for this process until closePort(); when another process holds
    // it, holderPid names it (0 unknown), the operator is told and nothing is sent.
    bool openPort();
    void closePort();
    // Baud rate and reply timeout of the link type; real-time reads on a serial plate
    // when realTime is set, otherwise blocking reads with a 1000 ms total timeout; writes
    // time out after 1000 ms. False when the port is closed or a system call fails.
    bool configurePort(bool realTime);
    void purge();

    // --- controller commands ------------------------------------------------------------
    // Sends command and gathers the reply until expectedBytes arrived or the line stayed
    // quiet for the reply timeout; settleMs waits before reading (reset). Two attempts;
    // returns the status of the last one: 1, -3, -4, -5, -10.
    int32_t exchange(const QByteArray &commandBytes, int32_t expectedBytes, int settleMs = 0);
    int32_t readStatus();     // "ST": 1, -3, -5, -6
    int32_t testConverter();  // "TE": 1, -3, -5, -6
    int32_t reset();          // "RE": 1, -3, -5, -6
    int32_t halt();           // "HA" and drain: 1, -3

    // Calibration from the plate's memory (whatever "Lecture Coeff" says), saved to the
    // file on success: 1, -2, -3, -5, -6.
    int32_t readCalibrationFromPlate();
    // CCalibration0-2 / 1000 (default 1.0 each); always 1.
    int32_t readCalibrationFromFile();
    void saveCalibration();
    // Zero-load reading: 1, 2 loaded plate, -2, -3, -5, -6. Offsets are written to the
    // file whatever the result (zeros after a failure).
    int32_t measureOffsets();

    // --- recording ----------------------------------------------------------------------
    // Starts streaming at frequencyHz for at most maxDurationMs: the bytes sent, -3, -7.
    int32_t startRecording(int32_t maxDurationMs);
    // One read of readChunkBytes into the frame buffer: bytes stored, 0 short read (fewer
    // than 13 bytes, dropped), -2 buffer full (dropped).
    int32_t readChunk();
    void releaseFrameBuffer();
    // Decodes the finished recording: X then Y (mm) per sample appended to samplesXY, the
    // raw values into rawSensors, one line per sample to "sensor.log" when logSensors is
    // set and the file exists, the load of the last sample into lastLoad. Returns the
    // number of samples plus one, or -1 on a malformed frame.
    int32_t decodeRecording(std::vector<float> &samplesXY, bool logSensors, float *lastLoad);
    // One live frame: VT_OK with X, Y (mm) and load, or VT_ERR_NO_FRAME (short read,
    // "OK"/"KOF", malformed) leaving the outputs unchanged.
    int32_t readLiveFrame(float &xMm, float &yMm, float &load);

    // Opens (when needed) and initialises the plate: status, calibration, offsets (stored
    // ones or measured). 1, 2, or a negative code.
    int32_t initialisePlate(bool useStoredOffsets);

    // Halts and closes the port (end of the posturography worker).
    void shutDown();

    // --- data ---------------------------------------------------------------------------
    int32_t linkType = 2;   // 1 serial plate, 2 USB plate
    int32_t portNumber = 0; // n of "COMn"
    int32_t baudRate = 0;
    std::atomic<int32_t> status{0}; // outcome of the last exchange
    int32_t replyTimeoutMs = 300;   // idle time that completes a reply
    QByteArray commandBytes;        // last command sent
    ReplyBuffer reply;              // reply of the last exchange
    int32_t expectedReplyBytes = 0;
    int32_t frameLength = kFrameBytes;
    SerialPort port;
    bool readCoefficients = true;   // PlatePosturo "Lecture Coeff"
    bool calibrationInPlate = true; // read the calibration from the plate's memory anyway
    std::atomic<bool> portOpen{false};
    std::atomic<bool> platePresent{false};
    bool heldElsewhere = false; // the last open found the port held by another process
    int64_t holderPid = 0;      // that process, 0 when unknown

    QString firmwareVersion; // 4 characters
    QString identification;  // 11 characters
    QString calibrationDate; // "dd/mm/yy" as read
    double statusValue = 0.0;

    SensorValues offsets{0, 0, 0};
    SensorCalibration calibration{1.0f, 1.0f, 1.0f};
    std::array<std::vector<uint16_t>, 3> rawSensors;

    int32_t frequencyHz = 0; // 5, 10, 20 or 40
    int32_t durationMs = 0;
    std::vector<uint8_t> frameBuffer;
    std::atomic<size_t> frameBytes{0}; // bytes stored in frameBuffer
    std::atomic<int32_t> frameTotal{0};
    int32_t readChunkBytes = 26;
    std::atomic<bool> reading{false};

private:
    int32_t exchangeOnce(int settleMs);
};

// The force plate of this process (created at library load).
TPlatePosturo &forcePlate();
// Releases the force plate object, closing its port; the next use creates it afresh from
// the settings of the application folder.
void releaseForcePlate();

// Force plate step of VTInit: with option bit 2 or 10, marks the plate present and
// initialises it with measured offsets. Returns 0 when the options leave the plate alone,
// otherwise the result VTInit takes: VT_OK (posturography mode, port switched to the
// configured read mode), VT_OK_PLATE_LOADED, VT_ERR_PLATE_IN_USE, or
// VT_ERR_FORCE_PLATE_SILENT for any other failure. In podometric mode a successful start
// returns 0 (the provisional result stays).
int32_t forcePlateInitStep(const InitOptions &options);
// VTExit in posturography mode: halts the plate and closes its port.
void forcePlateExitStep(const InitOptions &options);

// Registers the devices' steps with the frame (once, when the library loads).
void registerModule();

} // namespace vt::devices

// Serial port on POSIX termios.
//
// Reads come in two modes. Blocking: a read returns once the requested count has arrived
// or the total read timeout has passed, with whatever arrived. Real-time: a read returns at
// once with what has arrived (possibly nothing). Writes give up after the write timeout.
// A hung-up line (the device went away) ends every wait at once.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vt::devices {

// Line settings as written in the settings text "baud=19200 parity=n data=8 stop=1".
struct SerialSettings
{
    int32_t baud = 0;
    char parity = 'n'; // n, e or o
    int32_t dataBits = 8;
    int32_t stopBits = 1;
};

// Parses a settings text; nullopt when a field is missing, unknown or out of range.
std::optional<SerialSettings> parseSerialSettings(const QString &text);

class SerialPort
{
public:
    enum class ReadMode { Blocking, RealTime };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    // Opens the device for reading and writing, for this process only: exclusive mode
    // and an advisory lock (flock) held until close(), which every user can see in
    // /proc/locks. False when it cannot be opened, is not a terminal, or another process
    // holds it (holderPid() then names that process when it can be found).
    bool open(const QString &devicePath);
    // After a failed open: true when another process holds the device.
    bool heldElsewhere() const { return m_heldElsewhere; }
    // That process, 0 when unknown.
    int64_t holderPid() const { return m_holderPid; }
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // The open descriptor, -1 when closed.
    int descriptor() const { return m_fd; }

    // Applies the settings text; raw 8-bit line without flow control. False on a bad text
    // or a failed system call.
    bool configure(const QString &settingsText);
    // Read mode, total read timeout (ms, Blocking only) and write timeout (ms).
    void setTimeouts(ReadMode mode, int totalReadTimeoutMs, int writeTimeoutMs);
    ReadMode readMode() const { return m_mode; }

    // Reads up to max bytes as the read mode says. Returns the count read (0 when nothing
    // arrived in time), -1 on an error with nothing read.
    int64_t read(void *buffer, size_t max);

    // Reads one burst: waits at most firstByteTimeoutMs for data, then keeps reading until
    // max bytes arrived or the line stayed quiet for quietGapMs. Returns the count read,
    // 0 when nothing came, -1 on an error with nothing read.
    int64_t readBurst(void *buffer, size_t max, int firstByteTimeoutMs, int quietGapMs);

    // True when data is waiting or arrives within timeoutMs (or the line hung up).
    bool waitReadable(int timeoutMs);

    // Writes all bytes within the write timeout. Returns the count written, -1 on error.
    int64_t write(const void *data, size_t size);

    // Discards what is waiting in both directions.
    bool purge();
    // Discards what has been received and not read yet.
    bool purgeInput();

private:
    // Waits for readability until the deadline; false on timeout or when the line is gone.
    bool pollIn(int timeoutMs, bool *hungUp);

    int m_fd = -1;
    bool m_heldElsewhere = false;
    int64_t m_holderPid = 0;
    ReadMode m_mode = ReadMode::Blocking;
    int m_totalReadTimeoutMs = 1000;
    int m_writeTimeoutMs = 1000;
};

} // namespace vt::devices

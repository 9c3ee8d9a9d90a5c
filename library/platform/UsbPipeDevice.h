// A USB device with numbered pipes and device I/O control (docs/usb-pipes.md).
//
// On this system a device is a folder of Unix stream sockets under a device root: one
// folder per device index, named by the index in decimal, holding `PIPE0`, `PIPE1` and
// `ioctl`. An object of this class is one open pipe of one device (the "handle"): the
// connection to the pipe's socket, and the device's I/O control connection that requests
// made through this handle use. The plate code on top of it (devices/Hvlink.h) owns the
// handles; this layer knows nothing of what the commands mean.
//
// Waiting rules (every wait is bounded; nothing here waits without end):
// - I/O control: the answer must arrive whole within the I/O control timeout (1000 ms).
//   A time-out, a closed connection, or an announced length above the size asked fails
//   the request and closes the I/O control connection, whose framing is lost; the next
//   request connects again. A status other than 1 fails the request and keeps the
//   connection.
// - Pipe reads: an overlapped pipe waits at most the caller's timeout for a whole
//   transfer; a timeout of 0 or less takes only what has already arrived. A blocking pipe
//   waits as long as the transfer takes, bounded by the caller's timeout when it gives
//   one (> 0) and by kBlockingReadLimitMs otherwise, so a silent device never freezes the
//   caller.
//   A time-out before any byte of the transfer arrived fails the read and keeps the pipe.
//   A partial transfer, a closed connection or an announced length above 65536 fails the
//   read and closes the pipe (its framing is lost): the handle is then invalid and every
//   later call on it fails until the caller opens the pipe again. A whole transfer longer
//   than the caller's buffer is consumed and dropped (the read fails, the pipe stays).
// - Writes give up after kWriteTimeoutMs.
//
// A socket path longer than a Unix socket address holds (107 bytes) cannot be opened:
// keep the device root short. A pipe whose socket already serves another connection is
// closed at once by the device; the open succeeds and the first read fails.
//
// Not thread-safe: one handle is used by one thread at a time.
#pragma once

#include "UsbFraming.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace vt::platform {

class UsbPipeDevice
{
public:
    // Device indices tried when counting devices.
    static constexpr int kMaxDeviceIndex = 16;
    // Longest wait for a whole I/O control answer, ms.
    static constexpr int kIoctlTimeoutMs = 1000;
    // Longest wait of a blocking pipe read when the caller gives no timeout, ms.
    static constexpr int kBlockingReadLimitMs = 5000;
    // Longest wait for a write (request or transfer) to leave, ms.
    static constexpr int kWriteTimeoutMs = 1000;

    // The folder of device index under root.
    static QString deviceFolder(const QString &root, int index);
    // True when that folder holds an `ioctl` socket.
    static bool devicePresent(const QString &root, int index);
    // The number of indices 0..kMaxDeviceIndex that are present.
    static int countDevices(const QString &root);

    UsbPipeDevice() = default;
    ~UsbPipeDevice();
    UsbPipeDevice(const UsbPipeDevice &) = delete;
    UsbPipeDevice &operator=(const UsbPipeDevice &) = delete;
    UsbPipeDevice(UsbPipeDevice &&other) noexcept;
    UsbPipeDevice &operator=(UsbPipeDevice &&other) noexcept;

    // Opens pipe pipeName ("PIPE0", "PIPE1") of device index under root, and the device's
    // I/O control connection. overlapped chooses the read waits above. False (the handle
    // stays invalid, lastError() says why) when the device or pipe is missing or a
    // connection is refused. An open handle is closed first.
    bool open(const QString &root, int index, const QString &pipeName, bool overlapped);
    // Closes both connections; the handle becomes invalid. Safe on an invalid handle.
    void close();
    // True between a successful open() and close() (or a read that lost the framing).
    bool isOpen() const { return m_pipe >= 0; }
    bool overlapped() const { return m_overlapped; }
    // The socket path of the pipe last opened (empty before any open).
    QString pipePath() const { return m_pipePath; }
    // Why the last failed call failed, for the log.
    QString lastError() const { return m_lastError; }

    // Longest wait for an I/O control answer, ms (default kIoctlTimeoutMs).
    void setIoctlTimeout(int ms) { m_ioctlTimeoutMs = ms; }

    // Sends one I/O control request (requestCode, the block, answerSize the size expected,
    // at most kIoctlMaxAnswerBytes) and reads its answer into answer (answerSize bytes of
    // room; may be null when answerSize is 0). True when the device answered status 1;
    // answered receives the answer length (at most answerSize, possibly less). False on an
    // invalid handle, an answer size above the limit, or any failure of the rules above.
    bool ioControl(uint32_t requestCode, const IoctlBlock &block, uint8_t *answer,
                   size_t answerSize, size_t *answered = nullptr);

    // Sends one transfer of size bytes (at most kMaxTransferBytes) on the pipe.
    bool writeTransfer(const uint8_t *data, size_t size);

    // Reads one transfer into buffer (capacity bytes of room) under the read waits above.
    // Returns the transfer's length (0..capacity), or -1 when the read failed.
    int64_t readTransfer(uint8_t *buffer, size_t capacity, int timeoutMs);

private:
    bool connectIoctl();
    void closeIoctl();
    bool fail(const QString &reason);

    int m_pipe = -1;
    int m_ioctl = -1;
    bool m_overlapped = false;
    int m_ioctlTimeoutMs = kIoctlTimeoutMs;
    QString m_deviceFolder;
    QString m_pipePath;
    QString m_lastError;
};

} // namespace vt::platform

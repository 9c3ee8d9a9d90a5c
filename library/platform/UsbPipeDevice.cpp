/*
 * Runs the framed protocol over two non-blocking Unix sockets, one for the pipe and one for I/O
 * control. Each exchange sets a deadline, sends through sendAll() or receives through pump(), and
 * then decides from the outcome whether the stream still stands at a message boundary. If it does,
 * the connection is kept; if not, it is closed, because the next header could not be located. The
 * pipe descriptor alone decides whether the handle is open, so the I/O control connection can be
 * lost and made again while the pipe stays up.
 */
#include "UsbPipeDevice.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace vt::platform {

namespace {

using Clock = std::chrono::steady_clock;

const QString kIoctlName = QStringLiteral("ioctl");

// Pause between two connection attempts while a socket's queue is full, ms.
constexpr int kConnectRetryMs = 5;
// Bytes taken from a socket per system call.
constexpr size_t kReadChunkBytes = 4096;

// The cast drops fractions, so less than 1 ms left gives 0, which callers treat as a passed
// deadline.
int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// stat() follows symbolic links, so a link to a socket is accepted as well.
bool isSocket(const QString &path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void closeFd(int &fd)
{
    if (fd >= 0) {
        ::close(fd);
        // Resetting to -1 makes a second call do nothing; the system may already have given the
        // old number to another descriptor.
        fd = -1;
    }
}

// Connects a non-blocking stream socket to path; -1 on failure with errno set. A full
// queue (EAGAIN) is tried again until timeoutMs passed.
int connectSocket(const QString &path, int timeoutMs)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, which leaves at least one byte of the zeroed address to end the
    // path.
    if (static_cast<size_t>(name.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
            return fd;
        if (errno == EINTR)
            continue;
        // Only a full queue is worth waiting for; a missing or refusing socket fails at once. With
        // a 1000 ms timeout and 5 ms pauses there are at most 200 pauses.
        if (errno != EAGAIN || remainingMs(deadline) == 0) {
            // close() may change errno, and callers build their message from it.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
    }
}

// Sends all bytes before the deadline (never raising SIGPIPE on a closed connection).
bool sendAll(int fd, const uint8_t *data, size_t size, Clock::time_point deadline)
{
    size_t done = 0;
    while (done < size) {
        // The socket may accept only part of the data, so each pass continues from done.
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // The send buffer is full: sleep until there is room, but no longer than what is left of
        // the deadline shared by all passes.
        pollfd p{fd, POLLOUT, 0};
        const int left = remainingMs(deadline);
        if (left <= 0 || ::poll(&p, 1, left) <= 0 || !(p.revents & POLLOUT))
            return false;
    }
    return true;
}

// Finished means only that the reader wants no more, which also holds for a Broken one; callers
// must look at the reader's state as well. Closed is an orderly end by the other side, Failed a
// system error.
enum class PumpEnd { Finished, TimedOut, Closed, Failed };

// Feeds reader from fd until it wants nothing more (whole or broken), the connection ends
// or the deadline passes. Never takes more bytes than the reader wants, so the next
// answer or transfer stays in the socket. consumed counts the bytes taken.
template <typename Reader>
PumpEnd pump(int fd, Reader &reader, Clock::time_point deadline, size_t &consumed)
{
    uint8_t chunk[kReadChunkBytes];
    while (reader.wanted() > 0) {
        // The first request is for the header alone, since wanted() does not know the body yet. A
        // transfer of 65536 bytes then needs at least 16 further reads of 4096.
        const size_t want = std::min(reader.wanted(), sizeof(chunk));
        // Reading comes before the deadline check, so a deadline that has already passed still
        // collects bytes waiting in the socket. A read with no wait depends on this order.
        const ssize_t n = ::recv(fd, chunk, want, 0);
        if (n > 0) {
            // The count returned can be ignored: n is at most wanted(), so the reader takes all of
            // it.
            reader.feed(chunk, static_cast<size_t>(n));
            consumed += static_cast<size_t>(n);
            continue;
        }
        if (n == 0)
            return PumpEnd::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return PumpEnd::Failed;
        const int left = remainingMs(deadline);
        if (left <= 0)
            return PumpEnd::TimedOut;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, left);
        if (r < 0 && errno != EINTR)
            return PumpEnd::Failed;
        if (r == 0)
            return PumpEnd::TimedOut;
        // Readable, or hung up: the next recv() tells which.
    }
    return PumpEnd::Finished;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString UsbPipeDevice::deviceFolder(const QString &root, int index)
{
    return QDir(root).filePath(QString::number(index));
}

// Looks only at the `ioctl` socket file. Whether anything is listening, and whether the pipe
// exists, shows up when open() connects.
bool UsbPipeDevice::devicePresent(const QString &root, int index)
{
    return isSocket(QDir(deviceFolder(root, index)).filePath(kIoctlName));
}

int UsbPipeDevice::countDevices(const QString &root)
{
    int count = 0;
    // Tries all 17 indices without stopping at a gap: folders 0 and 3 give 2, so the result is not
    // the highest index plus one.
    for (int index = 0; index <= kMaxDeviceIndex; ++index) {
        if (devicePresent(root, index))
            ++count;
    }
    return count;
}

UsbPipeDevice::~UsbPipeDevice()
{
    close();
}

// The new object's descriptors start at -1, so the close() inside the assignment has nothing to
// close.
UsbPipeDevice::UsbPipeDevice(UsbPipeDevice &&other) noexcept
{
    *this = std::move(other);
}

UsbPipeDevice &UsbPipeDevice::operator=(UsbPipeDevice &&other) noexcept
{
    if (this != &other) {
        // Releases this object's own connections before their descriptors are overwritten. The
        // self-assignment test above keeps this from closing the very connections being moved.
        close();
        // The source is left with -1, so its destructor does not close descriptors that now belong
        // here.
        m_pipe = std::exchange(other.m_pipe, -1);
        m_ioctl = std::exchange(other.m_ioctl, -1);
        m_overlapped = other.m_overlapped;
        m_ioctlTimeoutMs = other.m_ioctlTimeoutMs;
        m_deviceFolder = std::move(other.m_deviceFolder);
        m_pipePath = std::move(other.m_pipePath);
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

// Returns false so that callers can record the reason and leave in one statement.
bool UsbPipeDevice::fail(const QString &reason)
{
    m_lastError = reason;
    return false;
}

bool UsbPipeDevice::open(const QString &root, int index, const QString &pipeName,
                         bool overlapped)
{
    close();
    // These members are set before the checks, so pipePath() names the attempted pipe even when
    // opening fails.
    m_overlapped = overlapped;
    m_deviceFolder = deviceFolder(root, index);
    m_pipePath = QDir(m_deviceFolder).filePath(pipeName);
    if (!devicePresent(root, index))
        return fail(QStringLiteral("no device in %1").arg(m_deviceFolder));
    // The I/O control timeout also bounds both connection attempts, so setIoctlTimeout() affects
    // open() too.
    const int pipe = connectSocket(m_pipePath, m_ioctlTimeoutMs);
    if (pipe < 0)
        return fail(QStringLiteral("%1: %2").arg(m_pipePath, systemError()));
    m_pipe = pipe;
    // A pipe without I/O control would still count as open, so it is closed again. The reason
    // recorded by connectIoctl() stays in place.
    if (!connectIoctl()) {
        closeFd(m_pipe);
        return false;
    }
    m_lastError.clear();
    return true;
}

// Leaves the last error alone, so a failing call may close before or after recording its reason.
void UsbPipeDevice::close()
{
    closeFd(m_pipe);
    closeIoctl();
}

// On failure m_ioctl stays -1, which makes the next ioControl() try again.
bool UsbPipeDevice::connectIoctl()
{
    const QString path = QDir(m_deviceFolder).filePath(kIoctlName);
    m_ioctl = connectSocket(path, m_ioctlTimeoutMs);
    if (m_ioctl < 0)
        return fail(QStringLiteral("%1: %2").arg(path, systemError()));
    return true;
}

void UsbPipeDevice::closeIoctl()
{
    closeFd(m_ioctl);
}

bool UsbPipeDevice::ioControl(uint32_t requestCode, const IoctlBlock &block, uint8_t *answer,
                              size_t answerSize, size_t *answered)
{
    // Cleared first, so every failed request reports 0 bytes, even if some had reached the answer
    // buffer.
    if (answered)
        *answered = 0;
    if (!isOpen())
        return fail(QStringLiteral("pipe not open"));
    // Must precede the narrowing to 32 bits below, and rules out a null buffer with a nonzero
    // size.
    if (answerSize > kIoctlMaxAnswerBytes || (answerSize > 0 && !answer))
        return fail(QStringLiteral("answer size %1 refused").arg(answerSize));
    // A connection dropped after a lost framing is made again for this request.
    if (m_ioctl < 0 && !connectIoctl())
        return false;

    const auto request =
        encodeIoctlRequest(requestCode, static_cast<uint32_t>(answerSize), block);
    const auto sendDeadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    if (!sendAll(m_ioctl, request.data(), request.size(), sendDeadline)) {
        // A request may have left in part, and the device would read the next one as its
        // remainder.
        closeIoctl();
        return fail(QStringLiteral("request %1 not sent").arg(block.command));
    }

    IoctlAnswerReader reader(answer, answerSize);
    size_t consumed = 0;
    // The answer has its own deadline, started after the send, so a slow send does not shorten the
    // device's time to reply.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_ioctlTimeoutMs);
    const PumpEnd end = pump(m_ioctl, reader, deadline, consumed);
    // Tested before the pump result, because a broken reader wants 0 bytes and pump() then reports
    // Finished.
    if (reader.state() == IoctlAnswerReader::State::Broken) {
        closeIoctl();
        return fail(QStringLiteral("request %1: answer of %2 bytes for %3 asked")
                        .arg(block.command)
                        .arg(reader.length())
                        .arg(answerSize));
    }
    // A late answer could still arrive on this connection and be taken for the reply to the next
    // request; closing prevents that.
    if (end != PumpEnd::Finished) {
        closeIoctl();
        return fail(QStringLiteral("request %1: %2")
                        .arg(block.command)
                        .arg(end == PumpEnd::TimedOut ? QStringLiteral("no answer in time")
                                                      : QStringLiteral("connection closed")));
    }
    // Here the answer was consumed whole, so the connection is still in step and stays open.
    if (!reader.succeeded())
        return fail(QStringLiteral("request %1 failed, status %2")
                        .arg(block.command)
                        .arg(reader.status()));
    if (answered)
        *answered = reader.length();
    return true;
}

bool UsbPipeDevice::writeTransfer(const uint8_t *data, size_t size)
{
    if (!isOpen())
        return fail(QStringLiteral("pipe not open"));
    if (size > kMaxTransferBytes || (size > 0 && !data))
        return fail(QStringLiteral("transfer of %1 bytes refused").arg(size));
    const auto header = encodeTransferHeader(static_cast<uint32_t>(size));
    // Header and data share one deadline: if the header takes 300 ms, 700 ms remain for the data.
    // A size of 0 sends the header only.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    if (!sendAll(m_pipe, header.data(), header.size(), deadline)
        || (size > 0 && !sendAll(m_pipe, data, size, deadline))) {
        // Part of a transfer may have left: the device cannot find the next one.
        close();
        return fail(QStringLiteral("transfer not sent"));
    }
    return true;
}

int64_t UsbPipeDevice::readTransfer(uint8_t *buffer, size_t capacity, int timeoutMs)
{
    if (!isOpen()) {
        fail(QStringLiteral("pipe not open"));
        return -1;
    }
    int waitMs = timeoutMs;
    // A blocking pipe with timeout 0 waits up to 5000 ms, and with 200 it waits 200 ms. An
    // overlapped pipe with 0 or less gets a deadline of now.
    if (!m_overlapped && timeoutMs <= 0)
        waitMs = kBlockingReadLimitMs;
    TransferReader reader(buffer, capacity);
    size_t consumed = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    const PumpEnd end = pump(m_pipe, reader, deadline, consumed);

    if (reader.state() == TransferReader::State::Broken) {
        close();
        fail(QStringLiteral("transfer of %1 bytes announced").arg(reader.length()));
        return -1;
    }
    // With nothing consumed the stream is still at the start of a transfer, so the caller can
    // simply read again. Had 2 of the 4 header bytes been taken, the next read would start
    // mid-header, hence the close below.
    if (end == PumpEnd::TimedOut && consumed == 0) {
        fail(QStringLiteral("no transfer in time"));
        return -1;
    }
    if (end != PumpEnd::Finished) {
        close();
        fail(end == PumpEnd::TimedOut ? QStringLiteral("partial transfer")
                                      : QStringLiteral("pipe closed"));
        return -1;
    }
    // A 100-byte transfer into 64 bytes of room ends here: the buffer holds the first 64 and the
    // call still fails, with the pipe ready for the next transfer.
    if (!reader.complete()) {
        fail(QStringLiteral("transfer of %1 bytes for %2 of room")
                 .arg(reader.length())
                 .arg(capacity));
        return -1;
    }
    // An empty transfer returns 0, which is a success and distinct from -1.
    return static_cast<int64_t>(reader.length());
}

} // namespace vt::platform

/*
 * Gives one process exclusive use of a serial device and moves bytes through it with time limits.
 * open must succeed before configure puts the line in raw mode, and setTimeouts sets the limits
 * that read and write follow, while readBurst takes its waits from the caller. The descriptor does
 * not block: the transfer methods try the system call first and wait in poll() when nothing can be
 * moved. When a device cannot be opened or locked, the system's lock table is searched for the
 * process that holds it.
 */
#include "SerialPort.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace vt::devices {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as an endless wait.
int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// B0 serves as the mark for an unsupported rate and is refused by parseSerialSettings; set on a
// terminal it would mean hang up.
speed_t speedFor(int32_t baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

// The process holding a flock on the device at path, from /proc/locks (readable by every
// user, also by one who may not open the device); 0 when none is found.
int64_t flockHolder(const QByteArray &path)
{
    // The lock table names the file system entry of the device node, so st_dev and st_ino are
    // needed here, not st_rdev. Major 0, minor 5 and inode 742 give "00:05:742".
    struct stat st{};
    if (::stat(path.constData(), &st) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:05:42 0 EOF": pid, then major:minor:inode of the
    // file system entry in hexadecimal, decimal.
    const QString inode = QStringLiteral("%1:%2:%3")
                              .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                              .arg(st.st_ino);
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).split(kSpaces, Qt::SkipEmptyParts);
        // A process still waiting for a lock has "->" as its second field and so does not match.
        // The size test also skips the empty piece after the last line break.
        if (f.size() >= 6 && f[1] == QLatin1String("FLOCK") && f[5] == inode)
            return f[4].toLongLong();
    }
    return 0;
}

} // namespace

// Fields may come in any order and a repeated one overrides the earlier. The rate is required; the
// others keep the defaults of SerialSettings when absent. An unknown key refuses the whole text.
std::optional<SerialSettings> parseSerialSettings(const QString &text)
{
    SerialSettings s;
    bool haveBaud = false;
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    for (const QString &field : text.split(kSpaces, Qt::SkipEmptyParts)) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        // Covers both a field without an equals sign (-1) and one with an empty key (0).
        if (eq <= 0)
            return std::nullopt;
        const QString key = field.left(eq).toLower();
        const QString value = field.mid(eq + 1).toLower();
        bool ok = false;
        if (key == QLatin1String("baud")) {
            s.baud = value.toInt(&ok);
            if (!ok || speedFor(s.baud) == B0)
                return std::nullopt;
            haveBaud = true;
        } else if (key == QLatin1String("parity")) {
            // The length is tested first because contains() would also accept an empty value or
            // "ne".
            if (value.size() != 1 || !QStringLiteral("neo").contains(value))
                return std::nullopt;
            s.parity = value.at(0).toLatin1();
        } else if (key == QLatin1String("data")) {
            s.dataBits = value.toInt(&ok);
            if (!ok || s.dataBits < 5 || s.dataBits > 8)
                return std::nullopt;
        } else if (key == QLatin1String("stop")) {
            s.stopBits = value.toInt(&ok);
            if (!ok || (s.stopBits != 1 && s.stopBits != 2))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!haveBaud)
        return std::nullopt;
    return s;
}

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open(const QString &devicePath)
{
    close();
    m_heldElsewhere = false;
    m_holderPid = 0;
    const QByteArray path = devicePath.toLocal8Bit();
    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the device from
    // becoming the controlling terminal, and O_CLOEXEC keeps started programs from inheriting the
    // descriptor and its lock.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Refused (exclusive mode, permissions): a holder shows in the lock table.
        m_holderPid = flockHolder(path);
        m_heldElsewhere = m_holderPid != 0 || errno == EBUSY;
        return false;
    }
    // The superuser passes the exclusive mode; the advisory lock stops every process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before the close, which may change it. Only EWOULDBLOCK means another
        // holder; other lock errors are plain failures.
        m_heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        if (m_heldElsewhere)
            m_holderPid = flockHolder(path);
        return false;
    }
    // Something that is not a terminal is refused, and closing the descriptor gives the lock back.
    // The exclusive mode makes later opens by ordinary users fail.
    if (!::isatty(fd) || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return false;
    }
    // Stored only after all steps have succeeded, so m_fd >= 0 means open, locked and exclusive.
    m_fd = fd;
    return true;
}

void SerialPort::close()
{
    // The exclusive mark belongs to the terminal and not to the descriptor, so it is lifted before
    // closing; the close then releases the lock. Setting m_fd to -1 lets a repeated call do
    // nothing.
    if (m_fd >= 0) {
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool SerialPort::configure(const QString &settingsText)
{
    const auto settings = parseSerialSettings(settingsText);
    if (!settings || m_fd < 0)
        return false;
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem control lines, so a cable without them works; CREAD switches the
    // receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // The size is a field of several bits, so it is cleared before the new value is added;
    // otherwise old and new bits would combine.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // The parser admits 5 to 8, which gives index 0 to 3; 8 data bits select CS8.
    tio.c_cflag |= kSizes[settings->dataBits - 5];
    if (settings->parity != 'n')
        tio.c_cflag |= PARENB;
    if (settings->parity == 'o')
        tio.c_cflag |= PARODD;
    if (settings->stopBits == 2)
        tio.c_cflag |= CSTOPB;
    // With software flow control on, the bytes 0x11 and 0x13 would be taken as start and stop
    // signals instead of data.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Reads are timed by poll(); the descriptor itself never blocks.
    tio.c_cc[VMIN] = 0;
    // With both values at 0, an empty queue can make read() return 0 as well as EAGAIN. That is
    // why the read loops take a 0 for a hang-up only after poll() has announced data.
    tio.c_cc[VTIME] = 0;
    const speed_t speed = speedFor(settings->baud);
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        return false;
    return ::tcsetattr(m_fd, TCSANOW, &tio) == 0;
}

void SerialPort::setTimeouts(ReadMode mode, int totalReadTimeoutMs, int writeTimeoutMs)
{
    // These values steer read and write; readBurst ignores them.
    m_mode = mode;
    m_totalReadTimeoutMs = std::max(0, totalReadTimeoutMs);
    m_writeTimeoutMs = std::max(0, writeTimeoutMs);
}

bool SerialPort::pollIn(int timeoutMs, bool *hungUp)
{
    *hungUp = false;
    pollfd p{m_fd, POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The remaining time is worked out anew on each pass, so an interrupting signal does not
        // lengthen the wait.
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // Data is tested before the hang-up, so bytes that arrived before the line went are still
        // read.
        if (p.revents & POLLIN)
            return true;
        // POLLHUP / POLLERR / POLLNVAL without data: the device is gone.
        *hungUp = true;
        return false;
    }
}

bool SerialPort::waitReadable(int timeoutMs)
{
    if (m_fd < 0)
        return false;
    bool hungUp = false;
    // A hang-up counts as readable, so the caller goes on to read and finds out at once instead of
    // waiting again.
    return pollIn(timeoutMs, &hungUp) || hungUp;
}

int64_t SerialPort::read(void *buffer, size_t max)
{
    if (m_fd < 0)
        return -1;
    auto *out = static_cast<uint8_t *>(buffer);
    size_t got = 0;
    const bool realTime = m_mode == ReadMode::RealTime;
    // One deadline covers the whole call. If 26 bytes are wanted and 13 arrive before the line
    // falls silent, a blocking read returns 13 after the full timeout.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_totalReadTimeoutMs);
    bool announced = false; // poll() said data was there
    while (got < max) {
        const ssize_t n = ::read(m_fd, out + got, max - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            announced = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already received are handed over before the error is reported; a later call
        // returns -1 if the error persists.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return got > 0 ? static_cast<int64_t>(got) : -1;
        // Readable but nothing to read: the line hung up.
        if (realTime || announced)
            break;
        bool hungUp = false;
        // A timeout and a hang-up both end with the bytes so far, possibly 0; -1 is kept for a
        // closed port or a failed read.
        if (!pollIn(remainingMs(deadline), &hungUp))
            break;
        announced = true;
    }
    return static_cast<int64_t>(got);
}

int64_t SerialPort::readBurst(void *buffer, size_t max, int firstByteTimeoutMs, int quietGapMs)
{
    if (m_fd < 0)
        return -1;
    auto *out = static_cast<uint8_t *>(buffer);
    size_t got = 0;
    // The first wait is for the start of the burst. After each piece it becomes the quiet gap and
    // starts afresh, so a burst may outlast firstByteTimeoutMs and ends at a pause or when the
    // buffer is full.
    int waitMs = firstByteTimeoutMs;
    bool announced = false;
    while (got < max) {
        const ssize_t n = ::read(m_fd, out + got, max - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            waitMs = quietGapMs;
            announced = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return got > 0 ? static_cast<int64_t>(got) : -1;
        if (announced)
            break;
        bool hungUp = false;
        if (!pollIn(waitMs, &hungUp))
            break;
        // If the next read() still finds nothing after this announcement, the line has hung up and
        // the loop stops instead of spinning.
        announced = true;
    }
    return static_cast<int64_t>(got);
}

int64_t SerialPort::write(const void *data, size_t size)
{
    if (m_fd < 0)
        return -1;
    const auto *in = static_cast<const uint8_t *>(data);
    size_t done = 0;
    // The deadline covers all pieces together. On expiry the count written so far is returned, so
    // a result below size means the command was cut short.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_writeTimeoutMs);
    while (done < size) {
        const ssize_t n = ::write(m_fd, in + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return done > 0 ? static_cast<int64_t>(done) : -1;
        pollfd p{m_fd, POLLOUT, 0};
        const int left = remainingMs(deadline);
        // POLLOUT has to be present, since poll() also returns for a line that is gone. Success
        // means the driver took the bytes, not that they have left the line.
        if (left <= 0 || ::poll(&p, 1, left) <= 0 || !(p.revents & POLLOUT))
            break;
    }
    return static_cast<int64_t>(done);
}

bool SerialPort::purge()
{
    // Drops unread input and unsent output alike, so a call straight after a write can cut off the
    // command.
    return m_fd >= 0 && ::tcflush(m_fd, TCIOFLUSH) == 0;
}

bool SerialPort::purgeInput()
{
    // Touches the input side alone, leaving a command that is still going out intact.
    return m_fd >= 0 && ::tcflush(m_fd, TCIFLUSH) == 0;
}

} // namespace vt::devices

// Serial port layer over a pseudo-terminal: settings text, both read modes, purge, hang-up.
#include "SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace vt::devices;
using Clock = std::chrono::steady_clock;

// Upper bound of every wait on a condition below: far beyond what a loaded machine needs,
// so that only a fault reaches it.
constexpr auto kDeadline = std::chrono::seconds(30);

class Pty
{
public:
    Pty()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(m_master, 0);
        EXPECT_EQ(::grantpt(m_master), 0);
        EXPECT_EQ(::unlockpt(m_master), 0);
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~Pty() { closeMaster(); }
    void send(const char *text) { EXPECT_GT(::write(m_master, text, std::strlen(text)), 0); }
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    int master() const { return m_master; }
    QString path() const { return m_path; }

private:
    int m_master = -1;
    QString m_path;
};

// Bytes received on descriptor fd and not read yet.
int pendingBytes(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

// Waits until the predicate holds; false when the deadline passed first.
template<typename Predicate>
bool waitUntil(Predicate holds)
{
    const auto deadline = Clock::now() + kDeadline;
    while (!holds()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Waits until at least n bytes are waiting to be read on fd.
bool waitPending(int fd, int n)
{
    return waitUntil([&] { return pendingBytes(fd) >= n; });
}

TEST(SerialSettings, ParsesTheSettingsText)
{
    const auto s = parseSerialSettings(QStringLiteral("baud=57600 parity=n data=8 stop=1"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->baud, 57600);
    EXPECT_EQ(s->parity, 'n');
    EXPECT_EQ(s->dataBits, 8);
    EXPECT_EQ(s->stopBits, 1);
    for (const char *bad : {"", "parity=n data=8", "baud=12345 parity=n", "baud=19200 parity=x",
                            "baud=19200 data=9", "baud=19200 stop=3", "baud=19200 speed=2",
                            "baud"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseSerialSettings(QString::fromLatin1(bad)));
    }
}

TEST(SerialPortTest, BlockingAndRealTimeReads)
{
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path()));
    ASSERT_TRUE(port.configure(QStringLiteral("baud=19200 parity=n data=8 stop=1")));
    EXPECT_FALSE(port.configure(QStringLiteral("baud=7")));

    // Blocking: waits for the whole count, across two writes. The second part is sent
    // only once the reader has taken the first, so the read is known to span both.
    port.setTimeouts(SerialPort::ReadMode::Blocking, 60000, 1000);
    pty.send("0001");
    ASSERT_TRUE(waitPending(port.descriptor(), 4));
    std::thread writer([&] {
        EXPECT_TRUE(waitUntil([&] { return pendingBytes(port.descriptor()) == 0; }));
        pty.send("00020003\r");
    });
    char buf[64] = {};
    EXPECT_EQ(port.read(buf, 13), 13);
    writer.join();
    EXPECT_EQ(std::string(buf, 13), "000100020003\r");

    // Blocking with too little data: returns what came once the total timeout passed.
    port.setTimeouts(SerialPort::ReadMode::Blocking, 200, 1000);
    pty.send("AB");
    ASSERT_TRUE(waitPending(port.descriptor(), 2));
    EXPECT_EQ(port.read(buf, 13), 2);

    // Real-time: returns with what is there, nothing included.
    port.setTimeouts(SerialPort::ReadMode::RealTime, 0, 1000);
    EXPECT_EQ(port.read(buf, 13), 0);
    pty.send("XYZ");
    ASSERT_TRUE(waitPending(port.descriptor(), 3));
    EXPECT_EQ(port.read(buf, 13), 3);

    // Purge drops what was received.
    pty.send("stale");
    ASSERT_TRUE(waitPending(port.descriptor(), 5));
    EXPECT_TRUE(port.purge());
    EXPECT_EQ(port.read(buf, 13), 0);

    // Writes reach the other side.
    EXPECT_EQ(port.write("ST\r", 3), 3);
    ASSERT_TRUE(waitPending(pty.master(), 3));
    char in[8] = {};
    EXPECT_EQ(::read(pty.master(), in, sizeof in), 3);
    EXPECT_EQ(std::string(in, 3), "ST\r");
}

TEST(SerialPortTest, BurstReadEndsOnQuietLineAndHangUpEndsWaits)
{
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path()));
    ASSERT_TRUE(port.configure(QStringLiteral("baud=57600 parity=n data=8 stop=1")));
    port.setTimeouts(SerialPort::ReadMode::Blocking, 1000, 1000);
    char buf[81] = {};
    EXPECT_EQ(port.readBurst(buf, sizeof buf, 100, 30), 0);

    pty.send("OK          \r");
    pty.send("3F\r");
    ASSERT_TRUE(waitPending(port.descriptor(), 16));
    EXPECT_EQ(port.readBurst(buf, sizeof buf, 500, 30), 16);

    // Waits far longer than the test's time limit: only the hang-up can end them in time.
    constexpr int kHourMs = 3600 * 1000;
    port.setTimeouts(SerialPort::ReadMode::Blocking, kHourMs, 1000);
    pty.closeMaster();
    EXPECT_LE(port.read(buf, 13), 0);
    EXPECT_LE(port.readBurst(buf, 13, kHourMs, kHourMs), 0);
    EXPECT_TRUE(port.waitReadable(kHourMs));
    EXPECT_FALSE(SerialPort().open(QStringLiteral("/nonexistent/tty")));
}

} // namespace

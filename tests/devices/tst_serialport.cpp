// Serial port layer over a pseudo-terminal: settings text, both read modes, purge, hang-up.
#include "devices/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace vt::devices;
using Clock = std::chrono::steady_clock;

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

long long msSince(Clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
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

    // Blocking: waits for the whole count, across two writes.
    port.setTimeouts(SerialPort::ReadMode::Blocking, 1000, 1000);
    std::thread writer([&] {
        pty.send("0001");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty.send("00020003\r");
    });
    char buf[64] = {};
    EXPECT_EQ(port.read(buf, 13), 13);
    writer.join();
    EXPECT_EQ(std::string(buf, 13), "000100020003\r");

    // Blocking with too little data: returns what came after the total timeout.
    port.setTimeouts(SerialPort::ReadMode::Blocking, 200, 1000);
    pty.send("AB");
    auto t0 = Clock::now();
    EXPECT_EQ(port.read(buf, 13), 2);
    EXPECT_GE(msSince(t0), 150);

    // Real-time: returns at once with what is there.
    port.setTimeouts(SerialPort::ReadMode::RealTime, 0, 1000);
    t0 = Clock::now();
    EXPECT_EQ(port.read(buf, 13), 0);
    pty.send("XYZ");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(port.read(buf, 13), 3);
    EXPECT_LT(msSince(t0), 500);

    // Purge drops what was received.
    pty.send("stale");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(port.purge());
    EXPECT_EQ(port.read(buf, 13), 0);

    // Writes reach the other side.
    EXPECT_EQ(port.write("ST\r", 3), 3);
    char in[8] = {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::read(pty.master(), in, sizeof in), 3);
}

TEST(SerialPortTest, BurstReadEndsOnQuietLineAndHangUpEndsWaits)
{
    Pty pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path()));
    ASSERT_TRUE(port.configure(QStringLiteral("baud=57600 parity=n data=8 stop=1")));
    port.setTimeouts(SerialPort::ReadMode::Blocking, 1000, 1000);
    char buf[81] = {};
    auto t0 = Clock::now();
    EXPECT_EQ(port.readBurst(buf, sizeof buf, 100, 30), 0);
    EXPECT_LT(msSince(t0), 600);

    pty.send("OK          \r");
    pty.send("3F\r");
    EXPECT_EQ(port.readBurst(buf, sizeof buf, 500, 30), 16);

    pty.closeMaster();
    t0 = Clock::now();
    EXPECT_LE(port.read(buf, 13), 0);
    EXPECT_LE(port.readBurst(buf, 13, 1000, 50), 0);
    EXPECT_LT(msSince(t0), 500);
    EXPECT_FALSE(SerialPort().open(QStringLiteral("/nonexistent/tty")));
}

} // namespace

// Port listing: configured COM names join the system's serial devices.
#include "SerialPorts.h"
#include "TestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

using vt::platform::listSerialPorts;
using vt::platform::serialPortDevice;

// Covers how a name in the INI becomes a port: key case does not matter, the device must exist,
// and a key without a number is no port of its own.
TEST(SerialPorts, ConfiguredNamesAreListedWhenTheirDeviceExists)
{
    // The terminal's device lasts as long as this descriptor is open, so it is closed after the
    // final check.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString pty = QString::fromLocal8Bit(::ptsname(master));

    vt::test::TempAppFolder folder;
    const QString ini = folder.write(
        "VELTRA.INI", QStringLiteral("[Ports]\r\ncom7=%1\r\nCOM2=/dev/does-not-exist\r\n"
                                     "COMX=%1\r\n").arg(pty).toUtf8());
    EXPECT_EQ(serialPortDevice(ini, 7), pty);
    // COM4 is not configured, so the usual device is taken, counted from zero: 4 gives ttyS3.
    EXPECT_EQ(serialPortDevice(ini, 4), "/dev/ttyS3");

    const auto ports = listSerialPorts(ini);
    const auto it = std::find_if(ports.begin(), ports.end(),
                                 [](const auto &p) { return p.name == "COM7"; });
    ASSERT_NE(it, ports.end());
    EXPECT_EQ(it->number, 7);
    EXPECT_EQ(it->devicePath, pty);
    // COMX names the same device, yet it must be listed once.
    EXPECT_EQ(std::count_if(ports.begin(), ports.end(),
                            [&](const auto &p) { return p.devicePath == pty; }), 1);
    EXPECT_TRUE(std::none_of(ports.begin(), ports.end(),
                             [](const auto &p) { return p.name == "COM2"; }));
    // Numbered ports come first, in order.
    for (size_t i = 1; i < ports.size(); ++i) {
        // Ports without a number carry 0.
        if (ports[i].number != 0) {
            EXPECT_LE(ports[i - 1].number, ports[i].number);
        }
    }
    ::close(master);
}

} // namespace

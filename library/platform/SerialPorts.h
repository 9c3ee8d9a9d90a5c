// Listing the serial ports a program can offer for the force plate ("COM1", "COM2", ...).
//
// A port "COMn" is the device named by "[Ports] COMn=<device path>" in VELTRA.INI, or
// /dev/ttyS{n-1} when the file names none. The list joins the configured names (whose
// device exists) with the serial devices the system reports; a system device that no
// configured name points at is offered under the COM number of its /dev/ttyS{n-1} name,
// or without a number (USB adapters such as /dev/ttyUSB0).
#pragma once

#include <QString>
#include <vector>

namespace vt::platform {

struct SerialPortEntry
{
    int number = 0;      // n of "COMn"; 0 when the device has no COM name
    QString name;        // "COMn", or the system's name of the device
    QString devicePath;  // e.g. /dev/ttyS0, /dev/pts/3
    QString description; // the system's description, may be empty
};

// Ports in order: numbered ones by number, then the others by device path.
std::vector<SerialPortEntry> listSerialPorts(const QString &iniPath);

// The device of "COM<number>" as configured in the file at iniPath.
QString serialPortDevice(const QString &iniPath, int number);

} // namespace vt::platform

/*
 * Turns "COMn" names into device paths and builds the list of ports to offer. Configured ports
 * enter the list first, so a system device reached through one of them is skipped afterwards. The
 * remaining system devices get a COM number only where the lookup by number leads back to them,
 * and a final sort sets the order.
 */
#include "SerialPorts.h"

#include "IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>

namespace vt::platform {

namespace {

const QString kPortsSection = QStringLiteral("Ports");

} // namespace

QString serialPortDevice(const QString &iniPath, int number)
{
    const IniFile ini(iniPath);
    const QString device = ini.value(kPortsSection, QStringLiteral("COM%1").arg(number)).trimmed();
    // Without a configured path, COM1 gives /dev/ttyS0 and COM3 gives /dev/ttyS2.
    return device.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(number - 1) : device;
}

std::vector<SerialPortEntry> listSerialPorts(const QString &iniPath)
{
    std::vector<SerialPortEntry> ports;
    // Compares resolved paths, so a symbolic link and its target count as one device and are
    // listed once.
    auto known = [&](const QString &device) {
        return std::any_of(ports.begin(), ports.end(), [&](const SerialPortEntry &p) {
            return QFileInfo(p.devicePath).canonicalFilePath()
                   == QFileInfo(device).canonicalFilePath();
        });
    };

    static const QRegularExpression kComKey(QStringLiteral("^COM([1-9][0-9]*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const IniFile ini(iniPath);
    for (const QString &key : ini.keys(kPortsSection)) {
        const auto match = kComKey.match(key.trimmed());
        const QString device = ini.value(kPortsSection, key).trimmed();
        // When two names lead to one device, the first key read keeps it.
        if (!match.hasMatch() || device.isEmpty() || !QFileInfo::exists(device) || known(device))
            continue;
        const int number = match.captured(1).toInt();
        ports.push_back({number, QStringLiteral("COM%1").arg(number), device, QString()});
    }

    static const QRegularExpression kTtyS(QStringLiteral("^/dev/ttyS([0-9]+)$"));
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString device = info.systemLocation();
        if (known(device))
            continue;
        SerialPortEntry entry{0, info.portName(), device, info.description()};
        const auto match = kTtyS.match(device);
        if (match.hasMatch()) {
            // /dev/ttyS0 yields 1; if the file sets COM1 to /dev/ttyUSB0, the lookup differs and
            // the entry keeps number 0 and its system name.
            const int number = match.captured(1).toInt() + 1;
            // Only when the file does not give this COM name to another device.
            if (serialPortDevice(iniPath, number) == device) {
                entry.number = number;
                entry.name = QStringLiteral("COM%1").arg(number);
            }
        }
        ports.push_back(entry);
    }

    std::sort(ports.begin(), ports.end(), [](const SerialPortEntry &a, const SerialPortEntry &b) {
        // Number 0 means "no COM name", so it must sort last although it is the smallest value.
        if ((a.number == 0) != (b.number == 0))
            return a.number != 0;
        if (a.number != b.number)
            return a.number < b.number;
        return a.devicePath < b.devicePath;
    });
    return ports;
}

} // namespace vt::platform

/*
 * Talks to a pressure plate or walkway through USB pipes: small command blocks go out as I/O
 * control requests, images come in as transfers on the data pipe. The public requests build their
 * arguments and end in one private read or write, which pick the pipe, send the block and turn a
 * failure into false. Opening a device must come first, because it creates the handles that the
 * requests use. For a plate it also fills the image size, configuration and corrections that the
 * accessors return later. Waits between the steps come from the settings held by the link.
 */
#include "Hvlink.h"

#include "Config.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QStringList>

#include <chrono>
#include <thread>

namespace vt::devices::hvlink {

namespace {

const QString kDataPipe = QStringLiteral("PIPE0");
const QString kControlPipe = QStringLiteral("PIPE1");

// The link's steps go to the debug channel (category "veltra.hvlink"), never the log.
Q_LOGGING_CATEGORY(lcHvlink, "veltra.hvlink")

void debugOut(const QString &text)
{
    qCDebug(lcHvlink).noquote() << text;
}

QString byteList(std::span<const uint8_t> bytes)
{
    QStringList parts;
    for (const uint8_t b : bytes)
        parts << QString::number(b);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Bytes 3 and 2 holding 2 and 7 give 2 * 100 + 7 = 207. A minor number of 100 or more would run
// into the major one.
int32_t fpgaVersion(const VersionBlock &version)
{
    return version[3] * 100 + version[2];
}

int32_t firmwareVersion(const VersionBlock &version)
{
    return version[5] * 100 + version[4];
}

QString versionText(const VersionBlock &v)
{
    return QStringLiteral("Usb %1.%2 - Soft %3.%4 - Fpga %5.%6")
        .arg(v[0])
        .arg(v[1])
        .arg(v[5])
        .arg(v[4])
        .arg(v[3])
        .arg(v[2]);
}

// An all-zero configuration, which openPlate() substitutes after a failed read, therefore gives 48
// and not an error.
int imageSizeFromConfiguration(uint8_t sizeByte)
{
    switch (sizeByte) {
    case 64:
    case 40:
    case 32: return sizeByte;
    default: return 48;
    }
}

// Read bytes 255, 40, 255, 10, 5 become 35, 40, 20, 10, 5. A stored 0 is a real value and stays.
Corrections correctionsWithDefaults(const Corrections &read)
{
    Corrections out = read;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == kUnsetCorrection)
            out[i] = kDefaultCorrections[i];
    }
    return out;
}

LinkSettings LinkSettings::fromConfiguration()
{
    LinkSettings s;
    s.deviceRoot = config().usbDeviceRoot();
    s.overlapped = config().values.cpu.overlap;
    return s;
}

Link::Link(LinkSettings settings)
    : m_settings(std::move(settings))
{
}

Link::~Link()
{
    close();
}

// A replaced sleep function is called for every wait, zero included; the thread's own sleep is
// skipped for zero or negative times.
void Link::wait(int ms) const
{
    if (m_settings.sleep)
        m_settings.sleep(ms);
    else if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int Link::countDevices() const
{
    return platform::UsbPipeDevice::countDevices(m_settings.deviceRoot);
}

// The pipe is returned even when opening failed, with the error already on the debug channel, so
// the caller has to test isOpen().
platform::UsbPipeDevice Link::openPipe(const QString &suffix, bool overlapped) const
{
    platform::UsbPipeDevice pipe;
    pipe.setIoctlTimeout(m_settings.ioctlTimeoutMs);
    if (!pipe.open(m_settings.deviceRoot, kDeviceIndex, suffix, overlapped))
        debugOut(pipe.lastError());
    return pipe;
}

void Link::close()
{
    m_data.close();
    m_control.close();
}

int32_t Link::openPlate()
{
    // Everything found by an earlier opening is reset before the first test, so an early return
    // leaves image size 0 and the default corrections, not another plate's values. Closing the
    // control pipe also matters: while it is open, requestPipe() would prefer it to the plate's
    // data pipe.
    close();
    m_imageSize = 0;
    m_configuration = {};
    m_corrections = kDefaultCorrections;

    // 1. A device must be there before its pipe is asked for.
    debugOut(QStringLiteral("CountPlateForm - Duree attente : %1").arg(m_settings.waitMs));
    // The count is taken before the wait and tested after it, so a missing device also costs one
    // waiting time.
    const int devices = countDevices();
    wait(m_settings.waitMs);
    if (devices == 0)
        return kNoDevice;

    // 2. The image data pipe.
    m_data = openPipe(kDataPipe, m_settings.overlapped);
    if (!m_data.isOpen())
        return kNoDevice;

    // 3. A plate that does not tell its version is not set up any further.
    wait(m_settings.waitMs);
    debugOut(QStringLiteral("Read Version"));
    VersionBlock version{};
    if (!queryVersion(version)) {
        // Closing here makes isOpen() false after kNoVersion, although the data pipe had opened.
        close();
        return kNoVersion;
    }

    // 4. Correction bytes; unset or unreadable ones take their defaults.
    wait(m_settings.waitMs);
    debugOut(QStringLiteral("Read EEprom"));
    Corrections read;
    // The marker value sends a failed read through the same path as unset bytes. It is filled in
    // again after a failure because a short answer may already have overwritten part of the array.
    read.fill(kUnsetCorrection);
    if (!readMemory(kCorrectionAddress, read.data(), kCorrectionCount))
        read.fill(kUnsetCorrection);
    debugOut(QStringLiteral("Diag : ") + byteList(read));
    m_corrections = correctionsWithDefaults(read);

    // 5. Configuration: its byte 0 gives the image size (an unreadable one reads as zeros).
    wait(m_settings.waitMs);
    if (!readMemory(kConfigurationAddress, m_configuration.data(), kConfigurationBytes))
        m_configuration = {};
    debugOut(QStringLiteral("Config : ") + byteList(m_configuration));
    m_imageSize = imageSizeFromConfiguration(m_configuration[0]);

    // 6. Set the plate up from its own configuration: noise threshold, electrode, offset.
    debugOut(QStringLiteral("set config"));
    // The threshold goes into the high byte of the second word: a stored 2 is sent as 512.
    writeConfiguration(kConfigurationWord1, m_configuration[3] * 256);
    debugOut(QStringLiteral("set electrode %1").arg(m_configuration[1]));
    // An array of one element addresses channel 1 only. If the configuration byte is 0,
    // setChannels() skips it and no request goes out; the offset below works the same way.
    const uint8_t electrode[] = {m_configuration[1]};
    setElectrode(electrode);
    wait(m_settings.waitMs);
    debugOut(QStringLiteral("set offset %1").arg(m_configuration[2]));
    const uint8_t offset[] = {m_configuration[2]};
    setOffset(offset);
    wait(m_settings.waitMs);
    debugOut(QStringLiteral("hvlink_Init_Interface return code : %1").arg(m_imageSize));
    return m_imageSize;
}

int32_t Link::openWalkway()
{
    close();
    m_walkwayVersion.clear();
    debugOut(QStringLiteral("Start init stridex"));
    m_data = openPipe(kDataPipe, false);
    m_control = openPipe(kControlPipe, false);
    // The walkway needs this long after its pipes are opened before it answers.
    wait(m_settings.walkwayWakeMs);
    debugOut(QStringLiteral("CountPlateForm %1").arg(countDevices()));
    VersionBlock version{};
    // The control pipe is tested first because queryVersion() would otherwise fall back to the
    // data pipe and could succeed without it.
    if (!m_control.isOpen() || !queryVersion(version))
        return kNoDevice;
    m_walkwayVersion = versionText(version);
    debugOut(m_walkwayVersion);
    wait(m_settings.walkwayStartMs);
    // A refused start is only told on the debug channel; the walkway still counts as open.
    if (!startAcquisition(0, 0, 0))
        debugOut(QStringLiteral("start acquisition: ") + requestPipe().lastError());
    return kWalkwayOpen;
}

// Chosen anew for every request, so opening or closing the control pipe redirects the following
// ones without further setup.
platform::UsbPipeDevice &Link::requestPipe()
{
    return m_control.isOpen() ? m_control : m_data;
}

bool Link::read(Command command, int32_t argument1, int32_t argument2, uint8_t *answer,
                size_t size)
{
    platform::UsbPipeDevice &pipe = requestPipe();
    size_t answered = 0;
    const platform::IoctlBlock block{static_cast<int32_t>(command), argument1, argument2};
    if (!pipe.ioControl(kReadRequest, block, answer, size, &answered)) {
        debugOut(pipe.lastError());
        return false;
    }
    // A shorter answer leaves part of the caller's buffer unset: not an answer.
    if (answered != size) {
        debugOut(QStringLiteral("request %1: %2 bytes for %3 asked")
                     .arg(static_cast<int32_t>(command))
                     .arg(answered)
                     .arg(size));
        return false;
    }
    return true;
}

bool Link::write(Command command, int32_t argument1, int32_t argument2)
{
    platform::UsbPipeDevice &pipe = requestPipe();
    const platform::IoctlBlock block{static_cast<int32_t>(command), argument1, argument2};
    if (!pipe.ioControl(kWriteRequest, block, nullptr, 0)) {
        debugOut(pipe.lastError());
        return false;
    }
    return true;
}

bool Link::queryVersion(VersionBlock &version)
{
    return read(Command::Version, 0, 0, version.data(), version.size());
}

// Either pointer may be null when the caller wants just one of the numbers.
bool Link::versionNumbers(int32_t *fpga, int32_t *firmware)
{
    VersionBlock version{};
    const bool ok = queryVersion(version);
    if (fpga)
        *fpga = ok ? fpgaVersion(version) : -1;
    if (firmware)
        *firmware = ok ? firmwareVersion(version) : -1;
    return ok;
}

bool Link::readMemory(int address, uint8_t *bytes, int count)
{
    // A negative count has to stop here, since the cast to size_t below would turn it into a huge
    // buffer size. A null buffer is accepted only with a count of 0.
    if (count < 0 || (count > 0 && !bytes))
        return false;
    return read(Command::Memory, address, 0, bytes, static_cast<size_t>(count));
}

// The gap comes before each byte except the first, so three bytes take two gaps, 200 ms with the
// default setting. Bytes written before a failure stay written.
bool Link::writeMemory(int address, std::span<const uint8_t> bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            wait(m_settings.memoryWriteGapMs);
        if (!write(Command::MemoryByte, address + static_cast<int32_t>(i), bytes[i]))
            return false;
    }
    return true;
}

bool Link::readStatus(std::array<uint8_t, 4> &status)
{
    return read(Command::Status, 0, 0, status.data(), status.size());
}

bool Link::readCounters(int32_t &first, int32_t &second)
{
    // Bytes 0 to 3 give the first counter and 4 to 7 the second. On failure neither output is
    // touched.
    std::array<uint8_t, 8> answer{};
    if (!read(Command::Counters, 0, 0, answer.data(), answer.size()))
        return false;
    first = platform::readI32(answer.data());
    second = platform::readI32(answer.data() + 4);
    return true;
}

// Values 0 and 12 send a single request, for channel 2, with argument 12 * 256 + 2 = 3074. An
// empty span sends nothing and returns true.
bool Link::setChannels(Command command, std::span<const uint8_t> values)
{
    if (values.size() > 3)
        return false;
    bool ok = true;
    for (size_t i = 0; i < values.size(); ++i) {
        // A zero value leaves the channel as it is.
        if (values[i] == 0)
            continue;
        const int32_t channel = static_cast<int32_t>(i) + 1;
        // The write stands on the left of && so that the remaining channels are still sent after
        // one has failed, while the failure is kept in ok.
        ok = write(command, values[i] * 256 + channel, 0) && ok;
    }
    return ok;
}

bool Link::setElectrode(std::span<const uint8_t> values)
{
    return setChannels(Command::Electrode, values);
}

bool Link::setOffset(std::span<const uint8_t> values)
{
    return setChannels(Command::Offset, values);
}

bool Link::writeConfiguration(int32_t word1, int32_t word2)
{
    return write(Command::Configuration, word1, word2);
}

bool Link::startScan()
{
    return startAcquisition(0, 0, 0);
}

// Mode 1 with option 3 is sent as 259; an option above 255 would spill into the mode.
bool Link::startAcquisition(int32_t count, int32_t mode, int32_t option)
{
    return write(Command::StartAcquisition, count, mode * 256 + option);
}

// Asks the plate itself and leaves the copy kept by openPlate() alone, so the two can differ once
// the plate's memory has been written.
int Link::noiseThreshold()
{
    uint8_t threshold = 0;
    if (!readMemory(kThresholdAddress, &threshold, 1))
        return kDefaultNoiseThreshold;
    return threshold;
}

bool Link::stillAnswers()
{
    uint8_t probe = 0;
    return readMemory(kProbeAddress, &probe, 1);
}

bool Link::readImage(uint8_t *cells, size_t cellCount, int timeoutMs)
{
    // A negative count means the transfer itself failed and is reported. A transfer of the wrong
    // length returns false without a debug line, and cells may then hold part of an image.
    const int64_t n = m_data.readTransfer(cells, cellCount, timeoutMs);
    if (n < 0) {
        debugOut(m_data.lastError());
        return false;
    }
    return static_cast<size_t>(n) == cellCount;
}

} // namespace vt::devices::hvlink

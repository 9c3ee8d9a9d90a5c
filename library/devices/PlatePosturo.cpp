/*
 * Drives a force plate over a serial line by sending short text commands, reading replies in timed
 * bursts and turning sensor frames into pressure points in millimetres. Every command but the
 * start of a recording goes through exchange, which leaves the reply in a shared buffer that the
 * calling method must parse before the next exchange clears it. initialisePlate chains the steps
 * needed before use: open port, answering controller, calibration, zero offsets. A recording then
 * runs as startRecording, repeated readChunk calls and decodeRecording, linked by frameBuffer and
 * its fill count frameBytes. The functions at the end keep one plate object in the library state
 * and hook it into start and exit.
 */
#include "PlatePosturo.h"

#include "IniFile.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "Config.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>

#include <chrono>
#include <cmath>
#include <thread>

namespace vt::devices {

namespace {

using Clock = std::chrono::steady_clock;

// Reads of the exchange: at most 81 bytes each; a burst ends when the line has been
// quiet this long (a reply arrives as one burst at 19200 baud and above).
constexpr size_t kExchangeChunkBytes = 81;
constexpr int kQuietGapMs = 50;
constexpr int kResetSettleMs = 3500;       // the controller answers a reset after this
constexpr int kResetRetryPauseMs = 2000;   // serial plate: pause before asking again
constexpr int kPortTimeoutMs = 1000;       // blocking read total and write timeouts
constexpr int kHaltDrainChunks = 15;
constexpr size_t kHaltDrainBytes = 2049;
constexpr size_t kChunkWorkBytes = 4100;
constexpr int32_t kSerialLoadedOffset = 10000; // zero reading above this: plate loaded
constexpr int32_t kUsbLoadedOffset = 20000;
constexpr int32_t kStatusReplyBytes = 35;
constexpr int32_t kFrameReplyBytes = 13;

const QString kSection = QStringLiteral("PlatePosturo");

// The plate's steps go to the debug channel (category "veltra.forceplate"), never the log.
Q_LOGGING_CATEGORY(lcForcePlate, "veltra.forceplate")

void debugOut(const QString &text)
{
    qCDebug(lcForcePlate).noquote() << text;
}

int msSince(Clock::time_point t)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TPlatePosturo::TPlatePosturo()
{
    // These settings are read once per object, so a changed settings file takes effect on linkType
    // and readCoefficients when the object is created afresh.
    const ForcePlateLoadSettings settings = config().forcePlateLoadSettings();
    readCoefficients = settings.readCoefficients;
    portNumber = settings.portComm;
    linkType = settings.typePlate;
}

TPlatePosturo::~TPlatePosturo()
{
    closePort();
}

bool TPlatePosturo::openPort()
{
    const QString device = config().portDevice(portNumber);
    const bool opened = port.open(device);
    // This is set for a failed open alone; initialisePlate later uses it to tell a port in use
    // from one that could not be opened for another reason.
    heldElsewhere = !opened && port.heldElsewhere();
    holderPid = port.holderPid();
    if (heldElsewhere) {
        logLine(QStringLiteral("Force plate port %1 in use by process %2")
                    .arg(device)
                    .arg(holderPid));
        showError(QCoreApplication::translate("TPlatePosturo",
                                              "La plate-forme de force est utilisée par le "
                                              "processus %1 (port %2).")
                      .arg(holderPid)
                      .arg(device));
    }
    // Only the descriptor number can be stored here; it means nothing to another process.
    config().writeForcePlateHandle(opened ? port.descriptor() : -1);
    // The result of configurePort does not change what openPort returns; initialisePlate calls
    // configurePort again after opening and checks it there.
    if (opened) {
        portOpen = true;
        configurePort(false);
    }
    return portOpen;
}

void TPlatePosturo::closePort()
{
    // The flag goes down before the descriptor is closed, so a command method that starts in
    // between already refuses.
    portOpen = false;
    port.close();
}

bool TPlatePosturo::configurePort(bool realTime)
{
    // Rate and timeout are set even while the port is closed. Link type 2 is the USB case and any
    // other value takes the serial figures, whereas real-time reads below ask for exactly 1.
    if (linkType == 2) {
        baudRate = 57600;
        replyTimeoutMs = 350;
    } else {
        baudRate = 19200;
        replyTimeoutMs = 200;
    }
    if (!port.isOpen())
        return false;
    const QString settings =
        QStringLiteral("baud=%1 parity=n data=8 stop=1").arg(baudRate);
    if (!port.configure(settings))
        return false;
    // The driver sizes its own queues (the controller needs 2048 bytes in, 256 out).
    const bool immediate = linkType == 1 && realTime;
    // The mode and read timeout act on port.read, used by readChunk and readLiveFrame. Exchanges
    // use readBurst, which brings its own waits, so commands behave the same in both modes.
    port.setTimeouts(immediate ? SerialPort::ReadMode::RealTime : SerialPort::ReadMode::Blocking,
                     kPortTimeoutMs, kPortTimeoutMs);
    return true;
}

void TPlatePosturo::purge()
{
    port.purge();
}

int32_t TPlatePosturo::exchange(const QByteArray &bytes, int32_t expectedBytes, int settleMs)
{
    // The command is kept in a member because both attempts send the same bytes.
    commandBytes = bytes;
    expectedReplyBytes = expectedBytes;
    int32_t result = VT_ERR_PORT_CLOSED;
    // A second attempt follows any failure, including a refused command or an overlong reply. The
    // settling wait is repeated too: a reset of a silent USB plate takes about 2 x (3500 + 350) =
    // 7700 ms.
    for (int attempt = 0; attempt < 2; ++attempt) {
        result = exchangeOnce(settleMs);
        if (result == VT_OK)
            break;
    }
    status = result;
    return result;
}

int32_t TPlatePosturo::exchangeOnce(int settleMs)
{
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    // Leftovers of an earlier reply or recording would count towards expectedReplyBytes and be
    // parsed as this reply. The purge also drops unsent output, so it has to come before the
    // write.
    purge();
    reply.clear();
    port.write(commandBytes.constData(), static_cast<size_t>(commandBytes.size()));
    if (settleMs > 0)
        sleepMs(settleMs);

    int32_t result = VT_OK;
    bool arrived = false;
    // The reply timer starts after the settling wait; otherwise a 3500 ms reset would have used up
    // its 200 or 350 ms before the first read.
    auto lastData = Clock::now();
    uint8_t chunk[kExchangeChunkBytes];
    // A chunk that does not fit is dropped and does not restart the timer, so a plate
    // that never stops talking cannot hold the exchange beyond its reply timeout.
    while (msSince(lastData) < replyTimeoutMs
           && reply.size() < static_cast<size_t>(expectedReplyBytes)) {
        // The wait for a first byte shrinks to what is left of the timeout: with 200 ms allowed
        // and 120 ms gone it is at most 80 ms. Time passes between the loop test and this line, so
        // the value can turn negative and is raised to 0.
        const int left = replyTimeoutMs - msSince(lastData);
        const int64_t n = port.readBurst(chunk, sizeof chunk, std::max(left, 0), kQuietGapMs);
        if (n < 0)
            break; // the line is gone
        if (n == 0)
            continue;
        arrived = true;
        // Once a chunk has been refused, the too-long result stays, even if a later and smaller
        // chunk fits.
        if (reply.append(chunk, static_cast<size_t>(n)))
            lastData = Clock::now();
        else
            result = kReplyTooLong;
    }
    // The order of these tests sets the priority: a refused command replaces the too-long result,
    // and the absence of any data replaces both.
    if (reply.contains("BADCOM"))
        result = kBadCommand;
    if (!arrived)
        result = VT_ERR_NO_REPLY;
    // A reply shorter than expected still gives VT_OK as long as something arrived, so the callers
    // have to check length and content themselves.
    return result;
}

int32_t TPlatePosturo::readStatus()
{
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    // Each failure of the exchange, a refused command included, becomes VT_ERR_NO_REPLY here; the
    // exact code stays readable in status.
    if (exchange(QByteArrayLiteral("ST\r"), kStatusReplyBytes) != VT_OK)
        return VT_ERR_NO_REPLY;
    StatusInfo info;
    const int32_t result = parseStatusReply(reply.data(), reply.size(), info);
    // The fields change only after a complete parse, so a bad reply leaves the previous version
    // and identification in place.
    if (result == VT_OK) {
        firmwareVersion = latin1(info.firmware);
        identification = latin1(info.identification);
        statusValue = info.statusValue;
    }
    return result;
}

int32_t TPlatePosturo::testConverter()
{
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    if (exchange(QByteArrayLiteral("TE\r"), 3) != VT_OK)
        return VT_ERR_NO_REPLY;
    // The digits may stand anywhere in the reply, so extra characters around them do not matter.
    return reply.contains("22") ? VT_OK : VT_ERR_BAD_REPLY;
}

int32_t TPlatePosturo::reset()
{
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    if (exchange(QByteArrayLiteral("RE\r"), 9, kResetSettleMs) != VT_OK)
        return VT_ERR_NO_REPLY;
    return reply.contains("BUSY") && reply.contains("OK") ? VT_OK : VT_ERR_BAD_REPLY;
}

int32_t TPlatePosturo::halt()
{
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    // The outcome is not judged: while a recording is streaming, its frames can fill the 13
    // expected bytes before an answer to the command shows up.
    exchange(QByteArrayLiteral("HA\r"), kFrameReplyBytes);
    // Frames already on their way keep coming for a moment: read them away until the line
    // stays quiet for a reply timeout.
    std::vector<uint8_t> drain(kHaltDrainBytes);
    for (int i = 0; i < kHaltDrainChunks; ++i) {
        // Zero means a quiet line and a negative value a lost one; both end the drain.
        if (port.readBurst(drain.data(), drain.size(), replyTimeoutMs, kQuietGapMs) <= 0)
            break;
    }
    purge();
    return VT_OK;
}

int32_t TPlatePosturo::readCalibrationFromPlate()
{
    if (!platePresent)
        return VT_ERR_PLATE_ABSENT;
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    QByteArray digits;
    if (!serial()) {
        if (exchange(QByteArrayLiteral("LE000012\r"), kFrameReplyBytes) != VT_OK)
            return VT_ERR_NO_REPLY;
        // The 13 bytes asked for are a threshold, not a limit: the burst that reaches it may carry
        // more. The first 24 characters are kept, the same amount the serial branch gathers from
        // 12 bytes of two digits each.
        digits = QByteArray(reinterpret_cast<const char *>(reply.data()),
                            static_cast<qsizetype>(std::min<size_t>(reply.size(), 24)));
    } else {
        // A serial plate is asked for one memory byte per exchange, with the address as a single
        // hexadecimal digit. Address 11 sends "LE00B", a carriage return and a NUL, 7 bytes in
        // all. One failing address abandons the whole read.
        for (int address = 0; address < 12; ++address) {
            QByteArray command = QByteArrayLiteral("LE00");
            command += QByteArray::number(address, 16).toUpper();
            command += '\r';
            command += '\0';
            if (exchange(command, kFrameReplyBytes) != VT_OK)
                return VT_ERR_NO_REPLY;
            char byteDigits[2];
            if (parseMemoryByteReply(reply.data(), reply.size(), byteDigits) != VT_OK)
                return VT_ERR_BAD_REPLY;
            digits.append(byteDigits, 2);
        }
    }
    CalibrationMemory memory;
    if (parseCalibrationMemory(reinterpret_cast<const uint8_t *>(digits.constData()),
                               static_cast<size_t>(digits.size()), memory) != VT_OK)
        return VT_ERR_BAD_REPLY;
    // The members are replaced only once all digits have been parsed, so a failed read keeps the
    // earlier coefficients and does not touch the file.
    calibration = memory.coefficients;
    calibrationDate = QString::fromLatin1(memory.date.data(), 8);
    saveCalibration();
    return VT_OK;
}

int32_t TPlatePosturo::readCalibrationFromFile()
{
    const platform::IniFile ini(config().iniPath());
    for (size_t k = 0; k < 3; ++k) {
        // Coefficients are stored as whole thousandths: 1250 becomes 1.25, and a missing key gives
        // 1000, hence a neutral 1.0.
        const int stored = ini.intValue(kSection, QStringLiteral("CCalibration%1").arg(k), 1000);
        calibration[k] = static_cast<float>(stored) / 1000.0f;
    }
    return VT_OK;
}

void TPlatePosturo::saveCalibration()
{
    config().writeForcePlateCalibration({calibration[0], calibration[1], calibration[2]});
}

int32_t TPlatePosturo::measureOffsets()
{
    if (!platePresent)
        return VT_ERR_PLATE_ABSENT;
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    // Cleared before the exchange, since the write at the end stores whatever is here; without
    // this a failed measurement would save the old offsets again.
    offsets = {0, 0, 0};
    int32_t result = VT_ERR_NO_REPLY;
    if (exchange(QByteArrayLiteral("AU\r"), kFrameReplyBytes) == VT_OK) {
        result = parseZeroLoadReply(reply.data(), reply.size(), offsets);
        const int32_t limit = serial() ? kSerialLoadedOffset : kUsbLoadedOffset;
        // One sensor above the limit is enough. The comparison is strict: on a serial plate 10000
        // still counts as empty and 10001 as loaded. The measured values are kept and saved in
        // both cases.
        if (result == VT_OK
            && (offsets[0] > limit || offsets[1] > limit || offsets[2] > limit))
            result = VT_OK_PLATE_LOADED;
    }
    config().writeForcePlateOffsets(offsets);
    return result;
}

int32_t TPlatePosturo::startRecording(int32_t maxDurationMs)
{
    if (!portOpen)
        return VT_ERR_PORT_CLOSED;
    // Bytes still queued from earlier traffic would otherwise land at the start of the new
    // recording.
    purge();
    QByteArray command;
    // The last two characters are the rate in hexadecimal: 0A is 10, 14 is 20 and 28 is 40. A
    // serial plate asked for 5 Hz is started at 10 Hz, and decodeRecording compensates through
    // skipAlternate. An unsupported rate returns before the buffer or counters change.
    switch (frequencyHz) {
    case 5: command = serial() ? "AC0A" : "AC05"; break;
    case 10: command = "AC0A"; break;
    case 20: command = "AC14"; break;
    case 40: command = "AC28"; break;
    default: return kUnsupportedFrequency;
    }
    command += '\r';
    // Room for the whole recording plus one second; a serial plate at 5 Hz streams twice
    // as many frames.
    int64_t bytes = (int64_t{std::max(maxDurationMs, 0)} + 1000) * kFrameBytes * frequencyHz
                    / 1000;
    // At 40 Hz, 10000 ms needs 11000 x 13 x 40 / 1000 = 5720 bytes. At 5 Hz the same duration
    // gives 715, doubled to 1430 on a serial plate.
    if (serial() && frequencyHz == 5)
        bytes *= 2;
    // The buffer is ready before the command leaves, because frames follow it. The assignment may
    // move the storage, so no readChunk may be running at this point.
    frameBuffer.assign(static_cast<size_t>(bytes), 0);
    frameBytes = 0;
    const int64_t sent = port.write(command.constData(), static_cast<size_t>(command.size()));
    reading = false;
    frameTotal = 0;
    // A failed write comes back as 0 instead of -1, which keeps negative results for the closed
    // port and the unsupported frequency.
    return static_cast<int32_t>(std::max<int64_t>(sent, 0));
}

int32_t TPlatePosturo::readChunk()
{
    uint8_t work[kChunkWorkBytes];
    reading = true;
    // The clamp keeps the request inside the local array whatever readChunkBytes holds. The
    // default of 26 is two frames, which take 400 ms at 5 Hz and so fit in the 1000 ms a blocking
    // read allows.
    const size_t wanted = static_cast<size_t>(std::clamp<int32_t>(readChunkBytes, 0,
                                                                   kChunkWorkBytes));
    const int64_t n = port.read(work, wanted);
    reading = false;
    // A read error (-1) ends here as well, so the caller sees it as 0, just like a short read.
    if (n < kFrameBytes)
        return 0;
    const size_t count = static_cast<size_t>(n);
    const size_t used = frameBytes;
    // The free space is found by subtraction, and the first test keeps that from wrapping below
    // zero. With 5707 of 5720 bytes used, 13 are free and a chunk of 26 is refused whole.
    if (used > frameBuffer.size() || frameBuffer.size() - used < count) {
        debugOut(QStringLiteral("buffer posturo plein"));
        return -2;
    }
    std::copy(work, work + count, frameBuffer.begin() + static_cast<std::ptrdiff_t>(used));
    // The count rises after the copy, so a thread that reads frameBytes finds those bytes already
    // in place.
    frameBytes = used + count;
    // Counted by rounding to whole frames: 26 bytes add 2, and a read of 20 bytes (1.54 frames)
    // also adds 2. Decoding relies on frameBytes, not on this total.
    frameTotal += static_cast<int32_t>(std::lround(static_cast<double>(count) / kFrameBytes));
    return static_cast<int32_t>(count);
}

void TPlatePosturo::releaseFrameBuffer()
{
    frameBuffer.clear();
    // clear() alone keeps the allocation; this asks for the memory to be given back.
    frameBuffer.shrink_to_fit();
    frameBytes = 0;
}

int32_t TPlatePosturo::decodeRecording(std::vector<float> &samplesXY, bool logSensors,
                                       float *lastLoad)
{
    for (auto &values : rawSensors)
        values.clear();
    QFile sensorLog(state().appFile(QStringLiteral("sensor.log")));
    // Opening for append would create the file, so the existence test comes first: the presence of
    // the file is what switches logging on.
    const bool logging = logSensors && sensorLog.exists()
                         && sensorLog.open(QIODevice::WriteOnly | QIODevice::Append);
    DecodeSettings settings;
    settings.frequencyHz = frequencyHz;
    settings.durationMs = durationMs;
    // This must match startRecording, which makes a serial plate send 10 frames a second when 5
    // are wanted.
    settings.skipAlternate = serial() && frequencyHz == 5;
    // The smaller of the two is taken so that decoding stays inside the buffer even if the count
    // and the storage disagree.
    const size_t used = std::min(frameBytes.load(), frameBuffer.size());
    return decodeFrames(frameBuffer.data(), used, settings, offsets, calibration,
                        [&](const DecodedSample &s) {
                            for (size_t k = 0; k < 3; ++k)
                                rawSensors[k].push_back(s.raw[k]);
                            if (logging)
                                sensorLog.write(QStringLiteral("%1;%2;%3\r\n")
                                                    .arg(s.raw[0])
                                                    .arg(s.raw[1])
                                                    .arg(s.raw[2])
                                                    .toLatin1());
                            // Both outputs grow in step: if samplesXY starts empty, sample i has
                            // its raw values at rawSensors[k][i] and its point at samplesXY[2i]
                            // and samplesXY[2i + 1].
                            samplesXY.push_back(s.cop.xMm);
                            samplesXY.push_back(s.cop.yMm);
                            if (lastLoad)
                                *lastLoad = s.cop.load;
                        });
}

int32_t TPlatePosturo::readLiveFrame(float &xMm, float &yMm, float &load)
{
    uint8_t frame[kFrameBytes];
    const int64_t n = port.read(frame, sizeof frame);
    // These 13 bytes can also be the text answer to a command, so the two markers are looked for
    // before the bytes are parsed as sensor values.
    if (n != kFrameBytes || containsText(frame, sizeof frame, "OK")
        || containsText(frame, sizeof frame, "KOF"))
        return VT_ERR_NO_FRAME;
    int32_t result = VT_ERR_NO_FRAME;
    RawFrame raw{};
    if (parseSensorGroups(frame, sizeof frame, raw)) {
        const CopSample s = centreOfPressure(raw[0], raw[1], raw[2], offsets, calibration);
        xMm = s.xMm;
        yMm = s.yMm;
        load = s.load;
        result = VT_OK;
    }
    // Frames queued behind this one are dropped, so the next call shows what the plate sends from
    // now on and does not work through a backlog.
    port.purgeInput();
    return result;
}

int32_t TPlatePosturo::initialisePlate(bool useStoredOffsets)
{
    debugOut(QStringLiteral("Init plate posturo"));
    if (!platePresent) {
        debugOut(QStringLiteral("Port non detecte"));
        return VT_ERR_PLATE_ABSENT;
    }
    // A port that is already open keeps its current settings; the right-hand side runs only for a
    // closed one.
    if (!portOpen && (!openPort() || !configurePort(false)))
        return heldElsewhere ? VT_ERR_PLATE_IN_USE : VT_ERR_PORT_CLOSED;
    purge();

    int32_t result = VT_OK;
    if (!serial()) {
        debugOut(QStringLiteral("Test Adc"));
        result = testConverter();
        if (result != VT_OK) {
            // A plate still streaming answers the test with frames, so it is halted once and
            // tested again before the attempt is given up.
            halt();
            result = testConverter();
            if (result != VT_OK) {
                debugOut(QStringLiteral("Reset"));
                // The outcome of the reset is ignored and the code of the failed test is returned;
                // using the plate takes another call of initialisePlate.
                reset();
                return result;
            }
        }
        debugOut(QStringLiteral("Read soft infos-version USB"));
        result = readStatus();
    } else {
        debugOut(QStringLiteral("Read soft infos-version serie"));
        // The serial branch halts without testing first, since a running stream would mix with the
        // status reply.
        halt();
        purge();
        result = readStatus();
        if (result != VT_OK) {
            reset();
            sleepMs(kResetRetryPauseMs);
            result = readStatus();
        }
    }
    sleepMs(1);
    if (result != VT_OK)
        return result;
    // Events may be processed only on the application's own thread, and an application object need
    // not exist. Handlers can run inside this call, between the status and the calibration, so
    // they must not start another exchange.
    if (QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();

    // While calibrationInPlate keeps its default of true, switching readCoefficients off does not
    // select the file; both have to be false.
    if (readCoefficients || calibrationInPlate) {
        debugOut(QStringLiteral("Read EEprom"));
        result = readCalibrationFromPlate();
    } else {
        result = readCalibrationFromFile();
    }
    if (result != VT_OK)
        return result;

    debugOut(QStringLiteral("Read offset values"));
    // Stored offsets skip the measurement, so this path cannot report a loaded plate; a missing
    // key counts as 0.
    if (useStoredOffsets) {
        const platform::IniFile ini(config().iniPath());
        for (size_t k = 0; k < 3; ++k)
            offsets[k] = ini.intValue(kSection, QStringLiteral("Offset%1").arg(k), 0);
        return VT_OK;
    }
    return measureOffsets();
}

void TPlatePosturo::shutDown()
{
    if (portOpen)
        halt();
    closePort();
}

namespace {

// The force plate object, kept by the library state from load to unload.
struct ForcePlateHolder : ModuleState
{
    // The holder owns the plate, and destroying it closes the port through the destructor.
    std::unique_ptr<TPlatePosturo> plate;
    // Settings are read from the application folder when the plate is next used.
    void relocated() override { plate.reset(); }
};

} // namespace

// Creates the object on first use. The reference is valid until releaseForcePlate or a relocation
// resets the holder, so fetch it again instead of storing it.
TPlatePosturo &forcePlate()
{
    auto &holder = moduleState<ForcePlateHolder>();
    if (!holder.plate)
        holder.plate = std::make_unique<TPlatePosturo>();
    return *holder.plate;
}

void releaseForcePlate()
{
    moduleState<ForcePlateHolder>().plate.reset();
}

namespace {
// The force plate object exists from library load on.
[[maybe_unused]] const bool g_createdAtLoad = (forcePlate(), true);
} // namespace

int32_t forcePlateInitStep(const InitOptions &options)
{
    if (!options.opensForcePlate())
        return 0;
    logLine(QStringLiteral("Posturo Init"));
    TPlatePosturo &plate = forcePlate();
    // Must be set before initialisePlate, which otherwise returns VT_ERR_PLATE_ABSENT without
    // touching the port.
    plate.platePresent = true;
    // The object may date from library load, so the port number is read again; linkType keeps the
    // value from the constructor.
    plate.portNumber = config().forcePlateLoadSettings().portComm;
    plate.baudRate = 19200;
    QThread::yieldCurrentThread();
    const int32_t result = plate.initialisePlate(false);
    if (result == VT_OK) {
        if (!options.posturography)
            return 0;
        // The configured read mode is applied last, because opening the port has set blocking
        // reads.
        plate.configurePort(config().values.platePosturo.visuRealTime);
        return VT_OK;
    }
    if (result == VT_ERR_PLATE_IN_USE)
        return VT_ERR_PLATE_IN_USE;
    return result == VT_OK_PLATE_LOADED ? VT_OK_PLATE_LOADED : VT_ERR_FORCE_PLATE_SILENT;
}

void forcePlateExitStep(const InitOptions &options)
{
    if (options.posturography)
        forcePlate().shutDown();
}

void registerModule()
{
    ModuleSteps steps;
    steps.name = "force plate";
    steps.initAt = InitStep::ForcePlate;
    steps.init = forcePlateInitStep;
    steps.exitAt = ExitStep::Plates;
    steps.exit = [](const InitOptions &options, bool wasInitialised) {
        if (wasInitialised)
            forcePlateExitStep(options);
    };
    // This is the overload that takes the steps, not a recursive call.
    registerModule(std::move(steps));
}

} // namespace vt::devices

// The force plate code of the library against the simulated plate over a pseudo-terminal.
#include "ForcePlateSim.h"
#include "IniFile.h"
#include "LibraryState.h"
#include "TestSupport.h"
#include "PlatePosturo.h"
#include "veltra.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>

namespace {

using namespace vt::devices;
using Clock = std::chrono::steady_clock;
constexpr int kPort = 3;

// Upper bound of every wait on a condition below: far beyond what a loaded machine needs,
// so that only a fault reaches it.
constexpr auto kDeadline = std::chrono::seconds(60);

// Bytes received on the port and not read yet.
int pendingBytes(const SerialPort &port)
{
    int n = 0;
    return ::ioctl(port.descriptor(), FIONREAD, &n) == 0 ? n : -1;
}

// True when the other end of the port went away.
bool hungUp(const SerialPort &port)
{
    pollfd p{port.descriptor(), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

// Waits until at least n bytes are waiting on the port; false when the deadline passed.
bool waitPending(const SerialPort &port, int n)
{
    const auto deadline = Clock::now() + kDeadline;
    while (pendingBytes(port) < n) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class ForcePlateTest : public ::testing::Test
{
protected:
    // Starts a simulated plate of the link type and points the library at it.
    void startPlate(int linkType, fpsim::Options options = {})
    {
        options.linkType = linkType;
        m_sim = std::make_unique<fpsim::ForcePlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        const QString ini = m_folder.write(
            "VELTRA.INI", QStringLiteral("[PlatePosturo]\r\nTypePlate=%1\r\nPortComm=%2\r\n")
                              .arg(linkType)
                              .arg(kPort)
                              .toUtf8());
        ASSERT_TRUE(m_sim->writePortsEntry(ini.toStdString(), kPort));
        vt::state().relocate(m_folder.path());
        // VTInit opens the tables: the database name stands for <app>/DATA.
        ASSERT_EQ(VTCheckDBVersion("EQUORIX", 1, 25), 1);
    }
    void TearDown() override
    {
        vt::state().acquisitionIdle = true;
        VTExit();
        vt::devices::releaseForcePlate();
        m_sim.reset();
    }
    // Opens the plate as VTInitPlate would, without the initialisation exchanges.
    TPlatePosturo &openedPlate()
    {
        TPlatePosturo &plate = forcePlate();
        plate.platePresent = true;
        EXPECT_TRUE(plate.openPort());
        return plate;
    }
    vt::platform::IniFile ini() const { return vt::platform::IniFile(m_folder.file("VELTRA.INI")); }
    std::vector<std::string> commandsSinceStart() const { return m_sim->commands(); }

    vt::test::TempAppFolder m_folder;
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
};

TEST_F(ForcePlateTest, InitialisesBothLinkTypesAndReadsCalibration)
{
    struct Case
    {
        int linkType;
        std::vector<std::string> commands;
    };
    std::vector<std::string> serial = {"HA", "ST"};
    for (const char *d : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B"})
        serial.push_back(std::string("LE00") + d);
    serial.push_back("AU");
    const Case cases[] = {{2, {"TE", "ST", "LE000012", "AU"}}, {1, serial}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linkType);
        startPlate(c.linkType);
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
        EXPECT_EQ(commandsSinceStart(), c.commands);
        const TPlatePosturo &plate = forcePlate();
        EXPECT_TRUE(plate.portOpen);
        EXPECT_EQ(plate.firmwareVersion, "V2.1");
        EXPECT_EQ(plate.identification, "FP400-00123");
        EXPECT_EQ(plate.calibrationDate, "15/06/26");
        EXPECT_EQ(plate.offsets, (SensorValues{3000, 3100, 2900}));
        EXPECT_FLOAT_EQ(plate.calibration[1], 81.0f);
        const auto file = ini();
        EXPECT_EQ(file.intValue("PlatePosturo", "Offset1", -1), 3100);
        EXPECT_EQ(file.intValue("PlatePosturo", "CCalibration2", -1), 79000);
        EXPECT_GE(file.intValue("PlatePosturo", "hComm", -1), 0);

        float coef[3] = {};
        EXPECT_EQ(VTReadCoefCalibration(coef), 1);
        EXPECT_FLOAT_EQ(coef[0], 80.0f);
        char date[16] = {};
        EXPECT_EQ(VTGetForcePlateInfo(VT_PLATE_INFO_CALIBRATION_DATE, date, sizeof date), 8);
        EXPECT_STREQ(date, "15/06/26");
        EXPECT_EQ(VTExit(), 1);
        EXPECT_FALSE(forcePlate().portOpen);
        TearDown();
    }
}

TEST_F(ForcePlateTest, LoadedZeroLimitDependsOnLinkType)
{
    fpsim::Options options;
    options.zeroReading = {10001, 100, 100};
    startPlate(1, options);
    TPlatePosturo &serial = openedPlate();
    EXPECT_EQ(VTTestPFVide(), 2);
    EXPECT_EQ(ini().intValue("PlatePosturo", "Offset0", -1), 10001);
    serial.closePort();
    TearDown();

    startPlate(2, options);
    openedPlate();
    EXPECT_EQ(VTTestPFVide(), 1);
    TearDown();

    // Someone on the plate at start: VTInit reports it and keeps the offsets.
    options = {};
    options.fault = fpsim::Fault::LoadedAtZero;
    startPlate(2, options);
    EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 2);
    EXPECT_GT(ini().intValue("PlatePosturo", "Offset0", -1), 20000);
}

// Records durationMs at rateHz, halts and decodes; X, Y go to xy.
std::vector<DecodedSample> record(TPlatePosturo &plate, int rateHz, int durationMs,
                                  std::vector<float> *xy)
{
    plate.frequencyHz = rateHz;
    plate.durationMs = durationMs;
    EXPECT_EQ(plate.startRecording(durationMs), 5);
    const int streamRate = plate.serial() && rateHz == 5 ? 10 : rateHz;
    const size_t wanted =
        static_cast<size_t>((2 + streamRate * durationMs / 1000 + 1) * kFrameBytes);
    // Every frame of the recording is in, or the plate went away.
    const auto deadline = Clock::now() + kDeadline;
    while (plate.frameBytes < wanted && !hungUp(plate.port) && Clock::now() < deadline)
        plate.readChunk();
    EXPECT_TRUE(plate.frameBytes >= wanted || hungUp(plate.port)) << plate.frameBytes;
    EXPECT_EQ(plate.halt(), 1);
    float load = 0;
    std::vector<DecodedSample> samples;
    const int32_t n = plate.decodeRecording(*xy, false, &load);
    for (size_t i = 0; i < plate.rawSensors[0].size(); ++i)
        samples.push_back({{plate.rawSensors[0][i], plate.rawSensors[1][i],
                            plate.rawSensors[2][i]},
                           {}});
    EXPECT_EQ(n, static_cast<int32_t>(samples.size()) + 1);
    return samples;
}

TEST_F(ForcePlateTest, RecordingIsDecodedFrameByFrame)
{
    struct Case
    {
        int linkType;
        int rateHz;
        const char *command;
        size_t stride; // frames sent per sample kept
    };
    const Case cases[] = {{2, 20, "AC14", 1}, {1, 5, "AC0A", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        fpsim::Options options;
        const QString recording = vt::test::testData("cop-bds/BDS00001.txt");
        ASSERT_TRUE(QFileInfo::exists(recording)) << recording.toStdString();
        options.replayFile = recording.toStdString();
        startPlate(c.linkType, options);
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
        TPlatePosturo &plate = forcePlate();
        std::vector<float> xy;
        const auto samples = record(plate, c.rateHz, 1000, &xy);
        EXPECT_EQ(m_sim->streamRate(), 0); // halted
        const auto commands = m_sim->commands();
        EXPECT_NE(std::find(commands.begin(), commands.end(), c.command), commands.end());
        ASSERT_EQ(samples.size(), static_cast<size_t>(c.rateHz));
        const auto sent = m_sim->sentFrames();
        for (size_t i = 0; i < samples.size(); ++i) {
            const size_t k = 2 + i * c.stride;
            ASSERT_LT(k, sent.size());
            EXPECT_EQ(samples[i].raw, (RawFrame{sent[k][0], sent[k][1], sent[k][2]})) << i;
        }
        // The replayed person (about 540 N) stands near the centre of the plate.
        float load = 0;
        std::vector<float> again;
        plate.decodeRecording(again, false, &load);
        EXPECT_NEAR(load, 540.0f, 20.0f);
        for (size_t i = 0; i < xy.size(); ++i)
            EXPECT_LT(std::abs(xy[i]), 40.0f);
        TearDown();
    }
}

bool sentAny(const std::vector<std::string> &commands, const std::string &prefix)
{
    return std::any_of(commands.begin(), commands.end(),
                       [&](const std::string &c) { return c.rfind(prefix, 0) == 0; });
}

TEST_F(ForcePlateTest, InitPlateWithStoredValuesAndCalibrationSource)
{
    // No settings file: nothing to open.
    vt::state().relocate(m_folder.path());
    EXPECT_EQ(VTInitPlate(0), -8);

    startPlate(1);
    ASSERT_EQ(VTInitPlate(0), 1);
    EXPECT_TRUE(sentAny(m_sim->commands(), "LE00"));
    EXPECT_TRUE(sentAny(m_sim->commands(), "AU"));
    EXPECT_EQ(forcePlate().port.readMode(), SerialPort::ReadMode::RealTime);
    forcePlate().closePort();

    // Stored handle: the configured port is opened again; calibration and offsets come
    // from the file, the plate is only asked for its status.
    vt::platform::IniFile file = ini();
    file.setIntValue("PlatePosturo", "Offset2", 1234);
    file.setIntValue("PlatePosturo", "CCalibration0", 50000);
    ASSERT_TRUE(file.save());
    const size_t before = m_sim->commands().size();
    ASSERT_EQ(VTInitPlate(1), 1);
    const auto commands = m_sim->commands();
    const std::vector<std::string> after(commands.begin() + static_cast<long>(before),
                                         commands.end());
    EXPECT_FALSE(sentAny(after, "LE"));
    EXPECT_FALSE(sentAny(after, "AU"));
    EXPECT_EQ(forcePlate().offsets[2], 1234);
    EXPECT_FLOAT_EQ(forcePlate().calibration[0], 50.0f);
    TearDown();

    // The training program clears the calibration-in-plate flag; with "Lecture Coeff" off
    // the calibration then comes from the file.
    startPlate(2);
    file = ini();
    file.setIntValue("PlatePosturo", "Lecture Coeff", 0);
    ASSERT_TRUE(file.save());
    vt::state().relocate(m_folder.path());
    VTSetProPlate(0);
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
    EXPECT_FALSE(sentAny(m_sim->commands(), "LE"));
    EXPECT_FLOAT_EQ(forcePlate().calibration[1], 1.0f);
}

TEST_F(ForcePlateTest, LiveFrameIgnoresAcknowledgementsAndShortReads)
{
    startPlate(1);
    TPlatePosturo &plate = openedPlate();
    plate.offsets = {100, 100, 100};
    ASSERT_TRUE(plate.configurePort(true)); // serial plate: immediate reads
    float x = 7, y = 8, w = 9;
    auto live = [&](const std::string &bytes) {
        m_sim->inject(bytes);
        EXPECT_TRUE(waitPending(plate.port, static_cast<int>(bytes.size())));
        return plate.readLiveFrame(x, y, w);
    };
    EXPECT_EQ(live("OK          \r"), -1);
    EXPECT_EQ(live("KOF         \r"), -1);
    EXPECT_EQ(live("0064"), -1);
    plate.purge();
    EXPECT_EQ(x, 7);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(live("044C044C0064\r"), 1); // 1000 on G and D, nothing on C
    EXPECT_FLOAT_EQ(w, 2000.0f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, -115.47005f);
}

TEST_F(ForcePlateTest, ReplyOf254BytesIsAcceptedAnd255IsTooLong)
{
    startPlate(2);
    TPlatePosturo &plate = openedPlate();
    m_sim->setStatusReplyBytes(254);
    EXPECT_EQ(plate.exchange("ST\r", 300), 1);
    EXPECT_EQ(plate.reply.size(), 254u);
    m_sim->setStatusReplyBytes(255);
    EXPECT_EQ(plate.exchange("ST\r", 300), kReplyTooLong);
    EXPECT_LT(plate.reply.size(), 255u);
}

TEST_F(ForcePlateTest, InjectedFaultsEndInTheirCodesWithoutHanging)
{
    struct Case
    {
        fpsim::Fault fault;
        int32_t exchangeStatus; // "ST" exchange
        int32_t offsets;        // VTTestPFVide
    };
    const Case cases[] = {
        {fpsim::Fault::Silence, VT_ERR_NO_REPLY, VT_ERR_NO_REPLY},
        {fpsim::Fault::BadCom, kBadCommand, VT_ERR_NO_REPLY},
        {fpsim::Fault::Garbage, 1, VT_ERR_BAD_REPLY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        fpsim::Options options;
        options.fault = c.fault;
        startPlate(2, options);
        TPlatePosturo &plate = openedPlate();
        EXPECT_EQ(plate.exchange("ST\r", 35), c.exchangeStatus);
        EXPECT_EQ(VTTestPFVide(), c.offsets);
        EXPECT_EQ(ini().intValue("PlatePosturo", "Offset0", -1), 0);
        TearDown();
    }

    // A plate that never stops talking: the exchange still ends.
    fpsim::Options options;
    options.fault = fpsim::Fault::EndlessReply;
    startPlate(2, options);
    TPlatePosturo &plate = openedPlate();
    EXPECT_EQ(VTTestPFVide(), 1);
    const int32_t again = VTTestPFVide(); // the answer, or the noise after it
    EXPECT_TRUE(again == 1 || again == VT_ERR_BAD_REPLY) << again;
    EXPECT_EQ(plate.exchange("ST\r", 300), kReplyTooLong);
    TearDown();

    // Silent plate at start: VTInit reports it after the converter test, halt and reset.
    options = {};
    options.fault = fpsim::Fault::Silence;
    startPlate(2, options);
    EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), -6);
}

TEST_F(ForcePlateTest, DamagedRecordingsEndEarlyWithoutHanging)
{
    struct Case
    {
        fpsim::Fault fault;
        size_t maxSamples;
    };
    // Frame index 4 (the third sample) is dropped, torn or preceded by noise; a disconnect
    // comes after 6 frames.
    const Case cases[] = {{fpsim::Fault::DropFrames, 20},
                          {fpsim::Fault::TornFrames, 2},
                          {fpsim::Fault::Garbage, 2},
                          {fpsim::Fault::Disconnect, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        fpsim::Options options;
        options.faultAfterFrames = 6;
        startPlate(2, options);
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
        m_sim->setFault(c.fault);
        TPlatePosturo &plate = forcePlate();
        std::vector<float> xy;
        const auto samples = record(plate, 20, 1000, &xy);
        EXPECT_LE(samples.size(), c.maxSamples);
        TearDown();
    }
}

} // namespace

// The HVL-family USB link of the library against the simulated plate behind its sockets.
#include "Hvlink.h"
#include "TestSupport.h"
#include "UsbPlateSim.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vt::devices::hvlink;

// Guard bytes after an image's room show any read past it.
constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 64;
// Long enough for an image to cross a loaded machine; only a fault waits it out.
constexpr int kImageTimeoutMs = 5000;

// Gives each test its own device folder, in which the link and the simulator meet. Tests declare
// their Link as a local, so it goes before the simulator does.
class HvlinkTest : public ::testing::Test
{
protected:
    // Both settings() and startSim() take the folder from here; if they differed, the link would
    // find no device.
    QString root() const { return m_folder.file(QStringLiteral("devices")); }

    // Waits shortened so that no test sleeps.
    LinkSettings settings() const
    {
        LinkSettings s;
        s.deviceRoot = root();
        s.waitMs = 0;
        s.memoryWriteGapMs = 0;
        s.walkwayWakeMs = 0;
        s.walkwayStartMs = 0;
        return s;
    }

    // An ASSERT in a helper only leaves the helper, so after a failed start the test itself runs
    // on. Tests that start several simulators reset m_sim first, because the assignment below
    // builds the new one before it destroys the old.
    void startSim(usbsim::PlateOptions options = {})
    {
        // Overwrites any device root the caller has set.
        options.deviceRoot = root().toStdString();
        m_sim = std::make_unique<usbsim::UsbPlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
    }

    // Starts a scan and reads its image into a buffer with guard bytes after size × size.
    bool scan(Link &link, int size, std::vector<uint8_t> &room, int timeoutMs = kImageTimeoutMs)
    {
        const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
        // The whole room is refilled, so bytes from an earlier scan can neither pass for a new
        // image nor hide an overrun.
        room.assign(cells + kGuardBytes, kGuard);
        if (!link.startScan())
            return false;
        // The link is told only of the image cells, not of the guard bytes behind them. When
        // startScan() fails, the room still holds nothing but guard bytes.
        return link.readImage(room.data(), cells, timeoutMs);
    }

    // Looks only at the bytes from cells on; the image itself may hold the guard value.
    static bool guardIntact(const std::vector<uint8_t> &room, size_t cells)
    {
        for (size_t i = cells; i < room.size(); ++i) {
            if (room[i] != kGuard)
                return false;
        }
        return true;
    }

    // Declared before m_sim, so it is destroyed after it and the simulator never outlives the
    // folder of its sockets.
    vt::test::TempAppFolder m_folder;
    std::unique_ptr<usbsim::UsbPlateSim> m_sim;
};

TEST_F(HvlinkTest, OpenPlateAnswersTheSizeOfItsConfiguration)
{
    struct Case
    {
        int simSize;
        int sizeByte; // written over configuration byte 0; -1 keeps the simulator's
        int expected;
    };
    // The last two rows store bytes that are no plate size, 17 and 0, and the link falls back to
    // 48.
    const std::vector<Case> cases{{40, -1, 40}, {48, -1, 48}, {64, -1, 64}, {48, 17, 48},
                                  {48, 0, 48}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.simSize << ", byte " << c.sizeByte);
        usbsim::PlateOptions options;
        options.size = c.simSize;
        startSim(options);
        // Has to come before openPlate(), which reads the size while opening.
        if (c.sizeByte >= 0)
            m_sim->setMemory(0, static_cast<uint8_t>(c.sizeByte));
        Link link(settings());
        EXPECT_EQ(link.openPlate(), c.expected);
        EXPECT_EQ(link.imageSize(), c.expected);
        EXPECT_TRUE(link.isOpen());
        EXPECT_TRUE(link.stillAnswers());
        link.close();
        m_sim.reset();
    }
}

TEST_F(HvlinkTest, WithoutDeviceEveryRequestFails)
{
    Link link(settings());
    EXPECT_EQ(link.countDevices(), 0);
    EXPECT_EQ(link.openPlate(), kNoDevice);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.openPipe(QStringLiteral("PIPE0"), true).isOpen());

    VersionBlock version{};
    EXPECT_FALSE(link.queryVersion(version));
    // Starts at 0 so that the -1 expected below must have been written by the failed call.
    int32_t fpga = 0;
    int32_t firmware = 0;
    EXPECT_FALSE(link.versionNumbers(&fpga, &firmware));
    EXPECT_EQ(fpga, -1);
    EXPECT_EQ(firmware, -1);
    EXPECT_FALSE(link.stillAnswers());
    // With no plate to read it from, the threshold is the default and not an error value.
    EXPECT_EQ(link.noiseThreshold(), kDefaultNoiseThreshold);
    EXPECT_FALSE(link.startScan());
    uint8_t cell = 0;
    // A wait of 0 keeps the failing read from holding up the test.
    EXPECT_FALSE(link.readImage(&cell, 1, 0));
    EXPECT_EQ(link.openWalkway(), kNoDevice);
}

TEST_F(HvlinkTest, PlateWithoutVersionIsNotSetUp)
{
    startSim();
    m_sim->setFault(usbsim::Fault::NoVersion);
    Link link(settings());
    EXPECT_EQ(link.openPlate(), kNoVersion);
    EXPECT_FALSE(link.isOpen());
    // The version is asked for before any set-up is sent, so a plate that fails to give it has
    // received no write request.
    EXPECT_TRUE(m_sim->writeRequests().empty());
}

TEST_F(HvlinkTest, UnsetCorrectionBytesTakeTheirDefaults)
{
    struct Case
    {
        Corrections stored;
        Corrections expected;
    };
    // A stored 255 means unset and is replaced byte by byte with the default of its own position:
    // {255, 12, 255, 0, 7} becomes {35, 12, 20, 0, 7}. Both 0 and 254 are real values and stay.
    const std::vector<Case> cases{
        {{255, 255, 255, 255, 255}, {35, 50, 20, 10, 5}},
        {{255, 12, 255, 0, 7}, {35, 12, 20, 0, 7}},
        {{1, 2, 3, 4, 254}, {1, 2, 3, 4, 254}},
    };
    for (const Case &c : cases) {
        usbsim::PlateOptions options;
        options.corrections = c.stored;
        startSim(options);
        Link link(settings());
        ASSERT_EQ(link.openPlate(), 48);
        EXPECT_EQ(link.corrections(), c.expected);
        link.close();
        m_sim.reset();
    }
}

TEST_F(HvlinkTest, OpenPlateSetsThePlateUpFromItsMemory)
{
    using Block = std::array<int32_t, 3>;
    struct Case
    {
        const char *name;
        uint8_t electrode;
        uint8_t offset;
        uint8_t threshold;
        std::vector<Block> expected;
    };
    // Each block is a request code and its two arguments. The threshold goes first, times 256, and
    // is sent even when it is 0. Electrode and offset follow as value * 256 + channel, so 90 on
    // channel 1 is 23041, and a stored 0 sends no request. A threshold of 255 is taken as it
    // stands, unlike an unset correction byte.
    const std::vector<Case> cases{
        {"both", 90, 33, 6, {{131, 513, 6 * 256}, {128, 90 * 256 + 1, 0}, {129, 33 * 256 + 1, 0}}},
        {"no offset", 200, 0, 0, {{131, 513, 0}, {128, 200 * 256 + 1, 0}}},
        {"neither", 0, 0, 255, {{131, 513, 255 * 256}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startSim();
        // Memory bytes 1 to 3 hold electrode, offset and threshold. They are set before
        // openPlate(), which turns them into requests.
        m_sim->setMemory(1, c.electrode);
        m_sim->setMemory(2, c.offset);
        m_sim->setMemory(3, c.threshold);
        Link link(settings());
        ASSERT_EQ(link.openPlate(), 48);
        EXPECT_EQ(m_sim->writeRequests(), c.expected);
        EXPECT_EQ(link.noiseThreshold(), c.threshold);
        link.close();
        m_sim.reset();
    }
}

TEST_F(HvlinkTest, ChannelValuesGoToTheirChannels)
{
    startSim();
    Link link(settings());
    ASSERT_EQ(link.openPlate(), 48);
    // openPlate() has already sent its own set-up, so only the requests after this count are
    // compared.
    const size_t before = m_sim->writeRequests().size();
    const uint8_t electrode[] = {10, 0, 30};
    EXPECT_TRUE(link.setElectrode(electrode));
    const uint8_t offset[] = {0, 7};
    EXPECT_TRUE(link.setOffset(offset));
    // Three channels are accepted above and four are refused. The expected list holds nothing from
    // this call, so it must fail before sending even the first value.
    const uint8_t tooMany[] = {1, 2, 3, 4};
    EXPECT_FALSE(link.setElectrode(tooMany));
    const auto writes = m_sim->writeRequests();
    const std::vector<std::array<int32_t, 3>> sent(writes.begin() + static_cast<long>(before),
                                                   writes.end());
    // The low byte is the array index plus one and the high byte the value, so 30 at index 2
    // becomes 30 * 256 + 3 = 7683. Zeros are left out without moving the later channels down.
    const std::vector<std::array<int32_t, 3>> expected{
        {128, 10 * 256 + 1, 0}, {128, 30 * 256 + 3, 0}, {129, 7 * 256 + 2, 0}};
    EXPECT_EQ(sent, expected);
}

TEST_F(HvlinkTest, MemoryRoundTrip)
{
    startSim();
    Link link(settings());
    ASSERT_EQ(link.openPlate(), 48);
    const std::vector<uint8_t> bytes{1, 2, 3, 250, 0, 255};
    ASSERT_TRUE(link.writeMemory(100, bytes));
    std::vector<uint8_t> back(bytes.size());
    ASSERT_TRUE(link.readMemory(100, back.data(), static_cast<int>(back.size())));
    EXPECT_EQ(back, bytes);
    // The simulator's own memory is checked too, since a wrong address used alike for writing and
    // reading would still pass the round trip.
    const auto memory = m_sim->memory();
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 100, memory.begin() + 106), bytes);

    // The memory ends at 256 bytes: a read past it fails, and the link goes on working.
    uint8_t past[4] = {};
    // 254 + 4 reaches 258. Only this request may fail; the link must stay usable without a new
    // open.
    EXPECT_FALSE(link.readMemory(254, past, 4));
    EXPECT_TRUE(link.stillAnswers());

    std::array<uint8_t, 4> status{};
    EXPECT_TRUE(link.readStatus(status));
    int32_t first = -1;
    int32_t second = -1;
    EXPECT_TRUE(link.readCounters(first, second));
    int32_t fpga = 0;
    int32_t firmware = 0;
    EXPECT_TRUE(link.versionNumbers(&fpga, &firmware));
    // OpenWalkway's text shows the same numbers as Fpga 3.1 and Soft 1.5: hundreds for the major
    // part, the rest for the minor.
    EXPECT_EQ(fpga, 301);
    EXPECT_EQ(firmware, 105);
}

TEST_F(HvlinkTest, ScanGivesOneImage)
{
    for (const int size : {40, 48, 64}) {
        SCOPED_TRACE(size);
        usbsim::PlateOptions options;
        options.size = size;
        startSim(options);
        Link link(settings());
        ASSERT_EQ(link.openPlate(), size);
        std::vector<uint8_t> room;
        ASSERT_TRUE(scan(link, size, room));
        const size_t cells = static_cast<size_t>(size * size);
        EXPECT_EQ(std::vector<uint8_t>(room.begin(), room.begin() + static_cast<long>(cells)),
                  m_sim->lastImage());
        EXPECT_TRUE(guardIntact(room, cells));
        // One scan served also shows that openPlate() starts none of its own.
        EXPECT_EQ(m_sim->scansServed(), 1);
        link.close();
        m_sim.reset();
    }
}

TEST_F(HvlinkTest, FaultyImageFailsTheReadAndReopeningRecovers)
{
    struct Case
    {
        const char *name;
        usbsim::Fault fault;
    };
    const std::vector<Case> cases{
        {"short image", usbsim::Fault::ShortImage},
        {"long image", usbsim::Fault::LongImage},
        {"garbage", usbsim::Fault::Garbage},
        {"silent", usbsim::Fault::Silent},
        {"vanished", usbsim::Fault::Vanish},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startSim();
        LinkSettings s = settings();
        // A silent device costs each request its whole answer wait.
        s.ioctlTimeoutMs = 300;
        Link link(s);
        ASSERT_EQ(link.openPlate(), 48);
        // Set only after the plate has opened, so that the fault hits the scan and not the set-up.
        m_sim->setFault(c.fault);
        std::vector<uint8_t> room;
        EXPECT_FALSE(scan(link, 48, room, 300));
        // Holds for the long image too: surplus bytes must not be written behind the cells.
        EXPECT_TRUE(guardIntact(room, 48 * 48));

        // The device comes back as it was; a fresh open reads images again.
        m_sim->setFault(usbsim::Fault::None);
        // A vanished device needs a new simulator, since clearing the fault does not bring this
        // one back. The old one is reset before the new one starts in the same folder.
        if (c.fault == usbsim::Fault::Vanish) {
            EXPECT_FALSE(link.stillAnswers());
            m_sim.reset();
            startSim();
        }
        // Opens again on the same Link without a close() before it, so openPlate() has to drop
        // whatever the failed read left behind.
        ASSERT_EQ(link.openPlate(), 48);
        // Uses the long default wait again, because this image has to arrive.
        EXPECT_TRUE(scan(link, 48, room));
        EXPECT_TRUE(guardIntact(room, 48 * 48));
        link.close();
        m_sim.reset();
    }
}

TEST_F(HvlinkTest, ImageOfAnotherLengthIsConsumedAndThePipeStays)
{
    startSim();
    Link link(settings());
    ASSERT_EQ(link.openPlate(), 48);
    std::vector<uint8_t> room;
    // 100 bytes instead of 48 * 48 = 2304. They have to be read off whole, or the next scan would
    // take what is left as the start of its image.
    m_sim->setImageOverride(std::vector<uint8_t>(100, 9));
    EXPECT_FALSE(scan(link, 48, room));
    EXPECT_TRUE(guardIntact(room, 48 * 48));
    m_sim->setImageOverride({});
    EXPECT_TRUE(link.isOpen());
    // Runs without a new openPlate(), unlike the recovery in the test above.
    EXPECT_TRUE(scan(link, 48, room));
}

TEST_F(HvlinkTest, OpenWalkway)
{
    startSim();
    Link link(settings());
    EXPECT_EQ(link.openWalkway(), kWalkwayOpen);
    EXPECT_EQ(link.walkwayVersion(), QStringLiteral("Usb 2.0 - Soft 1.5 - Fpga 3.1"));
    EXPECT_TRUE(link.dataPipe().isOpen());
    EXPECT_TRUE(link.controlPipe().isOpen());
    const auto writes = m_sim->writeRequests();
    // The walkway gets this one request and none of the plate's 131, 128 or 129 set-up.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes.back(), (std::array<int32_t, 3>{132, 0, 0}));

    m_sim->setFault(usbsim::Fault::NoVersion);
    // A walkway without a version is reported as no device, where openPlate() has its own code for
    // that. The text of the earlier success must be cleared as well.
    EXPECT_EQ(link.openWalkway(), kNoDevice);
    EXPECT_TRUE(link.walkwayVersion().isEmpty());
}

TEST_F(HvlinkTest, DevicesAreCountedByTheirControlSocket)
{
    startSim();
    usbsim::PlateOptions second;
    second.deviceRoot = root().toStdString();
    // At least two of the numbers below 3 have no device, so the count must not stop at the first
    // gap.
    second.index = 3;
    usbsim::UsbPlateSim other(second);
    ASSERT_TRUE(other.start());
    // A folder without a control socket is no device.
    ASSERT_TRUE(QDir().mkpath(QDir(root()).filePath(QStringLiteral("5"))));
    Link link(settings());
    EXPECT_EQ(link.countDevices(), 2);
}

} // namespace

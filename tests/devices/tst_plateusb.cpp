// The HVL-family pressure plates over the USB pipes, against the simulated plate: set-up
// with the model's size, the device faults, and the image read with its corrections.
#include "LibraryState.h"
#include "Plate.h"
#include "PlateModels.h"
#include "TestSupport.h"
#include "UsbPlateSim.h"
#include "veltra.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vt::devices;

// Each test owns its plate object instead of using the shared one. The plate and the simulated
// device meet in the same "devices" folder, which the link settings and the simulation options
// both name.
class PlateUsbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vt::state().relocate(m_app.path());
        m_plate.timing = {0, 0, 0, 500, 0, 0, 100, 0};
        const QString root = m_app.file(QStringLiteral("devices"));
        // The plate calls this after SetUp has returned, whenever it needs a link, so the folder
        // name is captured by value.
        m_plate.makeLink = [root] {
            hvlink::LinkSettings s;
            s.deviceRoot = root;
            s.waitMs = 0;
            s.memoryWriteGapMs = 0;
            // Waiting is replaced by doing nothing, so retries and pauses in the link cost no
            // time.
            s.sleep = [](int) {};
            return makeUsbPlateLink(s);
        };
    }
    // The caller must keep the returned simulation for as long as the device should exist, since
    // destroying it takes the device away. Noise is off so that images can be compared exactly.
    std::unique_ptr<usbsim::UsbPlateSim> startSim(int side,
                                                  usbsim::Fault fault = usbsim::Fault::None)
    {
        usbsim::PlateOptions o;
        o.deviceRoot = m_app.file(QStringLiteral("devices")).toStdString();
        o.size = side;
        o.fault = fault;
        o.noise = false;
        auto sim = std::make_unique<usbsim::UsbPlateSim>(o);
        std::string error;
        // EXPECT is used because ASSERT cannot leave a function that returns a value; a simulation
        // that failed to start is still handed back.
        EXPECT_TRUE(sim->start(&error)) << error;
        return sim;
    }
    static vt::PlateDescription row(int type)
    {
        // The type must be one of the known models, as the result is used without a check.
        const vt::PlateModel *m = vt::plateModel(type);
        vt::PlateDescription d;
        d.typeNumber = type;
        d.name = QString::fromLatin1(m->name);
        d.columns = m->columns;
        d.rows = m->rows;
        return d;
    }

    // Declared before the plate, so the folder is destroyed after it.
    vt::test::TempAppFolder m_app;
    TPlate m_plate;
};

TEST_F(PlateUsbTest, SetUpTakesTheModelsSizeAndRefusesAnotherDevice)
{
    struct Case
    {
        int type;
        int deviceSide;
        int32_t expected;
    };
    // The last three rows repeat the models of the first three with a device of another size. The
    // size the device reports must match the model's, or the plate stays closed.
    const Case cases[] = {
        {9, 48, kSetUpOk}, {11, 40, kSetUpOk}, {14, 64, kSetUpOk},
        {9, 64, kSetUpFailed}, {11, 48, kSetUpFailed}, {14, 40, kSetUpFailed},
    };
    for (const Case &c : cases) {
        auto sim = startSim(c.deviceSide);
        EXPECT_EQ(m_plate.setUpFrom(row(c.type)), c.expected) << c.type << " " << c.deviceSide;
        EXPECT_EQ(m_plate.opened(), c.expected == kSetUpOk);
        if (c.expected == kSetUpOk) {
            EXPECT_EQ(m_plate.imageSize(), c.deviceSide * c.deviceSide);
            EXPECT_EQ(m_plate.maxRateHz(), 220);
            EXPECT_EQ(m_plate.deviceThreshold(), 2);
            EXPECT_EQ(m_plate.scanSpeed(), 100);
            int32_t fpga = 0;
            int32_t firmware = 0;
            EXPECT_TRUE(m_plate.versionNumbers(&fpga, &firmware));
            EXPECT_EQ(fpga, 301);
            EXPECT_EQ(firmware, 105);
        }
        // The plate closes its link before the simulation goes out of scope, and the next round
        // starts a new device in the same folder.
        m_plate.shutDown();
    }
}

TEST_F(PlateUsbTest, APlateWithoutVersionAnswerIsNotSetUp)
{
    auto sim = startSim(48, usbsim::Fault::NoVersion);
    hvlink::LinkSettings s;
    s.deviceRoot = m_app.file(QStringLiteral("devices"));
    s.waitMs = 0;
    s.sleep = [](int) {};
    hvlink::Link link(s);
    // Opening the link directly shows the precise reason, which the plate's set-up reduces to a
    // general failure.
    EXPECT_EQ(link.openPlate(), hvlink::kNoVersion);
    EXPECT_EQ(m_plate.setUpFrom(row(vt::kPlateHvlQuad)), kSetUpFailed);
    EXPECT_FALSE(m_plate.opened());
}

// A uniform 60 makes the subtraction visible: 60 - 35 = 25 at (47, 0), 60 - 50 = 10 at (46, 1),
// then 40, 50 and 55 up to (43, 4). The corner (0, 0) is cleared, and (20, 20) stands for the
// cells left alone.
TEST_F(PlateUsbTest, HvlQuadImageIsCorrectedWithTheDefaultCorrectionBytes)
{
    auto sim = startSim(48);
    ASSERT_EQ(m_plate.setUpFrom(row(9)), kSetUpOk);
    // Unset correction bytes (255) read as 35, 50, 20, 10, 5.
    std::vector<uint8_t> image(48 * 48, 60);
    sim->setImageOverride(image);
    std::vector<uint8_t> out(48 * 48, 0);
    ASSERT_EQ(m_plate.readImage(out.data(), 1), kImageRead);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[47 * 48 + 0], 25);
    EXPECT_EQ(out[46 * 48 + 1], 10);
    EXPECT_EQ(out[45 * 48 + 2], 40);
    EXPECT_EQ(out[44 * 48 + 3], 50);
    EXPECT_EQ(out[43 * 48 + 4], 55);
    EXPECT_EQ(out[20 * 48 + 20], 60);
}

TEST_F(PlateUsbTest, AVanishedDeviceLeavesTheImageAndAReopenedOneReadsAgain)
{
    auto sim = startSim(40);
    ASSERT_EQ(m_plate.setUpFrom(row(11)), kSetUpOk);
    sim->setFault(usbsim::Fault::Vanish);
    std::vector<uint8_t> out(40 * 40, 7);
    // The failed read keeps the caller's 7s rather than clearing the image.
    EXPECT_EQ(m_plate.readImage(out.data(), 1), kNothingRead);
    EXPECT_EQ(out, std::vector<uint8_t>(40 * 40, 7));

    // The old device and the plate's link to it must both be gone before a new simulation takes
    // over the folder. The plate then needs a fresh set-up before it reads again.
    sim.reset();
    m_plate.shutDown();
    auto again = startSim(40);
    again->setImageOverride(std::vector<uint8_t>(40 * 40, 30));
    ASSERT_EQ(m_plate.setUpFrom(row(11)), kSetUpOk);
    ASSERT_EQ(m_plate.readImage(out.data(), 1), kImageRead);
    // An inner cell is compared because the corrections of the 40 wide model can change the first
    // column.
    EXPECT_EQ(out[10 * 40 + 10], 30);
}

TEST_F(PlateUsbTest, GhostListOfAnHvlQuadPlate)
{
    // The settings file is written before the set-up, and the ghost table is later saved into the
    // same file.
    m_app.write(QStringLiteral("VELTRA.INI"), "[quadrix]\nFiltered=1\nfGhost=1\n");
    // This test does not go through VTInit, so the value is set directly in the configuration.
    vt::config().values.quadrixStopAcquiContinue = true;
    auto sim = startSim(48);
    ASSERT_EQ(m_plate.setUpFrom(row(9)), kSetUpOk);
    std::vector<uint8_t> unloaded(48 * 48, 0);
    // Both cells count as ghosts whatever their strength, 4 or 12. The table stores their indices
    // in ascending order, and the plate's own list holds the two entries straight away, without a
    // new set-up.
    unloaded[100] = 4;
    unloaded[2000] = 12;
    sim->setImageOverride(unloaded);
    EXPECT_EQ(m_plate.buildGhostList(), 2);
    EXPECT_TRUE(vt::test::readFile(m_app.file(QStringLiteral("VELTRA.INI")))
                    .contains("GhostTable=100,2000"));
    EXPECT_EQ(m_plate.ghostList().size(), 2u);
}

} // namespace

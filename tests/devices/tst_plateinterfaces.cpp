// The pressure plates reached through an interface library, QUADRIX and HV40, against the
// simulated libraries of sim/interfacelibs linked into each test's plugins/ folder: set-up
// at VTInit, the image each model reads, scan averaging and the new initialisation of the
// plantix interface, continuous measuring, the scan speed, and the load failures.
#include "AcquisitionStore.h"
#include "AliasRegistry.h"
#include "Database.h"
#include "InterfaceLibraries.h"
#include "InterfaceLibrary.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PressureModel.h"
#include "TestSupport.h"
#include "veltra.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace vt::devices;

// The simulated libraries are taken from this build folder, both for the links in plugins/ and for
// the handles the tests keep.
const QString kSimFolder = QStringLiteral(VT_BIN_DIR "/plugins");
constexpr int32_t kPlateNotSetUp = VT_ERR_PRESSURE_PLATE_SETUP; // VTInit, podometric mode
constexpr int kQuadrixCells = 48 * 48;
constexpr int kHv40Cells = 40 * 40;

using SimSetOptionsFn = int (*)(const char *);
using SimQueryFn = int (*)(const char *);

// The images a simulated library produces with the given seed (SimControl.h).
pressure::PressureModel simModel(int size, uint32_t seed, bool noise)
{
    // The size, seed and noise setting must match what the library was started with, or the
    // pictures differ. Noise can stay on, since a given seed and image index yield the same
    // picture in both places.
    pressure::ModelOptions o;
    o.size = size;
    o.plateSideMm = size == 64 ? 512.0 : 400.0;
    o.seed = seed;
    o.noise = noise;
    return pressure::PressureModel(o);
}

// The QUADRIX image of a 64 × 64 sensor picture (row y, column x at y × 64 + x): image cell
// (i − 8, j − 8) is the sensor value at x = i, y = 63 − j, for i and j 8 … 55.
std::vector<uint8_t> quadrixImage(const std::vector<uint8_t> &picture)
{
    // Eight cells are dropped on every side, and the picture is turned: image rows follow x, image
    // columns run against y. For example, image cell (0, 0) is picture index 55 × 64 + 8 = 3528
    // and cell (0, 47) is index 8 × 64 + 8 = 520.
    std::vector<uint8_t> image(kQuadrixCells);
    for (int i = 8; i < 56; ++i)
        for (int j = 8; j < 56; ++j)
            image[size_t((i - 8) * 48 + j - 8)] = picture[size_t((63 - j) * 64 + i)];
    return image;
}

// The tests drive the plate, the library state and the message list that the whole process shares,
// so the fixture rebuilds them around each test. A test first links a library, then sets its
// simulation options, then calls VTInit; the init helpers keep that order.
class PlateInterfacesTest : public ::testing::Test
{
protected:
    void SetUp() override { useNewFolder(); }
    void TearDown() override
    {
        // The plate is closed while its library is still loaded, because shutting down a plate
        // that is measuring calls into the library. The libraries and the test's own handles are
        // let go after that.
        closeLibrary();
        releaseInterfaceLibraries();
        m_sims.clear();
        vt::messages::reset();
    }
    void closeLibrary()
    {
        VTExit();
        // The plate object outlives the test, so it is shut down here as well. A plate kept
        // measuring between acquisitions would otherwise carry over into the next test.
        pressurePlate().shutDown();
    }

    // A fresh application folder with the plate table and no interface library: the
    // plate drops the libraries of the previous folder.
    void useNewFolder()
    {
        // Closing comes first because the folder that the plate and the database were using is
        // replaced by the next statement.
        closeLibrary();
        m_app = std::make_unique<vt::test::TempAppFolder>();
        vt::state().relocate(m_app->path());
        const QString data = m_app->file(QStringLiteral("clinic"));
        vt::storage::Connection c;
        QString error;
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and
        // fails again later.
        ASSERT_TRUE(c.open(vt::storage::databaseFile(data), true, &error)) << error.toStdString();
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        ASSERT_TRUE(vt::storage::applySchema(c, registry, &error)) << error.toStdString();
        // VTInit looks up the configured model in this table, so every known model gets a row with
        // its own size under its type number.
        for (const vt::PlateModel &m : vt::plateModels()) {
            c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                  "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, 10, 10)"),
                   {m.typeNumber, QString::fromLatin1(m.name), m.columns, m.rows});
        }
        c.close();
        // This alias is the database name that initWith passes to VTInit.
        ASSERT_TRUE(
            vt::storage::AliasRegistry(m_app->path()).setFolder(QStringLiteral("EQUORIX"), data));
        // VTScanSpeed counts images over this window, so a short one keeps the tests quick. It is
        // set on the shared plate before each test.
        pressurePlate().timing.scanSpeedWindowMs = 100;
        vt::messages::reset();
    }
    // Links the simulated library into plugins/.
    void install(const char *name) const
    {
        const QString plugins = m_app->file(QStringLiteral("plugins"));
        QDir().mkpath(plugins);
        // The link fails if one of that name exists already, so a library can be installed once
        // per application folder.
        ASSERT_TRUE(QFile::link(QDir(kSimFolder).filePath(QString::fromLatin1(name)),
                                QDir(plugins).filePath(QString::fromLatin1(name))));
    }
    // Starts the simulated library afresh with options (SimControl.h). The test holds the
    // library from then on: the plate finds the same one in plugins/.
    void simOptions(const char *library, const char *options)
    {
        // The lookup creates an empty handle on first use, and the reference lets the block below
        // fill it. Later calls reuse the loaded library and just restart its simulation, which
        // also clears its call counts.
        std::unique_ptr<vt::platform::InterfaceLibrary> &sim = m_sims[library];
        if (!sim) {
            QString error;
            sim = vt::platform::InterfaceLibrary::load(QString::fromLatin1(library), kSimFolder,
                                                       &error);
            ASSERT_TRUE(sim) << error.toStdString();
        }
        const auto set = sim->function<SimSetOptionsFn>("simSetOptions");
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set(options), 0) << options;
    }
    int simCalls(const char *library, const char *function)
    {
        // The simulation counts the calls of its exported functions by name. simOptions must have
        // run for this library before, because the handle is used without a check.
        return m_sims[library]->function<SimQueryFn>("simQuery")(function);
    }
    int32_t initWith(const QByteArray &ini)
    {
        // The settings have to be on disk before VTInit, which reads them from the application
        // folder.
        m_app->write(QStringLiteral("VELTRA.INI"), ini);
        return VTInit(nullptr, nullptr, "EQUORIX", 0);
    }
    int32_t initQuadrix(const char *options, const QByteArray &moreIni = {})
    {
        install("libHvMuxUSB.so");
        // Options come before VTInit because the set-up already talks to the library: with
        // absent=1 it must find no plate.
        simOptions("libHvMuxUSB.so", options);
        return initWith("[PLATE]\nInterface=USB\nNAME=QUADRIX\n" + moreIni);
    }
    int32_t initHv40(const char *options)
    {
        install("libstubdrv.so");
        simOptions("libstubdrv.so", options);
        return initWith("[PLATE]\nInterface=USB\nNAME=HV40\n");
    }

    // Handles are kept by file name. While one is held, the test and the plate share a single
    // loaded library and therefore one simulation state.
    std::map<std::string, std::unique_ptr<vt::platform::InterfaceLibrary>> m_sims;
    std::unique_ptr<vt::test::TempAppFolder> m_app;
};

TEST_F(PlateInterfacesTest, InitSetsThePlateUpThroughItsLibraryOrTellsWhyNot)
{
    struct Case
    {
        const char *what;
        const char *name;
        const char *driverVersion;
        const char *installed; // null: plugins/ stays empty
        const char *simOptions;
        int32_t expected;
        int32_t type;
        int32_t imageSize;
        // For QUADRIX the rate depends on the outcome, 150 after a successful set-up and 100 after
        // a failed one. HV40 shows 100 in both cases.
        int32_t maxRateHz;
        uint8_t threshold;   // VTGetFilter: UsbFilter for QUADRIX, Filter for HV40
        const char *message; // null: nothing shown
    };
    // The type, image size and filter are expected even when the set-up fails, since they do not
    // depend on reaching the plate. An absent plate is reported by the return value alone; a
    // library that cannot be loaded also shows a message. In the "no hwgate" row a library is
    // installed, but driver version 2.0 asks for the other one.
    const Case cases[] = {
        {"QUADRIX", "QUADRIX", "", "libHvMuxUSB.so", "", 1, 7, kQuadrixCells, 150, 5, nullptr},
        {"former name", "molta", "", "libHvMuxUSB.so", "", 1, 7, kQuadrixCells, 150, 5, nullptr},
        {"HV40, stub driver", "HV40", "", "libstubdrv.so", "", 1, 8, kHv40Cells, 100, 30, nullptr},
        {"HV40, hwgate", "HV40", "2.0", "libhwgate.so", "", 1, 8, kHv40Cells, 100, 30, nullptr},
        {"QUADRIX absent", "QUADRIX", "", "libHvMuxUSB.so", "absent=1", kPlateNotSetUp, 7,
         kQuadrixCells, 100, 5, nullptr},
        {"HV40 absent", "HV40", "", "libstubdrv.so", "absent=1", kPlateNotSetUp, 8, kHv40Cells, 100,
         30, nullptr},
        {"no HvMuxUSB", "QUADRIX", "", nullptr, "", kPlateNotSetUp, 7, kQuadrixCells, 100, 5,
         "HvMuxUsb load error"},
        {"no hwgate", "HV40", "2.0", "libstubdrv.so", "", kPlateNotSetUp, 8, kHv40Cells, 100, 30,
         "libhwgate.so : erreur chargement - load error"},
        {"no stubdrv", "HV40", "", nullptr, "", kPlateNotSetUp, 8, kHv40Cells, 100, 30,
         "libstubdrv.so : erreur chargement - load error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing in the process holds a library that is not installed.
        useNewFolder();
        // useNewFolder has made the plate let go of its library, and this drops the test's own
        // handles. A row without an installed library must not find one left over from the row
        // before.
        m_sims.clear();
        if (c.installed) {
            install(c.installed);
            simOptions(c.installed, c.simOptions);
        }
        const QByteArray ini = QByteArray("[PLATE]\nInterface=USB\nNAME=") + c.name +
                               "\nDriverVersion=" + c.driverVersion + "\n";
        EXPECT_EQ(initWith(ini), c.expected);
        EXPECT_EQ(pressurePlate().opened(), c.expected == 1);
        EXPECT_EQ(VTGetPlateAcq(), c.type);
        EXPECT_EQ(pressurePlate().imageSize(), c.imageSize);
        EXPECT_EQ(pressurePlate().maxRateHz(), c.maxRateHz);
        EXPECT_EQ(VTGetFilter(), c.threshold);
        EXPECT_EQ(vt::messages::shown(),
                  c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        // An acquisition works on a copy of the plate's description.
        vt::currentAcquisition().plate = pressurePlate().description();
        EXPECT_EQ(VTGetPlateMeasure(), c.type);
    }
}

// A read is refused before the start and after the stop, and the buffer filled with 7 shows that a
// refused read writes nothing. Starting twice succeeds but reaches the library once, whereas a
// second stop reports that nothing is measuring.
TEST_F(PlateInterfacesTest, QuadrixReadsTheCentreOfItsSensorWhileMeasuring)
{
    ASSERT_EQ(initQuadrix("seed=3;noise=0"), 1);
    const pressure::PressureModel sensor = simModel(64, 3, false);
    std::vector<uint8_t> image(kQuadrixCells, 7);
    EXPECT_EQ(pressurePlate().readImage(image.data(), 1), kNotMeasuring);
    EXPECT_EQ(image, std::vector<uint8_t>(kQuadrixCells, 7));

    ASSERT_EQ(pressurePlate().startMeasuring(), kMeasuringOk);
    EXPECT_EQ(pressurePlate().startMeasuring(), kMeasuringOk) << "already measuring";
    EXPECT_EQ(simCalls("libHvMuxUSB.so", "muxMeasure"), 1);
    // One picture per read; the scan count means nothing to QUADRIX.
    for (const int scans : {1, 0, 250}) {
        SCOPED_TRACE(scans);
        // The calls made so far are the index of the next picture, so the count must be taken
        // before the read. A scan count of 250 is accepted here, while HV40 refuses anything above
        // 200.
        const int picture = simCalls("libHvMuxUSB.so", "muxGetPictures");
        ASSERT_EQ(pressurePlate().readImage(image.data(), scans), kImageRead);
        EXPECT_EQ(image, quadrixImage(sensor.image(picture)));
    }

    EXPECT_EQ(pressurePlate().stopMeasuring(), kMeasuringOk);
    EXPECT_FALSE(pressurePlate().measuring());
    EXPECT_EQ(simCalls("libHvMuxUSB.so", "muxClose"), 1);
    EXPECT_EQ(pressurePlate().stopMeasuring(), kNotMeasuring);
    EXPECT_EQ(pressurePlate().readImage(image.data(), 1), kNotMeasuring);
}

// When the library has no picture, the read reports nothing and still sets the whole image to 0. A
// failed HV40 read, by contrast, leaves the caller's buffer as it was.
TEST_F(PlateInterfacesTest, QuadrixWithoutAPictureReadsAnEmptyImage)
{
    ASSERT_EQ(initQuadrix("pictures=0"), 1);
    ASSERT_EQ(pressurePlate().startMeasuring(), kMeasuringOk);
    std::vector<uint8_t> image(kQuadrixCells, 7);
    EXPECT_EQ(pressurePlate().readImage(image.data(), 1), kNothingRead);
    EXPECT_EQ(image, std::vector<uint8_t>(kQuadrixCells, 0));
    EXPECT_EQ(VTScanSpeed(), 0) << "no image in the whole window";
}

TEST_F(PlateInterfacesTest, QuadrixThatCannotStartMeasuringIsRefused)
{
    ASSERT_EQ(initQuadrix(""), 1);
    // The plate went away after the set-up: the acquisition turns this into "no plate".
    simOptions("libHvMuxUSB.so", "absent=1");
    // The plate stays open after the refusal, so a following read reports "not measuring". Once
    // the library is closed, the same start call gives "not open" instead.
    EXPECT_EQ(pressurePlate().startMeasuring(), kMeasureRefused);
    EXPECT_FALSE(pressurePlate().measuring());
    EXPECT_EQ(VTScanSpeed(), 0);
    std::vector<uint8_t> image(kQuadrixCells);
    EXPECT_EQ(pressurePlate().readImage(image.data(), 1), kNotMeasuring);

    closeLibrary();
    EXPECT_EQ(pressurePlate().startMeasuring(), kPlateNotOpen);
}

TEST_F(PlateInterfacesTest, QuadrixKeptMeasuringIsStoppedWhenTheLibraryCloses)
{
    // With this setting at 0, stopMeasuring returns success but leaves the library running, so
    // muxClose is not called. The call comes with shutDown. Without the setting, as in the reading
    // test above, stopMeasuring closes the library at once.
    ASSERT_EQ(initQuadrix("", "[QUADRIX]\nStopAcquiContinue=0\n"), 1);
    EXPECT_GT(VTScanSpeed(), 0);
    EXPECT_TRUE(pressurePlate().measuring()) << "the scan speed starts measuring";
    EXPECT_EQ(pressurePlate().stopMeasuring(), kMeasuringOk);
    EXPECT_TRUE(pressurePlate().measuring()) << "kept measuring between acquisitions";
    EXPECT_EQ(simCalls("libHvMuxUSB.so", "muxClose"), 0);
    pressurePlate().shutDown();
    EXPECT_FALSE(pressurePlate().measuring());
    EXPECT_EQ(simCalls("libHvMuxUSB.so", "muxClose"), 1);
}

// Counts 0 and 1 both read a single image. The simulated plate hands out images by index, so these
// two reads take 0 and 1 and the average of three takes 2, 3 and 4. This also shows that the
// set-up used none.
TEST_F(PlateInterfacesTest, Hv40ReadsOneImageOrTheAverageOfItsScans)
{
    ASSERT_EQ(initHv40("seed=5"), 1);
    const pressure::PressureModel plate = simModel(40, 5, true);
    std::vector<uint8_t> image(kHv40Cells, 7);
    ASSERT_EQ(pressurePlate().readImage(image.data(), 0), kImageRead);
    EXPECT_EQ(image, plate.image(0));
    ASSERT_EQ(pressurePlate().readImage(image.data(), 1), kImageRead);
    EXPECT_EQ(image, plate.image(1));

    ASSERT_EQ(pressurePlate().readImage(image.data(), 3), kImageRead);
    const std::vector<uint8_t> a = plate.image(2), b = plate.image(3), c = plate.image(4);
    std::vector<uint8_t> mean(kHv40Cells);
    // The sum is formed as int, so three bytes cannot overflow it, and the division drops the
    // fraction just as the averaging does.
    for (size_t cell = 0; cell < mean.size(); ++cell)
        mean[cell] = uint8_t((a[cell] + b[cell] + c[cell]) / 3);
    EXPECT_EQ(image, mean);

    // Above 200 scans, or a negative count, nothing is read.
    const std::vector<uint8_t> kept = image;
    for (const int scans : {201, -1}) {
        EXPECT_EQ(pressurePlate().readImage(image.data(), scans), kNothingRead) << scans;
        EXPECT_EQ(image, kept);
    }
    const int reads = simCalls("libstubdrv.so", "acquisition_image_plantix4040");
    // 200 is the largest count accepted, and the difference of 200 calls shows one library call
    // per scan.
    ASSERT_EQ(pressurePlate().readImage(image.data(), 200), kImageRead);
    EXPECT_EQ(simCalls("libstubdrv.so", "acquisition_image_plantix4040"), reads + 200);
}

// Images 0 and 1 use the first initialisation, 2 and 3 the second, and 4 the third, hence 3 calls.
// The indices stay consecutive, so no image is lost when the interface is initialised again.
TEST_F(PlateInterfacesTest, Hv40InitialisesItsInterfaceAgainWhenAsked)
{
    // The interface is lost after every second image; the set-up initialised it once.
    ASSERT_EQ(initHv40("seed=6;reinit-every=2"), 1);
    const pressure::PressureModel plate = simModel(40, 6, true);
    std::vector<uint8_t> image(kHv40Cells);
    for (int index = 0; index < 5; ++index) {
        ASSERT_EQ(pressurePlate().readImage(image.data(), 1), kImageRead) << index;
        EXPECT_EQ(image, plate.image(index)) << index;
    }
    EXPECT_EQ(simCalls("libstubdrv.so", "init_interface_plantix"), 3);

    // Averaged scans across a new initialisation.
    ASSERT_EQ(pressurePlate().readImage(image.data(), 2), kImageRead);
    const std::vector<uint8_t> a = plate.image(5), b = plate.image(6);
    std::vector<uint8_t> mean(kHv40Cells);
    for (size_t cell = 0; cell < mean.size(); ++cell)
        mean[cell] = uint8_t((a[cell] + b[cell]) / 2);
    EXPECT_EQ(image, mean);
}

TEST_F(PlateInterfacesTest, Hv40ReadThatFailsLeavesTheImageAsItWas)
{
    ASSERT_EQ(initHv40(""), 1);
    // The interface forgot its initialisation without asking for a new one.
    simOptions("libstubdrv.so", "");
    std::vector<uint8_t> image(kHv40Cells, 7);
    for (const int scans : {1, 4}) {
        EXPECT_EQ(pressurePlate().readImage(image.data(), scans), kNothingRead) << scans;
        EXPECT_EQ(image, std::vector<uint8_t>(kHv40Cells, 7)) << scans;
    }
}

// The scan speed retries the set-up on a plate that is not open. While the plate is absent it
// gives 0 and leaves the plate closed; after the restart without absent=1 the same call opens it,
// with no new VTInit.
TEST_F(PlateInterfacesTest, Hv40ScanSpeedOpensThePlateFirst)
{
    ASSERT_EQ(initHv40("absent=1"), kPlateNotSetUp);
    EXPECT_EQ(VTScanSpeed(), 0);
    EXPECT_FALSE(pressurePlate().opened());
    // The plate is plugged in now.
    simOptions("libstubdrv.so", "");
    EXPECT_GT(VTScanSpeed(), 0);
    EXPECT_TRUE(pressurePlate().opened());
}

TEST_F(PlateInterfacesTest, LoadErrorsAreTranslated)
{
    struct Case
    {
        int32_t type;
        const char *interfaceName;
        const char *driverVersion;
        const char *english;
    };
    // The fixture's new folder has no library installed, so the first three rows fail to load. The
    // last fails on the interface name. The driver version picks the library named in the HV40
    // message.
    const Case cases[] = {
        {7, "USB", "", "HvMuxUsb load error"},
        {8, "USB", "2.0", "libhwgate.so : load error"},
        {5, "PCI", "", "stubdrv.dll not found\r\nstubdrv.dll load error"},
        {8, "COM1", "", "Unknown interface type"},
    };
    // The language changes the text itself: the same hwgate failure reads "erreur chargement -
    // load error" in the set-up test above and plain "load error" here.
    ASSERT_EQ(VTTranslate(9), 1);
    for (const Case &c : cases) {
        const InterfaceLoad load = loadInterfaceLibrary(c.type, c.interfaceName, c.driverVersion);
        EXPECT_EQ(load.message.toStdString(), c.english);
    }
    // The language outlasts this test, so it is switched again before other tests compare their
    // messages.
    VTTranslate(12);
}

} // namespace

// The pressure plates' interface libraries: which library a model and interface select,
// calls through the resolved tables into the simulated libraries of sim/interfacelibs, the
// operator's texts when a library is missing or incomplete, and one load per process.
#include "InterfaceLibraries.h"

#include "Config.h"
#include "IniFile.h"
#include "InterfaceLibrary.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "PressureModel.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

using namespace vt::devices;

namespace {

// VT_BIN_DIR is a string literal from the build, joined to the folder name at compile time.
const QString kSimFolder = QStringLiteral(VT_BIN_DIR "/plugins");
// The row length of 16 has to hold the longest name and its terminator; libHvMuxUSB.so takes 15.
const char kAllLibraries[][16] = {"libHvMuxUSB.so", "libhwgate.so", "libstubdrv.so"};

using SimSetOptionsFn = int (*)(const char *);
using SimQueryFn = int (*)(const char *);

// Sets the options of the simulated library behind a table (SimControl.h).
void simSetOptions(const vt::platform::InterfaceLibrary &library, const char *options)
{
    const auto set = library.function<SimSetOptionsFn>("simSetOptions");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set(options), 0) << options;
}

// Gives how often the named function was called, or -1 when the library has no simQuery, which
// cannot be mistaken for a count.
int simQuery(const vt::platform::InterfaceLibrary &library, const char *function)
{
    const auto query = library.function<SimQueryFn>("simQuery");
    return query ? query(function) : -1;
}

// The images the simulated libraries produce with the given options (SimControl.h).
pressure::PressureModel simModel(int size, uint32_t seed, bool noise = true)
{
    pressure::ModelOptions o;
    o.size = size;
    // 64 cells over 512 mm are 8 mm each, 40 cells over 400 mm are 10 mm each.
    o.plateSideMm = size == 64 ? 512.0 : 400.0;
    o.seed = seed;
    o.noise = noise;
    return pressure::PressureModel(o);
}

// Gives each test an application folder of its own and drops the loaded libraries afterwards, so
// that a library found by one test cannot serve the next.
class InterfaceLibrariesTest : public ::testing::Test
{
protected:
    void SetUp() override { useNewFolder(); }
    void TearDown() override
    {
        // Without this the loader would keep its libraries into the next test. Tables still held
        // by someone keep theirs.
        releaseInterfaceLibraries();
        vt::messages::reset();
    }

    // A fresh application folder (the libraries are searched in its plugins/ again).
    void useNewFolder()
    {
        m_folder = std::make_unique<vt::test::TempAppFolder>();
        vt::state().relocate(m_folder->path());
        vt::messages::reset();
    }
    QString plugins() const { return m_folder->file(QStringLiteral("plugins")); }
    // Links the simulated library simName into plugins/ as name.
    void install(const char *simName, const char *name = nullptr) const
    {
        QDir().mkpath(plugins());
        const QString to = QDir(plugins()).filePath(QString::fromLatin1(name ? name : simName));
        // QFile::link does not replace an existing file, so an earlier link of that name has to go
        // first. This removes the link and leaves the library it points to.
        QFile::remove(to);
        ASSERT_TRUE(QFile::link(QDir(kSimFolder).filePath(QString::fromLatin1(simName)), to));
    }
    void installAll() const
    {
        for (const char *name : kAllLibraries)
            install(name);
    }

    // Held by pointer so that useNewFolder() can replace it during a test.
    std::unique_ptr<vt::test::TempAppFolder> m_folder;
};

// Needs no fixture, because choosing a library touches neither files nor the loader.
TEST(InterfaceChoice, ModelAndInterfaceSelectTheLibrary)
{
    using T = InterfaceTable;
    struct Case
    {
        int32_t type;
        const char *interfaceName;
        const char *driverVersion;
        T table;
        const char *fileName; // null: none
        // Whether the version functions are to be looked up; the library may still lack them.
        bool versionFunctions;
        // Set when the model needs an interface library but the text names no known interface. A
        // known interface that does not suit the model leaves it false, as does a model that uses
        // no such library.
        bool unknownInterface;
    };
    // Interface and version are trimmed, and the interface ignores case. Version functions are
    // wanted from driver version 2 up, for plantix models only, with a comma also read as the
    // decimal sign: "3,1" counts and "1.9" does not. Only type 8 on USB with 2.0 takes
    // libhwgate.so; type 3 on USB with "2" stays on the stub driver.
    const Case cases[] = {
        {7, "USB", "", T::HvMux, "libHvMuxUSB.so", false, false},
        {7, " usb ", "2.0", T::HvMux, "libHvMuxUSB.so", false, false},
        {7, "ISA", "", T::None, nullptr, false, false},
        {7, "", "", T::None, nullptr, false, true},
        {8, "USB", "2.0", T::Plantix, "libhwgate.so", true, false},
        {8, "Usb", " 2.0 ", T::Plantix, "libhwgate.so", true, false},
        {8, "USB", "", T::Plantix, "libstubdrv.so", false, false},
        {3, "USB", "2", T::Plantix, "libstubdrv.so", true, false},
        {4, "USB", "3,1", T::Plantix, "libstubdrv.so", true, false},
        {4, "USB", "1.9", T::Plantix, "libstubdrv.so", false, false},
        {8, "PCI", "2.0", T::Plantix, "libstubdrv.so", true, false},
        {3, "isa", "", T::Plantix, "libstubdrv.so", false, false},
        {8, "COM1", "2.0", T::None, nullptr, false, true},
        {1, "ISA", "", T::Arven, "libstubdrv.so", false, false},
        {5, "PCI", "", T::Arven, "libstubdrv.so", false, false},
        {1, "USB", "", T::None, nullptr, false, false},
        {5, "SCSI", "", T::None, nullptr, false, true},
        {2, "ISA", "", T::None, nullptr, false, false},  // SORVEN: no interface
        {9, "USB", "", T::None, nullptr, false, false},  // HVLQUAD: USB pipes
        {12, "", "", T::None, nullptr, false, false},    // STRIDEX: USB pipes
        {99, "USB", "", T::None, nullptr, false, false}, // no such model
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " on \"" << c.interfaceName << "\", driver \""
                                        << c.driverVersion << "\"");
        const InterfaceChoice choice = chooseInterfaceLibrary(
            c.type, QString::fromLatin1(c.interfaceName), QString::fromLatin1(c.driverVersion));
        EXPECT_EQ(choice.table, c.table);
        // EXPECT_STREQ takes null pointers: two nulls are equal, and null differs from any text.
        EXPECT_STREQ(choice.fileName, c.fileName);
        EXPECT_EQ(choice.versionFunctions, c.versionFunctions);
        EXPECT_EQ(choice.unknownInterface, c.unknownInterface);
    }
}

TEST_F(InterfaceLibrariesTest, QuadrixMeasuresThroughTheTable)
{
    installAll();
    const InterfaceLoad load = loadInterfaceLibrary(vt::kPlateQuadrix, "USB", "");
    ASSERT_FALSE(load.failed()) << load.detail.toStdString();
    // A load fills at most the table of the chosen kind, so the pointer is tested before it is
    // used.
    ASSERT_TRUE(load.hvMux);
    const HvMuxFunctions &mux = *load.hvMux;
    EXPECT_TRUE(mux.library->fromPluginFolder());
    ASSERT_NE(mux.muxRelease, nullptr);
    ASSERT_NE(mux.muxGetDataSize, nullptr);
    ASSERT_NE(mux.muxGetData, nullptr);
    // Set before opening. Seed 3 without noise has to agree with the model that is built below for
    // comparison.
    simSetOptions(*mux.library, "scene=two-feet;seed=3;noise=0");

    // The calls run in the order of a measurement: test, open, set the picture count, start, then
    // ask how many pictures there are. Each returns 0 on success.
    ASSERT_EQ(mux.muxTest(), 0);
    ASSERT_EQ(mux.muxOpen(), 0);
    ASSERT_EQ(mux.muxSetPictures(0), 0);
    ASSERT_EQ(mux.muxMeasure(), 0);
    int pictures = 0;
    ASSERT_EQ(mux.muxGetPictures(&pictures), 0);
    ASSERT_EQ(pictures, 1);

    // The central window holds the whole load and reads cell for cell what the model
    // gives at (row y, column x) of the sensor.
    const std::vector<uint8_t> expected = simModel(kQuadrixSensorCells, 3, false).image(0);
    // Summed to compare with the whole sensor. Cell values are never negative, so equal sums mean
    // that every cell outside the window is zero.
    int windowSum = 0;
    for (int y = 0; y < kQuadrixWindowCells; ++y) {
        for (int x = 0; x < kQuadrixWindowCells; ++x) {
            const int sx = kQuadrixWindowFirst + x;
            const int sy = kQuadrixWindowFirst + y;
            int value = -1;
            ASSERT_EQ(mux.muxGetWert(0, sx, sy, &value), 0);
            // The table takes column before row, while the model's image is stored row by row,
            // hence sy * width + sx. Swapped arguments would show up as a mirrored picture.
            ASSERT_EQ(value, expected[static_cast<size_t>(sy * kQuadrixSensorCells + sx)])
                << "cell x " << sx << ", y " << sy;
            windowSum += value;
        }
    }
    int sensorSum = 0;
    for (uint8_t v : expected)
        sensorSum += v;
    // Without this, an empty picture would pass the comparison of the sums.
    EXPECT_GT(windowSum, 0);
    EXPECT_EQ(windowSum, sensorSum);
    int value = 0;
    // Columns count from 0, so the sensor width itself is the first one outside.
    EXPECT_NE(mux.muxGetWert(0, kQuadrixSensorCells, 0, &value), 0);

    // No second muxMeasure() is needed: once started, measuring goes on to further pictures.
    ASSERT_EQ(mux.muxGetPictures(&pictures), 0);
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(mux.muxClose(), 0);

    // No plate: the test fails and measuring cannot start.
    simSetOptions(*mux.library, "absent=1");
    EXPECT_NE(mux.muxTest(), 0);
    EXPECT_NE(mux.muxOpen(), 0);
}

TEST_F(InterfaceLibrariesTest, PlantixReadsImagesAndAsksForANewInitialisation)
{
    installAll();
    struct Case
    {
        const char *driverVersion;
        const char *loadedFile;
        bool hasVersionFunctions;
    };
    // The file depends on the exact version: 2.0 takes libhwgate.so, and 3.0 goes back to the stub
    // driver although its version functions are looked up.
    const Case cases[] = {
        {"2.0", "libhwgate.so", true},
        {"", "libstubdrv.so", false},
        {"3.0", "libstubdrv.so", false}, // looked up, but the stub driver has none
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.driverVersion);
        const InterfaceLoad load = loadInterfaceLibrary(8, "USB", c.driverVersion);
        ASSERT_FALSE(load.failed()) << load.detail.toStdString();
        ASSERT_TRUE(load.plantix);
        const PlantixFunctions &plantix = *load.plantix;
        EXPECT_EQ(plantix.library->fileName(), c.loadedFile);
        EXPECT_NE(plantix.acquisitionImagePlantix, nullptr);
        // These three functions are optional. A library without them still loads and leaves the
        // pointers null, so callers must test them before a call.
        EXPECT_EQ(plantix.getHwgateVersion != nullptr, c.hasVersionFunctions);
        EXPECT_EQ(plantix.getSerialNumber != nullptr, c.hasVersionFunctions);
        EXPECT_EQ(plantix.setSerialNumber != nullptr, c.hasVersionFunctions);
        // After two images the simulated interface is lost until it is initialised again.
        simSetOptions(*plantix.library, "seed=5;reinit-every=2");

        const pressure::PressureModel model = simModel(40, 5);
        std::vector<uint8_t> image(kPlantixImageBytes);
        // Initialising succeeds with any value from 0 up and fails below 0, whereas a read
        // succeeds only with 0.
        ASSERT_GE(plantix.initInterfacePlantix(0), 0);
        for (int index : {0, 1}) {
            ASSERT_EQ(plantix.acquisitionImagePlantix4040(0, image.data()), 0);
            EXPECT_EQ(image, model.image(index));
        }
        // The interface is lost: every read asks for a new initialisation until it comes.
        EXPECT_EQ(plantix.acquisitionImagePlantix4040(0, image.data()), kPlantixReinitialise);
        EXPECT_EQ(plantix.acquisitionImagePlantix4040(0, image.data()), kPlantixReinitialise);
        ASSERT_GE(plantix.initInterfacePlantix(0), 0);
        ASSERT_EQ(plantix.acquisitionImagePlantix4040(0, image.data()), 0);
        // Image 2 and not 0 or 3: the new initialisation does not restart the sequence, and the
        // two refused reads used up no image.
        EXPECT_EQ(image, model.image(2));
        // The first initialisation and the one after the loss; a read never initialises on its
        // own.
        EXPECT_EQ(simQuery(*plantix.library, "init_interface_plantix"), 2);

        simSetOptions(*plantix.library, "absent=1");
        EXPECT_LT(plantix.initInterfacePlantix(0), 0);
    }
}

TEST_F(InterfaceLibrariesTest, HwgateVersionFunctionsAreCalledWithTheirSignatures)
{
    installAll();
    const InterfaceLoad load = loadInterfaceLibrary(8, "USB", "2.0");
    ASSERT_TRUE(load.plantix);
    const PlantixFunctions &plantix = *load.plantix;
    ASSERT_NE(plantix.getHwgateVersion, nullptr);
    // Version 2.0 comes as the integer 200.
    EXPECT_EQ(plantix.getHwgateVersion(), 200);
    ASSERT_EQ(plantix.setSerialNumber("HV40-1234"), 0);
    char serial[6] = {};
    // Returns the full length of the stored number, 9, and not what was copied. The buffer of 6
    // takes five characters and the terminator, so a result not below the buffer size means the
    // text was cut.
    EXPECT_EQ(plantix.getSerialNumber(serial, sizeof serial), 9);
    EXPECT_STREQ(serial, "HV40-");
}

TEST_F(InterfaceLibrariesTest, ArvenFunctionsResolveFromTheStubDriver)
{
    installAll();
    const InterfaceLoad load = loadInterfaceLibrary(1, "ISA", "");
    ASSERT_FALSE(load.failed()) << load.detail.toStdString();
    ASSERT_TRUE(load.arven);
    simSetOptions(*load.arven->library, "");
    EXPECT_EQ(load.arven->initInterfaceArven(0), 0);
    EXPECT_EQ(load.arven->reglageTensionSortieArven(0, 128), 0);
    // The ARVEN image is 32 by 32 cells of one byte, 1024 bytes, and the call is given no length,
    // so the buffer must be this large beforehand.
    std::vector<uint8_t> image(32 * 32);
    EXPECT_EQ(load.arven->acquisitionImageArven(0, image.data()), 0);
}

TEST_F(InterfaceLibrariesTest, AMissingLibraryGivesTheOperatorsText)
{
    struct Case
    {
        int32_t type;
        const char *interfaceName;
        const char *driverVersion;
        const char *message;
    };
    // The text follows the interface as well as the library: a plantix model on USB names the .so
    // file, while ISA and PCI give the stubdrv.dll text for the same missing file. In the last two
    // rows the interface is unknown, so no file is chosen at all.
    const Case cases[] = {
        {7, "USB", "", "HvMuxUsb load error"},
        {8, "USB", "2.0", "libhwgate.so : erreur chargement - load error"},
        {3, "USB", "", "libstubdrv.so : erreur chargement - load error"},
        {4, "ISA", "2.0", "stubdrv.dll introuvable\r\nstubdrv.dll load error"},
        {5, "PCI", "", "stubdrv.dll introuvable\r\nstubdrv.dll load error"},
        {8, "", "", "Type interface inconnue\r\nunkown interface type"},
        {1, "PARALLEL", "", "Type interface inconnue\r\nunkown interface type"},
    };
    // The folder exists but stays empty, so it is the file that is missing and not its folder.
    QDir().mkpath(plugins());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the text of the previous row, since the check below expects exactly one message.
        vt::messages::reset();
        const InterfaceLoad load = loadInterfaceLibrary(c.type, c.interfaceName, c.driverVersion);
        EXPECT_TRUE(load.failed());
        EXPECT_EQ(load.message, QString::fromLatin1(c.message));
        // The detail is kept apart from the message: showInterfaceLoadError() shows only the
        // message.
        EXPECT_FALSE(load.detail.isEmpty());
        EXPECT_FALSE(load.hvMux || load.plantix || load.arven);
        showInterfaceLoadError(load);
        EXPECT_EQ(vt::messages::shown(), QStringList{QString::fromLatin1(c.message)});
    }
    // A model reached without an interface library loads nothing and says nothing.
    vt::messages::reset();
    // No table and no failure together mean that nothing had to be loaded, so callers must not
    // take empty tables for an error.
    const InterfaceLoad none = loadInterfaceLibrary(9, "USB", "");
    EXPECT_FALSE(none.failed());
    showInterfaceLoadError(none);
    EXPECT_TRUE(vt::messages::shown().isEmpty());
}

TEST_F(InterfaceLibrariesTest, ALibraryLackingARequiredFunctionDoesNotLoad)
{
    struct Case
    {
        const char *installedAs; // the wrong simulated library under this name
        const char *wrongSim;
        int32_t type;
        const char *interfaceName;
        const char *message;
        const char *missing; // one of the functions the detail names
    };
    // The installed file can be opened but belongs to another family, so the load fails on the
    // function lookup. The operator's text is the same as for a missing file, and only the detail
    // names the functions.
    const Case cases[] = {
        {"libHvMuxUSB.so", "libhwgate.so", 7, "USB", "HvMuxUsb load error", "muxGetWert"},
        {"libhwgate.so", "libHvMuxUSB.so", 8, "USB",
         "libhwgate.so : erreur chargement - load error", "init_interface_plantix"},
        {"libstubdrv.so", "libhwgate.so", 1, "ISA",
         "stubdrv.dll introuvable\r\nstubdrv.dll load error", "init_interface_arven"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.installedAs);
        // Each row starts from an empty folder, so a library from the row before cannot be found.
        useNewFolder();
        install(c.wrongSim, c.installedAs);
        const InterfaceLoad wrong = loadInterfaceLibrary(c.type, c.interfaceName, "2.0");
        EXPECT_EQ(wrong.message, QString::fromLatin1(c.message));
        EXPECT_TRUE(wrong.detail.contains(QLatin1String(c.missing))) << wrong.detail.toStdString();
        // No table is handed out half filled, so a caller never meets a null required function.
        EXPECT_FALSE(wrong.hvMux || wrong.plantix || wrong.arven);

        // The incomplete library was not kept: the right file loads at the next request.
        install(c.installedAs);
        // The right library now has the same path as the wrong one had, so neither the old handle
        // nor the failure may be remembered for it.
        const InterfaceLoad right = loadInterfaceLibrary(c.type, c.interfaceName, "2.0");
        EXPECT_FALSE(right.failed()) << right.detail.toStdString();
        EXPECT_TRUE(right.hvMux || right.plantix || right.arven);
    }
}

TEST_F(InterfaceLibrariesTest, ALibraryIsLoadedOncePerProcess)
{
    installAll();
    const InterfaceLoad first = loadInterfaceLibrary(7, "USB", "");
    const InterfaceLoad second = loadInterfaceLibrary(7, "USB", "");
    ASSERT_TRUE(first.hvMux && second.hvMux);
    // Compares the library objects and not the tables: each load may give its own table, but both
    // must share one library.
    EXPECT_EQ(first.hvMux->library, second.hvMux->library);
    // The stub driver serves the plantix and the ARVEN tables from one load.
    const InterfaceLoad plantix = loadInterfaceLibrary(8, "PCI", "");
    const InterfaceLoad arven = loadInterfaceLibrary(5, "PCI", "");
    ASSERT_TRUE(plantix.plantix && arven.arven);
    EXPECT_EQ(plantix.plantix->library, arven.arven->library);

    // Released (the application folder moved): a table handed out keeps its library
    // loaded; the next load searches the new folder.
    simSetOptions(*first.hvMux->library, "");
    useNewFolder();
    // Called before anything is installed in the new folder, so only the library held by the first
    // table can answer.
    EXPECT_EQ(first.hvMux->muxTest(), 0);
    install("libHvMuxUSB.so");
    const InterfaceLoad elsewhere = loadInterfaceLibrary(7, "USB", "");
    ASSERT_TRUE(elsewhere.hvMux) << elsewhere.detail.toStdString();
    // Both libraries are alive at this point, so different pointers prove a second load.
    EXPECT_NE(elsewhere.hvMux->library, first.hvMux->library);
    EXPECT_TRUE(elsewhere.hvMux->library->loadedFrom().startsWith(plugins()));
}

TEST_F(InterfaceLibrariesTest, TheConfigurationNamesPlateInterfaceAndDriverVersion)
{
    installAll();
    struct Case
    {
        const char *ini;
        const char *loadedFile; // null: nothing loaded
    };
    // The driver version alone separates the first two rows: with 2.0 the HV40 takes libhwgate.so,
    // without one it takes the stub driver. Interface and plate names are accepted in lower case.
    // HVLQUAD is valid and loads nothing.
    const Case cases[] = {
        {"[PLATE]\r\nInterface=usb\r\nNAME=HV40\r\n[Plate]\r\nDriverVersion=2.0\r\n",
         "libhwgate.so"},
        {"[PLATE]\r\nInterface=USB\r\nNAME=HV40\r\n", "libstubdrv.so"},
        {"[PLATE]\r\nInterface=USB\r\nNAME=molta\r\n", "libHvMuxUSB.so"},
        {"[PLATE]\r\nInterface=USB\r\nNAME=HVLQUAD\r\n", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        // Rewrites the same file for each row, so the configuration has to be read afresh after
        // it.
        const QString path = m_folder->write(QStringLiteral("VELTRA.INI"), c.ini);
        const vt::LibraryConfig config = vt::readLibraryConfig(vt::platform::IniFile(path));
        const InterfaceLoad load = loadInterfaceLibrary(config);
        ASSERT_FALSE(load.failed()) << load.detail.toStdString();
        // A plain pointer into the table that load owns, valid to the end of this pass. Null means
        // that neither of the two kinds used here was loaded.
        const vt::platform::InterfaceLibrary *library = load.hvMux     ? load.hvMux->library.get()
                                                        : load.plantix ? load.plantix->library.get()
                                                                       : nullptr;
        // Leaves the row here, because the check of the file name below would use a null pointer.
        if (!c.loadedFile) {
            EXPECT_EQ(library, nullptr);
            continue;
        }
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(library->fileName(), QString::fromLatin1(c.loadedFile));
    }
}

} // namespace

// The library configuration: VELTRA.INI at VTInit, the keys the library writes, units and
// formats, display options and the configuration exports.
#include "AcquisitionStore.h"
#include "IniFile.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "TestSupport.h"
#include "Config.h"
#include "Processor.h"
#include "veltra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// These texts are compared for equality, so a change of wording in the library must be made here
// too. The unknown interface text ends in a colon with the interface name after it, which is why
// an empty name leaves exactly this string.
const QString kUnknownInterface = QStringLiteral("Unknown Plate Interface - Interface inconnue : ");
const QString kUnknownPlate = QStringLiteral("Unknown Plateform - Plateforme inconnue");
const QString kMissingFile = QStringLiteral(
    "Please find the file \"VELTRA.INI\" and place it in the \"VELTRA.DLL\" directory.");

// Adapts the library's buffer-filling getters to a QString. The buffer starts zeroed, so a getter
// that writes nothing gives an empty string instead of stray bytes.
QString format(int32_t (*getter)(char *, int32_t))
{
    char buf[32] = {};
    getter(buf, sizeof buf);
    return QString::fromUtf8(buf);
}

// Gives each test its own temporary application folder and a fresh global configuration. The
// library state belongs to the process, so SetUp redirects it before any library call, and
// TearDown closes the library before the configuration is replaced.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the version check: the tables are looked for under the folder set here.
        vt::state().relocate(m_folder.path());
        // VTInit opens the tables: the database name stands for <app>/DATA.
        ASSERT_EQ(VTCheckDBVersion("EQUORIX", 1, 25), 1);
        // Clears anything the version check may have shown, because tests compare the whole list
        // of messages.
        vt::messages::reset();
        // Replace the configuration first and install the hook after it; the other way round, the
        // assignment would drop the hook.
        vt::config() = vt::Configuration();
        vt::config().requestHostQuit = [this] { ++m_quitRequests; };
    }
    void TearDown() override
    {
        VTExit();
        vt::messages::reset();
        // Also drops the quit hook, which holds a pointer to this fixture and must not outlive it.
        vt::config() = vt::Configuration();
    }
    // Writes VELTRA.INI (or another spelling) and initialises the library.
    int32_t initWith(const QByteArray &ini, const QString &name = QStringLiteral("VELTRA.INI"))
    {
        // The file has to be in place before VTInit, which reads it. The result is VTInit's own:
        // positive on success, negative on failure, with no start options set.
        m_folder.write(name, ini);
        return VTInit(nullptr, nullptr, "EQUORIX", 0);
    }
    QString iniText() const
    {
        // Asks the configuration for the path instead of assuming a name, so the text is also
        // found when the file is spelled veltra.ini.
        return QString::fromUtf8(vt::test::readFile(vt::config().iniPath()));
    }
    QStringList logLines() const
    {
        // Lines may end in CR LF or LF. Empty ones are dropped, and the callers' indexOf matches a
        // whole line, not a part of it.
        const QString text = QString::fromUtf8(vt::test::readFile(m_folder.file("_veltra.log")));
        return text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    vt::test::TempAppFolder m_folder;
    int m_quitRequests = 0;
};

TEST_F(ConfigTest, EmptyFileGivesEveryDefaultAndNamesTheEmptyInterface)
{
    // The file exists but is empty, so there is no missing-file warning and each value checked
    // below is the library's default.
    ASSERT_GT(initWith(""), 0);
    const vt::LibraryConfig &c = vt::config().values;
    EXPECT_EQ(c.cpu.readTimeoutMs, 5);
    EXPECT_FALSE(c.cpu.hyperThreading);
    EXPECT_EQ(c.unitPressure, 0);
    EXPECT_EQ(c.mesureSystem, 0);
    EXPECT_EQ(c.positioneur, 0);
    EXPECT_EQ(VTGetLastUser(), 99);
    EXPECT_EQ(c.plate.interfaceName, "");
    EXPECT_EQ(c.plate.name, "ARVEN");
    EXPECT_EQ(c.plate.filter, 30);
    EXPECT_EQ(c.plate.usbFilter, 5);
    EXPECT_EQ(c.plate.hvlFilter, 7);
    EXPECT_EQ(c.plate.freqMinHz, 40);
    EXPECT_EQ(c.nbScan, 10);
    EXPECT_DOUBLE_EQ(c.dynamic.durationS, 1.0);
    EXPECT_EQ(c.dynamic.nbImgMax, 200);
    EXPECT_EQ(c.dynamic.freqHz, 60);
    EXPECT_EQ(c.dynamic.offeredFreqHz, (std::array<int, 4>{30, 60, 80, 100}));
    EXPECT_EQ(c.dynamic.rotation, 0);
    EXPECT_DOUBLE_EQ(c.posturo.durationS, 51.2);
    EXPECT_EQ(c.posturo.nbImgMax, 512);
    EXPECT_EQ(c.posturo.freqHz, 100);
    EXPECT_EQ(c.posturo.scanFact, 50);
    EXPECT_FLOAT_EQ(c.posturo.cgTaille, 0.55f);
    EXPECT_FLOAT_EQ(c.posturo.cfPied, 0.40f);
    EXPECT_FLOAT_EQ(c.posturo.axePied, 0.23f);
    EXPECT_EQ(c.posturo.nbInit, 1);
    EXPECT_EQ(c.isoPressurePercent, (std::array<int, 3>{75, 50, 30}));
    EXPECT_EQ(c.platePosturo.portComm, 0);
    EXPECT_EQ(c.platePosturo.freqAcq5Hz, 45);
    EXPECT_EQ(c.platePosturo.freqAcq40Hz, 25);
    EXPECT_FALSE(c.platePosturo.visuRealTime);
    EXPECT_FALSE(c.saveSensor);
    EXPECT_TRUE(c.quadrixStopAcquiContinue);
    EXPECT_FALSE(c.old.flag1);
    EXPECT_EQ(c.old.date1, QDate::currentDate());
    EXPECT_FALSE(c.old.noF);
    EXPECT_FALSE(c.centerDynamic);
    EXPECT_EQ(VTGetConfiguration(40), 30); // ARVEN is not of the USB or HVL families

    // The interface is unknown (and named, empty); ARVEN is a known plate.
    EXPECT_EQ(vt::messages::shown(), QStringList({kUnknownInterface}));

    // The positions in the log prove the order of the start: main creation, reading the file, unit
    // labels, end.
    const QStringList log = logLines();
    const qsizetype read = log.indexOf("Read ini file");
    ASSERT_GE(read, 0);
    EXPECT_LT(log.indexOf("Create Main"), read);
    EXPECT_GT(log.indexOf("init unit labels"), read);
    EXPECT_GT(log.indexOf("VTInit --- end"), log.indexOf("init unit labels"));
}

// The plate name is trimmed, put in upper case and, for two names, replaced: molta becomes QUADRIX
// and Molta2 becomes HVLQUAD. The resulting name picks one of three thresholds. Giving the three
// keys different values (31, 9 and 12) shows which one was picked. An unknown name such as Foo is
// reported, yet falls back to the general Filter and does not stop the start.
TEST_F(ConfigTest, PlateNamesAreComparedInUpperCaseAndChooseTheNoiseThreshold)
{
    struct Case
    {
        const char *name;
        const char *expected;
        int threshold; // Filter=31, UsbFilter=9, hvlFilter=12 below
        bool known;
    };
    const Case cases[] = {
        {"molta", "QUADRIX", 9, true},    {"Molta2", "HVLQUAD", 12, true},
        {"stridex", "STRIDEX", 12, true}, {"hvl64pcb", "HVL64PCB", 12, true},
        {" arven ", "ARVEN", 31, true},   {"hv40", "HV40", 31, true},
        {"lane64", "LANE64", 12, true},   {"Lane128", "LANE128", 12, true},
        {"Foo", "FOO", 31, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up from one case to the next, and the comparison below needs this case's
        // alone.
        vt::messages::reset();
        ASSERT_GT(initWith(QByteArray("[PLATE]\r\nInterface=usb\r\nNAME=") + c.name
                           + "\r\nFilter=31\r\nUsbFilter=9\r\nhvlFilter=12\r\n"),
                  0);
        EXPECT_EQ(vt::config().values.plate.name, c.expected);
        EXPECT_EQ(VTGetConfiguration(40), c.threshold);
        EXPECT_EQ(vt::messages::shown(),
                  c.known ? QStringList() : QStringList({kUnknownPlate}));
        // Closes the library so that the next case's VTInit starts over with the new file.
        VTExit();
    }
}

// The set-up hook's answer feeds VTInit's result: 1 stays 1, while -1 becomes -5. Of the
// interfaces tried, PCI asks for the plate library to be loaded; SCSI and USB do not. The last
// case shows that an unknown plate name alone does not make VTInit fail.
TEST_F(ConfigTest, PlateSetUpDecidesTheProvisionalResult)
{
    struct Case
    {
        const char *ini;
        int32_t setUpResult;
        bool expectLoadLibrary;
        int32_t initResult;
    };
    const Case cases[] = {
        {"[PLATE]\nInterface=PCI\nNAME=ARVEN\n", 1, true, 1},
        {"[PLATE]\nInterface=PCI\nNAME=ARVEN\n", -1, true, -5},
        {"[PLATE]\nInterface=SCSI\nNAME=ARVEN\n", -1, false, -5},
        {"[PLATE]\nInterface=USB\nNAME=NOPE\n", 1, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        bool loadLibrary = false;
        // Assigned anew in each pass, since it refers to that pass's case and flag.
        vt::config().pressurePlateSetUp = [&](const vt::LibraryConfig &, bool load) {
            loadLibrary = load;
            return c.setUpResult;
        };
        EXPECT_EQ(initWith(c.ini), c.initResult);
        EXPECT_EQ(loadLibrary, c.expectLoadLibrary);
        VTExit();
    }
}

TEST_F(ConfigTest, MissingFileWarnsUntilCancelledOrNobodyCanAnswer)
{
    // Nobody answers and there is no display: one warning, logged, then the defaults.
    EXPECT_GT(VTInit(nullptr, nullptr, "EQUORIX", 0), 0);
    EXPECT_EQ(vt::messages::shown().count(kMissingFile), 1);
    EXPECT_EQ(m_quitRequests, 0);
    EXPECT_TRUE(logLines().contains("Message (no display): " + kMissingFile));
    EXPECT_EQ(VTGetLastUser(), 99);
    // Processor detection does not create the file that the warning asks for.
    EXPECT_FALSE(QFile::exists(m_folder.file("VELTRA.INI")));
    VTExit();

    // OK looks again; Cancel asks the host to quit and the reading goes on.
    vt::messages::reset();
    // Answers are used up in order, one per warning: OK, OK and Cancel make three warnings and a
    // single quit request. VTInit still succeeds after Cancel, since quitting is left to the host.
    vt::messages::queueAnswer(QMessageBox::Ok);
    vt::messages::queueAnswer(QMessageBox::Ok);
    vt::messages::queueAnswer(QMessageBox::Cancel);
    EXPECT_GT(VTInit(nullptr, nullptr, "EQUORIX", 0), 0);
    EXPECT_EQ(vt::messages::shown().count(kMissingFile), 3);
    EXPECT_EQ(m_quitRequests, 1);
    EXPECT_EQ(vt::config().values.plate.name, "ARVEN");
}

// An unreadable file is treated differently from a missing one: the start fails with its own error
// code instead of going on with defaults. VT_OPT_POSTURO asks for the force plate, so the absence
// of "Posturo Init" from the log shows that the start stopped before reaching it.
TEST_F(ConfigTest, UnreadableFileIsReportedAsSuchAndStopsTheStart)
{
    // Present but unreadable: the library says so and does not go on to a force plate
    // that would then "not answer" on a default port.
    struct Case
    {
        const char *name;
        // Creates the obstacle at the given path. It returns false if that fails, so a case cannot
        // pass on a file that was never made.
        std::function<bool(const QString &path)> make;
        bool permissionOnly = false;
    };
    // Each entry puts something at the expected path that cannot be read as settings. The named
    // pipe matters because a plain blocking open for reading waits until a writer appears, which
    // would hang the start.
    const std::vector<Case> cases = {
        {"a folder", [](const QString &path) { return QDir().mkpath(path); }},
        {"a named pipe",
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; }},
        {"larger than any settings file",
         [](const QString &path) {
             // One byte over the limit. resize sets the length without the test having to write
             // the content.
             QFile f(path);
             return f.open(QIODevice::WriteOnly)
                    && f.resize(vt::platform::IniFile::kMaxFileBytes + 1);
         }},
        {"without read permission",
         [](const QString &path) {
             // The content is valid and is written before the read permission is taken away, so
             // the permission alone causes the failure.
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write("[Main]\nLastUser=3\n") > 0
                    && f.setPermissions(QFileDevice::WriteOwner);
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a folder of its own, because the obstacles differ in kind and could not
        // simply overwrite each other. The folder disappears at the end of the pass.
        vt::test::TempAppFolder folder;
        vt::state().relocate(folder.path());
        ASSERT_EQ(VTCheckDBVersion("EQUORIX", 1, 25), 1);
        vt::messages::reset();
        const QString path = folder.file("VELTRA.INI");
        ASSERT_TRUE(c.make(path));
        if (c.permissionOnly && ::geteuid() == 0)
            continue; // the superuser reads every file
        EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), VT_ERR_CONFIG_UNREADABLE);
        EXPECT_TRUE(vt::state().notInitialised);
        const QStringList shown = vt::messages::shown();
        ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
        EXPECT_TRUE(shown.first().contains("VELTRA.INI")) << shown.first().toStdString();
        EXPECT_FALSE(shown.first().contains(kMissingFile));
        const QString log = QString::fromUtf8(vt::test::readFile(folder.file("_veltra.log")));
        EXPECT_TRUE(log.contains("VELTRA.INI cannot be read")) << log.toStdString();
        EXPECT_FALSE(log.contains("Posturo Init")) << log.toStdString();
        // The failure sticks: a later attempt to start the plate gives the same error instead of
        // going ahead without settings.
        EXPECT_EQ(VTInitPlate(0), VT_ERR_CONFIG_UNREADABLE);
    }
    // The last case's folder is gone by now, so the state must point at a live folder before
    // TearDown calls VTExit.
    vt::state().relocate(m_folder.path());
}

TEST_F(ConfigTest, LowerCaseFileNameIsFoundReadAndWrittenInPlace)
{
    // The centering options come from this second file in the same folder, not from the main
    // settings file.
    m_folder.write("pedora.ini", "[Options]\ncbCenterDyn_Checked=True\ncbCenterSta_Checked=true\n");
    ASSERT_GT(initWith("[main]\nlastuser=7\n[plate]\ninterface=ISA\n", "veltra.ini"), 0);
    EXPECT_FALSE(vt::messages::shown().contains(kMissingFile));
    EXPECT_EQ(VTGetLastUser(), 7);
    EXPECT_TRUE(vt::config().values.centerDynamic);
    EXPECT_FALSE(vt::config().values.centerStatic); // only the text "True" is on
    VTSetLastUser(8);
    EXPECT_EQ(VTSaveIni(), 1);
    // Where file names are case-sensitive, saving under the upper-case name would leave two
    // settings files. The save goes to the file that was found and keeps the existing spelling of
    // its sections and keys.
    EXPECT_FALSE(QFile::exists(m_folder.file("VELTRA.INI")));
    EXPECT_TRUE(iniText().startsWith("[main]\nlastuser=8\n"));
}

// Saving edits the file in place. Existing keys get new values where they stand, missing keys go
// at the end of their section, and missing sections are added at the end of the file. Comments,
// foreign keys and unknown sections stay.
TEST_F(ConfigTest, SaveIniWritesItsKeysAndKeepsEverythingElse)
{
    const QByteArray before = "; Veltra settings of room 2\n"
                              "[cpu]\noverlap=0\n"
                              "[DYNAMIC]\n; default length\nDuration=2.6\nFreq=80\nCustom=keep me\n"
                              "[PLATE]\nInterface=USB\nNAME=HVLQUAD\n"
                              "[Unknown]\nA=1\n";
    ASSERT_GT(initWith(before), 0);
    VTSetLastUser(12);
    VTSetUnitPressure(2);
    VTSetMesureSystem(1);
    // Key 40 sets the threshold in use for the current plate. With HVLQUAD that is hvlFilter, so
    // the saved file has hvlFilter=11 while Filter and UsbFilter keep their defaults of 30 and 5.
    EXPECT_EQ(VTSetConfiguration(40, 11), 1);
    EXPECT_EQ(VTSaveIni(), 1);

    // Duration is saved as a whole number, so 2.6 becomes 3. [cpu] gains no keys from a save, and
    // each added section is set off by a blank line.
    EXPECT_EQ(iniText(), "; Veltra settings of room 2\n"
                         "[cpu]\noverlap=0\n"
                         "[DYNAMIC]\n; default length\nDuration=3\nFreq=80\nCustom=keep me\n"
                         "[PLATE]\nInterface=USB\nNAME=HVLQUAD\n"
                         "Filter=30\nUsbFilter=5\nhvlFilter=11\n"
                         "[Unknown]\nA=1\n\n"
                         "[Config]\nUnitPressure=2\nMesureSystem=1\n\n"
                         "[Main]\nLastUser=12\n");
}

TEST_F(ConfigTest, ClientsReceiveTheValuesAndGiveBackWhatTheyChanged)
{
    // Clients stay for the process: this one acts only while the test runs.
    static bool active = false;
    // Static variables need no capture and outlive the test, so the registered functions can still
    // refer to them when later tests run.
    static int publishedFreq = 0;
    // The first function receives the configuration once it has been read; the second may change
    // it before it is saved.
    vt::addConfigurationClient(
        {[](const vt::Configuration &c) {
             if (active)
                 publishedFreq = c.values.dynamic.freqHz;
         },
         [](vt::Configuration &c) {
             if (active)
                 c.values.dynamic.durationS = 4.4;
         }});
    active = true;
    ASSERT_GT(initWith("[DYNAMIC]\nFreq=80\n"), 0);
    EXPECT_EQ(publishedFreq, 80);
    EXPECT_EQ(VTSaveIni(), 1);
    active = false;
    // Duration was not in the file, so it is added after Freq in the same section. The client's
    // 4.4 is rounded to 4.
    EXPECT_TRUE(iniText().contains("[DYNAMIC]\nFreq=80\nDuration=4\n"));
}

TEST_F(ConfigTest, UnitSelectorsChangeTheFormatsOnlyWhenTheLabelsAreRebuilt)
{
    ASSERT_GT(initWith("[PLATE]\nInterface=USB\nNAME=QUADRIX\n"), 0);
    EXPECT_EQ(format(VTGetPressureFormat), "%5.0f");
    // The setters only store the selectors: VTGetUnitPressure gives 1 at once, but the formats
    // stay as they were until the labels are rebuilt.
    VTSetUnitPressure(1);
    VTSetMesureSystem(1);
    EXPECT_EQ(VTGetUnitPressure(), 1);
    EXPECT_EQ(format(VTGetPressureFormat), "%5.0f");
    EXPECT_EQ(format(VTGetSurfFormat), "%5.0f");
    EXPECT_EQ(format(VTGetPathFieldFormat), "%3.1f");

    // Rebuilds the labels, so both selectors stored above take effect together.
    VTTranslate(12);
    EXPECT_EQ(format(VTGetPressureFormat), "%4.1f");
    EXPECT_EQ(format(VTGetSurfFormat), "%3.2f");
    EXPECT_EQ(format(VTGetPathFieldFormat), "%2.2f");
    EXPECT_EQ(vt::config().units.pressureLabel, "KPa");
    EXPECT_EQ(vt::config().units.coarseLengthLabel, "x10in");

    // Values outside the tables leave the labels as they were.
    VTSetUnitPressure(7);
    VTSetMesureSystem(-1);
    EXPECT_EQ(VTSetConfiguration(38, 3), 1);
    EXPECT_EQ(format(VTGetPressureFormat), "%4.1f");
    EXPECT_EQ(vt::config().units.lengthLabel, "in");
}

// The factors convert from g/cm², cm² and mm. For example, 500 g/cm² times 0.09807 is 49.035,
// which "%4.1f" prints as 49.0 KPa.
TEST(Units, TablesGiveLabelsFactorsAndFormats)
{
    struct PressureCase
    {
        int unit;
        const char *label;
        float factor;
        const char *format;
    };
    const PressureCase pressures[] = {
        {0, "g/cm²", 1.0f, "%5.0f"}, {1, "KPa", 0.09807f, "%4.1f"}, {2, "psi", 0.01422f, "%4.1f"}};
    for (const PressureCase &c : pressures) {
        vt::UnitLabels labels;
        ASSERT_TRUE(vt::applyPressureUnit(labels, c.unit));
        EXPECT_EQ(labels.pressureLabel, QString::fromUtf8(c.label));
        EXPECT_FLOAT_EQ(labels.pressureFactor, c.factor);
        EXPECT_EQ(labels.pressureFormat, c.format);
    }
    vt::UnitLabels labels;
    ASSERT_TRUE(vt::applyMesureSystem(labels, 1));
    EXPECT_EQ(labels.surfaceLabel, "in²");
    EXPECT_FLOAT_EQ(labels.surfaceFactor, 0.155f);
    EXPECT_FLOAT_EQ(labels.lengthFactor, 0.03937f);
    EXPECT_EQ(labels.speedLabel, "in/s");
    EXPECT_EQ(labels.smallSurfaceLabel, "in²");
    // Applied to the same object that holds the inch labels, to show that they are replaced in
    // full.
    ASSERT_TRUE(vt::applyMesureSystem(labels, 2)); // 2 is metric too
    EXPECT_EQ(labels.surfaceLabel, "cm²");
    EXPECT_EQ(labels.coarseLengthLabel, "cm");
    EXPECT_FLOAT_EQ(labels.lengthFactor, 1.0f);
    // A selector outside the table is refused with false, so callers can tell that nothing was
    // applied.
    EXPECT_FALSE(vt::applyMesureSystem(labels, 3));
    EXPECT_FALSE(vt::applyPressureUnit(labels, -1));
}

TEST_F(ConfigTest, DisplayOptionsAndTheirSaveSlot)
{
    // The two entry points differ: option 29 is accepted by VTConfig but refused by
    // VTSetConfiguration, while option 15 can be set through the latter. VTConfig takes 1 to 29; 0
    // and 30 are refused.
    EXPECT_EQ(VTSetConfiguration(29, 1), -1);
    EXPECT_EQ(VTConfig(29, 1), 1);
    EXPECT_EQ(VTConfig(0, 1), -1);
    EXPECT_EQ(VTConfig(30, 1), -1);
    EXPECT_EQ(VTSetConfiguration(15, 1), 1);
    EXPECT_TRUE(vt::config().display.isOn(15));

    // Options 1, 2 and 25 share the display mode.
    vt::DisplayOptions &d = vt::config().display;
    // One mode value stands behind these options, so they exclude each other: turning 2 on gives
    // 4, turning 25 on then gives 8 and thereby turns 2 off, and turning 1 off resets the mode to
    // 0.
    EXPECT_EQ(VTConfig(2, 1), 1);
    EXPECT_EQ(d.displayMode, 4);
    EXPECT_EQ(VTConfig(25, 1), 1);
    EXPECT_EQ(d.displayMode, 8);
    EXPECT_FALSE(d.isOn(2));
    EXPECT_EQ(VTConfig(1, 0), 1);
    EXPECT_EQ(d.displayMode, 0);

    // A restore without a save gives the load-time values; a save is restored later.
    VTConfig(5, 0);
    VTConfig(1, 1);
    VTRestoreConfig();
    EXPECT_TRUE(d.isOn(5));
    EXPECT_FALSE(d.isOn(15));
    EXPECT_EQ(d.displayMode, 0);
    VTConfig(9, 0);
    VTConfig(2, 1);
    // The slot now holds option 9 off and mode 4. The calls after it change both, and the restore
    // must bring back exactly these two values.
    VTSaveConfig();
    VTConfig(9, 1);
    VTConfig(2, 0);
    // The restore must leave this option off, as it was last set.
    VTConfig(21, 0); // not part of the slot
    VTRestoreConfig();
    EXPECT_FALSE(d.isOn(9));
    EXPECT_EQ(d.displayMode, 4);
    EXPECT_FALSE(d.isOn(21));
}

TEST_F(ConfigTest, ConfigurationKeys)
{
    ASSERT_GT(initWith("[PLATE]\nInterface=USB\nNAME=molta\nUsbFilter=6\n"), 0);
    vt::TAcqui &a = vt::currentAcquisition();
    // A zoom from 100 to 500 is kept. Anything outside becomes 100 instead of the nearest limit,
    // so 600 gives 100, not 500, and the call still returns 1.
    const std::pair<int, int> zooms[] = {{50, 100}, {600, 100}, {250, 250},
                                         {500, 500}, {100, 100}, {99, 100}};
    for (const auto &[value, zoom] : zooms) {
        EXPECT_EQ(VTSetConfiguration(41, value), 1);
        EXPECT_EQ(a.zoomPercent, zoom) << value;
    }
    // Both pan values travel in one integer: X in the high 16 bits, Y in the low 16. Each half is
    // signed, so 0xFFFE reads as -2.
    EXPECT_EQ(VTSetConfiguration(42, (12 << 16) | 0xFFFE), 1);
    EXPECT_EQ(a.panX, 12);
    EXPECT_EQ(a.panY, -2);

    EXPECT_EQ(VTGetConfiguration(39), 640);
    EXPECT_EQ(VTGetConfiguration(40), 6);
    // The threshold is limited to 255. Because molta belongs to the USB family, usbFilter takes
    // the value and filter stays at 30.
    EXPECT_EQ(VTSetConfiguration(40, 300), 1);
    EXPECT_EQ(VTGetConfiguration(40), 255);
    EXPECT_EQ(vt::config().values.plate.usbFilter, 255);
    EXPECT_EQ(vt::config().values.plate.filter, 30);
    // The plate versions come from a hook; until one is installed, the answer is -1.
    EXPECT_EQ(VTGetConfiguration(45), -1);
    vt::config().plateVersionQuery = [](int32_t *fpga, int32_t *firmware) {
        *fpga = 203;
        *firmware = 110;
        return true;
    };
    EXPECT_EQ(VTGetConfiguration(45), 203);
    EXPECT_EQ(VTGetConfiguration(46), 110);
    // Not every key works both ways: the zoom, key 41, can be set but not read, and key 39 can be
    // read but not set.
    EXPECT_EQ(VTGetConfiguration(41), -1);
    EXPECT_EQ(VTSetConfiguration(39, 1), -1);

    EXPECT_EQ(VTSetConfiguration(38, 1), 1);
    EXPECT_EQ(VTGetLanguageSlot(), 1);
    VTSetConfiguration(38, 3);
}

TEST_F(ConfigTest, PosturoConstantsAreReadAgainOnRequest)
{
    // The file holds these constants as percentages and the configuration as fractions, so 60
    // becomes 0.60.
    ASSERT_GT(initWith("[POSTURO]\nCG_Taille=60\n"), 0);
    EXPECT_FLOAT_EQ(vt::config().values.posturo.cgTaille, 0.60f);
    // The names match in any case. A value that is no number, as for Axe_Pied, gives the default
    // 0.23, whereas a missing file leaves the current values alone.
    m_folder.write("VELTRA.INI", "[posturo]\ncg_taille=50\nCF_Pied=41\nAxe_Pied=x\n");
    VTConfigConstPost();
    EXPECT_FLOAT_EQ(vt::config().values.posturo.cgTaille, 0.50f);
    EXPECT_FLOAT_EQ(vt::config().values.posturo.cfPied, 0.41f);
    EXPECT_FLOAT_EQ(vt::config().values.posturo.axePied, 0.23f);
    // Without the file nothing changes.
    QFile::remove(m_folder.file("VELTRA.INI"));
    VTConfigConstPost();
    EXPECT_FLOAT_EQ(vt::config().values.posturo.cgTaille, 0.50f);
}

TEST_F(ConfigTest, ValuesThatAreNoNumbersGiveTheirDefaults)
{
    // 31 February does not exist, so Date1 falls back to today, just as the unreadable numbers
    // fall back to their defaults.
    ASSERT_GT(initWith("[DYNAMIC]\nDuration=abc\nFreq=fast\n[POSTURO]\nDuration=\n"
                       "[Old]\nflag1=1\nDate1=31/02/2020\n[PLATE]\nInterface=USB\nNAME=MOLTA\n"),
              0);
    const vt::LibraryConfig &c = vt::config().values;
    EXPECT_DOUBLE_EQ(c.dynamic.durationS, 1.0);
    EXPECT_EQ(c.dynamic.freqHz, 60);
    EXPECT_DOUBLE_EQ(c.posturo.durationS, 51.2);
    EXPECT_EQ(c.old.date1, QDate::currentDate());
    // flag1 is on and the date is today, which already counts as in effect.
    EXPECT_TRUE(vt::config().agedPlateInEffect());
    // With slashes the day comes first, so 05/03/2021 is 5 March. The year-first form is accepted
    // as well.
    EXPECT_EQ(vt::parseConfigDate("05/03/2021", {}), QDate(2021, 3, 5));
    EXPECT_EQ(vt::parseConfigDate("2021-03-05", {}), QDate(2021, 3, 5));
}

TEST_F(ConfigTest, SaveSensorCreatesTheSensorFolderUnderTheDataPath)
{
    m_folder.write("VELTRA.INI", "[Main]\nSaveSensor=1\n");
    // The data path is set by hand and readAtInit is called directly, so the test controls the
    // path without a full VTInit.
    vt::state().dataPath = m_folder.file("DATA");
    QDir().mkpath(vt::state().dataPath);
    vt::config().readAtInit();
    EXPECT_TRUE(QFileInfo(m_folder.file("DATA/Sensor")).isDir());

    // Without a data path nothing is created anywhere else.
    vt::state().dataPath.clear();
    vt::config().readAtInit();
    EXPECT_FALSE(QFileInfo::exists(m_folder.file("Sensor")));
}

TEST_F(ConfigTest, KeysWrittenForTheForcePlateAndDeviceNames)
{
    m_folder.write("VELTRA.INI", "[PlatePosturo]\n; plate of room 2\nPortComm=3\nTypePlate=1\n"
                                 "[Ports]\nCOM3=/dev/pts/7\n[USB]\nDeviceRoot=sim/devices\n");
    vt::Configuration &cfg = vt::config();
    EXPECT_TRUE(cfg.writeForcePlateHandle(-1));
    // The offsets are numbered from 0, so -3, the second one, is stored as Offset1.
    EXPECT_TRUE(cfg.writeForcePlateOffsets({2048, -3, 17}));
    // Coefficients are stored as whole thousandths, rounded: 1.2345 becomes 1235 and 0.9994
    // becomes 999.
    EXPECT_TRUE(cfg.writeForcePlateCalibration({1.2345, 0.9994, 2.0}));
    const vt::platform::IniFile ini(cfg.iniPath());
    EXPECT_EQ(ini.intValue("PlatePosturo", "hComm", 0), -1);
    EXPECT_EQ(ini.intValue("PlatePosturo", "Offset1", 0), -3);
    EXPECT_EQ(ini.value("PlatePosturo", "CCalibration0"), "1235");
    EXPECT_EQ(ini.value("PlatePosturo", "CCalibration1"), "999");
    EXPECT_TRUE(iniText().contains("; plate of room 2\nPortComm=3\n"));

    const vt::ForcePlateLoadSettings f = cfg.forcePlateLoadSettings();
    EXPECT_TRUE(f.readCoefficients);
    EXPECT_EQ(f.portComm, 3);
    EXPECT_EQ(f.typePlate, 1);
    // A COMn entry under [Ports] names the device for port n. Port 1 has no entry here and falls
    // back to the first serial device.
    EXPECT_EQ(cfg.portDevice(3), "/dev/pts/7");
    EXPECT_EQ(cfg.portDevice(1), "/dev/ttyS0");
    // A relative DeviceRoot is taken from the application folder, not from the current directory.
    // Once the file is emptied, the same object returns the default folder, so the setting is not
    // kept from the earlier read.
    EXPECT_EQ(cfg.usbDeviceRoot(), m_folder.file("sim/devices"));
    m_folder.write("VELTRA.INI", "");
    EXPECT_EQ(cfg.usbDeviceRoot(), m_folder.file("devices"));
}

TEST(Processor, VendorAndModelDecideOverlappedIo)
{
    struct Case
    {
        const char *vendor;
        // For family 6 the model joins two fields: 0x000106A5 has model digit A and extended model
        // 1, giving 0x1A, or 26.
        unsigned signature; // EAX of leaf 1
        bool known;
        bool overlap;
        const char *intelType;
    };
    // Overlapped I/O is on for the Intel models 26 and 58 and off for the other entries. Known
    // vendors other than Intel report family 0 and model 0 whatever their signature says. The
    // vendor text has twelve characters, so the trailing space in the UMC entry counts.
    const Case cases[] = {
        {"GenuineIntel", 0x000106A5, true, true, "family_6_model_26"},   // model 0x1A
        {"GenuineIntel", 0x000306A9, true, true, "family_6_model_58"},   // model 0x3A
        {"GenuineIntel", 0x000306C3, true, false, "family_6_model_60"},  // model 0x3C
        {"GenuineIntel", 0x00000F2A, true, false, "family_15_model_2"},
        {"AuthenticAMD", 0x00A20F10, true, false, "family_0_model_0"},
        {"UMC UMC UMC ", 0x00000400, true, false, "family_0_model_0"},
        {"VIA VIA VIA ", 0x000006A0, false, false, ""},
        {"", 0, false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vendor);
        const auto settings =
            vt::settingsForProcessor(vt::decodeSignature(QString::fromLatin1(c.vendor), c.signature));
        // An unknown vendor gives no settings at all, so there is nothing more to compare in that
        // case.
        ASSERT_EQ(settings.has_value(), c.known);
        if (!settings)
            continue;
        EXPECT_EQ(settings->overlap, c.overlap);
        EXPECT_EQ(settings->intelType, c.intelType);
    }
}

TEST_F(ConfigTest, ProcessorDetectionRunsOnlyOnFirstStart)
{
    // The [cpu] section is there but has no overlap key, so this still counts as a first start.
    m_folder.write("VELTRA.INI", "; room 2\n[cpu]\nHyperTh=1\n");
    vt::config().detectProcessorOnFirstStart();
    // The result depends on the machine running the test, so both outcomes are accepted: a known
    // processor gets its keys written, and otherwise the overlap key stays absent.
    const std::optional<vt::ProcessorIdentity> identity = vt::identifyProcessor();
    const vt::platform::IniFile ini(vt::config().iniPath());
    if (identity && vt::settingsForProcessor(*identity)) {
        EXPECT_TRUE(ini.contains("cpu", "overlap"));
        EXPECT_EQ(ini.intValue("cpu", "read_timeout", 0), 5);
        EXPECT_EQ(ini.intValue("cpu", "read_draw_timeout", 0), 5);
        EXPECT_TRUE(ini.value("cpu", "intel_type").startsWith("family_"));
        EXPECT_TRUE(iniText().startsWith("; room 2\n[cpu]\nHyperTh=1\noverlap="));
    } else {
        EXPECT_FALSE(ini.contains("cpu", "overlap"));
    }

    // An existing overlap key, in any case, ends the detection early: the file stays as it is,
    // without even the missing timeouts being added.
    m_folder.write("VELTRA.INI", "[CPU]\nOverlap=1\n");
    vt::config().detectProcessorOnFirstStart();
    EXPECT_EQ(iniText(), "[CPU]\nOverlap=1\n");
}

} // namespace

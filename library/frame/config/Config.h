// The library's configuration: VELTRA.INI in the application folder, the measuring units
// and the in-memory display options.
//
// Keys read when the library initialises, in this order (section / key: type, default):
//   cpu / read_timeout: int, 5            ms waited after each flushing read before a step
//                                         acquisition (overlapped I/O only)
//   cpu / overlap: int, 1                 HVL-family plates opened for overlapped I/O
//   CONFIG / UnitPressure: int, 0         0 g/cm², 1 kPa, 2 psi
//   CONFIG / MesureSystem: int, 0         0 or 2 metric, 1 imperial
//   CONFIG / Positioneur: int, 0          positioning accessory on a QUADRIX/HVLQUAD plate
//   Main / LastUser: int, 99              last practitioner, kept for the host
//   PLATE / Interface: text, ""           "ISA", "PCI" or "USB" (any case)
//   PLATE / NAME: text, "ARVEN"           plate model; "MOLTA" means QUADRIX and "MOLTA2"
//                                         HVLQUAD (compared in upper case)
//   PLATE / DriverVersion: text, ""       version of the installed plantix plate driver;
//                                         "2.0" selects libhwgate.so for the plantix
//                                         plates on USB, anything else (empty: no
//                                         version-2 driver) libstubdrv.so (InterfaceLibraries.h)
//   PLATE / Filter: int, 30               noise threshold (raw 0-255) of the ISA/PCI plates
//   PLATE / UsbFilter: int, 5             noise threshold of the QUADRIX plate
//   PLATE / hvlFilter: int, 7             noise threshold of the HVL family, the walkway
//                                         and its lanes (each model's key: PlateModels.h)
//   PLATE / FreqMin: int, 40              lowest frequency of the positional dialog, Hz
//   STATIC / NBSCAN: int, 10              scans summed into a static image
//   DYNAMIC / Duration: real text, "1.0"  default dynamic duration, s (no number → 1.0)
//   DYNAMIC / NBImgMax: int, 200          most images of a dynamic acquisition
//   DYNAMIC / Freq: int, 60               default dynamic frequency, images per second
//   DYNAMIC / FreqSlow, FreqNorm, FreqFast, FreqRun: int, 30, 60, 80, 100
//                                         the four frequencies offered, images per second
//   POSTURO / Duration: real text, "51.2" default positional duration, s (no number → 51.2)
//   POSTURO / NBImgMax: int, 512          most images of a positional acquisition
//   POSTURO / Freq: int, 100              default positional frequency, Hz
//   POSTURO / ScanFact: int, 50           scan factor of the positional dialog
//   POSTURO / CG_Taille, CF_Pied, Axe_Pied: int, 55, 40, 23
//                                         posturography constants in hundredths
//   POSTURO / nbInit: int, 1              initial images discarded by an acquisition
//   IsoPression / PC1, PC2, PC3: int, 75, 50, 30   isobar levels, percent
//   DYNAMIC / rotation: int, 0            1 or 2: automatic rotation of dynamic images
//   DYNAMIC / NbStart: int, 5             loaded cells that start the capture of a step
//   PlatePosturo / PortComm: int, 0       serial port number of the force plate
//   PlatePosturo / FreqAcq5Hz: int, 45    coupled recording tuning at 5 Hz
//   PlatePosturo / FreqAcq40Hz: int, 25   coupled recording tuning at 40 Hz
//   PlatePosturo / VisuRealTime: bool, 0  force plate reads return at once with what arrived
//   Main / SaveSensor: bool, 0            keep a raw sensor log of each recording (creates
//                                         the folder "Sensor" under the data path)
//   QUADRIX / StopAcquiContinue: bool, 1  stop the QUADRIX plate after each acquisition
//   Old / flag1: bool, 0                  the plate was found aged (QUADRIX/HVLQUAD only)
//   Old / Date1: date text, today         recordings from this date on are corrected
//   Old / NoF: bool, 0                    never correct recordings when loading
//   cpu / HyperTh: bool, 0                acquisition loops yield 1 ms between two reads
//   Storage / GroupShared: bool, 0        data and logs the library creates are 0660 for
//                                         the practice group instead of 0600 (also read
//                                         when the library loads: FileModes.h)
// Read by the force plate object when the library loads (forcePlateLoadSettings):
//   PlatePosturo / "Lecture Coeff": bool, 1   read the calibration from the plate's memory
//   PlatePosturo / PortComm: int, 0; PlatePosturo / TypePlate: int, 2 (1 serial, 2 USB)
// Read when a dialog is shown: Dynamic / Video, Posturo / Video (int, 0: video box ticked).
//
// Device names of this system (read each time a device is opened, so that a simulator
// may write them while the library runs):
//   [Ports]  COMn=<device path>   the serial port a program calls "COMn" (n = 1, 2, ...);
//                                  default /dev/ttyS{n-1}. Example: COM3=/dev/ttyUSB0
//   [USB]    DeviceRoot=<folder>   folder holding one sub-folder per USB device index with
//                                  the sockets PIPE0, PIPE1 and ioctl; default
//                                  <application folder>/devices; a relative folder is
//                                  taken from the application folder
//
// Keys written by the library: PlatePosturo / hComm, Offset0..2, CCalibration0..2 (force
// plate); cpu / overlap, read_timeout, read_draw_timeout, intel_type (first start);
// VTSaveIni: Dynamic / Freq, DYNAMIC / Duration (whole seconds, rounded), Config /
// UnitPressure, MesureSystem, Main / LastUser, PLATE / Filter, UsbFilter, hvlFilter.
// Every write re-reads the file first and changes only its own keys.
//
// "Pedora.INI" (settings of the podology host) is read at the end: Options /
// cbCenterDyn_Checked, cbCenterSta_Checked, on when the text is "True".
#pragma once

#include "DisplayOptions.h"
#include "PlateModels.h"
#include "Units.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vt::platform {
class IniFile;
}

namespace vt {

inline constexpr char kConfigFileName[] = "VELTRA.INI";
inline constexpr char kPedoraFileName[] = "Pedora.INI";
struct CpuConfig
{
    int readTimeoutMs = 5;
    bool overlap = true;
    bool hyperThreading = false; // HyperTh: yield 1 ms between two reads
};

struct PlateConfig
{
    QString interfaceName;           // as read ("ISA", "PCI", "USB" in any case)
    QString name = QStringLiteral("ARVEN"); // canonical, upper case
    QString driverVersion;           // DriverVersion, as read
    int filter = 30;                 // noise thresholds, raw pressure 0..255
    int usbFilter = 5;
    int hvlFilter = 7;
    int freqMinHz = 40;
};

struct DynamicConfig
{
    double durationS = 1.0;
    int nbImgMax = 200;
    int freqHz = 60;
    std::array<int, 4> offeredFreqHz{30, 60, 80, 100}; // FreqSlow, FreqNorm, FreqFast, FreqRun
    int rotation = 0;
    int nbStart = 5; // loaded cells (cell 0 not counted) that make a foot's contact
};

struct PosturoConfig
{
    double durationS = 51.2;
    int nbImgMax = 512;
    int freqHz = 100;
    int scanFact = 50;
    float cgTaille = 0.55f; // CG_Taille / 100
    float cfPied = 0.40f;   // CF_Pied / 100
    float axePied = 0.23f;  // Axe_Pied / 100
    int nbInit = 1;
};

struct PlatePosturoConfig
{
    int portComm = 0;
    int freqAcq5Hz = 45;
    int freqAcq40Hz = 25;
    bool visuRealTime = false;
};

struct AgedPlateConfig
{
    bool flag1 = false;
    QDate date1 = QDate::currentDate();
    bool noF = false;
};

// Everything read from VELTRA.INI at initialisation.
struct LibraryConfig
{
    CpuConfig cpu;
    int unitPressure = 0;
    int mesureSystem = 0;
    int positioneur = 0;
    int lastUser = 99;
    PlateConfig plate;
    int nbScan = 10;
    DynamicConfig dynamic;
    PosturoConfig posturo;
    std::array<int, 3> isoPressurePercent{75, 50, 30};
    PlatePosturoConfig platePosturo;
    bool saveSensor = false;
    bool quadrixStopAcquiContinue = true;
    AgedPlateConfig old;
    // From Pedora.INI: centre dynamic / static images after acquisition.
    bool centerDynamic = false;
    bool centerStatic = false;
};

// Reads every key of the table above from ini (defaults where a key is missing or cannot
// be read). Pure: no message, no device.
LibraryConfig readLibraryConfig(const platform::IniFile &ini);
// Reads the posturography constants of [POSTURO] into posturo.
void readPosturoConstants(const platform::IniFile &ini, PosturoConfig &posturo);
// Reads a date written by the library or typed by hand (dd/MM/yyyy, dd.MM.yyyy,
// yyyy-MM-dd, with one- or two-digit day and month); an invalid date gives fallback.
QDate parseConfigDate(const QString &text, const QDate &fallback);

// Settings the force plate object reads when the library loads.
struct ForcePlateLoadSettings
{
    bool readCoefficients = true; // "Lecture Coeff"
    int portComm = 0;
    int typePlate = 2;            // 1 serial plate, 2 USB plate
};

// Set-up of the pressure plate during the configuration reading: loads the interface
// library of the model and sets the plate up from the plate table. Returns 1 when the
// plate was set up, -5 otherwise. Installed by the pressure plate module; while none is
// installed the set-up does not run (see Configuration::readAtInit).
using PressurePlateSetUp =
    std::function<int32_t(const LibraryConfig &config, bool loadInterfaceLibrary)>;

// FPGA and firmware versions (major × 100 + minor) of an open HVL-family plate or walkway;
// false when there is none or the query failed. Installed by the USB plate module.
using PlateVersionQuery = std::function<bool(int32_t *fpga, int32_t *firmware)>;

class Configuration
{
public:
    // The folder of VELTRA.INI and Pedora.INI.
    // An empty folder means the application folder of the library state.
    explicit Configuration(QString folder = QString());

    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const { return baseFolder(); }
    // Path of VELTRA.INI (the existing spelling when the file exists).
    QString iniPath() const;
    bool iniExists() const;
    // Why VELTRA.INI exists and cannot be read (not a plain file, no permission, larger
    // than any settings file), in the user's language; empty when it is readable or missing.
    QString iniUnreadableReason() const;

    // Initialisation step: warns while VELTRA.INI is missing (OK looks again, Cancel asks
    // the host to quit and goes on with defaults; nobody to answer: goes on with
    // defaults), reads every key, checks the plate interface and name, sets the plate up,
    // sets the current noise threshold, reads Pedora.INI, creates the sensor folder when
    // needed, and passes the values on to the acquisition settings. Returns 1 when the
    // plate was set up, -5 when it was not, 0 when no plate module is installed, and
    // VT_ERR_CONFIG_UNREADABLE (logged and shown, nothing read) when the file exists but cannot
    // be read: its defaults would point the devices at the wrong ports.
    int32_t readAtInit();

    // First start: when [cpu] overlap is absent, identifies the processor and writes
    // overlap, read_timeout, read_draw_timeout and intel_type. Writes nothing when the
    // file is missing (creating it would hide the missing-file warning).
    void detectProcessorOnFirstStart();

    // Rebuilds the unit labels and formats from the unit selectors.
    void rebuildUnitLabels();

    // VTConfigConstPost: re-reads the posturography constants when VELTRA.INI exists.
    void reloadPosturoConstants();
    // VTSaveIni. Returns false when the file could not be written.
    bool saveIni();

    // Writes one key into VELTRA.INI now, keeping the rest of the file. False on failure.
    bool writeKey(const QString &section, const QString &key, const QString &text);
    // Force plate results: port handle (-1 when the port failed), zero-load offsets, and
    // calibration coefficients (written times 1000, rounded).
    bool writeForcePlateHandle(intptr_t handle);
    bool writeForcePlateOffsets(const std::array<int32_t, 3> &offsets);
    bool writeForcePlateCalibration(const std::array<double, 3> &coefficients);
    // The drift check found the plate aged from date on.
    bool writeAgedPlate(const QDate &date);

    // Read now from the file.
    ForcePlateLoadSettings forcePlateLoadSettings() const;
    // Device path of serial port "COMn" ([Ports] COMn, default /dev/ttyS{n-1}).
    QString portDevice(int portNumber) const;
    // Folder of the USB devices ([USB] DeviceRoot, default <folder>/devices).
    QString usbDeviceRoot() const;
    // Dynamic/Video or Posturo/Video, read now.
    bool videoTicked(const QString &section) const;

    // The stored noise threshold under key.
    int noiseThreshold(NoiseThresholdKey key) const;
    // Sets the current threshold and the stored threshold under the current plate's key.
    void setNoiseThreshold(int value);
    int currentNoiseThreshold() const { return m_currentFilter; }
    // The configured plate counts as aged (flag1 on a QUADRIX or HVLQUAD plate).
    bool agedPlateInEffect() const;

    LibraryConfig values;
    UnitLabels units;
    DisplayOptions display;
    DisplaySnapshot savedDisplay = DisplayOptions().snapshot(); // VTSaveConfig slot

    // Installed by later modules.
    PressurePlateSetUp pressurePlateSetUp;
    PlateVersionQuery plateVersionQuery;
    // True when the walkway set up has the large image memory. Installed by the USB plate
    // module; empty: the standard memory.
    std::function<bool()> walkwayLargeMemory;
    // Asks the host program to end (the missing-file warning's Cancel). Default: quits the
    // Qt application once its event loop runs.
    std::function<void()> requestHostQuit;

private:
    QString baseFolder() const;

    QString m_folder;
    int m_currentFilter = 30;
};

// The configuration of this process (a member of the library state; its folder follows the
// application folder of the state).
Configuration &config();

// After the language of the library's texts changed (VTTranslate, VTSetConfiguration key
// 38): rebuilds the unit labels, then runs the listeners in the order they were added.
void afterLanguageSwitch();
// Adds a listener run by afterLanguageSwitch (the dynamic-parameters dialog refreshes its
// frequency list). Listeners stay for the life of the process.
void addLanguageListener(std::function<void()> listener);

// A module that keeps settings of its own (the acquisition dialogs keep frequencies and
// durations the operator typed): publish runs after the configuration is read at
// initialisation, collect runs before VTSaveIni writes, so that values changed in the
// module reach the file. Clients stay for the life of the process.
struct ConfigurationClient
{
    std::function<void(const Configuration &)> publish;
    std::function<void(Configuration &)> collect;
};
void addConfigurationClient(ConfigurationClient client);

// Runs the clients' collect (VTSaveIni).
void collectConfiguration(Configuration &configuration);

// Passes the values on: the acquisition-loading hooks (noise threshold, aged plate), then
// the clients' publish. Called at the end of readAtInit.
void publishConfiguration(Configuration &configuration);

} // namespace vt

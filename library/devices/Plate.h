// The pressure plate `TPlate`: the plate model named in VELTRA.INI, set up from the plate
// table, its device, and the reading of one corrected image.
//
// One object per process, created when the library loads and kept in the library state
// (pressurePlate()). Called from the GUI thread only. Acquisitions copy its description.
// At process exit it stops and closes before the teardown of any interface library it
// loaded (an exit handler registered after each load); the unload then finds it closed.
//
// Ownership:
//   TPlate
//     ├─ PlateLink (HVL family: the USB pipes of the plate; open from set-up to close())
//     ├─ Walkway (STRIDEX: its USB link, memory and voltage table; open from set-up to
//     │   close())
//     ├─ QuadrixFunctions / Hv40Functions (calls into the interface library the model
//     │   needs, loaded at the first set-up that needs it and kept until the application
//     │   folder moves; each call holds the library loaded; empty when none is loaded)
//     └─ ghost list (read from VELTRA.INI [quadrix] at set-up)
//
// Models and how they are read come from the plate model table (PlateModels.h): QUADRIX
// through its interface library, HV40 through the plantix interface with scan averaging,
// HVLQUAD, HVL40PCB and HVL64PCB over the USB pipes with their own corrections
// (PlateImage.h). The other models read nothing in this version.
//
// Result codes:
//   set up: kSetUpOk opened; kSetUpFailed no plate row, wrong or absent device, model not
//           readable, HV40 without its interface library or plate; kQuadrixAbsent
//           (QUADRIX) no interface library, or the plate does not answer its test.
//   read image: kImageRead one image read and corrected; kNothingRead nothing read (no
//           QUADRIX picture ready clears the image; a failed HVL or HV40 transfer leaves
//           the buffer as it was); kPlateNotOpen; kNotMeasuring (QUADRIX).
//   startMeasuring / stopMeasuring (QUADRIX): kMeasuringOk started, already measuring,
//           stopped, or kept measuring by the settings; kPlateNotOpen; kMeasureRefused
//           the plate does not start (an acquisition reports the plate absent);
//           kNotMeasuring (stop) nothing to stop. Other models measure nothing: start
//           answers kMeasuringOk when the plate is open (else kPlateNotOpen), stop always
//           kMeasuringOk.
#pragma once

#include "Hvlink.h"
#include "InterfaceLibraries.h"
#include "PlateImage.h"
#include "Walkway.h"
#include "TAcqui.h"
#include "veltra_results.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vt {
struct LibraryConfig;
}

namespace vt::devices {

inline constexpr int32_t kSetUpOk = 1;
inline constexpr int32_t kSetUpFailed = -1;
inline constexpr int32_t kQuadrixAbsent = -5;
inline constexpr int32_t kImageRead = 1;
inline constexpr int32_t kNothingRead = 0;
inline constexpr int32_t kPlateNotOpen = -1;
inline constexpr int32_t kNotMeasuring = -3;
inline constexpr int32_t kMeasuringOk = 1;
inline constexpr int32_t kMeasureRefused = -3;
// VTBuildGhostList: not QUADRIX nor HVLQUAD, or the plate cannot start.
inline constexpr int32_t kNoGhostList = VT_ERR_NO_GHOST_LIST;
// Images per second reported for the HVL family without measuring.
inline constexpr int32_t kHvlScanSpeed = 100;
// HVL family: reads of this many scans or more read nothing.
inline constexpr int kHvlMaxScans = 5;

// The functions of the QUADRIX interface library that the plate calls (each answers the
// library's own result: 0 success). Tests may install their own.
struct QuadrixFunctions
{
    std::function<int32_t()> test;    // 0: a plate answers
    std::function<int32_t()> open;    // 0: measuring can start
    std::function<int32_t()> measure; // starts continuous measuring
    std::function<int32_t()> close;   // stops
    std::function<int32_t(int32_t)> setPictures;
    std::function<int32_t(int32_t *count)> getPictures;         // pictures ready
    std::function<int32_t(int32_t, int32_t x, int32_t y, int32_t *value)> getValue; // 0-63

    bool loaded() const { return test && open && measure && close && setPictures && getPictures
                                 && getValue; }
};

// The functions of the plantix interface library that the HV40 plate calls.
struct Hv40Functions
{
    std::function<int32_t(int32_t)> init; // negative: no plate
    // One 40 × 40 image (kPlantixImageBytes); negative: nothing read, and
    // kPlantixReinitialise: the interface must be initialised again first.
    std::function<int32_t(int32_t, uint8_t *image)> read4040;

    bool loaded() const { return init && read4040; }
};

// The device link of an HVL-family plate (the USB pipes). Every request answers success.
class PlateLink
{
public:
    virtual ~PlateLink() = default;
    // Opens the data pipe and sets the plate up: the image side in cells, -1 no device,
    // -2 no version answer.
    virtual int32_t open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool startScan() = 0;
    // One image of exactly cells.size() bytes within timeoutMs.
    virtual bool readImage(std::span<uint8_t> cells, int timeoutMs) = 0;
    // Configuration byte 3 of the plate; 2 when it cannot be read.
    virtual int noiseThreshold() = 0;
    // The five correction bytes read at the last open, unset bytes at their defaults.
    virtual std::array<uint8_t, 5> corrections() const = 0;
    // FPGA and firmware versions, major × 100 + minor.
    virtual bool versionNumbers(int32_t *fpga, int32_t *firmware) = 0;
    // One memory byte read: the plate is still there and answering.
    virtual bool stillAnswers() { return isOpen(); }
};

// The link of the plates on the USB pipes (hvlink) with these settings.
std::unique_ptr<PlateLink> makeUsbPlateLink(hvlink::LinkSettings settings);

// Waits of the plate's device steps, in ms; tests shorten them.
struct PlateTiming
{
    int reopenRetryMs = 100;   // an HVL plate that did not open is tried again after this
    int primeCloseMs = 150;    // priming cycle: closed this long ...
    int primeOpenMs = 200;     // ... and given this long after opening again
    int hvlReadTimeoutMs = 2000;
    int stopPauseMs = 3;       // after stopping QUADRIX at unload
    int quadrixStartMs = 30;   // scan speed: QUADRIX settles after starting
    int scanSpeedWindowMs = 500;
    int ghostReadGapMs = 100;  // between the images of a ghost list
};

class TPlate
{
public:
    TPlate();
    ~TPlate();
    TPlate(const TPlate &) = delete;
    TPlate &operator=(const TPlate &) = delete;

    // --- set-up -------------------------------------------------------------------------
    // Finds the plate row whose Name equals the first 20 characters of name in the open
    // tables and sets the plate up from it (see setUpFrom); -1 without tables or row.
    int32_t setUp(const QString &name);
    // Copies the row, then opens the device of the model (set-up result codes above).
    int32_t setUpFrom(const PlateDescription &row);
    // Reads the ghost-cell settings and ghost table of VELTRA.INI [quadrix].
    void readGhostConfiguration();

    // --- images -------------------------------------------------------------------------
    // Reads one image of imageSize() cells into buffer (scans: see the models).
    int32_t readImage(uint8_t *buffer, int scans);
    // QUADRIX continuous measuring: an acquisition starts it before its first image and
    // stops it after the last (stopping does nothing while [QUADRIX] StopAcquiContinue is
    // off, so the plate keeps measuring between acquisitions). Codes at the top.
    int32_t startMeasuring();
    int32_t stopMeasuring();
    // A worker thread that reads images while the GUI thread may change the settings
    // (the positioning accessory, the ghost switches) takes the corrections once before it
    // starts: frozen, every image is corrected with those until thawed.
    void freezeCorrections();
    void thawCorrections();
    // Images per second the plate delivers; 0 when it cannot measure.
    int32_t scanSpeed();
    // Reads ten images of the unloaded plate, lists the cells that read non-zero in
    // quadrix/GhostTable and returns their count; kNoGhostList.
    int32_t buildGhostList();
    // FPGA and firmware versions of an open HVL-family plate.
    bool versionNumbers(int32_t *fpga, int32_t *firmware);
    // An HVL-family plate still answers a memory read; other models: the plate is open.
    bool stillAnswers();

    // Stops a measuring QUADRIX (then a short pause) and closes the device.
    void shutDown();

    // --- description --------------------------------------------------------------------
    const PlateDescription &description() const { return m_description; }
    int32_t typeNumber() const { return m_description.typeNumber; }
    int32_t imageSize() const { return m_description.imageSize; }
    bool opened() const { return m_opened; }
    bool measuring() const { return m_measuring; }
    int32_t maxRateHz() const { return m_maxRateHz; }
    uint8_t deviceThreshold() const { return m_deviceThreshold; }
    const GhostSwitches &ghostSwitches() const { return m_switches; }
    const std::vector<GhostEntry> &ghostList() const { return m_ghostList; }
    int32_t readTimeoutMs = 5; // wait for one image in an acquisition

    // --- devices ------------------------------------------------------------------------
    QuadrixFunctions quadrix;
    Hv40Functions plantix;
    // Whether the functions the model's interface library gives are in place (true for a
    // model that needs none, false for the ARVEN mats, whose functions are not kept).
    bool hasInterfaceFor(const PlateModel &model) const;
    // Takes the functions of a loaded interface library; a failed load changes nothing.
    void useInterface(const InterfaceLoad &load);
    // Forgets the interface functions (the application folder moved: its plugins/ holds
    // the libraries to use from now on).
    void dropInterface();
    // Makes the link of an HVL-family plate: the USB pipes of the configured device root
    // (tests may install another). Without it an HVL plate cannot be set up.
    std::function<std::unique_ptr<PlateLink>()> makeLink;
    // Makes the walkway's link (USB pipes of the configured device root; tests may install
    // another). Without it a walkway cannot be set up.
    std::function<std::unique_ptr<Walkway>()> makeWalkway;
    // The walkway set up by the last set-up; nullptr for any other model or when closed.
    Walkway *walkway() { return m_opened ? m_walkway.get() : nullptr; }
    PlateTiming timing;

private:
    int32_t openQuadrix();
    int32_t openPlantix();
    int32_t openHvl(int expectedSide);
    int32_t openWalkway();
    int32_t readQuadrix(uint8_t *buffer);
    int32_t readPlantix(uint8_t *buffer, int scans);
    int32_t readHvl(uint8_t *buffer, int scans);
    // One HV40 image, initialising the interface again when it asks; false: not read.
    bool readPlantixOnce(uint8_t *image);
    ImageCorrections corrections() const;
    const PlateModel *model() const;
    void wait(int ms, bool runEvents = false) const;

    PlateDescription m_description;
    int32_t m_maxRateHz = 100;
    bool m_opened = false;
    bool m_measuring = false;
    uint8_t m_deviceThreshold = 2;
    std::array<uint8_t, 5> m_hvlCorrections{35, 50, 20, 10, 5};
    GhostSwitches m_switches;
    std::vector<GhostEntry> m_ghostList;
    std::unique_ptr<PlateLink> m_link;
    std::unique_ptr<Walkway> m_walkway;
    std::optional<ImageCorrections> m_frozenCorrections;
    int32_t m_linkSide = 0; // image side the plate reported when it opened
    // Set while a ghost list is being read: the ghost filters and the empty-image rule
    // stay off.
    bool m_rawImages = false;
};

// The pressure plate of this process (created at library load).
TPlate &pressurePlate();

// The configuration's plate set-up: loads the interface library the model needs (when
// loadInterface and the plate has not its functions yet; a failure shows the operator
// why, and the set-up then fails) and sets the plate up from the plate table. 1 set up,
// otherwise the set-up's failure.
int32_t pressurePlateSetUp(const LibraryConfig &config, bool loadInterface);

// Registers the pressure plate's set-up, version query and unload with the frame.
void registerPressurePlate();

} // namespace vt::devices

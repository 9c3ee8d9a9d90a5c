// Plate interface libraries: which shared library a pressure plate model is reached
// through, the C functions looked up in it, and loading it once per process.
//
// Which library (model's interface kind from PlateModels.h, interface from VELTRA.INI
// [PLATE] Interface, compared in any case without surrounding spaces):
//   QUADRIX (HvMux)                 USB       libHvMuxUSB.so   HvMuxFunctions
//   PLANO, PLANOPCI, HV40 (Plantix) USB       libhwgate.so when the driver version is
//                                             exactly "2.0", otherwise libstubdrv.so
//                                                              PlantixFunctions
//   PLANO, PLANOPCI, HV40 (Plantix) ISA, PCI  libstubdrv.so    PlantixFunctions
//   ARVEN, ARVENPCI (StubDriver)    ISA, PCI  libstubdrv.so    ArvenFunctions
//   any of these models             another interface (or none): no library, the error
//                                   "Type interface inconnue\r\nunkown interface type"
//   QUADRIX on ISA/PCI, ARVEN on USB, every other model: no library and no error (the
//   model is not reached through an interface library).
// The driver version is [PLATE] DriverVersion of VELTRA.INI (LibraryConfig::plate.
// driverVersion, default empty: no version-2 driver installed).
//
// Every function listed below is looked up by name when the library loads. A library that
// lacks a required one does not load (the same message as a missing file); optional ones
// are null when the library lacks them.
//
// Load failures give the operator these texts (the system's own, kept as they stand):
//   libHvMuxUSB.so                    "HvMuxUsb load error"
//   plantix library on USB            "<file name> : erreur chargement - load error"
//   libstubdrv.so on ISA or PCI       "stubdrv.dll introuvable\r\nstubdrv.dll load error"
// loadInterfaceLibrary() only returns the text (and the loader's reason for the log);
// showInterfaceLoadError() shows it through the library's message helper and logs.
//
// Lifetime: a loaded library is kept by this module (a ModuleState) until the library
// unloads, so later loads of the same file name reuse it; a failed load is tried again on
// the next request. Every table below holds a reference to its library, so its functions
// stay valid as long as the table exists, even after the module dropped the library (the
// application folder moved: the next load searches the new folder's plugins/ again).
// Load from the GUI thread; the functions of a table may be called from any thread the
// interface library allows (the acquisition worker).
#pragma once

#include "PlateImage.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace vt {
struct LibraryConfig;
}

namespace vt::platform {
class InterfaceLibrary;
}

namespace vt::devices {

// C signatures of the interface functions. Every int result is 0 for success unless stated.
extern "C" {
// libHvMuxUSB.so, the QUADRIX plate: a 64 × 64 sensor, x the column and y the row, 0-63.
typedef int (*MuxTestFn)(void);              // 0 when a plate answers
typedef int (*MuxOpenFn)(void);              // 0 when measuring can start
typedef int (*MuxSetPicturesFn)(int count);  // pictures per measurement, 0 = continuous
typedef int (*MuxMeasureFn)(void);           // starts measuring
typedef int (*MuxGetPicturesFn)(int *count); // *count = pictures ready since muxMeasure
typedef int (*MuxGetWertFn)(int channel, int x, int y, int *value); // channel 0; raw 0-255
typedef int (*MuxCloseFn)(void);   // stops measuring, closes the plate
typedef int (*MuxReleaseFn)(void); // releases the driver
typedef int (*MuxGetDataSizeFn)(int *bytes);
typedef int (*MuxGetDataFn)(unsigned char *buffer, int size); // answers the count copied

// The plantix interface (libhwgate.so, libstubdrv.so); card is 0.
typedef int (*InitInterfacePlantixFn)(int card); // negative when the plate is absent
// Fills image (kPlantixImageBytes, 40 × 40, row by row); kPlantixReinitialise when the
// interface must be initialised again.
typedef int (*AcquisitionImagePlantix4040Fn)(int card, unsigned char *image);
typedef int (*AcquisitionImagePlantixFn)(int card, unsigned char *image); // 32 × 32 mats
// Driver version 2 and later.
typedef int (*GetSerialNumberFn)(char *buffer, int size); // answers the full length
typedef int (*GetHwgateVersionFn)(void);                  // major × 100 + minor
typedef int (*SetSerialNumberFn)(const char *serial);

// The ARVEN interface of libstubdrv.so (32 × 32 mats); card is 0.
typedef int (*InitInterfaceArvenFn)(int card);
typedef int (*ReglageTensionSortieArvenFn)(int card, int level);        // output voltage, 0-255
typedef int (*AcquisitionImageArvenFn)(int card, unsigned char *image); // 1024 bytes
}

// QUADRIX: cells a side of the sensor and of the window the library reads (its first
// column and row: kQuadrixWindowFirst, the window is centred).
inline constexpr int kQuadrixSensorCells = kQuadrixSensorSide;
inline constexpr int kQuadrixWindowCells = kGhostImageSide;
static_assert(kQuadrixWindowFirst == (kQuadrixSensorCells - kQuadrixWindowCells) / 2);
// Plantix: bytes of one 40 × 40 image, and the answer asking for a new initialisation.
inline constexpr int kPlantixImageBytes = 40 * 40;
inline constexpr int kPlantixReinitialise = -2;

inline constexpr char kHvMuxLibrary[] = "libHvMuxUSB.so";
inline constexpr char kHwgateLibrary[] = "libhwgate.so";
inline constexpr char kStubDriverLibrary[] = "libstubdrv.so";
// The driver version that selects libhwgate.so.
inline constexpr char kHwgateDriverVersion[] = "2.0";

// Functions of libHvMuxUSB.so. Required: all but the last three.
struct HvMuxFunctions
{
    std::shared_ptr<const platform::InterfaceLibrary> library;
    MuxTestFn muxTest = nullptr;
    MuxOpenFn muxOpen = nullptr;
    MuxMeasureFn muxMeasure = nullptr;
    MuxCloseFn muxClose = nullptr;
    MuxSetPicturesFn muxSetPictures = nullptr;
    MuxGetPicturesFn muxGetPictures = nullptr;
    MuxGetWertFn muxGetWert = nullptr;
    MuxReleaseFn muxRelease = nullptr;         // optional
    MuxGetDataSizeFn muxGetDataSize = nullptr; // optional
    MuxGetDataFn muxGetData = nullptr;         // optional
};

// Functions of the plantix interface. Required: the first two.
struct PlantixFunctions
{
    std::shared_ptr<const platform::InterfaceLibrary> library;
    InitInterfacePlantixFn initInterfacePlantix = nullptr;
    AcquisitionImagePlantix4040Fn acquisitionImagePlantix4040 = nullptr;
    AcquisitionImagePlantixFn acquisitionImagePlantix = nullptr; // optional
    // Optional; looked up only when the driver version is 2 or more.
    GetSerialNumberFn getSerialNumber = nullptr;
    GetHwgateVersionFn getHwgateVersion = nullptr;
    SetSerialNumberFn setSerialNumber = nullptr;
};

// Functions of the ARVEN interface. All required.
struct ArvenFunctions
{
    std::shared_ptr<const platform::InterfaceLibrary> library;
    InitInterfaceArvenFn initInterfaceArven = nullptr;
    ReglageTensionSortieArvenFn reglageTensionSortieArven = nullptr;
    AcquisitionImageArvenFn acquisitionImageArven = nullptr;
};

enum class InterfaceBus { Other, Isa, Pci, Usb };
// "ISA", "PCI", "USB" in any case, surrounding spaces ignored; anything else is Other.
InterfaceBus interfaceBusForName(const QString &name);

// A driver version text as a number ("2.0" → 2.0; "," may stand for "."); 0 for an empty
// or unreadable text.
double driverVersionNumber(const QString &driverVersion);

enum class InterfaceTable { None, HvMux, Plantix, Arven };

// What the table at the top selects for a plate type (ID_Pla) on an interface.
struct InterfaceChoice
{
    InterfaceTable table = InterfaceTable::None;
    const char *fileName = nullptr; // null when table is None
    // Plantix: look up the driver-version-2 functions.
    bool versionFunctions = false;
    // The model needs an interface library and the interface is not ISA, PCI or USB.
    bool unknownInterface = false;
};
InterfaceChoice chooseInterfaceLibrary(int32_t plateType, const QString &interfaceName,
                                       const QString &driverVersion);

struct InterfaceLoad
{
    InterfaceChoice choice;
    // The table chosen, when its library loaded with every required function.
    std::optional<HvMuxFunctions> hvMux;
    std::optional<PlantixFunctions> plantix;
    std::optional<ArvenFunctions> arven;
    // Text for the operator (empty when the library loaded or none is needed), and the
    // reason for the log (loader text, missing functions).
    QString message;
    QString detail;

    bool failed() const { return !message.isEmpty(); }
};

// Chooses and loads the library for plateType on interfaceName (see the top), from
// <application folder>/plugins first, then the system path. Shows nothing.
InterfaceLoad loadInterfaceLibrary(int32_t plateType, const QString &interfaceName,
                                   const QString &driverVersion);
// The same for the plate, interface and driver version of the configuration (no library
// for an unknown plate name).
InterfaceLoad loadInterfaceLibrary(const LibraryConfig &config);

// When load failed: logs its detail and shows its message (a warning through the
// message helper). Does nothing otherwise.
void showInterfaceLoadError(const InterfaceLoad &load);

// Drops the libraries this module keeps (tables handed out keep theirs loaded). Run at
// unload and when the application folder moves.
void releaseInterfaceLibraries();

} // namespace vt::devices

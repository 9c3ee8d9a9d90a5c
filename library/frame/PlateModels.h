// The pressure plate models: one table that every module asks for a model's facts (image
// size, family, how it is read, memory, rate, normalisation, modules laid end to end, noise
// threshold key, colour class ranges, aged-plate correction, image reading and corrections,
// ghost cells) instead of testing type
// numbers or names itself.
//
// The type number is the ID_Pla of the plate table and of stored acquisitions. The plate
// table rows that the database tool loads describe the same models with the same names and
// image sizes; the table here is what the code relies on.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace vt {

// Type numbers that code needs by name.
inline constexpr int32_t kPlateQuadrix = 7;
inline constexpr int32_t kPlateHv40 = 8;
inline constexpr int32_t kPlateHvlQuad = 9;
inline constexpr int32_t kPlateLane64 = 10;
inline constexpr int32_t kPlateWalkway = 12;
inline constexpr int32_t kPlateLane128 = 13;
inline constexpr int32_t kPlateTypeMax = 14;

// Families of models that share their settings.
enum class PlateFamily {
    Older,   // ISA/PCI mats and the plantix interface (types 1-6, 8)
    Quadrix, // QUADRIX
    HvlQuad, // the HVL family on the USB pipe layer (HVLQUAD, HVL40PCB, HVL64PCB)
    Walkway, // the walkway STRIDEX and the lanes cut out of its images (LANE64, LANE128)
};

// How the library reaches a model in this version.
enum class PlateInterface {
    None,       // no interface: the model is known from stored acquisitions only
    StubDriver, // stub driver library, ISA/PCI; nothing is read
    Plantix,    // plantix interface library; only HV40 is read
    HvMux,      // the QUADRIX interface library
    UsbPipe,    // the library's USB pipe layer, one image per scan
    WalkwayPipe // the USB pipe layer; records into its own memory, read back afterwards
};

// How one image is read and corrected in this version.
enum class PlateReading {
    None,          // nothing is read: the buffer keeps its contents
    QuadrixWindow, // a 48 x 48 window of the 64 x 64 sensor, one value per call
    PlantixScans,  // 40 x 40 images, several scans averaged cell by cell
    UsbHvlQuad,    // one scan over the USB pipes, with the correction bytes of the plate
    UsbPcb40,      // one scan over the USB pipes, the first column checked against the second
    UsbPcb64,      // one scan over the USB pipes, the first and the middle columns checked
    Walkway        // records into its own memory (walkway module)
};

// Key of VELTRA.INI [PLATE] that holds a model's noise threshold (raw 0-255).
enum class NoiseThresholdKey { Filter, UsbFilter, HvlFilter };

// Which value ranges map a raw pressure to the twenty colour classes.
enum class ColourClassRanges {
    Older,     // ARVEN, PLANOPCI, ARVENPCI, HV40
    EvenSteps, // twenty even steps: the walkway and its lanes
    Pcb,       // HVL40PCB, HVL64PCB
    Standard   // every other model
};

struct PlateModel
{
    int32_t typeNumber;  // ID_Pla, 1..kPlateTypeMax
    const char *name;    // as the plate table and VELTRA.INI spell it (upper case)
    PlateFamily family;
    PlateInterface interfaceKind;
    int16_t columns;     // cells per image row (walkway: one module)
    int16_t rows;
    int32_t maxRateHz;   // images per second the model can deliver
    // Images the plate's own memory holds (0: the model streams its images), with the
    // small and the large memory fitted.
    int32_t memoryImagesSmall;
    int32_t memoryImagesLarge;
    bool normalise;      // images are stretched to the full scale after acquisition
    // The plate is modules laid end to end: a stored image keeps the rows above and its
    // size gives the columns, whatever one module's image size is.
    bool modulesEndToEnd;
    NoiseThresholdKey thresholdKey;
    ColourClassRanges colourClasses;
    bool agedPlateCorrection; // recordings of an aged plate are corrected when loaded
    PlateReading reading;
    // The ghost-cell settings of VELTRA.INI [quadrix] and the positioning accessory
    // (CONFIG/Positioneur) apply to this 48 x 48 plate.
    bool ghostCells;
};

// Every model, by increasing type number.
std::span<const PlateModel> plateModels();

// The model of a type number, or null for a number outside the table.
const PlateModel *plateModel(int32_t typeNumber);

// The model for a name (compared in upper case; "MOLTA" and "MOLTA2" are the former names
// of QUADRIX and HVLQUAD), or null for an unknown name.
const PlateModel *plateModelForName(const QString &name);

// Upper-case model name with the former names replaced.
QString canonicalPlateName(const QString &name);

// The threshold key of a type number; Filter for numbers outside the table.
NoiseThresholdKey thresholdKeyForType(int32_t typeNumber);

// The threshold key of a model name (as plateModelForName reads it); Filter for an unknown
// name.
NoiseThresholdKey thresholdKeyForName(const QString &name);

} // namespace vt

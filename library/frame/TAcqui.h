// The library's single current acquisition: what a stored acquisition becomes when it is
// loaded, and what a new or modified one is saved from. One object per process, owned by
// the library state from load to unload; the acquisition engines extend it.
#pragma once

#include "PlateModels.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace vt {

// Description of a pressure plate model, as the plate table gives it.
struct PlateDescription
{
    int32_t typeNumber = 0; // ID_Pla, 1..14
    QString name;           // model name, at most 20 characters
    uint8_t isoParam = 0;   // scale parameter of the isobar computation
    int16_t columns = 0;    // cells per row
    int16_t rows = 0;
    float cellWidthMm = 0.0f;
    float cellHeightMm = 0.0f;
    int32_t imageSize = 0;  // cells per image (columns × rows)
    bool normalise = true;  // images are stretched to the full scale after acquisition
};

class TAcqui
{
public:
    int32_t id = -1;           // ID_Acq of the loaded or saved row, -1 when none
    int16_t kind = 0;          // TypeAcq (AcquisitionKind)
    int32_t imageCount = 0;    // N recorded images (kind 1: both feet, N/2 each)
    int32_t imageSize = 0;     // cells per image
    float weight = 0.0f;       // patient weight given at acquisition
    int32_t frequencyHz = 0;   // images per second, 0 for a static image
    double imagePeriodMs = 0.0; // 1000 / frequency, 0 when the frequency is below 1
    PlateDescription plate;
    QByteArray images;         // raw image stream (recorded images, then maximum images)
    std::array<int32_t, 8> phaseTimes{}; // I1..I8, ms
    std::array<int32_t, 2> phaseCount{}; // consecutive non-zero phase times per foot
    int32_t vp = 0;            // coupled: ID_Acq of the posturography row; else video flag
    double acquisitionDate = 0.0; // day count (days since 1899-12-30) set by VTSetDateAcqui
    bool valid = false;
    bool corrected = false;    // square-root correction of an aged plate applies
    uint8_t noiseThreshold = 0;
    // Display state reset at each load.
    int32_t zoomPercent = 100;
    int32_t panX = 0;
    int32_t panY = 0;
    int32_t footSelection = 0;
    int32_t currentImage = 0;
};

} // namespace vt

// Steps of loading and saving an acquisition that belong to modules built on top of the
// storage layer. Each module fills its entry when it starts; an empty entry does nothing
// (or, where stated, answers with the neutral value). All are called on the GUI thread.
#pragma once

#include "TAcqui.h"


#include <cstdint>
#include <functional>

namespace vt {

// Aged-plate settings of the configuration ([Old] section).
struct AgedPlateSettings
{
    bool noCorrection = true; // NoF: never correct
    bool agedPlate = false;   // flag1 in effect: the plate counts as aged
    double sinceDate = 0.0;   // Date1, day count: recordings from this day on are corrected
};

struct AcquisitionHooks
{
    // Noise threshold of the plate, from the key its model uses. Empty: 0.
    std::function<uint8_t(const PlateDescription &)> noiseThreshold;
    // Coupled kind: loads the linked posturography recording (id = VP) into the
    // posturography side. False fails the load with -5. Empty: the row must exist.
    std::function<bool(TAcqui &, int32_t posturoId)> loadCoupledRecording;
    // Kind 5: hands the loaded sequence to the walkway object.
    std::function<void(TAcqui &)> handToWalkway;
    // Other kinds: computes the display summaries of the loaded images.
    std::function<void(TAcqui &)> computeSummaries;
    // Aged-plate settings. Empty: no correction (NoF on).
    std::function<AgedPlateSettings()> agedPlateSettings;
    // Coupled recording on an aged plate: the drift check, which returns true when the
    // recording must be corrected. Empty: not corrected.
    std::function<bool(TAcqui &)> coupledDriftCheck;
    // Stretches the images to the full scale (255) after a correction. Empty: unchanged.
    std::function<void(TAcqui &)> normaliseImages;
};

// The hooks of this process.
AcquisitionHooks &acquisitionHooks();

} // namespace vt

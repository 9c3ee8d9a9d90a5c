#include "AcquisitionSettings.h"

#include "Config.h"
#include "Modules.h"

namespace vt {

namespace {

// Values come from VELTRA.INI when the library reads it at initialisation; what the
// operator typed goes back before VTSaveIni writes the file.
void publish(const Configuration &configuration)
{
    AcquisitionSettings &s = acquisitionSettings();
    const LibraryConfig &v = configuration.values;
    s.dynamicDurationS = v.dynamic.durationS;
    s.dynamicMaxImages = v.dynamic.nbImgMax;
    s.dynamicFrequency = v.dynamic.freqHz;
    s.offeredFrequencies = v.dynamic.offeredFreqHz;
    s.positionalDurationS = v.posturo.durationS;
    s.positionalMaxImages = v.posturo.nbImgMax;
    s.positionalFrequency = v.posturo.freqHz;
    s.scanFactor = v.posturo.scanFact;
    s.minimumFrequency = v.plate.freqMinHz;
    s.videoTicked = [](const QString &section) { return config().videoTicked(section); };
}

void collect(Configuration &configuration)
{
    const AcquisitionSettings &s = acquisitionSettings();
    LibraryConfig &v = configuration.values;
    v.dynamic.durationS = s.dynamicDurationS;
    v.dynamic.freqHz = s.dynamicFrequency;
    v.posturo.freqHz = s.positionalFrequency;
}

// The settings, kept by the library state; they take part in every read and write of the
// configuration from their creation on.
struct SettingsHolder : ModuleState
{
    SettingsHolder() { addConfigurationClient({publish, collect}); }
    AcquisitionSettings settings;
};

// Registered when the library loads, before any configuration is read.
[[maybe_unused]] const bool g_registered = (acquisitionSettings(), true);

} // namespace

AcquisitionSettings &acquisitionSettings()
{
    return moduleState<SettingsHolder>().settings;
}

} // namespace vt

// The configuration values that the acquisition dialogs read and write in memory.
//
// One library-wide instance, filled from VELTRA.INI when the library reads its
// configuration at VTInit; the dialogs receive it by reference, so the wiring to the
// configuration lives in one place (AcquisitionSettings.cpp). Values typed into the
// dialogs stay here and reach the file only through VTSaveIni.
#pragma once

#include <QString>
#include <array>
#include <functional>

namespace vt {

struct AcquisitionSettings
{
    // [DYNAMIC]
    double dynamicDurationS = 1.0;                   // Duration
    int dynamicMaxImages = 200;                      // NBImgMax
    int dynamicFrequency = 60;                       // Freq, images per second
    std::array<int, 4> offeredFrequencies{30, 60, 80, 100}; // FreqSlow, FreqNorm, FreqFast, FreqRun
    // [POSTURO]
    double positionalDurationS = 51.2; // Duration
    int positionalMaxImages = 512;     // NBImgMax
    int positionalFrequency = 100;     // Freq, scans per second
    int scanFactor = 50;               // ScanFact, scans averaged into one image
    // [PLATE]
    int minimumFrequency = 40;         // FreqMin, scans per second (walkway)

    // State of a video check box as stored in the configuration file: section "Dynamic"
    // or "Posturo", key "Video" (integer, non-zero = ticked, default 0). Read each time a
    // dialog needs it; unset means unticked.
    std::function<bool(const QString &section)> videoTicked;

    bool isVideoTicked(const QString &section) const
    {
        return videoTicked ? videoTicked(section) : false;
    }
};

// The library-wide settings.
AcquisitionSettings &acquisitionSettings();

} // namespace vt

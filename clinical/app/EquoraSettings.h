// Equora's own start-up settings of "Equorix.INI", besides the practice module's.
#pragma once

#include <QString>

namespace clinical {

struct EquoraSettings
{
    int hintSeconds = 5;      // [Main] TempsEtiquette: how long a hint stays, in seconds
    bool acqPossible = false; // [Options] AcqPossible: acquisitions although the plate
                              // reported a load at start
    bool link = false;        // [Options] Link: coupling with external software
    bool idleLockOn = false;  // [Options] DelaiActif
    int idleLockMinutes = 10; // [Options] Verrou
};

EquoraSettings readEquoraSettings(const QString &appFolder);

// [PlatePosturo] PortComm of the library's "VELTRA.INI"; empty when the file or key is
// missing.
QString forcePlatePort(const QString &appFolder);

} // namespace clinical

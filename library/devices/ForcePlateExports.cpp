// Force plate service exports: VTTestPFVide, VTReadCoefCalibration, VTInitPlate,
// VTSetProPlate, VTGetForcePlateInfo.
#include "Guard.h"
#include "LibraryState.h"
#include "OutputText.h"
#include "PlatePosturo.h"
#include "Config.h"
#include "veltra.h"

// Passes each exported call to the force plate object that forcePlate() returns, so what one call
// sets there is what the next one finds. Every body runs inside a guard that is given the export's
// name and, where a value is returned, a fallback error code. Initialisation takes the port number
// from the configuration and stores it in the plate; the calibration and information calls then
// read that same object.
VT_API int32_t VTTestPFVide(void)
{
    return vt::guardedIdle("VTTestPFVide", VT_ERR_PORT_CLOSED,
                       [] { return vt::devices::forcePlate().measureOffsets(); });
}

VT_API int32_t VTReadCoefCalibration(float *coefficients)
{
    return vt::guardedIdle("VTReadCoefCalibration", VT_ERR_PORT_CLOSED, [&]() -> int32_t {
        if (coefficients == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        auto &plate = vt::devices::forcePlate();
        // With this option on, the port is configured with false for the length of the read and
        // then given the configured visuRealTime value. That second call comes before the result
        // is looked at, so a failed read gets it too.
        const bool posturography = vt::state().options.posturography;
        if (posturography)
            plate.configurePort(false);
        const int32_t result = plate.readCalibrationFromPlate();
        if (posturography)
            plate.configurePort(vt::config().values.platePosturo.visuRealTime);
        // Copied whatever the result was, so the caller has to test the returned code before using
        // the values, and must give room for three floats.
        for (size_t k = 0; k < 3; ++k)
            coefficients[k] = plate.calibration[k];
        return result;
    });
}

VT_API int32_t VTInitPlate(uint8_t useStoredHandle)
{
    return vt::guardedIdle("VTInitPlate", VT_ERR_PORT_CLOSED, [&]() -> int32_t {
        if (!vt::config().iniUnreadableReason().isEmpty())
            return VT_ERR_CONFIG_UNREADABLE;
        if (!vt::config().iniExists())
            return VT_ERR_NO_CONFIG_FILE;
        auto &plate = vt::devices::forcePlate();
        plate.portNumber = vt::config().forcePlateLoadSettings().portComm;
        bool storedOffsets = false;
        if (useStoredHandle != 0) {
            // A descriptor number stored by another process means nothing here: the
            // configured port is opened again instead.
            if (!plate.portOpen)
                plate.openPort();
            plate.readCoefficients = false;
            plate.calibrationInPlate = false;
            storedOffsets = true;
        }
        plate.platePresent = true;
        const int32_t result = plate.initialisePlate(storedOffsets);
        if (result != VT_OK)
            return result;
        // Reached only when initialisePlate succeeded; otherwise its own code has already been
        // returned.
        plate.configurePort(true);
        return VT_OK;
    });
}

// Any non-zero flag counts as true. VTInitPlate with a non-zero argument puts the same field back
// to false, so the order of the two calls matters.
VT_API void VTSetProPlate(int32_t flag)
{
    vt::guardedIdleVoid("VTSetProPlate",
                    [&] { vt::devices::forcePlate().calibrationInPlate = flag != 0; });
}

VT_API int32_t VTGetForcePlateInfo(int32_t item, char *buf, int32_t size)
{
    return vt::guardedIdle("VTGetForcePlateInfo", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        const auto &plate = vt::devices::forcePlate();
        QString text;
        switch (item) {
        case VT_PLATE_INFO_LINK_TYPE: text = QString::number(plate.linkType); break;
        case VT_PLATE_INFO_FIRMWARE: text = plate.firmwareVersion; break;
        case VT_PLATE_INFO_IDENTIFICATION: text = plate.identification; break;
        case VT_PLATE_INFO_CALIBRATION_DATE: text = plate.calibrationDate; break;
        case VT_PLATE_INFO_STATUS_VALUE: text = QString::number(plate.statusValue, 'f', 3); break;
        case VT_PLATE_INFO_PORT: text = vt::config().portDevice(plate.portNumber); break;
        case VT_PLATE_INFO_HOLDER: text = QString::number(plate.holderPid); break;
        default: return VT_ERR_BAD_ARGUMENT;
        }
        return vt::writeOutputText(text, buf, size);
    });
}

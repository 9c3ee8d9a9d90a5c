// Force plate service exports: VTTestPFVide, VTReadCoefCalibration, VTInitPlate,
// VTSetProPlate, VTGetForcePlateInfo.
#include "Guard.h"
#include "LibraryState.h"
#include "OutputText.h"
#include "PlatePosturo.h"
#include "Config.h"
#include "veltra.h"

namespace {

constexpr int32_t kNoConfigFile = -8;

} // namespace

VT_API int32_t VTTestPFVide(void)
{
    return vt::guardedIdle("VTTestPFVide", int32_t{-3},
                       [] { return vt::devices::forcePlate().measureOffsets(); });
}

VT_API int32_t VTReadCoefCalibration(float *coefficients)
{
    return vt::guardedIdle("VTReadCoefCalibration", int32_t{-3}, [&]() -> int32_t {
        if (coefficients == nullptr)
            return -1;
        auto &plate = vt::devices::forcePlate();
        const bool posturography = vt::state().options.posturography;
        if (posturography)
            plate.configurePort(false);
        const int32_t result = plate.readCalibrationFromPlate();
        if (posturography)
            plate.configurePort(vt::config().values.platePosturo.visuRealTime);
        for (size_t k = 0; k < 3; ++k)
            coefficients[k] = plate.calibration[k];
        return result;
    });
}

VT_API int32_t VTInitPlate(uint8_t useStoredHandle)
{
    return vt::guardedIdle("VTInitPlate", int32_t{-3}, [&]() -> int32_t {
        if (!vt::config().iniUnreadableReason().isEmpty())
            return vt::kConfigUnreadable;
        if (!vt::config().iniExists())
            return kNoConfigFile;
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
        if (result != vt::devices::kPlateOk)
            return result;
        plate.configurePort(true);
        return 1;
    });
}

VT_API void VTSetProPlate(int32_t flag)
{
    vt::guardedIdleVoid("VTSetProPlate",
                    [&] { vt::devices::forcePlate().calibrationInPlate = flag != 0; });
}

VT_API int32_t VTGetForcePlateInfo(int32_t item, char *buf, int32_t size)
{
    return vt::guardedIdle("VTGetForcePlateInfo", int32_t{-1}, [&]() -> int32_t {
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
        default: return -1;
        }
        return vt::writeOutputText(text, buf, size);
    });
}

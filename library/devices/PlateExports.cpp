// Exports of the pressure plate: scan speed, ghost list, noise threshold, plate types.
#include "AcquisitionStore.h"
#include "Config.h"
#include "Guard.h"
#include "Plate.h"
#include "veltra.h"

VT_API int32_t VTScanSpeed(void)
{
    return vt::guardedIdle("VTScanSpeed", int32_t{0},
                           [] { return vt::devices::pressurePlate().scanSpeed(); });
}

VT_API int32_t VTBuildGhostList(void)
{
    return vt::guardedIdle("VTBuildGhostList", int32_t{VT_ERR_NO_GHOST_LIST},
                           [] { return vt::devices::pressurePlate().buildGhostList(); });
}

VT_API int32_t VTSetFilter(int32_t /*ignored*/, int32_t threshold)
{
    return vt::guarded("VTSetFilter", int32_t{-1},
                       [&] { return VTSetConfiguration(40, threshold & 0xFF); });
}

VT_API uint8_t VTGetFilter(void)
{
    return vt::guarded("VTGetFilter", uint8_t{0}, [] {
        return static_cast<uint8_t>(vt::config().currentNoiseThreshold() & 0xFF);
    });
}

VT_API uint8_t VTGetUsbFilter(void)
{
    return VTGetFilter();
}

VT_API int32_t VTGetPlateAcq(void)
{
    return vt::guarded("VTGetPlateAcq", int32_t{-1},
                       [] { return vt::devices::pressurePlate().typeNumber(); });
}

VT_API int32_t VTGetPlateMeasure(void)
{
    return vt::guarded("VTGetPlateMeasure", int32_t{-1},
                       [] { return vt::currentAcquisition().plate.typeNumber; });
}

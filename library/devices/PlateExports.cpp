// Exports of the pressure plate: scan speed, ghost list, noise threshold, plate types, and
// the service exports (plate facts, one corrected image).
#include "AcquisitionStore.h"
#include "Config.h"
#include "Guard.h"
#include "OutputText.h"
#include "Plate.h"
#include "veltra.h"

// Exported calls hand over to the process's one plate object, to the configuration or to the
// current acquisition, each inside a guard that is given the call's name and a fallback result.
// Calls that may reach the device run under guardedIdle, while the filter and plate type getters
// use guarded. Internal plate codes are turned into public ones only where an image is read; scan
// speed and ghost list results pass through unchanged.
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

// Only the low eight bits of threshold are kept, so 300 is stored as 44 and -1 as 255. VTGetFilter
// applies the same mask when reading back.
VT_API int32_t VTSetFilter(int32_t /*ignored*/, int32_t threshold)
{
    // The running acquisition filters its images with the threshold it started with.
    return vt::guardedIdle("VTSetFilter", int32_t{-1},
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

// Answers from the acquisition's own plate description, so it can differ from VTGetPlateAcq once
// another plate has been set up.
VT_API int32_t VTGetPlateMeasure(void)
{
    return vt::guarded("VTGetPlateMeasure", int32_t{-1},
                       [] { return vt::currentAcquisition().plate.typeNumber; });
}

VT_API int32_t VTGetPressurePlateInfo(int32_t item, char *buf, int32_t size)
{
    return vt::guardedIdle("VTGetPressurePlateInfo", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        const vt::devices::TPlate &plate = vt::devices::pressurePlate();
        const vt::PlateDescription &d = plate.description();
        QString text;
        switch (item) {
        case VT_PRESSURE_INFO_NAME: text = d.name; break;
        case VT_PRESSURE_INFO_COLUMNS: text = QString::number(d.columns); break;
        case VT_PRESSURE_INFO_ROWS: text = QString::number(d.rows); break;
        case VT_PRESSURE_INFO_MAX_RATE: text = QString::number(plate.maxRateHz()); break;
        case VT_PRESSURE_INFO_OPENED: text = QString::number(plate.opened() ? 1 : 0); break;
        case VT_PRESSURE_INFO_DEVICE_THRESHOLD:
            text = QString::number(plate.deviceThreshold());
            break;
        // An unknown item returns before anything is written, so buf keeps its content.
        default: return VT_ERR_BAD_ARGUMENT;
        }
        return vt::writeOutputText(text, buf, size);
    });
}

VT_API int32_t VTReadPlateImage(uint8_t *buffer, int32_t size)
{
    return vt::guardedIdle("VTReadPlateImage", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        using namespace vt::devices;
        TPlate &plate = pressurePlate();
        if (!plate.opened() || plate.imageSize() <= 0)
            return VT_ERR_PRESSURE_PLATE_CLOSED;
        // A larger buffer is accepted, but a 48 × 48 plate needs at least 2304 bytes.
        if (buffer == nullptr || size < plate.imageSize())
            return VT_ERR_BAD_ARGUMENT;
        // QUADRIX delivers pictures only while it measures; the other models answer 1.
        if (plate.startMeasuring() != kMeasuringOk)
            return VT_ERR_NO_IMAGE;
        // One scan is requested. Measuring is not stopped afterwards, so a QUADRIX keeps running
        // between calls.
        switch (plate.readImage(buffer, 1)) {
        case kImageRead: return VT_OK;
        case kPlateNotOpen: return VT_ERR_PRESSURE_PLATE_CLOSED;
        default: return VT_ERR_NO_IMAGE;
        }
    });
}

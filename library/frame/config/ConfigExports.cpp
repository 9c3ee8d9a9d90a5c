// Exports of the configuration: display options, configuration keys, units and formats,
// host-settable values.
#include "AcquisitionStore.h"
#include "Config.h"
#include "Guard.h"
#include "Language.h"
#include "MessageHelper.h"
#include "OutputText.h"
#include "veltra.h"

#include <QDebug>
#include <algorithm>

namespace vt {

namespace {

// Image drawing zoom, percent.
constexpr int32_t kZoomMinPercent = 100;
// Upper bound that key 41 accepts. It is not a clamp: a value above it ends up at kZoomMinPercent.
constexpr int32_t kZoomMaxPercent = 500;
// Width of the library's drawing area, pixels.
constexpr int32_t kDrawingWidthPx = 640;

// Stores the limited value (300 becomes 255, -5 becomes 0), then loads the current acquisition
// again by its id. Without a valid acquisition with a positive id only the configuration changes.
int32_t setNoiseThreshold(int32_t value)
{
    // A threshold is a raw pressure byte.
    config().setNoiseThreshold(std::clamp(value, 0, 255));
    TAcqui &current = currentAcquisition();
    if (current.valid && current.id > 0)
        loadAcquisition(current.id);
    return VT_OK;
}

// Keys up to 28 are display option numbers and go to DisplayOptions::set, where any non-zero value
// means on. Key 0 passes this range test but is refused there, so it returns VT_ERR_BAD_ARGUMENT
// too; option 29 is not reachable by this route.
int32_t setConfiguration(int key, int32_t value)
{
    if (key >= 0 && key <= 28)
        return config().display.set(key, value != 0) ? VT_OK : VT_ERR_BAD_ARGUMENT;
    switch (key) {
    case 38: {
        QString error;
        if (!applyLanguageSlot(value, &error))
            showError(error);
        afterLanguageSwitch();
        return VT_OK;
    }
    case 40:
        return setNoiseThreshold(value);
    case 41: {
        // Out-of-range zooms fall back to 100 rather than to the nearest bound: 600 gives 100, not
        // 500. The log line below shows the requested value, not the one kept.
        const int32_t zoom =
            (value < kZoomMinPercent || value > kZoomMaxPercent) ? kZoomMinPercent : value;
        qDebug().noquote() << QStringLiteral("zoom %1").arg(value);
        currentAcquisition().zoomPercent = zoom;
        return VT_OK;
    }
    case 42: {
        // Both pan offsets travel in one value, X in the high 16 bits and Y in the low 16, each
        // signed. 0x0005FFFE gives panX 5 and panY -2. The unsigned copy keeps the shift free of
        // sign extension.
        const auto bits = static_cast<uint32_t>(value);
        currentAcquisition().panX = static_cast<int16_t>(bits >> 16);
        currentAcquisition().panY = static_cast<int16_t>(bits & 0xFFFF);
        return VT_OK;
    }
    default:
        return VT_ERR_BAD_ARGUMENT;
    }
}

// The readable keys differ from the writable ones; only 40 is in both sets. Errors come back
// through the same return value as the settings.
int32_t getConfiguration(int key)
{
    switch (key) {
    case 39:
        return kDrawingWidthPx;
    case 40:
        return config().currentNoiseThreshold();
    case 45:
    case 46: {
        int32_t fpga = 0;
        int32_t firmware = 0;
        const PlateVersionQuery &query = config().plateVersionQuery;
        // The query is tested before it is called, so an unset one ends in the error code. One
        // call fetches both versions, and the key then picks which of them to return.
        if (!query || !query(&fpga, &firmware))
            return VT_ERR_BAD_ARGUMENT;
        return key == 45 ? fpga : firmware;
    }
    default:
        return VT_ERR_BAD_ARGUMENT;
    }
}

} // namespace

} // namespace vt

// Hands the option number on unfiltered, so the 1 to 29 range of DisplayOptions::set applies and
// option 29 can be switched here, unlike through VTSetConfiguration.
VT_API int32_t VTConfig(int16_t option, uint8_t on)
{
    return vt::guarded("VTConfig", VT_ERR_BAD_ARGUMENT, [&] {
        return vt::config().display.set(option, on != 0) ? VT_OK : VT_ERR_BAD_ARGUMENT;
    });
}

// There is a single saved slot: a second save replaces the first.
VT_API void VTSaveConfig(void)
{
    vt::guardedVoid("VTSaveConfig",
                    [] { vt::config().savedDisplay = vt::config().display.snapshot(); });
}

// Copies the slot back without clearing it, so the same state can be restored repeatedly. Options
// outside the snapshot, such as 20, keep their current state.
VT_API void VTRestoreConfig(void)
{
    vt::guardedVoid("VTRestoreConfig",
                    [] { vt::config().display.restore(vt::config().savedDisplay); });
}

VT_API int32_t VTSetConfiguration(int16_t key, int32_t value)
{
    return vt::guarded("VTSetConfiguration", VT_ERR_BAD_ARGUMENT,
                       [&] { return vt::setConfiguration(key, value); });
}

VT_API int32_t VTGetConfiguration(int16_t key)
{
    return vt::guarded("VTGetConfiguration", VT_ERR_BAD_ARGUMENT,
                       [&] { return vt::getConfiguration(key); });
}

VT_API void VTConfigConstPost(void)
{
    vt::guardedVoid("VTConfigConstPost", [] { vt::config().reloadPosturoConstants(); });
}

VT_API int32_t VTSaveIni(void)
{
    return vt::guarded("VTSaveIni", VT_ERR_INI_NOT_WRITTEN, [] {
        // Must come before saveIni: client modules hold newer values of their own, such as the
        // durations typed into the acquisition dialogs, and the file would otherwise get the older
        // ones.
        vt::collectConfiguration(vt::config());
        return vt::config().saveIni() ? VT_OK : VT_ERR_INI_NOT_WRITTEN;
    });
}

VT_API int32_t VTGetUnitPressure(void)
{
    // The braces fix the result type as int32_t and refuse a narrowing conversion at compile time.
    return vt::guarded("VTGetUnitPressure", VT_ERR_INTERNAL,
                       [] { return int32_t{vt::config().values.unitPressure}; });
}

// Stores the number as given, with no range check here; applyPressureUnit is what rejects values
// outside 0 to 2.
VT_API void VTSetUnitPressure(int32_t value)
{
    vt::guardedVoid("VTSetUnitPressure", [&] { vt::config().values.unitPressure = value; });
}

VT_API int32_t VTGetMesureSystem(void)
{
    return vt::guarded("VTGetMesureSystem", VT_ERR_INTERNAL,
                       [] { return int32_t{vt::config().values.mesureSystem}; });
}

VT_API void VTSetMesureSystem(int32_t value)
{
    vt::guardedVoid("VTSetMesureSystem", [&] { vt::config().values.mesureSystem = value; });
}

// Returns a printf-style format for a pressure already multiplied by the unit's factor, for
// example "%4.1f" once kPa has been applied.
VT_API int32_t VTGetPressureFormat(char *buf, int32_t size)
{
    return vt::guarded("VTGetPressureFormat", VT_ERR_INTERNAL, [&] {
        return vt::writeOutputText(vt::config().units.pressureFormat, buf, size);
    });
}

VT_API int32_t VTGetSurfFormat(char *buf, int32_t size)
{
    return vt::guarded("VTGetSurfFormat", VT_ERR_INTERNAL, [&] {
        return vt::writeOutputText(vt::config().units.surfaceFormat, buf, size);
    });
}

VT_API int32_t VTGetPathFieldFormat(char *buf, int32_t size)
{
    return vt::guarded("VTGetPathFieldFormat", VT_ERR_INTERNAL, [&] {
        return vt::writeOutputText(vt::config().units.pathLengthFormat, buf, size);
    });
}

VT_API void VTSetPositioneur(int32_t value)
{
    vt::guardedVoid("VTSetPositioneur", [&] { vt::config().values.positioneur = value; });
}

VT_API void VTSetLastUser(int32_t value)
{
    vt::guardedVoid("VTSetLastUser", [&] { vt::config().values.lastUser = value; });
}

VT_API int32_t VTGetLastUser(void)
{
    return vt::guarded("VTGetLastUser", VT_ERR_INTERNAL,
                       [] { return int32_t{vt::config().values.lastUser}; });
}

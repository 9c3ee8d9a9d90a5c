// Pressure image drawing exports: VTSetDrawStyle, VTDraw.
#include "Guard.h"
#include "PressureDrawing.h"
#include "veltra.h"

VT_API int32_t VTSetDrawStyle(uint8_t shape, int32_t minimumDotPx, uint8_t ghost,
                              uint8_t singleColour)
{
    return vt::guarded("VTSetDrawStyle", VT_ERR_BAD_ARGUMENT, [&] {
        return vt::podo::setDrawStyle(shape, minimumDotPx, ghost, singleColour);
    });
}

VT_API int32_t VTDraw(int32_t id, int32_t imageNumber, uint8_t part, int32_t option)
{
    return vt::guardedInitialised("VTDraw", VT_ERR_ACQUISITION_NOT_LOADED, [&] {
        return vt::podo::drawImage(id, imageNumber, part, option);
    });
}

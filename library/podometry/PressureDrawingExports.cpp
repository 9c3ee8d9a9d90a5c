// Pressure image drawing exports: VTSetDrawStyle, VTDraw, VTDrawMulti, VTDrawMultiSave,
// VTDrawStepDyn.
#include "Guard.h"
#include "PressureDrawing.h"
#include "veltra.h"

VT_API int32_t VTSetDrawStyle(uint8_t shape, int32_t minimumDotPx, uint8_t ghost,
                              uint8_t singleColour)
{
    // Uses guarded and not guardedInitialised: the call only writes the stored style and touches
    // neither window nor acquisition.
    return vt::guarded("VTSetDrawStyle", VT_ERR_BAD_ARGUMENT, [&] {
        return vt::podo::setDrawStyle(shape, minimumDotPx, ghost, singleColour);
    });
}

VT_API int32_t VTDraw(int32_t id, int32_t imageNumber, uint8_t part, int32_t option)
{
    // The lambda's result is the host's return code; the code named here is the one handed to the
    // guard for this export.
    return vt::guardedInitialised("VTDraw", VT_ERR_ACQUISITION_NOT_LOADED, [&] {
        return vt::podo::drawImage(id, imageNumber, part, option);
    });
}

// Both arrays must hold count entries, except that parts may be null; count is tested before
// either is read.
VT_API int32_t VTDrawMulti(int32_t id, const int32_t *imageNumbers, const uint8_t *parts,
                           int32_t count, int32_t option)
{
    return vt::guardedInitialised("VTDrawMulti", VT_ERR_ACQUISITION_NOT_LOADED, [&] {
        return vt::podo::drawMulti(id, imageNumbers, parts, count, option);
    });
}

VT_API int32_t VTDrawMultiSave(int32_t id, const int32_t *imageNumbers, const uint8_t *parts,
                               int32_t count, int32_t option, int32_t width, int32_t height,
                               const char *fileName)
{
    // Unlike the window exports, this one hands the guard the picture-not-written code.
    return vt::guardedInitialised("VTDrawMultiSave", VT_ERR_PICTURE_NOT_WRITTEN, [&] {
        return vt::podo::drawMultiSave(id, imageNumbers, parts, count, option, width, height,
                                       fileName);
    });
}

// Takes no part, because the foot follows from the image number.
VT_API int32_t VTDrawStepDyn(int32_t id, int32_t imageNumber, int32_t option)
{
    return vt::guardedInitialised("VTDrawStepDyn", VT_ERR_ACQUISITION_NOT_LOADED, [&] {
        return vt::podo::drawStepDyn(id, imageNumber, option);
    });
}

// Walkway picture exports: VTDrawWalkSX, VTDisplaySXPhases, VTSaveSXPhases,
// VTCopySXPhases, VTDrawSXFoot, and the contact table behind them, VTGetContactSX.
#include "Guard.h"
#include "WalkDrawing.h"
#include "veltra.h"

// Both unused parameters are accepted and dropped, so whatever a host passes in them has no effect
// on the picture.
VT_API int32_t VTDrawWalkSX(int32_t id, int32_t unused1, int32_t unused2, uint8_t toFile)
{
    (void)unused1;
    (void)unused2;
    return vt::guardedInitialised("VTDrawWalkSX", VT_ERR_SX_WALK_NOT_DRAWN,
                                  [&] { return vt::walk::drawWalk(id, toFile); });
}

VT_API int32_t VTDisplaySXPhases(VTWindow window, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t id, uint8_t toFile)
{
    return vt::guardedInitialised("VTDisplaySXPhases", VT_ERR_RESULT_NOT_LOADABLE, [&] {
        return vt::walk::displayPhases(window, left, top, right, bottom, id, toFile);
    });
}

VT_API int32_t VTSaveSXPhases(int32_t id, int32_t width, int32_t height, const char *fileName)
{
    // The lambda has no written return type, so its two returns must agree: the cast gives the
    // error constant the int32_t that phasesPicture returns.
    return vt::guardedInitialised("VTSaveSXPhases", VT_ERR_PICTURE_NOT_WRITTEN, [&] {
        // A missing name must stop here, since phasesPicture takes a null file as the request for
        // the clipboard: a save without a name would copy the picture instead of failing.
        if (fileName == nullptr)
            return int32_t(VT_ERR_BAD_ARGUMENT);
        return vt::walk::phasesPicture(id, width, height, fileName);
    });
}

VT_API int32_t VTCopySXPhases(int32_t id, int32_t width, int32_t height)
{
    return vt::guardedInitialised("VTCopySXPhases", VT_ERR_PICTURE_NOT_WRITTEN, [&] {
        // The null file is what selects the clipboard; width and height are passed on as for a
        // saved picture.
        return vt::walk::phasesPicture(id, width, height, nullptr);
    });
}

VT_API int32_t VTDrawSXFoot(int32_t id, int16_t image, int32_t contact, int32_t option,
                            uint8_t mode)
{
    return vt::guardedInitialised("VTDrawSXFoot", VT_ERR_SX_FOOT_NOT_LOADED, [&] {
        return vt::walk::drawFoot(id, image, contact, option, mode);
    });
}

VT_API int32_t VTGetContactSX(int32_t id, int32_t contact, int32_t *values)
{
    return vt::guardedInitialised("VTGetContactSX", VT_ERR_RESULT_NOT_LOADABLE,
                                  [&] { return vt::walk::contactOf(id, contact, values); });
}

// Exports of the stored image operations (ImageOperations.h).
#include "Guard.h"
#include "ImageOperations.h"
#include "veltra.h"

namespace {

// Typed as uint8_t, like the result of asBool, so that both ways out of guardedBool have the type
// of the exports.
constexpr uint8_t kFalse = 0;

// Gives the host exactly 0 or 1, whatever the compiler uses to hold a bool.
uint8_t asBool(bool value)
{
    return value ? 1 : 0;
}

// The bool exports answer false, rather than a code, outside VTInit .. VTExit and while an
// acquisition runs.
template <typename Body> uint8_t guardedBool(const char *exportName, Body &&body) noexcept
{
    // Tested here, ahead of vt::guarded, because an error code forced into a uint8_t would read as
    // true: -1 would become 255.
    if (!vt::libraryInitialised() || vt::acquisitionRunning())
        return kFalse;
    // The conversion runs inside the guard, so the body's bool and the fallback have one type.
    return vt::guarded(exportName, kFalse, [&] { return asBool(body()); });
}

// Filled by position: the order must match the fields of PictureRequest. All eight are int32_t, so
// the compiler would not notice two that were swapped.
vt::podo::PictureRequest pictureRequest(int32_t id, int32_t image, int32_t foot,
                                        int32_t drawingKind, int32_t left, int32_t top,
                                        int32_t right, int32_t bottom)
{
    return {id, image, foot, drawingKind, left, top, right, bottom};
}

} // namespace

// Like most exports below, it hands the guard the code that the host should get when the operation
// cannot run, and otherwise passes on the operation's own result unchanged.
VT_API int32_t VTMove(int32_t range, int32_t direction)
{
    return vt::guardedInitialised("VTMove", VT_ERR_NOT_EDITABLE,
                                  [&] { return vt::podo::moveImages(range, direction); });
}

// Shares rotate with VTRotateRight; the false passed here is what selects the left turn.
VT_API int32_t VTRotateLeft(int32_t range)
{
    return vt::guardedInitialised("VTRotateLeft", VT_ERR_NOT_EDITABLE,
                                  [&] { return vt::podo::rotate(range, false); });
}

VT_API int32_t VTRotateRight(int32_t range)
{
    return vt::guardedInitialised("VTRotateRight", VT_ERR_NOT_EDITABLE,
                                  [&] { return vt::podo::rotate(range, true); });
}

VT_API int32_t VTCenter(int32_t id, int32_t range)
{
    return vt::guardedInitialised("VTCenter", VT_ERR_NOT_EDITABLE,
                                  [&] { return vt::podo::centre(id, range); });
}

// Takes no identifier: which images are saved depends on the library's current state, so it
// belongs after the calls that change them.
VT_API int32_t VTSaveModif(void)
{
    return vt::guardedInitialised("VTSaveModif", VT_ERR_NOT_SAVED,
                                  [] { return vt::podo::saveModified(); });
}

// The narrow types limit what a host can name: an image number above 32767 does not fit. The
// matrix is handed over through address, while the return value is only the status.
VT_API int32_t VTGetMatrix(int32_t id, int16_t image, uint8_t foot, const uint8_t **address)
{
    return vt::guardedInitialised("VTGetMatrix", VT_ERR_NOT_EDITABLE,
                                  [&] { return vt::podo::matrixOf(id, image, foot, address); });
}

// The fallback is cast to double, the type this export returns, so a host sees a refusal as the
// value VT_VALUE_OUTSIDE and must test for it before using the number.
VT_API double VTGetValue(int32_t id, int16_t image, uint8_t foot, int32_t x, int32_t y)
{
    return vt::guardedInitialised("VTGetValue", double(VT_VALUE_OUTSIDE),
                                  [&] { return vt::podo::valueAt(id, image, foot, x, y); });
}

// The answer is only true or false: a host cannot tell a refused value from a call made while an
// acquisition runs.
VT_API uint8_t VTSetTimeDyn(int32_t id, uint8_t foot, int32_t index, int32_t value)
{
    return guardedBool("VTSetTimeDyn",
                       [&] { return vt::podo::setPhaseTime(id, foot, index, value); });
}

// The four times come back through the pointers and mean something only when the answer is 1; on a
// refusal by guardedBool they are not touched.
VT_API uint8_t VTGetTimeDyn(int32_t id, uint8_t foot, int32_t *t1, int32_t *t2, int32_t *t3,
                            int32_t *t4)
{
    return guardedBool("VTGetTimeDyn",
                       [&] { return vt::podo::phaseTimes(id, foot, t1, t2, t3, t4); });
}

VT_API int32_t VTSetPhasePas(int32_t p1, int32_t p2, int32_t p3)
{
    return vt::guardedInitialised("VTSetPhasePas", VT_ERR_INTERNAL,
                                  [&] { return vt::podo::setStepPhaseSplit(p1, p2, p3); });
}

VT_API int32_t VTRecupOneFoot(uint8_t foot)
{
    return vt::guardedInitialised("VTRecupOneFoot", VT_ERR_NOT_EDITABLE,
                                  [&] { return vt::podo::keepOneFoot(foot); });
}

VT_API int32_t VTManageGlobalFoot(int32_t mode)
{
    return vt::guardedInitialised("VTManageGlobalFoot", VT_ERR_NOT_EDITABLE,
                                  [&] { return vt::podo::manageGlobalFoot(mode); });
}

// The two ranges go through in the order given. count and duration are outputs, to be read only
// after the result has been checked.
VT_API int32_t VTCreateIntermediateSeq(int32_t from1, int32_t to1, int32_t from2, int32_t to2,
                                       int32_t *count, int32_t *duration)
{
    return vt::guardedInitialised("VTCreateIntermediateSeq", VT_ERR_NO_SEQUENCE, [&] {
        return vt::podo::createIntermediateSequence(from1, to1, from2, to2, count, duration);
    });
}

VT_API int32_t VTGetLastValidImgDyn(int32_t foot)
{
    return vt::guardedInitialised("VTGetLastValidImgDyn", VT_ERR_NOT_TWO_FEET,
                                  [&] { return vt::podo::lastValidImage(foot); });
}

// Both times are returned through the pointers; the return value tells whether they were measured.
VT_API int32_t VTGetDureeImgDyn(int32_t *left, int32_t *right)
{
    return vt::guardedInitialised("VTGetDureeImgDyn", VT_ERR_NOT_MEASURED,
                                  [&] { return vt::podo::footImageTimes(left, right); });
}

VT_API int32_t VTExportMatrixDyn(int32_t format)
{
    return vt::guardedInitialised("VTExportMatrixDyn", VT_ERR_EXPORT_NOT_WRITTEN,
                                  [&] { return vt::podo::exportMatrices(format); });
}

// The request is built inside the body, so nothing is prepared when the guard refuses. The file
// name and option travel beside it because VTCopyToClipBoard uses the same request without them.
VT_API uint8_t VTSaveToFile(int32_t id, int32_t image, int32_t foot, int32_t drawingKind,
                            int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const char *fileName, int32_t option)
{
    return guardedBool("VTSaveToFile", [&] {
        const auto request =
            pictureRequest(id, image, foot, drawingKind, left, top, right, bottom);
        return vt::podo::savePicture(request, fileName, option);
    });
}

VT_API uint8_t VTCopyToClipBoard(int32_t id, int32_t image, int32_t foot, int32_t drawingKind,
                                 int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return guardedBool("VTCopyToClipBoard", [&] {
        const auto request =
            pictureRequest(id, image, foot, drawingKind, left, top, right, bottom);
        return vt::podo::copyPicture(request);
    });
}

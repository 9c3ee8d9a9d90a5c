// Exports of the walkway recording: VTCreateWalkSX and VTReadTension (the recording is
// WalkRecording.h; VTCreate reaches it through the podometry engine).
#include "Guard.h"
#include "WalkRecording.h"
#include "veltra.h"

VT_API int32_t VTCreateWalkSX(uint8_t showDialog, float weight, VTRecordList *left,
                              VTRecordList *right)
{
    return vt::guardedInitialised("VTCreateWalkSX", VT_ERR_SX_WALK_INCOMPLETE, [&] {
        const vt::AcquisitionScope running;
        return vt::walk::createWalkSX(showDialog != 0, weight, left, right);
    });
}

VT_API int32_t VTReadTension()
{
    return vt::guardedInitialised("VTReadTension", VT_ERR_SX_VOLTAGES_DEFAULT,
                                  [] { return vt::walk::readTension(); });
}

// Podometric acquisition exports: VTCreate, VTCreateStepDyn, VTModifyStepDyn,
// VTSetParamAcq (the engine is PodoAcquisition.h).
#include "Guard.h"
#include "PodoAcquisition.h"
#include "veltra.h"

VT_API int32_t VTCreate(uint8_t kind, float weight, int16_t *option, uint8_t noDialog,
                        uint8_t videoAllowed)
{
    return vt::guardedInitialised("VTCreate", VT_ERR_CANCELLED, [&] {
        // The host's byte flags become bool here: any nonzero value counts as true.
        return vt::podo::createAcquisition(kind, weight, option, noDialog != 0, videoAllowed != 0);
    });
}

VT_API int32_t VTCreateStepDyn(uint8_t firstStep, float weight, uint8_t *foot,
                               VTRecordList *results, uint8_t noDialog)
{
    // Initialisation is tested before the guarded call, so an uninitialised library answers
    // VT_NOT_INITIALISED with foot and results untouched.
    if (!vt::libraryInitialised())
        return VT_NOT_INITIALISED;
    return vt::guarded("VTCreateStepDyn", VT_ERR_STEP_NOT_CAPTURED, [&] {
        return vt::podo::createStepDyn(firstStep != 0, weight, foot, results, noDialog != 0);
    });
}

VT_API int32_t VTModifyStepDyn(int32_t operation, int32_t id, int32_t secondId)
{
    // Same order as VTCreateStepDyn: nothing reaches the engine, and the step table stays as it
    // is, until the library is initialised.
    if (!vt::libraryInitialised())
        return VT_NOT_INITIALISED;
    return vt::guarded("VTModifyStepDyn", VT_ERR_NO_STEP,
                       [&] { return vt::podo::modifyStepDyn(operation, id, secondId); });
}

VT_API int32_t VTSetParamAcq(uint8_t kind, int32_t durationS, int32_t frequencyHz)
{
    // The unsigned byte widens to int32_t, so the engine receives a kind from 0 to 255, never a
    // negative one.
    return vt::guardedIdle("VTSetParamAcq", VT_ERR_BAD_ARGUMENT,
                           [&] { return vt::podo::setParamAcq(kind, durationS, frequencyHz); });
}

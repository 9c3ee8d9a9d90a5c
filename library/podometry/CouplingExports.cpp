// Exports of the coupled recordings: VTCreateCouplage, VTGetDeltaY, VTStartAcqContinue,
// VTStopAcqContinue, VTReadPodoCG (the flow is Coupling.h).
#include "Coupling.h"
#include "Guard.h"
#include "veltra.h"

// Returns only when the trial has been stored, refused or given up; host events run in the
// meantime. Any nonzero noPressurePlate leaves the mat out.
VT_API int32_t VTCreateCouplage(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                                const char *situation, int32_t patientType, int32_t shoeSize,
                                int32_t heightCm, float weightKg, uint8_t noPressurePlate)
{
    return vt::guardedInitialised("VTCreateCouplage", VT_ERR_CANCELLED, [&] {
        return vt::podo::createCouplage(durationMs, frequencyHz, typeCode, situation,
                                        patientType, shoeSize, heightCm, weightKg,
                                        noPressurePlate != 0);
    });
}

VT_API double VTGetDeltaY(void)
{
    return vt::guarded("VTGetDeltaY", 0.0, [] { return vt::podo::lastDeltaY(); });
}

// The host gets the same code whether the guard refuses the call or the mat does not start.
VT_API int32_t VTStartAcqContinue(void)
{
    return vt::guardedIdle("VTStartAcqContinue", VT_ERR_CONTINUOUS_NOT_STARTED,
                           [] { return vt::podo::startContinuous(); });
}

// stopContinuous itself answers VT_OK only, so VT_ERR_INTERNAL can come only from the guard.
VT_API int32_t VTStopAcqContinue(void)
{
    return vt::guardedIdle("VTStopAcqContinue", VT_ERR_INTERNAL,
                           [] { return vt::podo::stopContinuous(); });
}

// A null pointer skips that value, so a host may ask for the centre alone.
VT_API int32_t VTReadPodoCG(float *xCells, float *yCells, float *left, float *right)
{
    return vt::guardedIdle("VTReadPodoCG", VT_ERR_NO_PODO_IMAGE, [&] {
        return vt::podo::readPodoCentre(xCells, yCells, left, right);
    });
}

// Recording a posturography trial (VTCreateEquorix) on the caller's thread: the waiting
// phase, the progress dialog, the live trajectory, the worker's start and stop, and the
// storage in Posturo.
//
// Results of createEquorix: the new ID_Acq; VT_ERR_NO_DRAWING_WINDOW; VT_BUSY, or
// VT_ERR_CANCELLED (the same value) when not validated or cancelled with "&Annuler";
// VT_ERR_NOTHING_STORED (bad parameters, a plate or data failure, an empty trial, the
// "TEST" situation, or neither stored nor kept); VT_ERR_TRIAL_KEPT.
#pragma once

#include <QString>

#include <cstdint>

namespace vt::posturo {

int32_t createEquorix(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                      const char *situation, int32_t patientType, int32_t shoeSize,
                      int32_t heightCm);

// Messages shown for the worker's results (French source texts).
QString workerFailureMessage(int32_t code);

} // namespace vt::posturo

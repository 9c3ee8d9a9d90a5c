// Recording a posturography trial (VTCreateEquorix) on the caller's thread: the waiting
// phase, the progress dialog, the live trajectory, the worker's start and stop, and the
// storage in Posturo.
//
// Results of createEquorix: the new ID_Acq; -2 no drawing window; -3 busy, not validated
// or cancelled with "&Annuler"; -5 nothing recorded (bad parameters, a plate or data
// failure, an empty trial, the "TEST" situation).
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

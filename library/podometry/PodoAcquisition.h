// The podometric acquisition engine: the acquisitions of the pressure plate (static image,
// one foot after the other, positional sequence, live preview), the steps recorded one by
// one in the step table, and their storage as rows of Data.
//
// Every loop runs on the caller's (GUI) thread and keeps the host's events running, so
// the host's buttons may call VTPause, VTCancel and VTValidate meanwhile (the flags are the
// library's, LibraryState). While an acquisition export runs, another one answers VT_BUSY
// and changes nothing. A series of steps leaves the acquisition-idle flag down until the
// host calls VTCancel: VTCreate answers VT_BUSY meanwhile, the step exports go on.
//
// The images come from the pressure plate (devices/Plate.h) and end in the current
// acquisition (TAcqui) and the tables (AcquisitionStore.h). The per-image results, the
// recognition of the foot and the drawing of an image belong to the results and the
// renderer of this module: the engine reaches them through EngineCalls.
#pragma once

#include "TAcqui.h"

#include <QWidget>

#include <cstdint>
#include <functional>

struct VTRecordList;

namespace vt::podo {

// One record of the host's list per image of a step (three 4-byte floats).
struct StepImageRecord
{
    float surface = 0.0f;      // loaded surface, in the surface unit of the configuration
    float peakPressure = 0.0f; // in the pressure unit of the configuration
    float meanPressure = 0.0f; // sum × load scale / surface × 1000 × pressure factor
};

// What the engine asks of the results and of the renderer (AcquisitionResults.h,
// PressureDrawing.h), replaceable by tests. Empty entries do nothing (recogniseFoot: the
// foot stays unknown, 0; stepImageRecord: zeros).
struct EngineCalls
{
    // Results of every image of the acquisition.
    std::function<void(TAcqui &)> computeResults;
    // The foot of a one-foot acquisition: 1 left, 2 right.
    std::function<int32_t(TAcqui &)> recogniseFoot;
    // Figures of image (0-based) of the current acquisition, after computeResults.
    std::function<StepImageRecord(TAcqui &, int32_t image)> stepImageRecord;
    // Draws image (0-based) of the acquisition into the drawing window.
    std::function<void(QWidget *window, const TAcqui &, int32_t image)> drawImage;
};

EngineCalls &engineCalls();

// Waits of the engine, in ms; tests shorten them.
struct EngineTiming
{
    int playGapMs = 2;   // between two images played back before the confirmation
    int playEndMs = 500; // after the last image played back
    int loopSleepMs = 1; // each turn of a waiting loop
};

EngineTiming &engineTiming();

// The next dynamic recording's images per second and duration (s): the last accepted
// dialog or VTSetParamAcq, else the dialog's current values or the settings.
struct DynamicRecording
{
    int frequencyHz = 0;
    int durationS = 0;
    int imagesPerFoot = 0;
};
DynamicRecording nextDynamicRecording();
// Keeps an accepted dialog's values for the next recordings made without a dialog.
void keepDynamicRecording(const DynamicRecording &values);

// VTCreate on the walkway: once VTCreate's common steps are done (flags, display options),
// the walkway module records (kind, weight, option, no dialog, video allowed) and its
// result is VTCreate's. Installed by the walkway module; empty: nothing is recorded.
using WalkwayRecording = std::function<int32_t(int32_t kind, float weight, int16_t *option,
                                               bool noDialog, bool videoAllowed)>;
void setWalkwayRecording(WalkwayRecording recording);

// VTCreate: kinds 0 (static), 1 (one foot after the other) and 2 (positional).
// option: in: 200 with kind 2 keeps only the maximum image; out: the link value.
int32_t createAcquisition(int32_t kind, float weight, int16_t *option, bool noDialog,
                          bool videoAllowed);
// VTCreateStepDyn.
int32_t createStepDyn(bool firstStep, float weight, uint8_t *foot, VTRecordList *results,
                      bool noDialog);
// VTModifyStepDyn.
int32_t modifyStepDyn(int32_t operation, int32_t id, int32_t secondId);
// VTSetParamAcq.
int32_t setParamAcq(int32_t kind, int32_t durationS, int32_t frequencyHz);

// Reads one static image (kind 0) from the pressure plate into acquisition, which need not
// be the current one: the plate's description, its noise threshold, STATIC/NBSCAN scans
// (one on the HVL family), normalised when the plate asks for it. False when the plate
// failed (the acquisition is then not valid).
bool readStaticImage(TAcqui &acquisition);

} // namespace vt::podo

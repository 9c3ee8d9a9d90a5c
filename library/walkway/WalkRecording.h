// The walkway recording: the walkway acquisition object `TAcquiSX`, the parameters sent
// before a recording, the wait while the walkway records by itself, the read of its
// information and data blocks rebuilt into full images, and the two entries that record:
// VTCreate on the walkway (static, walk and positional recordings stored in Data) and
// VTCreateWalkSX (a walk stored in the step table with its per-foot results).
//
// Everything runs on the caller's (GUI) thread and lets the host's events run while it
// waits, so VTCancel, VTValidate and VTPause arrive meanwhile (the library's flags). The
// device is the pressure plate's walkway (devices/Walkway.h); the blocks are rebuilt by
// maths/WalkBlocks.h; the gait results are the walkway's exports (WalkResults.h).
//
// A walk is stored only when every image was rebuilt from what the walkway sent; a
// recording that the tables refuse is kept as the frame's stores keep trials (recovery).
#pragma once

#include "TAcqui.h"

#include <cstdint>
#include <memory>

struct VTRecordList;

namespace vt::walk {

// Waits of the walkway recording, ms; tests shorten them.
struct WalkTiming
{
    int deviceWaitMs = 200;  // before each voltage group and before the configuration
    int versionWaitMs = 150; // after the version query of a walk's configuration
    int startWaitMs = 300;   // before and after the start request
    int pollMs = 50;         // between two status polls, and two preview images
    int endWaitMs = 400;     // after a recording, before the progress dialog hides
    // VTCreate: a recording whose count stops moving this long after its start (plus its
    // own length) has stalled; VTCreateWalkSX waits walkStallMs.
    int stallBaseMs = 20000;
    int walkStallMs = 200000;
    // A walkway that answers no status request for this long has stopped.
    int silentMs = 5000;
};

WalkTiming &walkTiming();

// The walkway acquisition object: an acquisition (kind 0 static, 2 positional, 3 preview
// image, 5 walk) on the walkway's description, recorded into its own stream. The library
// holds at most one; each recording entry replaces it.
struct TAcquiSX
{
    TAcqui acquisition;
    bool video = false; // the operator asked for a video of the recording
};

// The object of the last recording; nullptr before any.
TAcquiSX *walkObject();

// VTCreate on the walkway (VTCreate's common steps done): kind 0 static, 1 a walk (kind 5),
// 2 positional. The new ID_Acq; VT_ERR_PARAMS_CANCELLED the dialog was cancelled or the
// parameters could not be sent; VT_ERR_CANCELLED cancelled or stalled; VT_ERR_NOT_ACQUIRED
// the images could not be read; VT_ERR_TRIAL_KEPT recorded, kept for a later store.
int32_t createOnWalkway(int32_t kind, float weight, int16_t *option, bool noDialog,
                        bool videoAllowed);

// VTCreateWalkSX (codes in veltra.h).
int32_t createWalkSX(bool showDialog, float weight, VTRecordList *left, VTRecordList *right);

// VTReadTension (codes in veltra.h).
int32_t readTension();

// Registers the walkway module with the frame and its recording with VTCreate.
void registerModule();

} // namespace vt::walk

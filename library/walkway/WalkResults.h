// The gait results of the walkway object: the walk that is the library's current
// acquisition (or a copy of it) with its contacts, phases and per-image results, computed
// once per walk and again when the pressure unit changes. Shared by the result exports and
// the walkway drawings.
#pragma once

#include "GaitResults.h"
#include "TAcqui.h"

#include <QByteArray>

#include <cstdint>

namespace vt::walk {

struct WalkResults
{
    int32_t id = -1; // ID_Acq the results belong to; -1 none
    // The image stream they were computed from, shared: an acquisition that holds other
    // images (edited, or another row under the same number) is computed again.
    QByteArray stream;
    float pressureFactor = 0.0f;
    int pressureUnit = -1;
    WalkGeometry geometry;
    GaitSettings settings;
    TSxResults results;
};

// Columns, rows and cell pitch of a walk: whole mat rows, the columns following from the
// stored image size.
WalkGeometry geometryOfWalk(const TAcqui &acquisition);

// A lane of 64 columns cut out of the mat around one print: what a two-foot recording
// built from a walk holds, and what a walk drawn one foot at a time shows.
inline constexpr int kFootLaneColumns = 64;

// First column of a contact's lane: the print centred, at its start when it is longer,
// never before column 0.
int footLaneStart(const Contact &contact);

// Makes id the current acquisition unless it already is. False when it cannot be loaded.
bool makeCurrent(int32_t id);

// The gait results of acquisition (the current one or a copy of it), computed when the
// kept ones belong to another acquisition, other images or other units; nullptr for a static
// recording or a stream that does not hold its images (both logged on the debugger channel).
const WalkResults *gaitResultsOf(const TAcqui &acquisition);

// Loads id unless it is current, then its results; nullptr as above or when id cannot be
// loaded.
const WalkResults *gaitResultsOfId(int32_t id);

// Drops the kept results: the next request computes them again.
void forgetGaitResults();

} // namespace vt::walk

// Loading stored trials into the comparison slots and into the main stream.
#pragma once

#include "CentreOfGravity.h"
#include "PosturoState.h"

#include <cstdint>
#include <optional>

namespace vt::posturo {

// Reads trial id from Posturo (samples, frequency, duration, patient data) and computes
// its centre-of-gravity estimate. The samples are those storedShape(id) counts.
// nullopt when the table is closed or the row missing.
std::optional<LoadedTrial> readTrial(int32_t id);

// What a host can know of a stored trial before asking for its samples: the sample count
// VTNbImg gives (at most what its Data holds) and the frequency VTGetFreq gives.
struct StoredShape
{
    size_t samples = 0;
    int32_t frequencyHz = 0;
};

// The shape of stored trial id; nullopt when the table is closed or the row missing.
std::optional<StoredShape> storedShape(int32_t id);

// The shape a host sized its buffers from when it names trial id and the library answers
// from the stream of trial streamId (the same trial, or an earlier one when id is in no
// slot): that of id, else that of streamId, else empty. No copy into a caller's buffer
// goes beyond it.
StoredShape callerSizedShape(int32_t id, int32_t streamId);

// Solver of the centre-of-gravity estimate at load (the tridiagonal solve; the
// benchmarks compare it with the Gauss-Jordan inverse).
void setLoadSolver(CgSolver solver);

// Replaces every force-plate pair outside [-200, 200] mm (or not a number) by 0; returns
// the number of samples rewritten.
size_t validateSamples(std::vector<float> &samples);

// Loads trial id into the main stream (validated samples). False when it cannot be read.
bool loadMainStream(int32_t id);

// VTLoadMultiPost for the given identifiers (slotCount() of them): VT_OK or
// VT_ERR_TRIAL_NOT_LOADED. A slot that
// already holds its trial keeps it, unless reloadLoaded asks for a fresh read from the
// table (to filter the stored samples again rather than the filtered ones).
int32_t loadSlots(const int32_t *ids, bool reloadLoaded = false);

// The slot holding id, or nullptr.
const LoadedTrial *slotHolding(int32_t id);

} // namespace vt::posturo

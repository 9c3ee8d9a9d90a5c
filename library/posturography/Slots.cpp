/*
 * Turns rows of the Posturo table into trials in memory and keeps them in the comparison slots or
 * the main stream. readTrial does the decoding for both: it limits the sample count, reduces
 * coupled data to the force plate's pairs and computes the centre-of-gravity estimate. storedShape
 * gives the same count without decoding, so the two must use the same calculation. The module
 * state is shared with the drawing code, which looks trials up through slotHolding.
 */
#include "Slots.h"

#include "AcquisitionStore.h"
#include "CentreOfGravity.h"
#include "LibraryState.h"
#include "SampleCount.h"
#include "TrajectoryDrawing.h"
#include "veltra_results.h"

#include <cmath>
#include <cstring>

namespace vt::posturo {

namespace {
// TypeAcq of a coupled trial (four pairs per sample).
constexpr int32_t kCoupledTrialKind = 4;
// A force-plate coordinate beyond this is not a centre of pressure on the plate.
constexpr float kValidRangeMm = 200.0f;
// Read at each load; changing it leaves the estimates of trials already loaded as they are.
CgSolver g_loadSolver = CgSolver::Tridiagonal;
} // namespace

void setLoadSolver(CgSolver solver)
{
    g_loadSolver = solver;
}

// Packs the patient data without the samples. The flag is set when the situation starts with '1';
// an empty text is tested first because it has no character 0.
PosturoTrial LoadedTrial::trial() const
{
    PosturoTrial t;
    t.frequencyHz = frequencyHz;
    t.patientType = static_cast<uint8_t>(patientType & 0xFF);
    t.situationFlag = !situation.isEmpty() && situation.at(0) == QLatin1Char('1');
    t.shoeSize = shoeSize;
    t.heightCm = heightCm;
    return t;
}

PosturoState &posturoState()
{
    return moduleState<PosturoState>();
}

// Clears the trials and what refers to them; drawing options, drawing settings and the working
// streams stay.
void resetTrials()
{
    auto &ps = posturoState();
    for (auto &slot : ps.slots)
        slot = LoadedTrial{};
    ps.main = LoadedTrial{};
    ps.lastDrawnSample = 0;
    ps.multiIds = {};
}

// A count of 0 means all 8, and a larger one is cut to 8, so the result can index the slot array.
size_t slotCount()
{
    const size_t count = state().slots.count;
    return std::min(count == 0 ? kMaxSlots : count, kMaxSlots);
}

PosturoSettings currentSettings()
{
    PosturoSettings s;
    const auto &p = config().values.posturo;
    // The configuration holds fractions, the settings percentages: 0.55 becomes 55.
    s.footFractionPercent = p.cfPied * 100.0f;
    s.axisFractionPercent = p.axePied * 100.0f;
    s.cgHeightPercent = p.cgTaille * 100.0f;
    s.lengthUnitFactor = config().units.lengthFactor;
    return s;
}

// The stored trial id from the open Posturo table, or nothing.
static std::optional<PosturoRow> findTrialRow(int32_t id)
{
    AcquisitionTables *tables = openTables();
    if (id <= 0 || tables == nullptr || !tables->posturoOpen())
        return std::nullopt;
    return tables->findPosturo(id);
}

std::optional<LoadedTrial> readTrial(int32_t id)
{
    const auto row = findTrialRow(id);
    if (!row)
        return std::nullopt;
    LoadedTrial t;
    t.id = row->id;
    t.kind = row->kind;
    t.frequencyHz = row->frequencyHz;
    t.durationMs = row->durationMs;
    t.patientType = row->patientType;
    // Stored as text; anything that is not a number gives 0.
    t.shoeSize = row->shoeSize.trimmed().toInt();
    t.heightCm = row->heightCm.trimmed().toInt();
    t.normKey = row->normKey;
    t.codeType = row->codeType;
    t.situation = row->situation;
    // Only the samples the row's duration and frequency announce (VTNbImg's count): a
    // longer blob must not reach a buffer the host sized from that count.
    // A coupled trial holds four pairs per sample: the analysis takes the force plate's.
    const SampleLayout layout = row->kind == kCoupledTrialKind ? kCoupledLayout : kPosturoLayout;
    const auto perSample = static_cast<size_t>(layout.floatsPerSample);
    // The data size is passed as the bytes it would take with two floats per sample. A coupled
    // trial of 3200 bytes at eight floats per sample gives 3200 * 2 / 8 = 800, the size of 100
    // plain pairs.
    const auto count = static_cast<size_t>(storedSampleCount(
        row->durationMs, row->frequencyHz, row->data.size() * 2 / layout.floatsPerSample));
    std::vector<float> stored(count * perSample);
    // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
    // bytes.
    if (!stored.empty())
        std::memcpy(stored.data(), row->data.constData(), stored.size() * sizeof(float));
    const SampleStream samples(stored, layout);
    t.raw.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
        t.raw[2 * i] = samples.x(i);
        t.raw[2 * i + 1] = samples.y(i);
    }
    // Runs on the reduced pairs, hence the plain layout. The height goes in as metres: 170 cm
    // becomes 1.7.
    t.filtered = estimateCentreOfGravity(t.raw, kPosturoLayout, t.heightCm * 0.01,
                                         t.frequencyHz, g_loadSolver);
    return t;
}

std::optional<StoredShape> storedShape(int32_t id)
{
    const auto row = findTrialRow(id);
    if (!row)
        return std::nullopt;
    const int32_t floats = row->kind == kCoupledTrialKind ? kCoupledLayout.floatsPerSample
                                                          : kPosturoLayout.floatsPerSample;
    const int32_t count = storedSampleCount(row->durationMs, row->frequencyHz,
                                            row->data.size() * 2 / floats);
    return StoredShape{static_cast<size_t>(count), row->frequencyHz};
}

StoredShape callerSizedShape(int32_t id, int32_t streamId)
{
    if (auto shape = storedShape(id))
        return *shape;
    return storedShape(streamId).value_or(StoredShape{});
}

// Works on single coordinates: (250, 30) becomes (0, 30) and counts as one rewritten sample.
// Exactly 200 is kept, and an odd last float is left alone.
size_t validateSamples(std::vector<float> &samples)
{
    size_t rewritten = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        bool bad = false;
        for (size_t k = 0; k < 2; ++k) {
            float &v = samples[i + k];
            // The negated comparison also catches NaN, for which every ordered comparison is
            // false.
            if (!(std::fabs(v) <= kValidRangeMm)) {
                v = 0.0f;
                bad = true;
            }
        }
        rewritten += bad ? 1 : 0;
    }
    return rewritten;
}

// The main stream is replaced only after a successful read; on failure the earlier trial stays.
bool loadMainStream(int32_t id)
{
    auto trial = readTrial(id);
    if (!trial)
        return false;
    validateSamples(trial->raw);
    posturoState().main = std::move(*trial);
    return true;
}

// Stops at the first trial that cannot be read: the slots before it are already updated, that one
// is emptied, and those after it keep what they held.
int32_t loadSlots(const int32_t *ids, bool reloadLoaded)
{
    auto &ps = posturoState();
    for (size_t j = 0; j < slotCount(); ++j) {
        LoadedTrial &slot = ps.slots[j];
        if (ids[j] == slot.id && !reloadLoaded)
            continue;
        if (ids[j] == 0) {
            slot = LoadedTrial{};
            continue;
        }
        auto trial = readTrial(ids[j]);
        if (!trial) {
            // The slot must not keep a trial under another identifier.
            slot = LoadedTrial{};
            clearDrawingWindow();
            return VT_ERR_TRIAL_NOT_LOADED;
        }
        slot = std::move(*trial);
    }
    return VT_OK;
}

// Identifier 0 is refused because empty slots carry it and would match. The pointer leads into the
// shared state, so its content changes when the slot is reloaded.
const LoadedTrial *slotHolding(int32_t id)
{
    if (id == 0)
        return nullptr;
    for (size_t j = 0; j < slotCount(); ++j) {
        if (posturoState().slots[j].id == id)
            return &posturoState().slots[j];
    }
    return nullptr;
}

} // namespace vt::posturo

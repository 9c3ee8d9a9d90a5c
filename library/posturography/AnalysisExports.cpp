// Analysis exports on the comparison slots: VTCalculPost, VTSetFilterPost, VTSetParamFFT,
// VTGraphPost.
#include "FirFilter.h"
#include "Guard.h"
#include "LibraryState.h"
#include "ResultPosturo.h"
#include "Slots.h"
#include "TrajectoryDrawing.h"
#include "veltra.h"

#include <algorithm>
#include <cstring>

namespace vt::posturo {
namespace {

// Copies the analysis window of the slot holding id into the working streams; without
// such a slot the working streams keep what they hold.
void prepareWorkingStreams(int32_t id)
{
    auto &ps = posturoState();
    const LoadedTrial *slot = slotHolding(id);
    if (slot == nullptr)
        return;
    const WorkingStreams w = workingStreams(SampleStream(slot->raw), SampleStream(slot->filtered),
                                            ps.cut, slot->frequencyHz);
    ps.workRaw.assign(w.raw.floats().begin(), w.raw.floats().end());
    ps.workFiltered.assign(w.filtered.floats().begin(), w.filtered.floats().end());
    ps.workTrial = *slot;
    ps.workTrial.raw.clear();
    ps.workTrial.filtered.clear();
}

// Graph kinds whose series hold one value per sample of the window (the others have a
// fixed size: 961 counts or 37 points).
bool perSampleKind(uint8_t graphKind)
{
    switch (static_cast<GraphKind>(graphKind)) {
    case GraphKind::PositionHistogram:
    case GraphKind::MeanHistogram:
    case GraphKind::DirectionDiagram:
        return false;
    default:
        return true;
    }
}

ReferenceKind referenceKind(uint8_t kind)
{
    return kind <= 4 ? static_cast<ReferenceKind>(kind) : ReferenceKind::PolygonCentre;
}

TResultPosturo computation(uint8_t kind)
{
    const auto &ps = posturoState();
    // The filtered stream is only as long as the raw one (a short window in both).
    const size_t floats = std::min(ps.workRaw.size(), ps.workFiltered.size());
    TResultPosturo r(ps.workTrial.trial(), currentSettings(),
                     SampleStream(std::span<const float>(ps.workRaw)),
                     SampleStream(std::span<const float>(ps.workFiltered).subspan(0, floats)),
                     ps.spectrum);
    // Kind 4 refers to the mat lying on the force plate, when there is one.
    const ReferenceKind reference = referenceKind(kind);
    std::optional<PlateOnForcePlate> mat;
    if (reference == ReferenceKind::PressureMat && ps.matOnForcePlate)
        mat = ps.matOnForcePlate();
    r.setReferenceKind(reference, mat ? &*mat : nullptr);
    return r;
}

} // namespace
} // namespace vt::posturo

using namespace vt::posturo;

VT_API int32_t VTCalculPost(int32_t id, uint8_t referenceKind, float *stabilo, float *spectral)
{
    return vt::guardedInitialised("VTCalculPost", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        if (id == 0)
            return VT_ERR_BAD_ARGUMENT;
        prepareWorkingStreams(id);
        const TResultPosturo r = computation(referenceKind);
        // Entries that a pass does not compute keep what the caller's record held.
        StabiloRecord record{};
        if (stabilo != nullptr)
            std::memcpy(&record, stabilo, sizeof record);
        r.computeStabilo(record);
        if (stabilo != nullptr)
            std::memcpy(stabilo, &record, sizeof record);
        SpectralRecord spectrum{};
        if (spectral != nullptr)
            std::memcpy(&spectrum, spectral, sizeof spectrum);
        r.computeSpectral(spectrum);
        if (spectral != nullptr)
            std::memcpy(spectral, &spectrum, sizeof spectrum);
        return VT_OK;
    });
}

VT_API void VTSetFilterPost(const int32_t *ids, uint8_t filterKind)
{
    vt::guardedInitialisedVoid("VTSetFilterPost", [&] {
        if (ids == nullptr)
            return;
        if (loadSlots(ids, true) != VT_OK)
            return;
        // Kinds other than low-pass (1) and high-pass (2) leave the trials as stored.
        if (filterKind != 1 && filterKind != 2)
            return;
        for (size_t j = 0; j < slotCount(); ++j) {
            LoadedTrial &slot = posturoState().slots[j];
            // A frequency without taps leaves the trial unfiltered.
            if (slot.id != 0) {
                firFilterSamples(slot.raw, kPosturoLayout, static_cast<FilterKind>(filterKind),
                                 slot.frequencyHz);
            }
        }
    });
}

VT_API void VTSetParamFFT(uint8_t outputKind, uint8_t window)
{
    vt::guardedVoid("VTSetParamFFT", [&] {
        auto &options = posturoState().spectrum;
        if (outputKind <= 3)
            options.output = static_cast<SpectrumOutput>(outputKind);
        if (window <= 8)
            options.window = static_cast<SpectrumWindow>(window);
    });
}

VT_API int32_t VTGraphPost(int32_t id, uint8_t graphKind, uint8_t referenceKind, void *first,
                           void *second)
{
    return vt::guardedInitialised("VTGraphPost", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        if (id == 0 || graphKind > 8)
            return VT_ERR_BAD_ARGUMENT;
        prepareWorkingStreams(id);
        const auto &ps = posturoState();
        const TResultPosturo r = computation(referenceKind);
        const GraphOutput out = r.graph(static_cast<GraphKind>(graphKind));
        // The series of n values go into buffers the host sized for the window of the
        // stored trial: never more than that window holds.
        const StoredShape shape = callerSizedShape(id, ps.workTrial.id);
        const size_t windowSamples = analysisRange(ps.cut, shape.frequencyHz, shape.samples).count;
        auto copy = [&](void *to, const auto &values) {
            const size_t count = perSampleKind(graphKind) ? std::min(values.size(), windowSamples)
                                                          : values.size();
            if (to != nullptr && count > 0)
                std::memcpy(to, values.data(), count * sizeof(values[0]));
        };
        if (!out.firstCounts.empty()) {
            copy(first, out.firstCounts);
            copy(second, out.secondCounts);
        } else {
            copy(first, out.first);
            if (graphKind != 5)
                copy(second, out.second);
        }
        return VT_OK;
    });
}

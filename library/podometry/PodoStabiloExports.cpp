// Stabilometry of a stored pressure-plate sequence: VTResultPost, VTInstabilitePost.
#include "AcquisitionResults.h"
#include "AcquisitionStore.h"
#include "Config.h"
#include "Guard.h"
#include "ImageStream.h"
#include "PodoStabilometry.h"
#include "veltra.h"

#include <algorithm>

namespace vt::podo {
namespace {

// The area factor for mm²: the surface unit's factor is per cm², and 1 cm² = 100 mm².
double areaFactorMm2()
{
    // A factor of exactly 1 leaves areas in mm². Any other one is divided by 100: 0.155 per cm²
    // gives 0.00155 per mm².
    const float surface = config().units.surfaceFactor;
    return surface == 1.0f ? 1.0 : static_cast<double>(surface) / 100.0;
}

// Loads id unless it is current, and computes the stabilometry of its recorded images.
// VT_OK, or VT_ERR_RESULT_NOT_LOADABLE.
int32_t sequenceStabilometry(int32_t id, PodoStabilo *out, int16_t *kind)
{
    const TAcqui &current = currentAcquisition();
    // A zero or negative load result is a failure. After a successful one the requested sequence
    // is read back as the current acquisition.
    if (!(current.valid && current.id == id) && loadAcquisition(id) <= 0)
        return VT_ERR_RESULT_NOT_LOADABLE;
    TAcqui &a = currentAcquisition();
    const AcquisitionResults &results = acquisitionResults(a);
    // A negative imageCount must become 0 before the cast, or it would turn into a huge size and
    // let all results through. With 100 images and 102 results, the first 100 are used.
    const auto recorded =
        std::min<size_t>(static_cast<size_t>(std::max(a.imageCount, 0)), results.images.size());
    const CopPath path = copPath(std::span<const TResults>(results.images.data(), recorded),
                                 geometryOf(a), config().units.lengthFactor);
    *out = podoStabilometry(path, a.imagePeriodMs, areaFactorMm2());
    *kind = a.kind;
    return VT_OK;
}

} // namespace
} // namespace vt::podo

using namespace vt::podo;

VT_API int32_t VTResultPost(int32_t id, float *record)
{
    return vt::guardedInitialised("VTResultPost", VT_ERR_INTERNAL, [&]() -> int32_t {
        if (record == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        PodoStabilo s;
        int16_t kind = 0;
        if (int32_t rc = sequenceStabilometry(id, &s, &kind); rc != VT_OK)
            return rc;
        // Written on success only. The caller's array must hold the whole record, whose indices
        // run at least to 23.
        std::copy(s.record.begin(), s.record.end(), record);
        return VT_OK;
    });
}

VT_API int32_t VTInstabilitePost(int32_t id, VTSpeedList *speeds)
{
    return vt::guardedInitialised("VTInstabilitePost", VT_ERR_INTERNAL, [&]() -> int32_t {
        // A null array is accepted with a count of 0, which lets the host ask for the number of
        // speeds first.
        if (speeds == nullptr || speeds->count < 0
            || (speeds->speeds == nullptr && speeds->count > 0))
            return VT_ERR_BAD_ARGUMENT;
        PodoStabilo s;
        int16_t kind = 0;
        if (int32_t rc = sequenceStabilometry(id, &s, &kind); rc != VT_OK)
            return rc;
        // The kind is known only once the sequence is loaded, so this refusal comes after the
        // computation.
        if (kind != vt::kKindPositional)
            return VT_ERR_NOT_POSITIONAL;
        const auto steps = static_cast<int32_t>(s.stepSpeeds.size());
        // On entry count is the room in the array, on return the number available: room for 10
        // with 99 speeds copies 10 and answers 99.
        std::copy_n(s.stepSpeeds.begin(), std::min(steps, speeds->count), speeds->speeds);
        speeds->count = steps;
        return VT_OK;
    });
}

/*
 * Looks up entries of the constant tables by shoe size, situation flag, patient type or filter;
 * references and pointers it returns point into static tables, so they stay valid and are not to
 * be freed.
 */
#include "PosturoConstants.h"

#include <algorithm>

namespace vt::posturo {

const ShoeSizeRow &shoeSizeRow(int32_t shoeSize)
{
    const int32_t clamped = std::clamp(shoeSize, kSmallestShoeSize, kLargestShoeSize);
    // Indexing works because the rows rise by one size from 27: size 42 is row 15.
    return kShoeSizes[static_cast<size_t>(clamped - kSmallestShoeSize)];
}

const LfsConstants &lfsConstants(bool situationFlag, uint8_t patientType)
{
    if (patientType != 0)
        return situationFlag ? kLfsSituationSetTyped : kLfsSituationClearTyped;
    return situationFlag ? kLfsSituationSetType0 : kLfsSituationClearType0;
}

const VfyPolynomial &vfyPolynomial(bool situationFlag)
{
    return situationFlag ? kVfySituationSet : kVfySituationClear;
}

const FirTapSet *firTapSet(FilterKind kind, int32_t frequencyHz)
{
    for (const FirTapSet &set : kFirTapSets) {
        if (set.kind == kind && set.frequencyHz == frequencyHz)
            return &set;
    }
    return nullptr;
}

std::array<double, kFirTapCount> expandTaps(const FirTapSet &set)
{
    std::array<double, kFirTapCount> taps{};
    for (size_t i = 0; i < set.halfTaps.size(); ++i) {
        taps[i] = set.halfTaps[i];
        // At i = 10 both writes hit the middle tap, its own mirror.
        taps[kFirTapCount - 1 - i] = set.halfTaps[i];
    }
    return taps;
}

} // namespace vt::posturo

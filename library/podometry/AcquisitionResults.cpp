/*
 * Turns the image stream of an acquisition into one result per image, then scales the pressures
 * with the sum of the heaviest recorded image. One result set is kept in module state with the
 * inputs it came from. acquisitionResults() compares those inputs with the acquisition it is given
 * and recomputes on a difference; computeAcquisitionResults() replaces the set unconditionally.
 * Foot recognition reads the images directly and leaves the kept set alone.
 */
#include "AcquisitionResults.h"

#include "Config.h"
#include "ImageStream.h"
#include "Modules.h"

#include <algorithm>

namespace vt::podo {

namespace {

struct ResultsState : ModuleState
{
    AcquisitionResults results;
    // Another application folder holds other acquisitions.
    void relocated() override { results = AcquisitionResults{}; }
};

AcquisitionResults &kept()
{
    return moduleState<ResultsState>().results;
}

// The stream is compared by address and size, not byte by byte. That suffices because imagesSource
// shares the buffer: while it holds a reference the address cannot be reused, and a write through
// the acquisition's own array detaches to a new one.
bool sameSource(const AcquisitionResults &r, const TAcqui &a, float pressureFactor)
{
    const ImageGeometry g = geometryOf(a);
    return r.acquisitionId == a.id && r.kind == a.kind && r.recordedImages == a.imageCount &&
           r.imagesSource.constData() == a.images.constData() &&
           r.imagesSource.size() == a.images.size() && r.weightKg == a.weight &&
           r.threshold == a.noiseThreshold && r.pressureFactor == pressureFactor &&
           r.geometry.columns == g.columns && r.geometry.rows == g.rows &&
           r.geometry.pitch1Mm == g.pitch1Mm && r.geometry.pitch2Mm == g.pitch2Mm;
}

float currentPressureFactor()
{
    return config().units.pressureFactor;
}

} // namespace

ImageGeometry geometryOf(const TAcqui &acquisition)
{
    ImageGeometry g;
    g.columns = acquisition.plate.columns;
    g.rows = acquisition.plate.rows;
    g.pitch1Mm = acquisition.plate.cellWidthMm;
    g.pitch2Mm = acquisition.plate.cellHeightMm;
    return g;
}

int32_t imagesAvailable(const TAcqui &a)
{
    const ImageGeometry g = geometryOf(a);
    if (a.imageSize <= 0 || g.cellCount() != a.imageSize)
        return 0;
    // The division drops an incomplete last image: 2500 bytes at 1000 per image give 2.
    const int64_t inStream = a.images.size() / a.imageSize;
    const int64_t declared = imagesInStream(a.kind, a.imageCount);
    return static_cast<int32_t>(std::max<int64_t>(0, std::min(inStream, declared)));
}

ImageView imageOf(const TAcqui &a, int32_t index)
{
    ImageView view;
    view.geometry = geometryOf(a);
    if (index >= 0 && index < imagesAvailable(a)) {
        view.cells = reinterpret_cast<const uint8_t *>(a.images.constData()) +
                     static_cast<std::size_t>(index) * static_cast<std::size_t>(a.imageSize);
    }
    return view;
}

const AcquisitionResults &computeAcquisitionResults(TAcqui &a)
{
    AcquisitionResults r;
    r.acquisitionId = a.id;
    r.kind = a.kind;
    r.recordedImages = a.imageCount;
    r.imagesSource = a.images;
    r.weightKg = a.weight;
    r.threshold = a.noiseThreshold;
    r.geometry = geometryOf(a);
    r.pressureFactor = currentPressureFactor();

    const LoadSettings load{a.weight, a.noiseThreshold};
    const int32_t available = imagesAvailable(a);
    r.images.reserve(static_cast<std::size_t>(available));
    for (int32_t i = 0; i < available; ++i)
        r.images.push_back(imageResult(imageOf(a, i), load));

    // The heaviest recorded image carries the whole weight; the maximum images, cell by
    // cell maxima of several images, carry no real load.
    const int32_t recorded = std::min(available, std::max(a.imageCount, 0));
    for (int32_t i = 0; i < recorded; ++i) {
        // The strict comparison keeps the first of equal sums and leaves heaviestImage at -1 when
        // no sum is above zero.
        if (r.images[std::size_t(i)].sum > r.largestSum) {
            r.largestSum = r.images[std::size_t(i)].sum;
            r.heaviestImage = i;
        }
    }
    r.loadScale = r.largestSum > 0 ? a.weight / float(r.largestSum) : 0.0f;
    // A second pass, since the largest sum is known only once the recorded images have their
    // results.
    for (TResults &image : r.images)
        scalePressures(image, r.largestSum, r.pressureFactor);

    // Callers get a reference to the kept set, so the next computation changes what they read
    // through it.
    AcquisitionResults &target = kept();
    target = std::move(r);
    return target;
}

const AcquisitionResults &acquisitionResults(TAcqui &a)
{
    const AcquisitionResults &r = kept();
    if (sameSource(r, a, currentPressureFactor()))
        return r;
    return computeAcquisitionResults(a);
}

int recogniseFoot(const TAcqui &a, int32_t imageIndex)
{
    const ImageView image = imageOf(a, imageIndex);
    if (image.cells == nullptr)
        return kFootNone;
    return podo::recogniseFoot(image, wholeImage(image.geometry), a.noiseThreshold);
}

int recogniseFoot(const TAcqui &a)
{
    // With 40 recorded images at indices 0 to 39, index 40 is the first maximum image.
    const bool dynamic = a.kind == kKindDynamic && imagesAvailable(a) > a.imageCount;
    return recogniseFoot(a, dynamic ? a.imageCount : 0);
}

} // namespace vt::podo

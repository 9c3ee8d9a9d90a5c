// The podometric results of the current acquisition: one result per image of its stream
// (the maximum images included), the heaviest image, its load and the load scale. The
// acquisition engine computes them after every acquisition or step; the result exports
// read them, and they are computed again whenever the acquisition they were made from is
// no longer the current one (another load, other images, weight, threshold or unit).
#pragma once

#include "PodoResults.h"
#include "TAcqui.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace vt::podo {

struct AcquisitionResults
{
    // One per image of the stream, recorded images first, then the maximum images.
    // Pressures are in the pressure unit selected when they were computed (g/cm² × k).
    std::vector<TResults> images;
    int32_t recordedImages = 0;  // N
    int32_t heaviestImage = -1;  // index (from 0) of the recorded image with the largest sum
    int64_t largestSum = 0;      // its sum of loaded values: the load of the whole weight
    float loadScale = 0.0f;      // kg per value unit: weight / largest sum (0 without load)
    float pressureFactor = 1.0f; // k of the pressure unit applied to the pressures

    // What they were computed from.
    int32_t acquisitionId = -1;
    int16_t kind = 0;
    QByteArray imagesSource; // shares the stream's data: any change to it detaches
    float weightKg = 0.0f;
    uint8_t threshold = 0;
    ImageGeometry geometry;
};

// The plate geometry of an acquisition (columns, rows and cell pitches of its plate).
ImageGeometry geometryOf(const TAcqui &acquisition);

// Number of whole images the stream holds, up to those its kind declares.
int32_t imagesAvailable(const TAcqui &acquisition);

// A view of image index (from 0) of the stream; cells null when it is outside.
ImageView imageOf(const TAcqui &acquisition, int32_t index);

// Computes the results of every image of the acquisition's stream with its weight and
// noise threshold, the heaviest image, the largest image sum and the load scale, scales
// the pressures into g/cm² times the current pressure unit's factor, and keeps them as
// the results of the current acquisition. Images that do not fit the plate give no result.
const AcquisitionResults &computeAcquisitionResults(TAcqui &acquisition);

// The kept results when they were made from this acquisition as it stands, otherwise
// computed again.
const AcquisitionResults &acquisitionResults(TAcqui &acquisition);

// Left (1) or right (2) foot on image index (from 0) of the acquisition; 0 when the image
// holds no footprint or does not exist. Without an index: the first half's maximum image
// of a dynamic recording (a step), else the first image.
int recogniseFoot(const TAcqui &acquisition, int32_t imageIndex);
int recogniseFoot(const TAcqui &acquisition);

} // namespace vt::podo

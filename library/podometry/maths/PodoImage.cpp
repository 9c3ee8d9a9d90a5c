/*
 * Counts cells strictly above the threshold, cell 0 included; the view's cells must cover its
 * geometry.
 */
#include "PodoImage.h"

namespace vt::podo {

int loadedCells(const ImageView &image, uint8_t threshold)
{
    int count = 0;
    const int total = image.geometry.cellCount();
    for (int i = 0; i < total; ++i) {
        if (image.cells[i] > threshold)
            ++count;
    }
    return count;
}

} // namespace vt::podo

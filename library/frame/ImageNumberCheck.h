// The check of an image (or sample) number asked of an export that draws or computes one
// image of the current acquisition or trial, and the messages it shows. The messages are
// diagnostics in the form hosts have always parsed: English labels padded to one column,
// a line feed before each carriage return.
#pragma once

#include <QString>

#include <cstdint>

namespace vt {

// "Invalid img nr : " or "Acqui not loaded : " (head) with the number asked, the export,
// the acquisition's identifier, kind and image count. wideLabels pads the labels of the
// "not loaded" form.
QString imageNumberMessage(const QString &head, const char *exportName, int32_t number, int32_t id,
                           int32_t kind, int32_t imageCount, bool wideLabels);

// The number to use for number (from 1) among imageCount images: number itself, or 1
// after the "Invalid img nr" message when it is 0 or above imageCount.
int32_t checkImageNumber(const char *exportName, int32_t number, int32_t id, int32_t kind,
                         int32_t imageCount);

// Shows the "Acqui not loaded" message.
void showNotLoaded(const char *exportName, int32_t number, int32_t id, int32_t kind,
                   int32_t imageCount);

} // namespace vt

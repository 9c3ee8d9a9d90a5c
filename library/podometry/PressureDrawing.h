// Pressure images drawn into the host's drawing window (VTInitDraw), with the renderer of
// PressureRenderer.h and the library's drawing settings: the resolution factor of the
// display-mode byte (VTConfig options 1, 2 and 25: factor 2, 4, 8; none: 1), the dot style
// the host sets (VTSetDrawStyle), the zoom percent and pan of the current acquisition
// (VTSetConfiguration keys 41 and 42), the zoom factor of the last trajectory drawing
// (VTDrawCG), the plate's noise threshold and colour classes, and the palette.
#pragma once

#include "PressureRenderer.h"
#include "TAcqui.h"

#include <QRect>

#include <cstdint>

class QWidget;

namespace vt::podo {

// Dot style of the image drawings, set by the host; library-wide.
struct DrawStyle
{
    DotShape shape = DotShape::Rectangle;
    int minimumDotPx = 1;
    bool ghost = false;
    bool singleColour = false;
};

// VTSetDrawStyle: shape 0 rectangle, 1 ellipse; minimum dot half-size 0..kMaxMinimumDotPx
// pixels. VT_OK, or VT_ERR_BAD_ARGUMENT (nothing changes) for any other value.
inline constexpr int kMaxMinimumDotPx = 64;
int32_t setDrawStyle(uint8_t shape, int32_t minimumDotPx, uint8_t ghost, uint8_t singleColour);
DrawStyle drawStyle();

// The resolution factor of the display-mode byte: 1, 2, 4 or 8.
int resolutionFactorOfDisplay();

// The renderer settings for an image of the plate type with the threshold, from the
// library-wide settings above and the current acquisition's zoom and pan.
RenderSettings currentRenderSettings(int plateType, uint8_t threshold);

// The rectangle of the drawing window that pictures fill: the one VTInitDraw gave, or the
// whole window when that is empty.
QRect drawingTargetRect(QWidget *window);

// Draws one live image of the plate (the acquisition preview; columns x rows cells of the
// plate description) into the drawing window. False, nothing drawn, when there is no
// drawing window or no image.
bool drawLiveImage(const uint8_t *cells, const PlateDescription &plate, uint8_t threshold);

// Draws image index (counted from 0 in the image stream) of the current acquisition
// into the drawing window, the silhouette from image silhouetteIndex (-1: the image
// itself). False when there is no window or the stream does not hold the image. Also
// used to play an acquisition's images back after recording.
bool drawAcquisitionImage(int index, int silhouetteIndex = -1);

// Which image of the stream VTDraw draws for an image number (from 1) and a part (1 left
// foot, 2 right foot, other whole), and the silhouette under it; both counted from 0.
struct ImageChoice
{
    int image = 0;
    int silhouette = 0;
};
ImageChoice chooseImage(const TAcqui &acquisition, int32_t number, uint8_t part);

// Drawing option bits of VTDraw and the multi-image drawings.
inline constexpr int32_t kOptionFootGeometry = 0x0001;

// VTDraw.
int32_t drawImage(int32_t id, int32_t number, uint8_t part, int32_t option);

// Most images side by side in one multi-image drawing.
inline constexpr int32_t kMaxMultiImages = 16;
// Largest picture VTDrawMultiSave writes, pixels each way.
inline constexpr int32_t kMaxPicturePx = 8192;

// VTDrawMulti: count images (numbers from 1, parts as VTDraw; parts may be null: whole)
// of acquisition id side by side in the drawing window.
int32_t drawMulti(int32_t id, const int32_t *numbers, const uint8_t *parts, int32_t count,
                  int32_t option);

// VTDrawMultiSave: the same picture, width x height pixels in the printing palette,
// written to file (".png" PNG, ".bmp" BMP, any other name JPEG).
int32_t drawMultiSave(int32_t id, const int32_t *numbers, const uint8_t *parts,
                      int32_t count, int32_t option, int32_t width, int32_t height,
                      const char *file);

// VTDrawStepDyn: image number of acquisition id over its foot's maximum image, with the
// path of the centre of pressure from the foot's first image to this one.
int32_t drawStepDyn(int32_t id, int32_t number, int32_t option);

} // namespace vt::podo

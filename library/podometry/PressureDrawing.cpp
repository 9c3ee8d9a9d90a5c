#include "PressureDrawing.h"

#include "AcquisitionStore.h"
#include "ImageNumberCheck.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "PosturoState.h"
#include "ResolutionDoubling.h"
#include "WindowBinding.h"

#include <QPainter>
#include <QWidget>

namespace vt::podo {

namespace {

constexpr const char *kDrawFunction = "VTDraw";

enum Part : uint8_t { kLeftFoot = 1, kRightFoot = 2 };

// What the image drawing keeps between calls.
struct DrawState : ModuleState
{
    DrawStyle style;
    int lastPanPx = 0;           // pan of the last drawing (walkway steps keep it)
    int32_t drawingOption = 0;   // of the last VTDraw
};

DrawState &drawState()
{
    return moduleState<DrawState>();
}

QColor backgroundColour()
{
    const uint32_t c = colors::color(colors::kBackground);
    return QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c));
}

// Cells of image index of the acquisition's stream, or null when the stream is shorter.
const uint8_t *imageCells(const TAcqui &a, int index)
{
    if (index < 0 || a.imageSize <= 0)
        return nullptr;
    const int64_t begin = static_cast<int64_t>(index) * a.imageSize;
    if (begin + a.imageSize > a.images.size())
        return nullptr;
    return reinterpret_cast<const uint8_t *>(a.images.constData() + begin);
}

PressureImage pressureImageOf(const TAcqui &a, int index)
{
    PressureImage image;
    image.cells = imageCells(a, index);
    image.columns = a.plate.columns;
    image.rows = a.plate.rows;
    // A walkway stream holds whole plate rows; its width follows from the stored size.
    if (image.rows > 0 && a.imageSize != image.columns * image.rows)
        image.columns = a.imageSize % image.rows == 0 ? a.imageSize / image.rows : 0;
    return image;
}

bool paintIntoWindow(const PressureImage &image, const PressureImage *silhouette,
                     const RenderSettings &settings)
{
    QWidget *window = drawingWindow();
    if (window == nullptr || !image.isValid())
        return false;
    const QRect rect = drawingTargetRect(window);
    drawInWindow(window, [&](QPainter &p) {
        paintPressureImage(p, rect, image, silhouette, settings);
    });
    drawState().lastPanPx = panOf(settings);
    return true;
}

// The image-number check of the drawing exports refuses: nothing is drawn.
int32_t invalidNumber(int32_t number, int32_t id, const TAcqui &a)
{
    showError(imageNumberMessage(QStringLiteral("Invalid img nr : "), kDrawFunction, number, id,
                                 a.kind, a.imageCount, false));
    return VT_ERR_BAD_IMAGE_NUMBER;
}

} // namespace

int32_t setDrawStyle(uint8_t shape, int32_t minimumDotPx, uint8_t ghost, uint8_t singleColour)
{
    if (shape > static_cast<uint8_t>(DotShape::Ellipse) || minimumDotPx < 0
        || minimumDotPx > kMaxMinimumDotPx)
        return VT_ERR_BAD_ARGUMENT;
    DrawStyle &s = drawState().style;
    s.shape = static_cast<DotShape>(shape);
    s.minimumDotPx = minimumDotPx;
    s.ghost = ghost != 0;
    s.singleColour = singleColour != 0;
    return VT_OK;
}

DrawStyle drawStyle()
{
    return drawState().style;
}

int resolutionFactorOfDisplay()
{
    const int mode = config().display.displayMode;
    return doublingsForFactor(mode) > 0 ? mode : 1;
}

RenderSettings currentRenderSettings(int plateType, uint8_t threshold)
{
    const DrawStyle &style = drawState().style;
    const TAcqui &a = currentAcquisition();
    RenderSettings s;
    s.resolutionFactor = resolutionFactorOfDisplay();
    s.shape = style.shape;
    s.minimumDotPx = style.minimumDotPx;
    s.ghost = style.ghost;
    s.singleColour = style.singleColour;
    s.zoomPercent = a.zoomPercent;
    s.offsetXPx = a.panX;
    s.offsetYPx = a.panY;
    s.zoomFactor = posturo::posturoState().drawSettings.zoom;
    s.threshold = threshold;
    s.plateType = plateType;
    s.palette = colors::palette();
    return s;
}

QRect drawingTargetRect(QWidget *window)
{
    const QRect r = drawingRect();
    if (r.isValid() && !r.isEmpty())
        return r;
    return window != nullptr ? QRect(QPoint(0, 0), window->size()) : QRect();
}

bool drawLiveImage(const uint8_t *cells, const PlateDescription &plate, uint8_t threshold)
{
    PressureImage image{cells, plate.columns, plate.rows};
    return paintIntoWindow(image, nullptr, currentRenderSettings(plate.typeNumber, threshold));
}

bool drawAcquisitionImage(int index, int silhouetteIndex)
{
    const TAcqui &a = currentAcquisition();
    const PressureImage image = pressureImageOf(a, index);
    const PressureImage silhouette = pressureImageOf(a, silhouetteIndex);
    RenderSettings s = currentRenderSettings(a.plate.typeNumber, a.noiseThreshold);
    if (a.kind == kKindSteps) {
        // Walkway steps are placed without offsets or zoom, at the pan of the last drawing.
        s.plainPlacement = true;
        s.keptPanPx = drawState().lastPanPx;
    }
    return paintIntoWindow(image, silhouetteIndex >= 0 ? &silhouette : nullptr, s);
}

ImageChoice chooseImage(const TAcqui &a, int32_t number, uint8_t part)
{
    ImageChoice choice;
    if (a.kind == kKindStatic)
        return choice;
    choice.image = number - 1;
    choice.silhouette = choice.image;
    if (a.kind != kKindDynamic)
        return choice;
    // Two feet: images 1 .. N/2 are the left foot, N/2 + 1 .. N the right foot, then each
    // foot's maximum image.
    const int32_t n = a.imageCount;
    const int32_t half = n / 2;
    const int32_t summary = part == kLeftFoot ? n : n + 1;
    if (number > half)
        choice.image = summary;
    else if (part == kRightFoot)
        choice.image = half + number - 1;
    choice.silhouette = summary;
    return choice;
}

int32_t drawImage(int32_t id, int32_t number, uint8_t part, int32_t option)
{
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    TAcqui &a = currentAcquisition();
    if (id > 0 && id != a.id && loadAcquisition(id) <= 0) {
        eraseWindow(window, backgroundColour(), drawingTargetRect(window));
        return VT_ERR_ACQUISITION_NOT_LOADED;
    }
    if (a.id <= 0 || !a.valid || a.imageSize <= 0) {
        showNotLoaded(kDrawFunction, number, id, a.kind, a.imageCount);
        return VT_ERR_BAD_IMAGE_NUMBER;
    }
    if (a.kind == kKindSteps) {
        // The walkway's stream ends with its maximum image, which may be drawn too.
        if (number < 1 || imageCells(a, number - 1) == nullptr) {
            logLine(QStringLiteral("no img invalid"));
            return VT_NO_STEP_IMAGE;
        }
    } else if (number < 1 || number > a.imageCount) {
        return invalidNumber(number, id, a);
    }
    a.footSelection = part;
    a.currentImage = number;
    drawState().drawingOption = option;
    switch (a.kind) {
    case kKindStatic:
    case kKindDynamic:
    case kKindPositional:
    case kKindCoupled:
    case kKindSteps: {
        const ImageChoice choice = chooseImage(a, number, part);
        if (imageCells(a, choice.image) == nullptr)
            return invalidNumber(number, id, a);
        drawAcquisitionImage(choice.image, choice.silhouette);
        return VT_OK;
    }
    default:
        return VT_OK;
    }
}

} // namespace vt::podo

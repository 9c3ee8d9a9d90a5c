/*
 * Turns a drawing request into positions in the acquisition's image stream and paints those
 * images, into the host's window or a picture file. Requests that carry an acquisition id keep one
 * order: load the acquisition, check the number, find the image and its silhouette, then build the
 * settings and paint. The settings come after the load because they read the threshold, zoom and
 * pan of the acquisition that is current by then. DrawState outlives the calls: its style feeds
 * every drawing, and the pan left by one window drawing is where the next walkway step is placed.
 */
#include "PressureDrawing.h"

#include "AcquisitionStore.h"
#include "ImageNumberCheck.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "PodoResults.h"
#include "PosturoState.h"
#include "PressureOverlay.h"
#include "QtHost.h"
#include "ResolutionDoubling.h"
#include "WindowBinding.h"

#include <QFileInfo>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vt::podo {

namespace {

constexpr const char *kDrawFunction = "VTDraw";
constexpr const char *kMultiFunction = "VTDrawMulti";
constexpr const char *kMultiSaveFunction = "VTDrawMultiSave";
constexpr const char *kStepFunction = "VTDrawStepDyn";

constexpr int kPathPenPx = 2;
constexpr int kCrossColour = 37; // the palette's red 2-pixel pen
// Each arm is 5 pixels long, so the cross spans 10 pixels at any zoom.
constexpr double kCrossHalfPx = 5.0;

// What the image drawing keeps between calls.
struct DrawState : ModuleState
{
    // Written by setDrawStyle and read when settings are built, so a change shows from the next
    // drawing on.
    DrawStyle style;
    // Window drawings store it after painting; drawMultiSave does not, so saving a file leaves the
    // placement on screen as it was.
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
    // A negative index is an accepted way to say "no image": drawAcquisitionImage passes -1
    // through here when it has no silhouette.
    if (index < 0 || a.imageSize <= 0)
        return nullptr;
    // The product is formed in 64 bits, so a large index times the image size does not overflow an
    // int.
    const int64_t begin = static_cast<int64_t>(index) * a.imageSize;
    // The whole image must fit. With 100-byte images in a 250-byte stream, index 1 ends at 200 and
    // is given, while index 2 would end at 300 and gives null.
    if (begin + a.imageSize > a.images.size())
        return nullptr;
    // The pointer goes straight into the stream's bytes without a copy, so it must not be kept
    // once the acquisition is reloaded or its stream changed.
    return reinterpret_cast<const uint8_t *>(a.images.constData() + begin);
}

// An index outside the stream still gives an image with a size, but with null cells; callers have
// to test it before they rely on it.
PressureImage pressureImageOf(const TAcqui &a, int index)
{
    // For example, 32 rows and a stored size of 3200 give 100 columns, whatever width the plate
    // states. A size that is not a multiple of the rows gives 0 columns.
    PressureImage image;
    image.cells = imageCells(a, index);
    image.columns = a.plate.columns;
    image.rows = a.plate.rows;
    // A walkway stream holds whole plate rows; its width follows from the stored size.
    if (image.rows > 0 && a.imageSize != image.columns * image.rows)
        image.columns = a.imageSize % image.rows == 0 ? a.imageSize / image.rows : 0;
    return image;
}

// A null silhouette means that none was given. On false, neither the window nor the kept pan has
// changed.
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
int32_t invalidNumber(const char *exportName, int32_t number, int32_t id, const TAcqui &a)
{
    showError(imageNumberMessage(QStringLiteral("Invalid img nr : "), exportName, number, id,
                                 a.kind, a.imageCount, false));
    return VT_ERR_BAD_IMAGE_NUMBER;
}

// Settings for a stored image: the threshold is the one kept with the acquisition, where a live
// image uses the one its caller passes.
RenderSettings settingsFor(const TAcqui &a)
{
    RenderSettings s = currentRenderSettings(a.plate.typeNumber, a.noiseThreshold);
    if (a.kind == kKindSteps) {
        // Walkway steps are placed without offsets or zoom, at the pan of the last drawing.
        s.plainPlacement = true;
        // This closes a loop: the pan read here goes into the settings, and the drawing stores
        // panOf of those settings again for the next step.
        s.keptPanPx = drawState().lastPanPx;
    }
    return s;
}

// For any other kind the window exports return VT_OK without painting an image, so a new kind
// shows nothing until it is added here.
bool isDrawnKind(int kind)
{
    return kind == kKindStatic || kind == kKindDynamic || kind == kKindPositional
           || kind == kKindCoupled || kind == kKindSteps;
}

// Loads acquisition id when it is not the current one (0: the current one). VT_OK, or
// the failure: a row that cannot be loaded clears the window (when there is one).
int32_t loadForDrawing(int32_t id, QWidget *window, const char *exportName, int32_t number)
{
    // This reference is read again after loadAcquisition, so the loaded data is expected in this
    // same object.
    TAcqui &a = currentAcquisition();
    // An id of 0 or below, or the id already current, skips the load and goes on with what is in
    // memory.
    if (id > 0 && id != a.id && loadAcquisition(id) <= 0) {
        // drawMultiSave passes a null window, so a failed load there leaves the screen alone.
        if (window != nullptr)
            eraseWindow(window, backgroundColour(), drawingTargetRect(window));
        return VT_ERR_ACQUISITION_NOT_LOADED;
    }
    // Also reached when nothing was loaded, for instance id 0 before any acquisition. A positive
    // image size is needed because positions in the stream are multiples of it.
    if (a.id <= 0 || !a.valid || a.imageSize <= 0) {
        showNotLoaded(exportName, number, id, a.kind, a.imageCount);
        return VT_ERR_BAD_IMAGE_NUMBER;
    }
    return VT_OK;
}

// The image-number check: numbers 1 .. N, and for walkway steps their maximum image too
// (outside: logged, VT_NO_STEP_IMAGE).
int32_t checkNumber(const char *exportName, const TAcqui &a, int32_t id, int32_t number)
{
    // Steps are limited by the stream and not by imageCount. With 10 recorded images, number 11
    // reads index 10 and passes if the stream holds it; for the other kinds 11 is refused.
    if (a.kind == kKindSteps) {
        if (number < 1 || imageCells(a, number - 1) == nullptr) {
            logLine(QStringLiteral("no img invalid"));
            return VT_NO_STEP_IMAGE;
        }
        return VT_OK;
    }
    if (number < 1 || number > a.imageCount)
        return invalidNumber(exportName, number, id, a);
    return VT_OK;
}

// The image of a checked number; refused when the stream does not hold it.
int32_t resolveImage(const char *exportName, const TAcqui &a, int32_t id, int32_t number,
                     uint8_t part, ImageChoice *choice)
{
    *choice = chooseImage(a, number, part);
    // The test is on the index that will be read, since chooseImage may map the number elsewhere.
    // A missing silhouette is not refused; its cells are just null.
    if (imageCells(a, choice->image) == nullptr)
        return invalidNumber(exportName, number, id, a);
    return VT_OK;
}

// Checks every number before anything is painted, so one bad number refuses the whole picture. On
// VT_OK, choices holds count entries in the order of numbers. Callers must have made sure that
// count is at least 1, because numbers[0] is read first.
int32_t prepareMulti(const char *exportName, int32_t id, QWidget *window,
                     const int32_t *numbers, const uint8_t *parts, int32_t count,
                     std::vector<ImageChoice> *choices)
{
    if (const int32_t rc = loadForDrawing(id, window, exportName, numbers[0]); rc != VT_OK)
        return rc;
    const TAcqui &a = currentAcquisition();
    for (int32_t i = 0; i < count; ++i) {
        if (const int32_t rc = checkNumber(exportName, a, id, numbers[i]); rc != VT_OK)
            return rc;
        // For kinds that are not drawn the default choice is stored unresolved, and
        // paintSideBySide returns before using it.
        ImageChoice choice;
        if (isDrawnKind(a.kind)) {
            const uint8_t part = parts != nullptr ? parts[i] : 0;
            if (const int32_t rc = resolveImage(exportName, a, id, numbers[i], part, &choice);
                rc != VT_OK)
                return rc;
        }
        choices->push_back(choice);
    }
    return VT_OK;
}

// The size comes from the image and not from the plate, so a walkway image keeps its derived
// width; only the cell pitch is the plate's.
ImageView viewOf(const TAcqui &a, const PressureImage &image)
{
    ImageView view;
    view.cells = image.cells;
    view.geometry.columns = image.columns;
    view.geometry.rows = image.rows;
    view.geometry.pitch1Mm = a.plate.cellWidthMm;
    view.geometry.pitch2Mm = a.plate.cellHeightMm;
    return view;
}

LengthUnit lengthUnit()
{
    const auto &units = config().units;
    return {units.lengthFactor, units.lengthLabel};
}

// The foot of an image for the overlay: each image of a two-foot recording holds one.
int overlayPart(const TAcqui &a, int imageIndex, uint8_t part)
{
    if (a.kind == kKindDynamic)
        return footOfImage(imageIndex, a.imageCount);
    return part;
}

// The overlay is painted second, with the same rectangle and settings, so that its lines fall on
// the cells they measure.
void paintChoice(QPainter &p, const QRect &rect, const TAcqui &a, const ImageChoice &choice,
                 uint8_t part, int32_t option, const RenderSettings &settings)
{
    const PressureImage image = pressureImageOf(a, choice.image);
    const PressureImage silhouette = pressureImageOf(a, choice.silhouette);
    paintPressureImage(p, rect, image, &silhouette, settings);
    if (option & kOptionFootGeometry)
        paintFootGeometry(p, rect, viewOf(a, image), settings,
                          overlayPart(a, choice.image, part), lengthUnit());
}

// Equal columns of the rectangle, one image each, left to right; nothing for the kinds
// that are not drawn.
void paintSideBySide(QPainter &p, const QRect &rect, const TAcqui &a,
                     const std::vector<ImageChoice> &choices, const uint8_t *parts,
                     int32_t option, const RenderSettings &settings)
{
    // Filling comes before the kind test, so a kind that is not drawn leaves plain background
    // instead of the previous picture. The colour is taken from the settings because drawMultiSave
    // puts the printing palette there.
    p.fillRect(rect, QColor::fromRgb(colors::redOf(settings.palette[colors::kBackground]),
                                     colors::greenOf(settings.palette[colors::kBackground]),
                                     colors::blueOf(settings.palette[colors::kBackground])));
    if (!isDrawnKind(a.kind))
        return;
    const auto count = static_cast<int>(choices.size());
    for (int i = 0; i < count; ++i) {
        // Each right edge is computed like the next left edge, so rounding leaves no gap. A width
        // of 100 for 3 images gives edges 0, 33, 66 and 100, the last column being one pixel
        // wider.
        const int left = rect.left() + rect.width() * i / count;
        const int right = rect.left() + rect.width() * (i + 1) / count;
        const QRect cell(left, rect.top(), right - left, rect.height());
        paintChoice(p, cell, a, choices[static_cast<std::size_t>(i)],
                    parts != nullptr ? parts[i] : 0, option, settings);
    }
}

// The images of one foot's step: from its first image to the one shown, drawn over the
// foot's maximum image.
struct StepSequence
{
    // The three indexes count from 0 in the stream; the path starts at first and ends at image.
    int first = 0;
    int image = 0;
    int silhouette = 0;
    int foot = 0; // kFootLeft, kFootRight, or 0 for a whole-plate recording
};

StepSequence stepSequenceOf(const TAcqui &a, int32_t number)
{
    // A static recording keeps the zeros: image 0 over itself, with a path of one point at most.
    StepSequence step;
    if (a.kind == kKindStatic)
        return step;
    step.image = number - 1;
    if (a.kind == kKindDynamic) {
        // With 20 images, number 4 is index 3: left foot, path from 0, silhouette 20. Number 13 is
        // index 12: right foot, path from 10, silhouette 21. An odd count gives the extra image to
        // the right foot.
        const int half = a.imageCount / 2;
        step.foot = step.image < half ? kFootLeft : kFootRight;
        step.first = step.foot == kFootLeft ? 0 : half;
        step.silhouette = step.foot == kFootLeft ? a.imageCount : a.imageCount + 1;
        return step;
    }
    // The maximum image follows the recorded ones.
    step.silhouette = a.imageCount;
    return step;
}

// Both ends are included. Images the stream lacks or without a valid centre are left out, so a
// point's place in the list does not tell its image, and the last point may belong to an earlier
// image than last.
std::vector<CellPoint> centresOfPressure(const TAcqui &a, int first, int last)
{
    std::vector<CellPoint> path;
    for (int i = first; i <= last; ++i) {
        const PressureImage image = pressureImageOf(a, i);
        if (!image.isValid())
            continue;
        const ImageView view = viewOf(a, image);
        const CellPoint c = centreOfPressure(view, wholeImage(view.geometry), a.noiseThreshold);
        if (c.valid)
            path.push_back(c);
    }
    return path;
}

// The path of the centre of pressure (line colour, 2 pixels) and its last point (a red
// cross).
void paintPath(QPainter &p, const QRect &rect, const PressureImage &image,
               const std::vector<CellPoint> &path, const RenderSettings &settings)
{
    // Needed for line.last() below, which requires at least one point.
    if (path.empty())
        return;
    QPolygonF line;
    // pixelOfCell counts from the corner of a picture of this size, so the rectangle's own corner
    // is added.
    for (const CellPoint &c : path)
        line << pixelOfCell(settings, rect.size(), image.columns, image.rows, c.x, c.y)
                    + QPointF(rect.topLeft());
    const auto colour = [&](int index) {
        const uint32_t v = settings.palette[static_cast<std::size_t>(index)];
        return QColor(colors::redOf(v), colors::greenOf(v), colors::blueOf(v));
    };
    p.save();
    // Zoom and pan can put points outside the rectangle; the clip holds them in, and the restore
    // at the end lifts it again.
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour(colors::kLine), kPathPenPx);
    // A cosmetic pen stays 2 pixels wide under any transform of the painter.
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawPolyline(line);
    pen.setColor(colour(kCrossColour));
    p.setPen(pen);
    // With a single point there is no line to see, and the cross alone marks it.
    const QPointF c = line.last();
    p.drawLine(c - QPointF(kCrossHalfPx, 0), c + QPointF(kCrossHalfPx, 0));
    p.drawLine(c - QPointF(0, kCrossHalfPx), c + QPointF(0, kCrossHalfPx));
    p.restore();
}

} // namespace

// Every test comes before the first write. DotShape::Ellipse stands for the highest accepted
// value, so a shape added after it is refused until this test changes. Any non-zero ghost or
// singleColour counts as true.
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
    // The mode byte is itself the factor when it is a valid one: 4 gives 4, while 0 gives 1.
    return doublingsForFactor(mode) > 0 ? mode : 1;
}

// Zoom and pan come from the current acquisition even for a live image, so load first and call
// this afterwards.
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
    // The fallback starts at 0,0 because painting uses the window's own coordinates. Without a
    // window the result is an empty rectangle.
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

// Loads nothing and shows no message; a bad index simply comes back as false.
bool drawAcquisitionImage(int index, int silhouetteIndex)
{
    const TAcqui &a = currentAcquisition();
    const PressureImage image = pressureImageOf(a, index);
    const PressureImage silhouette = pressureImageOf(a, silhouetteIndex);
    return paintIntoWindow(image, silhouetteIndex >= 0 ? &silhouette : nullptr,
                           settingsFor(a));
}

// The indexes are only computed here, not compared with the stream; resolveImage does that for the
// image.
ImageChoice chooseImage(const TAcqui &a, int32_t number, uint8_t part)
{
    ImageChoice choice;
    if (a.kind == kKindStatic)
        return choice;
    choice.image = imageIndexForPart(a.kind, a.imageCount, number, part);
    // Two feet: the silhouette is the maximum image of the foot the image belongs to
    // (whatever the part asked), after the N recorded ones.
    if (a.kind == kKindDynamic)
        choice.silhouette = footOfImage(choice.image, a.imageCount) == kFootLeft
                                ? a.imageCount
                                : a.imageCount + 1;
    else
        choice.silhouette = choice.image;
    return choice;
}

int32_t drawImage(int32_t id, int32_t number, uint8_t part, int32_t option)
{
    // Tested before loading, so a call without a window does not replace the current acquisition.
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    if (const int32_t rc = loadForDrawing(id, window, kDrawFunction, number); rc != VT_OK)
        return rc;
    TAcqui &a = currentAcquisition();
    if (const int32_t rc = checkNumber(kDrawFunction, a, id, number); rc != VT_OK)
        return rc;
    // Recorded once the number has passed, and before the kind test, so a kind that is not drawn
    // still remembers its selection.
    a.footSelection = part;
    a.currentImage = number;
    drawState().drawingOption = option;
    if (!isDrawnKind(a.kind))
        return VT_OK;
    ImageChoice choice;
    if (const int32_t rc = resolveImage(kDrawFunction, a, id, number, part, &choice);
        rc != VT_OK)
        return rc;
    const RenderSettings settings = settingsFor(a);
    const QRect rect = drawingTargetRect(window);
    drawInWindow(window, [&](QPainter &p) {
        paintChoice(p, rect, a, choice, part, option, settings);
    });
    drawState().lastPanPx = panOf(settings);
    return VT_OK;
}

int32_t drawMulti(int32_t id, const int32_t *numbers, const uint8_t *parts, int32_t count,
                  int32_t option)
{
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    // Tested before prepareMulti, which reads numbers[0] and then count entries of each array it
    // is given.
    if (numbers == nullptr || count < 1 || count > kMaxMultiImages)
        return VT_ERR_BAD_ARGUMENT;
    std::vector<ImageChoice> choices;
    if (const int32_t rc = prepareMulti(kMultiFunction, id, window, numbers, parts, count,
                                        &choices);
        rc != VT_OK)
        return rc;
    const TAcqui &a = currentAcquisition();
    // One set of settings serves all the columns, so they share threshold, zoom and pan.
    const RenderSettings settings = settingsFor(a);
    const QRect rect = drawingTargetRect(window);
    drawInWindow(window, [&](QPainter &p) {
        paintSideBySide(p, rect, a, choices, parts, option, settings);
    });
    drawState().lastPanPx = panOf(settings);
    return VT_OK;
}

int32_t drawMultiSave(int32_t id, const int32_t *numbers, const uint8_t *parts,
                      int32_t count, int32_t option, int32_t width, int32_t height,
                      const char *file)
{
    // The size limit also bounds memory: 8192 x 8192 pixels of 4 bytes take 256 MiB.
    if (numbers == nullptr || count < 1 || count > kMaxMultiImages || file == nullptr
        || *file == '\0' || width < 1 || height < 1 || width > kMaxPicturePx
        || height > kMaxPicturePx)
        return VT_ERR_BAD_ARGUMENT;
    // Qt needs a GUI application to draw text, and the overlay writes some; no drawing window is
    // required.
    if (!ensureGuiApplication())
        return VT_ERR_PICTURE_NOT_WRITTEN;
    std::vector<ImageChoice> choices;
    if (const int32_t rc = prepareMulti(kMultiSaveFunction, id, nullptr, numbers, parts,
                                        count, &choices);
        rc != VT_OK)
        return rc;
    const TAcqui &a = currentAcquisition();
    RenderSettings settings = settingsFor(a);
    // Paper: the printing colours, whatever the screen palette holds.
    settings.palette = colors::printingPalette(settings.palette);
    QImage picture(width, height, QImage::Format_RGB32);
    // Qt returns a null image when the memory cannot be had.
    if (picture.isNull())
        return VT_ERR_PICTURE_NOT_WRITTEN;
    {
        // The inner block ends the painter before the picture is saved.
        QPainter p(&picture);
        paintSideBySide(p, picture.rect(), a, choices, parts, option, settings);
    }
    const QString name = QString::fromUtf8(file);
    // The suffix is compared without regard to case, so "foot.PNG" is written as PNG too; other
    // names are left to saveImageFile.
    const bool written =
        QFileInfo(name).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
            ? picture.save(name, "PNG")
            : saveImageFile(picture, name);
    if (!written) {
        logLine(QStringLiteral("VTDrawMultiSave : cannot write ") + name);
        return VT_ERR_PICTURE_NOT_WRITTEN;
    }
    return VT_OK;
}

int32_t drawStepDyn(int32_t id, int32_t number, int32_t option)
{
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    if (const int32_t rc = loadForDrawing(id, window, kStepFunction, number); rc != VT_OK)
        return rc;
    const TAcqui &a = currentAcquisition();
    if (const int32_t rc = checkNumber(kStepFunction, a, id, number); rc != VT_OK)
        return rc;
    if (!isDrawnKind(a.kind))
        return VT_OK;
    // The indexes come from stepSequenceOf and not chooseImage, so they are tested against the
    // stream just below.
    const StepSequence step = stepSequenceOf(a, number);
    const PressureImage image = pressureImageOf(a, step.image);
    if (!image.isValid())
        return invalidNumber(kStepFunction, number, id, a);
    const PressureImage silhouette = pressureImageOf(a, step.silhouette);
    RenderSettings settings = settingsFor(a);
    // Changes this drawing's settings only; the host's own ghost choice stays in DrawState.
    settings.ghost = true;
    const std::vector<CellPoint> path = centresOfPressure(a, step.first, step.image);
    const QRect rect = drawingTargetRect(window);
    // Later items cover earlier ones: picture, then path, then foot geometry.
    drawInWindow(window, [&](QPainter &p) {
        paintPressureImage(p, rect, image, &silhouette, settings);
        paintPath(p, rect, image, path, settings);
        if (option & kOptionFootGeometry)
            paintFootGeometry(p, rect, viewOf(a, image), settings, step.foot, lengthUnit());
    });
    drawState().lastPanPx = panOf(settings);
    return VT_OK;
}

} // namespace vt::podo

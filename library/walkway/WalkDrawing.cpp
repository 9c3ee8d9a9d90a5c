/*
 * Draws a walk, its phase chart or one foot into a window, a file or the clipboard, and reads out
 * the figures of one contact. A request checks its target and arguments, makes the recording the
 * current acquisition, takes the gait results computed from it, and only then builds a picture.
 * The current acquisition is shared by the library, so a request may replace it for everyone, and
 * results must be fetched after loading, never before. Mat cells go through walkImage to the
 * pressure renderer, while contacts decide which lane of the mat and which path are shown.
 * registerDrawing also lets the stored image operations ask for walkway pressures and lanes.
 */
#include "WalkDrawing.h"

#include "AcquisitionHooks.h"
#include "AcquisitionStore.h"
#include "ColorScale.h"
#include "Config.h"
#include "ImageNumberCheck.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "PhaseChart.h"
#include "PlateModels.h"
#include "PressureDrawing.h"
#include "PressureRenderer.h"
#include "QtHost.h"
#include "WalkResults.h"
#include "WalkwayPictures.h"
#include "WindowBinding.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vt::walk {

namespace {

// drawWalk and drawFoot both write this file, so each replaces the other's last picture.
constexpr char kWalkPictureFile[] = "_system.bmp";
constexpr char kPhasesPictureFile[] = "_bGraph.bmp";
constexpr char kFootFunction[] = "VTDrawSXFoot";
constexpr int kDisplayOptionShowImages = 16;
// Language slot of Japanese: the chart's texts take a lighter weight.
constexpr int kJapaneseLanguageSlot = 7;
constexpr int kPhaseBackgroundEntry = 36;
constexpr int kCrossEntry = 37;

// Picture targets of VTDisplaySXPhases and VTDrawWalkSX.
constexpr uint8_t kToWindow = 0;
constexpr uint8_t kToFile = 1;

// Modes of VTDrawSXFoot.
constexpr uint8_t kFootToFile = 1;
constexpr uint8_t kFootToClipboard = 2;
constexpr uint8_t kFootToFileToo = 3;
constexpr int kFootPicturePx = 400;

constexpr int kPathPenPx = 2;
constexpr double kCrossHalfPx = 5.0;
constexpr int kCaptionMarginPx = 6;
constexpr double kMsPerSecond = 1000.0;

QColor paletteColour(const colors::Palette &palette, int index)
{
    const uint32_t c = palette[static_cast<size_t>(index)];
    return QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c));
}

// Picture file names the library chooses go into the application folder; names the host
// gives go there too unless absolute, and may not leave it.
QString picturePath(const QString &name)
{
    // An absolute name is used as it stands; the folder test below applies to relative names only.
    if (QFileInfo(name).isAbsolute())
        return name;
    const QString folder = QDir::cleanPath(QFileInfo(state().programDir).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    // Both paths are cleaned first, so ".." is already resolved. The slash is part of the test:
    // with the folder /opt/app, the name "../app2/a.bmp" becomes /opt/app2/a.bmp, which begins
    // with /opt/app but not with /opt/app/. The empty answer makes writePicture fail.
    if (!path.startsWith(folder + QLatin1Char('/'))) {
        logLine(QStringLiteral("walkway picture : refused the name ") + name);
        return {};
    }
    return path;
}

// PNG for ".png", BMP for ".bmp", JPEG for any other name.
bool writePicture(const QImage &picture, const QString &path)
{
    // An empty path is the mark of a refused name and counts as a failed write, without reaching
    // either save call.
    const bool written =
        !path.isEmpty() &&
        (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
             ? picture.save(path, "PNG")
             : saveImageFile(picture, path));
    if (!written)
        logLine(QStringLiteral("walkway picture : cannot write ") + path);
    return written;
}

bool copyToClipboard(const QImage &picture)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || picture.isNull())
        return false;
    clipboard->setImage(picture);
    return true;
}

// A walk of the step table (its recorded images, then their maximum image, the mat's
// whole width) as the current acquisition, with the weight and rate of the walk the
// library holds. False when the row is missing or its images do not fill whole mat rows.
bool loadWalkStep(int32_t id)
{
    AcquisitionTables *tables = openTables();
    if (tables == nullptr || !tables->stepTableOpen())
        return false;
    const auto row = tables->findStep(id);
    const auto plate = tables->findPlate(kPlateWalkway);
    if (!row || !plate || row->imageCount < 1 || plate->rows <= 0)
        return false;
    // The stored bytes are the recorded images plus the maximum image, all of one size. With 80
    // recorded images, 466560 bytes are 81 images of 5760 cells, and a plate of 48 rows then gives
    // 120 columns.
    const int64_t images = int64_t(row->imageCount) + 1;
    const int64_t size = row->data.size() / images;
    // Multiplying back finds bytes left over by the division. The image must also fill whole rows,
    // and the column count must fit the 16-bit field it is stored in below.
    if (size <= 0 || size * images != row->data.size() || size % plate->rows != 0
        || size / plate->rows > std::numeric_limits<int16_t>::max())
        return false;
    TAcqui &a = currentAcquisition();
    // The walk is put together apart from the current acquisition: the weight and rate are still
    // read from the old one, fields not set here start from their defaults, and a refusal above
    // leaves the old one untouched.
    TAcqui walk;
    walk.id = id;
    walk.kind = kKindSteps;
    walk.imageCount = row->imageCount;
    walk.imageSize = static_cast<int32_t>(size);
    walk.plate = *plate;
    // The width comes from the stored images, not from the plate's own record, and is set before
    // the threshold hook sees the plate.
    walk.plate.columns = static_cast<int16_t>(size / plate->rows);
    walk.plate.imageSize = walk.imageSize;
    walk.weight = a.weight;
    walk.frequencyHz = a.frequencyHz;
    walk.imagePeriodMs = a.frequencyHz < 1 ? 0.0 : kMsPerSecond / a.frequencyHz;
    const auto &threshold = acquisitionHooks().noiseThreshold;
    // The hook may not be installed; the threshold is then 0.
    walk.noiseThreshold = threshold ? threshold(walk.plate) : 0;
    walk.images = row->data;
    walk.valid = true;
    a = walk;
    // Results held until now were computed from other cells, perhaps under the same id, so they
    // are dropped once the acquisition is replaced.
    forgetGaitResults();
    return true;
}

QColor backgroundColour()
{
    return paletteColour(colors::palette(), colors::kBackground);
}

void eraseDrawingWindow(QWidget *window)
{
    if (window != nullptr)
        eraseWindow(window, backgroundColour(), podo::drawingTargetRect(window));
}

// Image index of the walk, where index imageCount is the maximum image; the index is not checked
// here. With columns left negative the result points straight into the acquisition's bytes.
// Otherwise a lane that many columns wide is copied into lane, which must then be given. Either
// way the buffer must outlive the returned image.
podo::PressureImage walkImage(const TAcqui &a, const WalkGeometry &g, int index, int first = 0,
                              int columns = -1, std::vector<uint8_t> *lane = nullptr)
{
    const auto *cells =
        reinterpret_cast<const uint8_t *>(a.images.constData()) + int64_t(index) * g.cellCount();
    if (columns < 0)
        return {cells, g.columns, g.rows};
    lane->assign(size_t(columns) * size_t(g.rows), 0);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // A lane may stick out beyond the mat; those columns keep the 0 they were filled with.
            // With first = -2, lane columns 0 and 1 are empty and lane column 2 shows mat column
            // 0.
            const int column = first + c;
            if (column >= 0 && column < g.columns)
                (*lane)[size_t(r) * size_t(columns) + size_t(c)] =
                    cells[size_t(r) * size_t(g.columns) + size_t(column)];
        }
    return {lane->data(), columns, g.rows};
}

// Renderer settings of the walk pictures: the library's dot style and resolution, the
// picture placed plainly (no zoom, pan or offsets of the current acquisition).
podo::RenderSettings walkSettings(const TAcqui &a)
{
    podo::RenderSettings s = podo::currentRenderSettings(a.plate.typeNumber, a.noiseThreshold);
    s.zoomPercent = 100;
    s.offsetXPx = 0;
    s.offsetYPx = 0;
    s.zoomFactor = 1.0f;
    s.plainPlacement = false;
    return s;
}

PhaseChartStyle chartStyle()
{
    PhaseChartStyle style;
    style.bandBackground = paletteColour(colors::palette(), kPhaseBackgroundEntry);
    style.japanese = state().languageSlot == kJapaneseLanguageSlot;
    return style;
}

// The current acquisition after loading id when it is another, and its results; null
// when it cannot be loaded or computed. notWalk is set for a recording that is no walk.
const WalkResults *walkOf(int32_t id, bool *notWalk)
{
    *notWalk = false;
    // Null has two meanings, so callers test notWalk first and only then take null as a failure to
    // load or compute.
    if (!makeCurrent(id))
        return nullptr;
    const TAcqui &a = currentAcquisition();
    if (a.kind != kKindSteps) {
        *notWalk = true;
        return nullptr;
    }
    return gaitResultsOf(a);
}

// One foot's picture (see the header) of image index, print k, into size.
void paintFoot(QPainter &p, const QSize &size, const TAcqui &a, const WalkResults &w, int index,
               int k)
{
    const TSxResults &r = w.results;
    const Contact &print = r.contacts[size_t(k)];
    const int first = footLaneStart(print);
    std::vector<uint8_t> laneCells;
    std::vector<uint8_t> silhouetteCells;
    const podo::PressureImage image =
        walkImage(a, w.geometry, index, first, kFootLaneColumns, &laneCells);
    // The silhouette is the same lane cut from the maximum image, so that it lines up with the
    // image shown. It needs a buffer of its own because both are read by the one paint call below.
    const podo::PressureImage silhouette =
        walkImage(a, w.geometry, a.imageCount, first, kFootLaneColumns, &silhouetteCells);
    podo::RenderSettings settings = walkSettings(a);
    settings.ghost = true;
    const QRect rect(QPoint(0, 0), size);
    podo::paintPressureImage(p, rect, image, &silhouette, settings);

    // The print's centre of pressure from its first image to this one.
    QPolygonF path;
    // lastImage is one past the contact, hence the - 1. A print over images 20 to 50 shows its
    // path from 20 to 49 when the maximum image is asked for, 20 to 35 at index 35, and none at
    // index 10.
    const int last = std::min(index, print.lastImage - 1);
    for (int i = std::max(print.firstImage, 0); i <= last; ++i) {
        // Images without a valid centre are skipped, so the line joins the valid centres on either
        // side of the gap.
        const ZoneCentre &c = r.images[size_t(i)].zoneCentre[size_t(k)];
        if (c.valid)
            path << podo::pixelOfCell(settings, size, kFootLaneColumns, w.geometry.rows,
                                      c.x - 0.5 - first, c.y - 0.5);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // last() below needs at least one point. The cross marks the latest valid centre, which may
    // come from an image before the one shown.
    if (!path.isEmpty()) {
        QPen pen(paletteColour(settings.palette, colors::kLine), kPathPenPx);
        p.setPen(pen);
        p.drawPolyline(path);
        pen.setColor(paletteColour(settings.palette, kCrossEntry));
        p.setPen(pen);
        const QPointF c = path.last();
        p.drawLine(c - QPointF(kCrossHalfPx, 0), c + QPointF(kCrossHalfPx, 0));
        p.drawLine(c - QPointF(0, kCrossHalfPx), c + QPointF(0, kCrossHalfPx));
    }
    QString caption = footName(r.isLeft(k));
    // The time since the foot struck is added only while it is on the ground: struck at 20 and
    // shown at 45 with 100 Hz gives 250 ms. The maximum image and a rate below 1 Hz get the foot's
    // name alone.
    if (print.firstImage >= 0 && index >= print.firstImage && index < print.lastImage &&
        a.frequencyHz >= 1)
        caption += QStringLiteral("  %1 ms").arg(
            std::lround((index - print.firstImage) * kMsPerSecond / a.frequencyHz));
    p.setPen(paletteColour(settings.palette, colors::kText));
    p.drawText(QRect(kCaptionMarginPx, kCaptionMarginPx, size.width(), size.height()),
               Qt::AlignLeft | Qt::AlignTop, caption);
    p.restore();
}

// The walkway's part of the stored image operations.
void installPictureCalls()
{
    podo::WalkwayPictureCalls &calls = podo::walkwayPictureCalls();
    calls.cellPressure = [](const TAcqui &a, uint8_t value) -> std::optional<double> {
        const WalkResults *w = gaitResultsOf(a);
        // The reference load is a divisor below, so a load of 0 gives no pressure rather than an
        // endless one.
        if (w == nullptr || w->results.referenceLoad <= 0)
            return std::nullopt;
        // Scales a cell by its share of the reference load: weightPressure 50, value 100 and
        // reference load 200 give 25, before the unit factor. The conversion to double comes first
        // so that no fraction is lost.
        return double(w->results.weightPressure) * value / w->results.referenceLoad *
               w->settings.pressureUnitFactor;
    };
    calls.footLane = [](const TAcqui &a, int index, int foot) -> std::optional<int> {
        const WalkResults *w = gaitResultsOf(a);
        if (w == nullptr)
            return std::nullopt;
        // Uses the same choice of print as drawFoot does, so that a cell of the foot's picture is
        // traced back to the right mat column. When no foot is named and nobody is on the mat,
        // there is no lane.
        const int k = printShown(w->results, index, a.imageCount, foot);
        if (k < 0)
            return std::nullopt;
        return footLaneStart(w->results.contacts[size_t(k)]);
    };
}

} // namespace

void registerDrawing()
{
    ModuleSteps steps;
    steps.name = "walkway drawing";
    steps.initAt = InitStep::Workers;
    // Registering only records the step; the calls are installed when the library's start reaches
    // it.
    steps.init = [](const InitOptions &) {
        installPictureCalls();
        return 0;
    };
    vt::registerModule(std::move(steps));
}

// Picks the print to show for an image, in three stages: a print on the ground at that image, then
// for a named foot its latest print already made, then that foot's first print. Any foot value
// other than left or right means either foot, and stops after the first stage. Returns -1 when
// nothing fits.
int printShown(const TSxResults &r, int index, int recorded, int foot)
{
    const int count = std::clamp(r.contactCount, 0, kMaxContacts);
    const bool anyFoot = foot != kFootLeft && foot != kFootRight;
    std::vector<int> prints;
    for (int k = 0; k < count; ++k) {
        const Contact &c = r.contacts[size_t(k)];
        // Prints with unknown images or no known start column cannot be placed in a lane, so they
        // are left out of every stage.
        if (c.firstImage >= 0 && c.lastImage >= 0 && c.startColumn >= 0 &&
            (anyFoot || r.isLeft(k) == (foot == kFootLeft)))
            prints.push_back(k);
    }
    if (prints.empty())
        return -1;
    const auto contact = [&](int k) -> const Contact & { return r.contacts[size_t(k)]; };
    int shown = -1;
    if (index < recorded) {
        // A later print overwrites an earlier one, so the newer foot wins while both are down.
        // With contact 0 over 0 to 30 and contact 1 over 25 to 60, index 27 gives 1 for either
        // foot, but 0 when contact 0's foot is named.
        for (int k : prints)
            if (contact(k).firstImage <= index && index < contact(k).lastImage)
                shown = k;
    }
    if (shown >= 0 || anyFoot)
        return shown;
    // A lifted foot keeps its last print: contact 0 ended at 30 is still shown at index 40. Before
    // the foot's first strike, and on the maximum image, where index equals recorded, the loop
    // finds nothing and the first print is used.
    for (int k : prints)
        if (contact(k).firstImage <= index && index < recorded)
            shown = k;
    return shown >= 0 ? shown : prints.front();
}

QString footName(bool left)
{
    return left ? QCoreApplication::translate("VeltraWalkway", "Pied gauche")
                : QCoreApplication::translate("VeltraWalkway", "Pied droit");
}

int32_t drawWalk(int32_t id, uint8_t toFile)
{
    // The window is needed even when writing a file, because its drawing area gives the picture
    // its size.
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    if (!loadWalkStep(id)) {
        eraseDrawingWindow(window);
        return VT_ERR_RESULT_NOT_LOADABLE;
    }
    const TAcqui &a = currentAcquisition();
    const WalkResults *w = gaitResultsOf(a);
    // Switched on as soon as the walk is loaded, even if its results turn out to be missing below.
    config().display.set(kDisplayOptionShowImages, true);
    if (w == nullptr) {
        showError(QStringLiteral("VTDrawWalkSX : id %1, nb img %2").arg(id).arg(a.imageCount));
        return VT_ERR_SX_WALK_NOT_DRAWN;
    }
    const podo::PressureImage maximum = walkImage(a, w->geometry, a.imageCount);
    const podo::RenderSettings settings = walkSettings(a);
    const QRect rect = podo::drawingTargetRect(window);
    // Any value other than kToFile draws in the window here, whereas displayPhases refuses unknown
    // values.
    if (toFile == kToFile) {
        const QImage picture = podo::renderPressureImage(maximum, nullptr, settings, rect.size());
        return writePicture(picture, picturePath(QLatin1String(kWalkPictureFile)))
                   ? VT_WALK_DRAWN
                   : VT_ERR_PICTURE_NOT_WRITTEN;
    }
    drawInWindow(window, [&](QPainter &p) {
        podo::paintPressureImage(p, rect, maximum, nullptr, settings);
    });
    return VT_WALK_DRAWN;
}

int32_t displayPhases(VTWindow handle, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int32_t id, uint8_t toFile)
{
    if (toFile != kToWindow && toFile != kToFile)
        return VT_ERR_BAD_ARGUMENT;
    // May be null when a file is asked for, so later uses test it again. All checks come before
    // walkOf, so that a refused request leaves the current acquisition as it was.
    QWidget *window = liveWidget(handle);
    if (toFile == kToWindow && window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    // Pictures and their texts need the GUI application, which a host may not have made.
    if (toFile == kToFile && !ensureGuiApplication())
        return VT_ERR_PICTURE_NOT_WRITTEN;
    // The right and bottom edges are excluded: left 10 and right 410 make a chart 400 pixels wide.
    const QRect area(left, top, right - left, bottom - top);
    if (area.width() < 1 || area.height() < 1 || area.width() > podo::kMaxPicturePx ||
        area.height() > podo::kMaxPicturePx)
        return VT_ERR_BAD_ARGUMENT;
    bool notWalk = false;
    const WalkResults *w = walkOf(id, &notWalk);
    if (notWalk)
        return VT_ERR_SX_NOT_A_WALK;
    if (w == nullptr) {
        // Only the chart's own area is cleared, and only if there is a window, since the rest of
        // it may show something else.
        if (window != nullptr)
            eraseWindow(window, backgroundColour(), area);
        return VT_ERR_RESULT_NOT_LOADABLE;
    }
    const TAcqui &a = currentAcquisition();
    // The chart is painted at the origin of its own picture, which is then written out or copied
    // to the area's corner.
    const QImage chart = renderPhaseChart(area.size(), w->results, a.imageCount,
                                          static_cast<float>(a.frequencyHz), chartStyle());
    if (toFile == kToFile) {
        return writePicture(chart, picturePath(QLatin1String(kPhasesPictureFile)))
                   ? VT_OK
                   : VT_ERR_PICTURE_NOT_WRITTEN;
    }
    if (!chart.isNull())
        drawInWindow(window, [&](QPainter &p) { p.drawImage(area.topLeft(), chart); });
    return VT_OK;
}

int32_t phasesPicture(int32_t id, int32_t width, int32_t height, const char *file)
{
    // A null name means the clipboard; an empty name is refused as a bad argument, not taken as
    // the clipboard.
    const bool toClipboard = file == nullptr;
    if (width < 1 || height < 1 || width > podo::kMaxPicturePx || height > podo::kMaxPicturePx ||
        (!toClipboard && *file == '\0'))
        return VT_ERR_BAD_ARGUMENT;
    if (!ensureGuiApplication())
        return VT_ERR_PICTURE_NOT_WRITTEN;
    bool notWalk = false;
    const WalkResults *w = walkOf(id, &notWalk);
    if (notWalk)
        return VT_ERR_SX_NOT_A_WALK;
    if (w == nullptr)
        return VT_ERR_RESULT_NOT_LOADABLE;
    const TAcqui &a = currentAcquisition();
    const QImage chart = renderPhaseChart(QSize(width, height), w->results, a.imageCount,
                                          static_cast<float>(a.frequencyHz), chartStyle());
    // Happens when the results do not hold one image more than were recorded, or when the picture
    // could not be created.
    if (chart.isNull())
        return VT_ERR_PICTURE_NOT_WRITTEN;
    const bool done = toClipboard ? copyToClipboard(chart)
                                  : writePicture(chart, picturePath(QString::fromUtf8(file)));
    return done ? VT_OK : VT_ERR_PICTURE_NOT_WRITTEN;
}

// A contact of 0 or more names the print directly and option is ignored; a negative one lets
// option choose the foot through printShown. The drawing window must exist in every mode, even for
// the clipboard.
int32_t drawFoot(int32_t id, int16_t image, int32_t contact, int32_t option, uint8_t mode)
{
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    if (!makeCurrent(id)) {
        eraseDrawingWindow(window);
        return VT_ERR_SX_FOOT_NOT_LOADED;
    }
    const TAcqui &a = currentAcquisition();
    if (a.kind != kKindSteps)
        return VT_ERR_SX_FOOT_NOT_A_WALK;
    const int32_t number = image;
    // Callers count images from 1, and imageCount + 1 stands for the maximum image. With 80
    // recorded images, 81 is accepted and becomes index 80.
    if (number < 1 || number > a.imageCount + 1) {
        showError(imageNumberMessage(QStringLiteral("Invalid img nr : "), kFootFunction, number,
                                     a.id, a.kind, a.imageCount, false));
        return VT_ERR_BAD_IMAGE_NUMBER;
    }
    const int index = number - 1;
    const WalkResults *w = gaitResultsOf(a);
    if (w == nullptr)
        return VT_ERR_SX_NO_PRINT;
    const TSxResults &r = w->results;
    int k = contact;
    if (contact < 0)
        k = printShown(r, index, a.imageCount, option);
    if (contact < 0 && k < 0) {
        // Nobody on the mat at this image: the next print to strike, else the last one.
        for (int c = std::min(r.contactCount, kMaxContacts) - 1; c >= 0; --c)
            if (k < 0 || r.contacts[size_t(c)].firstImage > index)
                k = c;
    }
    // Also covers a contact number given by the caller, and a print picked just above without
    // regard to its start column.
    if (k < 0 || k >= std::min(r.contactCount, kMaxContacts) ||
        r.contacts[size_t(k)].startColumn < 0)
        return VT_ERR_SX_NO_PRINT;

    if (mode == kFootToFile || mode == kFootToFileToo || mode == kFootToClipboard) {
        QImage picture(kFootPicturePx, kFootPicturePx, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the picture is copied or saved.
            QPainter p(&picture);
            paintFoot(p, picture.size(), a, *w, index, k);
        }
        const QString file = picturePath(QLatin1String(kWalkPictureFile));
        // The modes kFootToFile and kFootToFileToo do the same thing here. Modes other than the
        // three named draw in the window.
        const bool done =
            mode == kFootToClipboard ? copyToClipboard(picture) : writePicture(picture, file);
        return done ? VT_OK : VT_ERR_SX_FOOT_NOT_WRITTEN;
    }
    const QRect rect = podo::drawingTargetRect(window);
    drawInWindow(window, [&](QPainter &p) {
        p.save();
        // paintFoot works from the origin, so the origin is moved to the drawing area first. The
        // clip is given in the moved coordinates and must come after, keeping the path and caption
        // inside the area.
        p.translate(rect.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), rect.size()));
        paintFoot(p, rect.size(), a, *w, index, k);
        p.restore();
    });
    return VT_OK;
}

// values must have room for seven numbers, and is written only on success.
int32_t contactOf(int32_t id, int32_t contact, int32_t *values)
{
    if (values == nullptr)
        return VT_ERR_BAD_ARGUMENT;
    const WalkResults *w = gaitResultsOfId(id);
    if (w == nullptr)
        return VT_ERR_RESULT_NOT_LOADABLE;
    const TSxResults &r = w->results;
    // A contact count of 0 or less refuses every contact.
    if (contact < 0 || contact >= std::min(r.contactCount, kMaxContacts))
        return VT_ERR_SX_NO_CONTACT;
    const Contact &c = r.contacts[size_t(contact)];
    // The order is what callers index by, so new values may only go at the end, and only if
    // callers provide the room.
    const int32_t out[] = {c.startColumn,
                           c.endColumn,
                           c.topRow,
                           c.bottomRow,
                           c.firstImage,
                           c.lastImage,
                           r.isLeft(contact) ? kFootLeft : kFootRight};
    std::copy(std::begin(out), std::end(out), values);
    return VT_OK;
}

} // namespace vt::walk

/*
 * Edits, reads, exports and draws the images of a pressure-plate acquisition, mostly on the single
 * current acquisition that its functions share. Moving, turning and centring follow one path:
 * check the acquisition, go back to the recorded images if they were corrected, check the range
 * against the stream, change the bytes in place, then recompute the maximum images stored behind
 * the recorded ones. Such edits stay in memory until saveModified writes them and compares the row
 * read back. Functions given an id may replace the current acquisition through makeCurrent,
 * whereas the picture functions draw from a copy and put the current one back. Phase split, foot
 * times, centring offsets and walkway callbacks outlast a call in the module state.
 */
#include "ImageOperations.h"

#include "AcquisitionResults.h"
#include "AcquisitionStore.h"
#include "ColorLegend.h"
#include "Config.h"
#include "ImageMoves.h"
#include "ImageNumberCheck.h"
#include "ImageSequence.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "PlateModels.h"
#include "PressureDrawing.h"
#include "QtHost.h"
#include "WalkwayPictures.h"
#include "WindowBinding.h"
#include "veltra.h"

#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vt::podo {

namespace {

constexpr int kRangeAll = 0;
constexpr int kRangeFirstHalf = 1;
constexpr int kRangeSecondHalf = 2;
constexpr int kPhasesPerFoot = 4;
constexpr int kFormatRaw = 2;
constexpr int kExportPicturePx = 400;
constexpr int32_t kNotMeasured = -1;
// Language slot whose readers see LANE128 sequences mirrored rather than turned.
constexpr int kMirroringLanguageSlot = 7;
constexpr double kWholePercent = 100.0;
// Kind 3 names no stored acquisition of the plate: nothing to export.
constexpr int kKindUnused = 3;

constexpr char kExportFolderName[] = "link";
constexpr int kOptionSaveColourScale = 28;
constexpr int kGlobalFootHalves = 1;
// The colour scale saved beside a picture: a column of the twenty classes, each labelled.
constexpr int kScalePictureWidthPx = 80;
constexpr int kScaleLabelStep = 1;
constexpr int kTwentyClassLegend = 0;
constexpr char kValueFunction[] = "VTGetValue";
constexpr char kSaveFunction[] = "VTSaveToFile";
constexpr char kCopyFunction[] = "VTCopyToClip";

// What has to survive between calls but belongs to no single acquisition. Loading another
// acquisition does not reset it here, so the offsets and times describe the last centring and the
// last capture, whichever acquisition is current now.
struct OperationState : ModuleState
{
    PhaseSplit split;
    std::array<int32_t, 2> footImageMs{kNotMeasured, kNotMeasured};
    CentringOffsets offsets;
    WalkwayPictureCalls walkway;
};

OperationState &opState()
{
    return moduleState<OperationState>();
}

// The index counts from 0 and is not checked here: callers test it with holdsImages first. The
// product is taken in 64 bits so that a long stream does not overflow int. The pointer goes stale
// as soon as a.images is assigned again.
uint8_t *imageData(TAcqui &a, int index)
{
    return reinterpret_cast<uint8_t *>(a.images.data()) + int64_t(index) * a.imageSize;
}

// Whole images the stream holds: an edit never reaches past them.
bool holdsImages(const TAcqui &a, int first, int count)
{
    // With 12 images available, first 10 and count 2 pass, since 12 <= 12, while count 3 fails. A
    // count of 0 passes, so callers that need at least one image test the count as well.
    return first >= 0 && count >= 0 && first + count <= imagesAvailable(a);
}

// Makes id current unless it already is. False when it cannot be loaded.
bool makeCurrent(int32_t id)
{
    // Skipping the load when id is already current keeps edits that have not been saved; loading
    // again would replace them. keepOneFoot and manageGlobalFoot rely on the opposite and call
    // loadAcquisition directly.
    const TAcqui &a = currentAcquisition();
    if (a.valid && a.id == id)
        return true;
    return loadAcquisition(id) > 0;
}

// An acquisition corrected for an aged plate is edited from its recorded images: they are
// read again from its row. VT_OK, VT_ERR_REREAD_EMPTY or VT_ERR_REREAD_INFLATE.
int32_t rereadRecorded(TAcqui &a)
{
    // Images that are not corrected are left alone, so successive edits add up. The flag is
    // cleared after a successful read, which makes the first edit of a corrected acquisition the
    // one that drops the correction.
    if (!a.corrected)
        return VT_OK;
    AcquisitionTables *tables = openTables();
    const auto row = tables ? tables->findData(a.id) : std::nullopt;
    if (!row || row->data.isEmpty())
        return VT_ERR_REREAD_EMPTY;
    // The expected size covers the whole stream, maximum images included, not just the imageCount
    // recorded ones.
    const int64_t expected = imagesInStream(a.kind, a.imageCount) * a.imageSize;
    QByteArray raw = row->data;
    if (row->zipped == 1) {
        auto inflated = decompressStream(row->data, expected);
        if (!inflated)
            return VT_ERR_REREAD_INFLATE;
        raw = std::move(*inflated);
    }
    // A row that is too short is reported like an empty one, while a longer row is accepted. Up to
    // this point the acquisition is untouched, so a failed read leaves its images and flag as they
    // were.
    if (raw.size() < expected)
        return VT_ERR_REREAD_EMPTY;
    a.images = std::move(raw);
    a.corrected = false;
    return VT_OK;
}

// Has to run after each change to the recorded images, because centring takes its reference from
// the maximum images for several kinds. A stream without room for them is left unchanged rather
// than written past its end.
void recomputeMaximumImages(TAcqui &a)
{
    if (holdsImages(a, 0, int(imagesInStream(a.kind, a.imageCount))))
        writeMaximumImages(imageData(a, 0), a.kind, a.imageCount, a.imageSize);
}

// The range of an edit, or an empty one when the stream does not hold it.
ImageRange rangeOf(const TAcqui &a, int32_t range)
{
    // A range that does not fit is dropped whole, not shortened. Callers recognise refusal by a
    // count of 0.
    const ImageRange r = editRange(range, a.imageCount);
    return holdsImages(a, r.first, r.count) ? r : ImageRange{};
}

// Index (from 0) of the reference image of a centring, -1 for none.
int centringReference(const TAcqui &a, int32_t range)
{
    // The maximum images sit directly behind the recorded ones. For a dynamic acquisition of 40
    // images, the first half is centred on index 40 and the second on index 41. The two halves
    // have no common reference, so the full range gives -1 and centreRange does nothing. Kinds
    // without a case here use their first image.
    switch (a.kind) {
    case kKindDynamic:
        if (range == kRangeFirstHalf)
            return a.imageCount;
        if (range == kRangeSecondHalf)
            return a.imageCount + 1;
        return -1;
    case kKindPositional:
    case kKindCoupled:
        return a.imageCount;
    default:
        return 0;
    }
}

enum class CentringOrder { VerticalFirst, HorizontalFirst };

// Measures against one reference image and applies the shifts to the whole range, so the images
// keep their positions relative to each other. Without a reference, with an empty range or with a
// reference beyond the stream, it returns with images and offsets unchanged.
void centreRange(TAcqui &a, int32_t range, CentringOrder order, bool horizontal)
{
    const int reference = centringReference(a, range);
    const ImageRange r = rangeOf(a, range);
    if (reference < 0 || r.count == 0 || !holdsImages(a, reference, 1))
        return;
    const ImageGeometry g = geometryOf(a);
    // The reference may be one of the range: centre on a copy taken before anything moves.
    const QByteArray copy(a.images.constData() + int64_t(reference) * a.imageSize, a.imageSize);
    const ImageView view{reinterpret_cast<const uint8_t *>(copy.constData()), g};
    CentringOffsets &offsets = opState().offsets;
    auto vertical = [&] {
        offsets.vertical =
            centreVertically(imageData(a, r.first), r.count, g, view, a.noiseThreshold);
    };
    auto across = [&] {
        if (horizontal)
            offsets.horizontal =
                centreHorizontally(imageData(a, r.first), r.count, g, view, a.noiseThreshold);
    };
    if (order == CentringOrder::VerticalFirst) {
        vertical();
        across();
    } else {
        across();
        vertical();
    }
    // Waits until both shifts are done, so that the maximum images match the final positions.
    recomputeMaximumImages(a);
}

// The stored images of row id as they would load (inflated when stored compressed).
std::optional<QByteArray> storedImages(int32_t id, int64_t expected)
{
    // Empty when the tables cannot be opened, the row does not exist or inflating fails. Bytes
    // stored uncompressed are returned without a size check, so the caller has to compare them.
    AcquisitionTables *tables = openTables();
    const auto row = tables ? tables->findData(id) : std::nullopt;
    if (!row)
        return std::nullopt;
    if (row->zipped == 1)
        return decompressStream(row->data, expected);
    return row->data;
}

// A save is reported only once the row reads back with the images written.
bool verifyStored(int32_t id, const QByteArray &written)
{
    // The size just written serves as the expected inflated size. The comparison covers every
    // byte, so a truncated or altered row counts as a failed save even if the write itself
    // reported success.
    const auto stored = storedImages(id, written.size());
    const bool same = stored && *stored == written;
    if (!same)
        logLine(
            QStringLiteral("Save %1 : the row read back differs from the images written").arg(id));
    return same;
}

// The image-number check of the exports that read or draw one image: false, after its
// message, for an acquisition that is not valid or a number beyond those of its kind (the
// number then becomes 1).
bool checkNumber(const char *exportName, const TAcqui &a, int32_t *number)
{
    // An invalid acquisition is tested first, since its kind and image count cannot be used to
    // judge a number. After a bad number the result is still false although the number was set to
    // 1, and the callers here stop without drawing image 1.
    if (!a.valid) {
        showNotLoaded(exportName, *number, a.id, a.kind, a.imageCount);
        return false;
    }
    if (*number >= 1 && *number <= highestImageNumber(a.kind, a.imageCount))
        return true;
    showError(imageNumberMessage(QStringLiteral("Invalid img nr : "), exportName, *number, a.id,
                                 a.kind, a.imageCount, false));
    *number = 1;
    return false;
}

bool writeFile(const QString &path, const std::string &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target on commit. After a failed open,
    // a short write or a failed commit, a file that already had this name keeps its old contents.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit())
        return true;
    logLine(QStringLiteral("VTExportMatrixDyn : cannot write ") + path);
    return false;
}

// Where a picture named by the host goes: an absolute name as given, any other name in the
// export folder, which it may not leave. Empty when refused.
QString picturePath(const char *file)
{
    if (file == nullptr || *file == '\0')
        return {};
    const QString name = QString::fromUtf8(file);
    if (QFileInfo(name).isAbsolute())
        return name;
    const QString folder = exportFolder();
    // The name is cleaned before the comparison so that ".." parts are resolved first. The slash
    // in the prefix matters: "../link2/a.bmp" cleans to a path in the sibling folder link2, which
    // begins with the text of the export folder but not with that text plus a slash.
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (!path.startsWith(folder + QLatin1Char('/'))) {
        logLine(QStringLiteral("VTSaveToFile : refused the name ") + name);
        return {};
    }
    // Subfolders inside the export folder are created on demand. Absolute names have returned
    // earlier, so their folders must already exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// Runs body with acquisition id loaded into a copy, the current acquisition left as it
// was. False when id cannot be loaded.
template <typename Body> bool withAcquisitionCopy(int32_t id, Body &&body)
{
    // The load is done even when id is already current. The guard is declared after kept and is
    // therefore destroyed before it, so the value it copies back still exists on every return
    // path.
    TAcqui &current = currentAcquisition();
    const TAcqui kept = current;
    struct Restore
    {
        TAcqui &target;
        const TAcqui &value;
        ~Restore() { target = value; }
    } restore{current, kept};
    if (loadAcquisition(id) <= 0)
        return false;
    const TAcqui copy = current;
    // Puts the current acquisition back before body runs, so that code called from body sees the
    // host's acquisition and not the loaded one. The guard assigns it once more on leaving.
    current = kept;
    return body(copy);
}

bool isWalkwayWalk(const TAcqui &a)
{
    return a.kind == kKindSteps && a.plate.typeNumber == kPlateWalkway;
}

// Columns first .. first + kWalkwayFootColumns - 1 of every row of image (0 beyond the mat).
std::vector<uint8_t> footLaneCells(const ImageView &image, int first)
{
    // The lane is stored row by row and starts as zeros, so columns outside the mat need no
    // writing. With first = -2, lane columns 0 and 1 stay 0 and image column 0 lands in lane
    // column 2.
    const int rows = image.geometry.rows;
    std::vector<uint8_t> lane(size_t(kWalkwayFootColumns) * size_t(rows), 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kWalkwayFootColumns; ++c) {
            const int column = first + c;
            if (column >= 0 && column < image.geometry.columns)
                lane[size_t(r) * kWalkwayFootColumns + size_t(c)] = image.at(column, r);
        }
    return lane;
}

// The name of the colour scale saved beside picture path: "<name>_scale.<suffix>".
QString colourScalePath(const QString &path)
{
    // Only the last suffix is split off: "a.b.bmp" becomes "a.b_scale.bmp", and a name without a
    // suffix just gains "_scale".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = info.completeBaseName() + QStringLiteral("_scale");
    return info.dir().filePath(suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix);
}

// The picture of one image of acquisition a for the picture exports, or a null picture.
QImage pictureOf(const char *exportName, const TAcqui &a, const PictureRequest &request)
{
    // The number is checked on a local copy because the request is const. Bad numbers, sizes and
    // missing cells all end in a null image, which is what savePicture and copyPicture test for.
    int32_t number = request.image;
    if (!checkNumber(exportName, a, &number))
        return {};
    const int width = request.right - request.left;
    const int height = request.bottom - request.top;
    // Swapped edges give a negative width or height and are refused here, as are sizes above the
    // limit, before any picture is allocated.
    if (width < 1 || height < 1 || width > kMaxPicturePx || height > kMaxPicturePx)
        return {};
    const int index = matrixImageIndex(a.kind, a.imageCount, number, request.foot);
    const ImageView view = imageOf(a, index);
    if (view.cells == nullptr)
        return {};
    PressureImage image{view.cells, view.geometry.columns, view.geometry.rows};
    // A walk is drawn one foot at a time: the lane of the print the foot argument names.
    std::vector<uint8_t> lane;
    // The lane vector is declared outside the condition because image points into it and is still
    // read by the rendering call below. If no callback is set, or it finds no lane for this foot,
    // the whole mat is drawn.
    const auto &footLane = opState().walkway.footLane;
    if (isWalkwayWalk(a) && footLane) {
        if (const auto first = footLane(a, index, request.foot)) {
            lane = footLaneCells(view, *first);
            image = PressureImage{lane.data(), kWalkwayFootColumns, view.geometry.rows};
        }
    }
    RenderSettings settings = currentRenderSettings(a.plate.typeNumber, a.noiseThreshold);
    // Files and the clipboard are for paper: the printing colours.
    settings.palette = colors::printingPalette(settings.palette);
    return renderPressureImage(image, nullptr, settings, QSize(width, height));
}

bool writePicture(const QImage &picture, const QString &path)
{
    // The suffix decides the format, ignoring case: png goes through Qt, everything else through
    // saveImageFile.
    const bool written =
        QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
            ? picture.save(path, "PNG")
            : saveImageFile(picture, path);
    if (!written)
        logLine(QStringLiteral("VTSaveToFile : cannot write ") + path);
    return written;
}

// Base name of the matrix files of a kind.
QString exportBaseName(int kind)
{
    // For a dynamic acquisition this names just the first half of the images; exportMatrices names
    // the second half itself.
    if (kind == kKindDynamic || kind == kKindSteps)
        return QStringLiteral("DynLF");
    if (kind == kKindPositional)
        return QStringLiteral("Pos");
    return QStringLiteral("St");
}

} // namespace

// Creates the folder if needed and returns it absolute and cleaned. picturePath depends on that
// form, because it compares cleaned paths by their beginning.
QString exportFolder()
{
    const QString folder = state().appFile(QLatin1String(kExportFolderName));
    QDir().mkpath(folder);
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

int32_t moveImages(int32_t range, int32_t direction)
{
    // The order is the host's numbering, 0 to 3, and the number is used directly as an index once
    // its range has been checked.
    static constexpr MoveDirection kDirections[] = {MoveDirection::Left, MoveDirection::Up,
                                                    MoveDirection::Right, MoveDirection::Down};
    TAcqui &a = currentAcquisition();
    if (!a.valid || direction < 0 || direction >= int32_t(std::size(kDirections)))
        return VT_ERR_NOT_EDITABLE;
    // Both reread failures are folded into one result here, whereas rotate and centre pass the
    // specific code on.
    if (rereadRecorded(a) != VT_OK)
        return VT_ERR_NOT_EDITABLE;
    const ImageRange r = rangeOf(a, range);
    if (r.count == 0)
        return VT_ERR_NOT_EDITABLE;
    // When moveOneCell reports failure the maximum images are not recomputed and the host is told
    // that the edit was refused.
    if (!moveOneCell(imageData(a, r.first), r.count, geometryOf(a), kDirections[direction],
                     a.noiseThreshold))
        return VT_ERR_NOT_EDITABLE;
    recomputeMaximumImages(a);
    return VT_OK;
}

int32_t rotate(int32_t range, bool clockwise)
{
    TAcqui &a = currentAcquisition();
    if (!a.valid)
        return VT_ERR_NOT_EDITABLE;
    if (const int32_t rc = rereadRecorded(a); rc != VT_OK)
        return rc;
    const ImageGeometry g = geometryOf(a);
    // For this plate and kind both arguments are ignored: the complete sequence is mirrored or
    // half turned, whichever range and direction were asked for.
    if (a.kind == kKindPositional && a.plate.typeNumber == kPlateLane128) {
        // A lane is far longer than wide: a quarter turn would not fit it.
        if (!holdsImages(a, 0, a.imageCount))
            return VT_ERR_NOT_EDITABLE;
        if (state().languageSlot == kMirroringLanguageSlot)
            mirrorLeftRight(imageData(a, 0), a.imageCount, g);
        else
            rotateHalfTurn(imageData(a, 0), a.imageCount, g);
    } else {
        const ImageRange r = rangeOf(a, range);
        if (r.count == 0)
            return VT_ERR_NOT_EDITABLE;
        rotateImages(imageData(a, r.first), r.count, g, clockwise);
    }
    recomputeMaximumImages(a);
    return VT_OK;
}

int32_t centre(int32_t id, int32_t range)
{
    if (!makeCurrent(id))
        return VT_ERR_NOT_EDITABLE;
    TAcqui &a = currentAcquisition();
    if (const int32_t rc = rereadRecorded(a); rc != VT_OK)
        return rc;
    // Coupled acquisitions are shifted vertically and not sideways. The result is VT_OK once the
    // acquisition is loaded and reread, even if centreRange found nothing to centre.
    centreRange(a, range, CentringOrder::VerticalFirst, a.kind != kKindCoupled);
    return VT_OK;
}

int32_t saveModified()
{
    TAcqui &a = currentAcquisition();
    if (!a.valid || a.id < 0)
        return VT_ERR_NOT_SAVED;
    // The images are kept before saving so that the row is compared with what was in memory at the
    // time of the call, whatever the save does to the current acquisition.
    const QByteArray written = a.images;
    if (saveModifiedAcquisition() != VT_OK)
        return VT_ERR_NOT_SAVED;
    return verifyStored(a.id, written) ? VT_OK : VT_ERR_NOT_SAVED;
}

// Returns the 1-based position in the stream and hands out a pointer into the current
// acquisition's own bytes, not a copy. It stops being valid when those images are replaced, for
// instance by loading another id. If the id or number is refused, the address is left null.
int32_t matrixOf(int32_t id, int16_t image, uint8_t foot, const uint8_t **address)
{
    if (address == nullptr)
        return VT_ERR_NOT_EDITABLE;
    *address = nullptr;
    if (!makeCurrent(id))
        return VT_ERR_NOT_EDITABLE;
    TAcqui &a = currentAcquisition();
    const int32_t number = image;
    // A number the kind does not have would point past the stream.
    if (number < 1 || number > highestImageNumber(a.kind, a.imageCount))
        return VT_ERR_NOT_EDITABLE;
    const int32_t index = matrixImageIndex(a.kind, a.imageCount, number, foot);
    if (!holdsImages(a, index, 1))
        return VT_ERR_NOT_EDITABLE;
    *address = imageData(a, index);
    return index + 1;
}

double valueAt(int32_t id, int16_t image, uint8_t foot, int32_t x, int32_t y)
{
    // The pixel is given in the drawing window, so without a window there is no way to tell which
    // cell it lies on.
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_VALUE_OUTSIDE;
    if (!makeCurrent(id))
        return VT_VALUE_OUTSIDE;
    TAcqui &a = currentAcquisition();
    int32_t number = image;
    if (!checkNumber(kValueFunction, a, &number))
        return VT_ERR_BAD_IMAGE_NUMBER;
    const int32_t index = matrixImageIndex(a.kind, a.imageCount, number, foot);
    const ImageView view = imageOf(a, index);
    if (view.cells == nullptr)
        return VT_VALUE_OUTSIDE;
    const QRect rect = drawingTargetRect(window);
    // Uses the same target rectangle, zoom and pan as the acquisition's display, so that x and y
    // select the cell seen under that pixel.
    const CellPick pick = cellAtPixel(rect.width(), rect.height(), view.geometry.columns,
                                      view.geometry.rows, a.zoomPercent, a.panX, a.panY, x, y);
    if (!pick.inside)
        return VT_VALUE_OUTSIDE;
    const uint8_t v = view.at(pick.column, pick.row);
    // A cell exactly at the threshold counts as noise and reads 0, as does a cell for which no
    // pressure can be worked out further down.
    if (v <= a.noiseThreshold)
        return 0.0;
    // A walk's cells are read against the walk's own load reference.
    const auto &walkPressure = opState().walkway.cellPressure;
    if (isWalkwayWalk(a) && walkPressure)
        return walkPressure(a, v).value_or(0.0);
    const AcquisitionResults &results = acquisitionResults(a);
    if (size_t(index) >= results.images.size())
        return 0.0;
    return valuePressure(v, results.images[size_t(index)].cellPressure, results.largestSum,
                         results.pressureFactor);
}

bool setPhaseTime(int32_t id, uint8_t foot, int32_t index, int32_t valueMs)
{
    // The index counts from 1 to 4. It is tested before makeCurrent, so a bad index does not
    // change which acquisition is current.
    if (index < 1 || index > kPhasesPerFoot || !makeCurrent(id))
        return false;
    TAcqui &a = currentAcquisition();
    std::array<int32_t, 8> times = a.phaseTimes;
    // The eight times hold the left foot at 0 to 3 and the right at 4 to 7. Time 3 of the right
    // foot goes to 4 + 3 - 1 = 6. Any foot value other than left is taken as right.
    const int first = foot == kFootLeft ? 0 : kPhasesPerFoot;
    times[size_t(first + index - 1)] = valueMs;
    // The row is written first from a local copy. If that fails, the times in memory still agree
    // with the stored ones.
    if (writePhaseTimes(a.id, times) != VT_OK)
        return false;
    a.phaseTimes = times;
    for (size_t f = 0; f < a.phaseCount.size(); ++f) {
        int32_t n = 0;
        // Counting stops at the first zero: times 120, 0, 300, 0 give one phase, because the 300
        // lies behind a gap.
        while (n < kPhasesPerFoot && a.phaseTimes[f * kPhasesPerFoot + size_t(n)] != 0)
            ++n;
        a.phaseCount[f] = n;
    }
    return true;
}

bool phaseTimes(int32_t id, uint8_t foot, int32_t *t1, int32_t *t2, int32_t *t3, int32_t *t4)
{
    // The pointers are tested before makeCurrent, so a null pointer returns without loading
    // anything.
    if (t1 == nullptr || t2 == nullptr || t3 == nullptr || t4 == nullptr || !makeCurrent(id))
        return false;
    const TAcqui &a = currentAcquisition();
    const size_t first = foot == kFootLeft ? 0 : kPhasesPerFoot;
    *t1 = a.phaseTimes[first];
    *t2 = a.phaseTimes[first + 1];
    *t3 = a.phaseTimes[first + 2];
    *t4 = a.phaseTimes[first + 3];
    return true;
}

int32_t setStepPhaseSplit(int32_t p1, int32_t p2, int32_t p3)
{
    // Held in the module state and not in the acquisition, so it applies to whichever steps are
    // drawn afterwards.
    opState().split = phaseSplit(p1, p2, p3);
    return VT_OK;
}

PhaseSplit stepPhaseSplit()
{
    return opState().split;
}

int32_t keepOneFoot(uint8_t foot)
{
    TAcqui &a = currentAcquisition();
    // Starts again from the loaded acquisition because clearing a foot destroys its cells: after
    // keeping the left foot, the right one can be kept only from fresh images. Unsaved edits are
    // lost. A foot value that is neither left nor right leaves the reloaded images whole and is
    // just recorded as the selection.
    if (a.id < 0 || loadAcquisition(a.id) <= 0)
        return VT_ERR_NOT_EDITABLE;
    if (foot == kFootLeft || foot == kFootRight) {
        // The share of the load must be measured before the other foot is cleared, since
        // afterwards the remaining foot would carry all of it. It is taken from the last recorded
        // image.
        const ImageView last = imageOf(a, a.imageCount - 1);
        const double percent = last.cells ? footLoadPercent(last, a.noiseThreshold, foot) : 0.0;
        if (holdsImages(a, 0, a.imageCount))
            clearOtherFoot(imageData(a, 0), a.imageCount, geometryOf(a), foot);
        // Comes before centring, whose reference can be a maximum image that would otherwise still
        // show the cleared foot.
        recomputeMaximumImages(a);
        centreRange(a, kRangeAll, CentringOrder::HorizontalFirst, true);
        // A weight of 80 with 45 percent on the kept foot becomes 80 * 45 / 100 = 36. Without a
        // readable last image the percentage, and so the weight, is 0.
        a.weight = float(a.weight * percent / kWholePercent);
    }
    a.footSelection = foot;
    return VT_OK;
}

int32_t createIntermediateSequence(int32_t from1, int32_t to1, int32_t from2, int32_t to2,
                                   int32_t *count, int32_t *durationMs)
{
    TAcqui &a = currentAcquisition();
    if (!a.valid || !holdsImages(a, 0, a.imageCount))
        return VT_ERR_NO_SEQUENCE;
    const bool twoFeet = a.kind == kKindDynamic;
    const int n = intermediateCount(a.imageCount, twoFeet, from1, to1, from2, to2);
    if (n == 0)
        return VT_ERR_NO_SEQUENCE;
    std::vector<uint8_t> cut =
        intermediateSequence(reinterpret_cast<const uint8_t *>(a.images.constData()), a.imageCount,
                             a.imageSize, twoFeet, from1, to1, from2, to2);
    // Appends zeroed room for the maximum images behind the n cut images. They are filled after
    // normalising, so that they are taken from the final cell values.
    cut.resize(size_t(imagesInStream(a.kind, n)) * size_t(a.imageSize), 0);
    normaliseImages(cut.data(), n, a.imageSize, n);
    writeMaximumImages(cut.data(), a.kind, n, a.imageSize);

    // Fields not copied here, such as the phase times and the foot selection, keep their defaults
    // and are not inherited from the source recording.
    TAcqui sequence;
    sequence.kind = a.kind;
    sequence.imageCount = n;
    sequence.imageSize = a.imageSize;
    sequence.weight = a.weight;
    sequence.frequencyHz = a.frequencyHz;
    sequence.imagePeriodMs = a.imagePeriodMs;
    sequence.plate = a.plate;
    sequence.noiseThreshold = a.noiseThreshold;
    sequence.images =
        QByteArray(reinterpret_cast<const char *>(cut.data()), qsizetype(cut.size()));
    sequence.valid = true;

    // saveNewAcquisition works on the current acquisition, so the sequence has to take that place
    // first. If saving or reading back fails, the source recording returns; on success the new
    // sequence stays current.
    const TAcqui previous = a;
    a = sequence;
    const int32_t id = saveNewAcquisition();
    if (id < 0 || !verifyStored(id, sequence.images)) {
        a = previous;
        return VT_ERR_NO_SEQUENCE;
    }
    if (count != nullptr)
        *count = n;
    // The fraction is dropped, not rounded: 7 images of 12.5 ms make 87.5 and are reported as 87.
    // Either output pointer may be null.
    if (durationMs != nullptr)
        *durationMs = int32_t(std::trunc(n * a.imagePeriodMs));
    return id;
}

int32_t lastValidImage(int32_t foot)
{
    const TAcqui &a = currentAcquisition();
    if (!a.valid || a.kind != kKindDynamic || !holdsImages(a, 0, a.imageCount))
        return VT_ERR_NOT_TWO_FEET;
    // The left foot fills the first half and the right foot the second. With 40 images the right
    // foot is read from index 20, and the result counts from the start of that half, not of the
    // recording.
    const int half = a.imageCount / 2;
    const int first = foot == kFootLeft ? 0 : half;
    return keptImageCount(reinterpret_cast<const uint8_t *>(a.images.constData()) +
                              int64_t(first) * a.imageSize,
                          half, a.imageSize, a.noiseThreshold);
}

void recordFootImageTime(int foot, int32_t ms)
{
    // Foot 0 has to be recorded first. After times of 25 and then 24 both are known; a new 26 for
    // foot 0 gives {26, -1}, and footImageTimes fails until the second foot follows.
    auto &times = opState().footImageMs;
    if (foot == 0)
        times = {ms, kNotMeasured};
    else
        times[1] = ms;
}

int32_t footImageTimes(int32_t *left, int32_t *right)
{
    if (left == nullptr || right == nullptr)
        return VT_ERR_NOT_MEASURED;
    const auto &times = opState().footImageMs;
    *left = times[0];
    *right = times[1];
    // One missing time makes both unusable: the values already written are replaced by -1, so the
    // host does not see half a measurement.
    if (times[0] < 0 || times[1] < 0) {
        *left = *right = kNotMeasured;
        return VT_ERR_NOT_MEASURED;
    }
    return VT_OK;
}

CentringOffsets lastCentringOffsets()
{
    return opState().offsets;
}

int32_t exportMatrices(int32_t format)
{
    // Works on a copy because savePicture temporarily loads into the current acquisition, while
    // the images pointer below must keep pointing at the same bytes.
    const TAcqui a = currentAcquisition();
    if (!a.valid || a.id < 0 || !holdsImages(a, 0, a.imageCount))
        return VT_ERR_EXPORT_NO_ACQUISITION;
    if (a.kind == kKindUnused || a.kind >= kKindPosturo || a.kind < kKindStatic)
        return VT_ERR_EXPORT_KIND;
    const bool raw = format == kFormatRaw;
    const QString extension = raw ? QStringLiteral(".dat") : QStringLiteral(".txt");
    const QString folder = exportFolder();
    const ImageGeometry g = geometryOf(a);
    const auto *images = reinterpret_cast<const uint8_t *>(a.images.constData());
    auto write = [&](const QString &base, int first, int count) {
        const QString name = base + extension;
        qDebug().noquote() << "export" << name;
        const uint8_t *from = images + int64_t(first) * a.imageSize;
        return writeFile(folder + QLatin1Char('/') + name,
                         raw ? matrixRaw(from, count, g, a.noiseThreshold)
                             : matrixText(from, count, g, a.noiseThreshold, 1));
    };
    auto picture = [&](const QString &name, int32_t image, int32_t foot) {
        PictureRequest request;
        request.id = a.id;
        request.image = image;
        request.foot = foot;
        request.right = kExportPicturePx;
        request.bottom = kExportPicturePx;
        // The folder is absolute, so picturePath takes the name as given. Left and top keep their
        // default 0, which gives a picture of 400 x 400 pixels.
        return savePicture(request, (folder + QLatin1Char('/') + name).toUtf8().constData(), 0);
    };
    const QString base = exportBaseName(a.kind);
    bool done = true;
    if (a.kind == kKindDynamic) {
        const int half = a.imageCount / 2;
        // The picture number is one past a foot's own images: with 40 images half is 20 and both
        // pictures ask for number 21, told apart by the foot. The chain stops at the first
        // failure, and files already written stay in the folder.
        done = write(base, 0, half) && write(QStringLiteral("DynRF"), half, half) &&
               picture(QStringLiteral("DynLF.bmp"), half + 1, kFootLeft) &&
               picture(QStringLiteral("DynRF.bmp"), half + 1, kFootRight);
    } else {
        done = write(base, 0, a.imageCount);
        // Kinds matching neither condition get their matrix file without a picture.
        if (done && a.kind == kKindStatic)
            done = picture(QStringLiteral("St.bmp"), 1, 0);
        else if (done && (a.kind == kKindPositional || a.kind == kKindSteps))
            done = picture(base + QStringLiteral(".bmp"), a.imageCount + 1, 0);
    }
    return done ? VT_OK : VT_ERR_EXPORT_NOT_WRITTEN;
}

bool savePicture(const PictureRequest &request, const char *file, int32_t option)
{
    Q_UNUSED(option);
    const QString path = picturePath(file);
    // A refused name ends here, before the acquisition is loaded.
    if (path.isEmpty() || !ensureGuiApplication())
        return false;
    return withAcquisitionCopy(request.id, [&](const TAcqui &a) {
        const QImage picture = pictureOf(kSaveFunction, a, request);
        if (picture.isNull() || !writePicture(picture, path))
            return false;
        if (!config().display.isOn(kOptionSaveColourScale))
            return true;
        colors::LegendStyle style;
        style.labelStep = kScaleLabelStep;
        style.kind = kTwentyClassLegend;
        style.forFile = true;
        const QString scale = colourScalePath(path);
        // The scale takes the height of the picture so that the two can be placed side by side. If
        // it cannot be written the result is false, although the picture itself is already on
        // disk.
        const bool written =
            colors::saveColorLegend(0, 0, kScalePictureWidthPx, picture.height(), style, scale);
        if (!written)
            logLine(QStringLiteral("VTSaveToFile : cannot write ") + scale);
        return written;
    });
}

WalkwayPictureCalls &walkwayPictureCalls()
{
    // Returned by reference so that the callbacks can be set from outside. While they are empty,
    // walks are drawn as whole mats and valueAt uses the ordinary pressure calculation.
    return opState().walkway;
}

int32_t manageGlobalFoot(int32_t mode)
{
    TAcqui &a = currentAcquisition();
    if (mode != kGlobalFootHalves) {
        // Reloading is what undoes mode 1, since the cleared cells exist nowhere else in memory.
        // It drops other unsaved edits as well.
        if (a.id < 0 || loadAcquisition(a.id) <= 0)
            return VT_ERR_NOT_EDITABLE;
        return VT_OK;
    }
    // The two extra images are the maximum images at imageCount and imageCount + 1, which the
    // centring of the two halves uses as references.
    if (!a.valid || a.kind != kKindDynamic || !holdsImages(a, 0, a.imageCount + 2))
        return VT_ERR_NOT_EDITABLE;
    // Each half of a recording that saw both feet keeps its own foot: the left foot's
    // images lose their right half, the right foot's their left half. The maximum images
    // follow before each half is centred on its own.
    const int half = a.imageCount / 2;
    const ImageGeometry g = geometryOf(a);
    clearOtherFoot(imageData(a, 0), half, g, kFootLeft);
    // Taking the remainder instead of half again covers the last image when the count is odd: of
    // 41 images, 20 go to the left foot and 21 to the right.
    clearOtherFoot(imageData(a, half), a.imageCount - half, g, kFootRight);
    recomputeMaximumImages(a);
    centreRange(a, kRangeFirstHalf, CentringOrder::VerticalFirst, true);
    centreRange(a, kRangeSecondHalf, CentringOrder::VerticalFirst, true);
    return VT_OK;
}

bool copyPicture(const PictureRequest &request)
{
    // The Qt clipboard needs a GUI application, so this is settled before the acquisition is
    // loaded.
    if (!ensureGuiApplication())
        return false;
    return withAcquisitionCopy(request.id, [&](const TAcqui &a) {
        const QImage picture = pictureOf(kCopyFunction, a, request);
        if (picture.isNull())
            return false;
        QGuiApplication::clipboard()->setImage(picture);
        return true;
    });
}

} // namespace vt::podo

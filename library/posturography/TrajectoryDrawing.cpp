/*
 * Draws centre-of-pressure trajectories in mm onto the host's window. PlotScale maps plate
 * coordinates to pixels, and paintTrajectories layers background, tools, traces and captions from
 * a TrajectoryPicture. drawCG draws the main stream, drawSlots several trials for both multiple
 * drawings, and drawLiveSamples the recording in progress. Each stored drawing saves its settings
 * in the module state, whereas the live drawing reads the settings and the main stream's frequency
 * that the recording put there beforehand. The pictures hold views and pointers into trials, which
 * must outlive the painting.
 */
#include "TrajectoryDrawing.h"

#include "AcquisitionStore.h"
#include "ImageNumberCheck.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "PosturoConstants.h"
#include "ResultPosturo.h"
#include "Slots.h"
#include "WindowBinding.h"
#include "ColorScale.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vt::posturo {

namespace {

const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);

QColor paletteColour(int index)
{
    const uint32_t c = colors::color(index);
    return QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c));
}

// Pens of the compared trajectories, one per slot.
constexpr int kTrajectoryColours[] = {colors::kLine, 20, 15, 10, 5, 18, 12, 7};

// Trials of VTDrawMultiCG; -1 as a line colour: the trial is not drawn, as a tool colour:
// the tool takes the line colour.
constexpr size_t kMultiDrawTrials = 4;
constexpr int32_t kNoColour = -1;

// The host's drawing rectangle when it is usable, otherwise the whole window.
QRect targetRect(QWidget *window)
{
    const QRect r = drawingRect();
    if (r.isValid() && !r.isEmpty())
        return r;
    return QRect(QPoint(0, 0), window->size());
}

QPen pen(const QColor &colour, int width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(colour, width, style);
    // A cosmetic pen keeps its width in pixels whatever transformation the painter has.
    p.setCosmetic(true);
    return p;
}

// The fill comes first, so the palette colour remains where no bitmap is drawn or where it is
// transparent. Modes 1 and 3 choose the first and second bitmap, stretched to the rectangle; other
// modes show the colour alone.
void paintBackground(QPainter &p, const QRect &rect, const TrajectoryPicture &pic)
{
    p.fillRect(rect, paletteColour(colors::kBackground));
    if (pic.options == nullptr)
        return;
    const QImage *bitmap = nullptr;
    if (pic.settings.background == 1)
        bitmap = &pic.options->firstBitmap;
    else if (pic.settings.background == 3)
        bitmap = &pic.options->secondBitmap;
    if (bitmap != nullptr && !bitmap->isNull())
        p.drawImage(rect, *bitmap);
}

// Draws lines at whole multiples of the spacing, counted from the reference point, so that the
// line labelled 0 passes through it. The spacing is in mm; only the labels are converted to the
// length unit.
void paintGrid(QPainter &p, const QRect &rect, const PlotScale &scale, const DrawSettings &s)
{
    const double step = gridSpacingMm(s.zoom);
    const double unit = config().units.lengthFactor;
    p.setPen(pen(kGrey, 1, Qt::DotLine));
    const QPointF origin = scale.toPixels(0.0, s.yRefMm);
    const double stepX = step * scale.pixelsPerMmX();
    const double stepY = step * scale.pixelsPerMmY();
    // Lines less than 2 pixels apart would merge into a solid area, so the grid is left out. This
    // also keeps a zero step from reaching the divisions below.
    if (stepX < 2.0 || stepY < 2.0)
        return;
    const QFontMetrics fm(p.font());
    // Index of the line at or just outside the left edge. With the origin at pixel 400, the edge
    // at 0 and 100 pixels per step, it is -4.
    const int firstX = static_cast<int>(std::floor((rect.left() - origin.x()) / stepX));
    const int lastX = static_cast<int>(std::ceil((rect.right() - origin.x()) / stepX));
    for (int k = firstX; k <= lastX; ++k) {
        const double x = origin.x() + k * stepX;
        p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        const QString label = QString::number(std::lround(k * step * unit));
        p.drawText(QPointF(x + 2, rect.bottom() - 2), label);
    }
    const int firstY = static_cast<int>(std::floor((rect.top() - origin.y()) / stepY));
    const int lastY = static_cast<int>(std::ceil((rect.bottom() - origin.y()) / stepY));
    for (int k = firstY; k <= lastY; ++k) {
        const double y = origin.y() + k * stepY;
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        // Pixel rows grow downwards: the distance above the reference is -k steps.
        const QString label = QString::number(std::lround(-k * step * unit));
        p.drawText(QPointF(rect.left() + 2, y - 2), label);
    }
    Q_UNUSED(fm);
}

// Draws each foot as an ellipse as long as the foot of this shoe size and 38 percent as wide: 26
// cm gives 260 by 98.8 mm. The ellipse touches its heel point and is turned around it.
void paintFeet(QPainter &p, const PlotScale &scale, int32_t shoeSize)
{
    const ShoeSizeRow &row = shoeSizeRow(shoeSize);
    const double lengthMm = row.footLengthCm * 10.0;
    const double widthMm = lengthMm * 0.38;
    const double heelY = -kBaseLineBehindOriginMm + kHeelLineFromBaseMm;
    p.setPen(pen(paletteColour(colors::kFoot), 2));
    p.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        // Heels close together, toes turned out by the foot angle.
        const double angle = side * kFootAngleRad;
        // The heel points lie 25 mm to either side of the plate's middle axis.
        const double heelX = side * 25.0;
        QPainterPath path;
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) {
            const double t = 2.0 * std::numbers::pi * i / steps;
            const double u = widthMm / 2.0 * std::cos(t);
            // Runs from 0 at the heel to the full length at the toes, so the rotation below pivots
            // on the heel and not on the middle of the foot.
            const double v = lengthMm / 2.0 * (1.0 + std::sin(t));
            // At the toes u is 0 and v the foot length, so x moves by length * sin(angle):
            // outwards on both sides, as the angle takes the sign of the side.
            const double x = heelX + u * std::cos(angle) + v * std::sin(angle);
            const double y = heelY - u * std::sin(angle) + v * std::cos(angle);
            const QPointF pt = scale.toPixels(x, y);
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.drawPath(path);
    }
}

// Takes centre, axes and orientation from parameterPass over the samples given. When only part of
// a trial is drawn, the ellipse describes that part.
void paintEllipse(QPainter &p, const PlotScale &scale, std::span<const float> samples,
                  int32_t frequencyHz, const QColor &colour)
{
    const size_t n = samples.size() / 2;
    // One point has no spread to describe, so no ellipse is drawn.
    if (n < 2)
        return;
    std::vector<double> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = samples[2 * i];
        ys[i] = samples[2 * i + 1];
    }
    const PassStats s =
        parameterPass(xs, ys, 0, n, std::max(frequencyHz, 1), false);
    // Axes that are infinite or NaN would put invalid points into the path.
    if (!std::isfinite(s.semiAxisA) || !std::isfinite(s.semiAxisB))
        return;
    QPainterPath path;
    const int steps = 72;
    // The last step returns to the first point at a full turn, which closes the outline.
    for (int i = 0; i <= steps; ++i) {
        const double t = 2.0 * std::numbers::pi * i / steps;
        const double u = s.semiAxisA * std::cos(t);
        const double v = s.semiAxisB * std::sin(t);
        const double c = std::cos(s.orientationRad);
        const double sn = std::sin(s.orientationRad);
        // Turns the point by the orientation, then moves it to the mean. At 90 degrees the axis A
        // lies along y.
        const QPointF pt = scale.toPixels(s.meanX + u * c - v * sn, s.meanY + u * sn + v * c);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setPen(pen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The centre and the arm length are in pixels, so the cross keeps its size at each zoom.
void paintCross(QPainter &p, const QPointF &c, const QColor &colour, double half = 5.0)
{
    p.setPen(pen(colour, 2));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

// Averages in mm and converts once at the end. Without samples it gives the plate origin, which
// avoids a division by zero.
QPointF meanPoint(const PlotScale &scale, std::span<const float> samples)
{
    const size_t n = samples.size() / 2;
    double sx = 0.0, sy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sx += samples[2 * i];
        sy += samples[2 * i + 1];
    }
    return n == 0 ? scale.toPixels(0, 0) : scale.toPixels(sx / n, sy / n);
}

void paintTrace(QPainter &p, const PlotScale &scale, std::span<const float> samples,
                const QColor &colour, bool points)
{
    const size_t n = samples.size() / 2;
    if (n == 0)
        return;
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(n));
    for (size_t i = 0; i < n; ++i)
        line << scale.toPixels(samples[2 * i], samples[2 * i + 1]);
    p.setPen(pen(colour, 1));
    // A polyline of one point draws nothing; a single sample shows only when points are asked for.
    p.drawPolyline(line);
    if (points) {
        p.setPen(pen(colour, 3));
        p.drawPoints(line);
    }
}

// Reads the norm with the given key, or the one with the lowest key when the trial has none. With
// no row or no open table, the picture simply has no rectangle.
std::optional<NormRectangle> readNorm(int32_t normKey)
{
    AcquisitionTables *tables = openTables();
    if (tables == nullptr || !tables->isOpen())
        return std::nullopt;
    const QString columns = QStringLiteral("SELECT XMoy_Min, XMoy_Max, YMoy_Min, YMoy_Max "
                                           "FROM Norme ");
    QSqlQuery q = normKey > 0
                      ? tables->connection().query(columns + QStringLiteral("WHERE PK_NORME = ?"),
                                                   {normKey})
                      : tables->connection().query(columns + QStringLiteral("ORDER BY PK_NORME"));
    if (!q.next())
        return std::nullopt;
    return NormRectangle{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                         q.value(3).toDouble()};
}

double referenceY(int32_t shoeSize, ReferenceKind kind)
{
    return footReferences(shoeSize, currentSettings(), kind).yRefMm;
}

// Values above 4 have no reference kind and fall back to the polygon centre, so the cast stays
// within 0 to 4.
ReferenceKind toReference(uint8_t kind)
{
    return kind <= 4 ? static_cast<ReferenceKind>(kind) : ReferenceKind::PolygonCentre;
}

// Saves from the window itself, so it must follow the drawing.
void finishPicture(QWidget *window, uint8_t background)
{
    if (background != 1)
        return;
    // Mode 1 also leaves the picture in "_system.bmp" for the host to pick up.
    saveWindowImage(window, state().appFile(QStringLiteral("_system.bmp")),
                    targetRect(window));
}

} // namespace

// Fixes the scale and the pixel position of the plate origin. The zoom changes only the scale, so
// the picture grows around that origin, and the offsets are plain pixels that the zoom does not
// multiply.
PlotScale::PlotScale(const QRect &rect, float zoom, int offsetX, int offsetY)
{
    // Zero, negative, infinite and NaN zooms count as 1.
    const double z = zoom > 0.0f && std::isfinite(zoom) ? zoom : 1.0;
    // Width and height each cover the same number of mm, so a rectangle that is not square
    // stretches the picture: 800 by 600 pixels gives x a scale 4/3 that of y.
    m_sx = rect.width() * z / kViewWidthMm;
    m_sy = rect.height() * z / kViewWidthMm;
    m_originX = rect.left() + rect.width() / 2.0 + offsetX;
    m_originY = rect.top() + rect.height() * (1.0 - kOriginAboveBottomMm / kViewWidthMm)
                + offsetY;
}

QPointF PlotScale::toPixels(double xMm, double yMm) const
{
    // Plate y grows upwards and pixel rows downwards, hence the minus.
    return {m_originX + xMm * m_sx, m_originY - yMm * m_sy};
}

// Finer spacing at higher zoom, chosen after rounding: 1.4 counts as 1 and gives 50 mm, 1.5 counts
// as 2 and gives 25, 2.6 counts as 3 and gives 15, and from 3.5 on it is 10. An infinite or NaN
// zoom counts as 1.
double gridSpacingMm(float zoom)
{
    const long z = std::isfinite(zoom) ? std::lround(zoom) : 1;
    if (z <= 1)
        return 50.0;
    if (z == 2)
        return 25.0;
    if (z == 3)
        return 15.0;
    return 10.0;
}

// Paints in a fixed order, each layer over the one before: background, tools, traces with their
// ellipses, the origin cross, captions. The option bits choose the tools, and live mode skips them
// all. The painter's state is saved and restored, so the clip and pens do not reach the caller.
void paintTrajectories(QPainter &p, const QRect &rect, const TrajectoryPicture &pic)
{
    const DrawSettings &s = pic.settings;
    // Without options no tool bit is set and only traces and captions appear over the background
    // colour.
    const uint8_t bits = pic.options ? pic.options->bits : 0;
    const PlotScale scale(rect, s.zoom, s.offsetX, s.offsetY);
    p.save();
    p.setClipRect(rect);
    p.setRenderHint(QPainter::Antialiasing, false);
    paintBackground(p, rect, pic);
    p.setBackgroundMode(Qt::TransparentMode);
    if (!s.live) {
        if (bits & 0x02)
            paintGrid(p, rect, scale, s);
        // The two axes through the reference point, over the full rectangle.
        if (bits & 0x08) {
            const QPointF ref = scale.toPixels(0.0, s.yRefMm);
            p.setPen(pen(kGrey, 2));
            p.drawLine(QPointF(rect.left(), ref.y()), QPointF(rect.right(), ref.y()));
            p.drawLine(QPointF(ref.x(), rect.top()), QPointF(ref.x(), rect.bottom()));
        }
        if (bits & 0x20)
            paintFeet(p, scale, pic.shoeSize);
        if ((bits & 0x80) && pic.norm != nullptr) {
            // The norm's y limits are relative to the reference line, so its height is added; the
            // x limits are used as they are.
            const QPointF a = scale.toPixels(pic.norm->xMin, pic.norm->yMax + s.yRefMm);
            const QPointF b = scale.toPixels(pic.norm->xMax, pic.norm->yMin + s.yRefMm);
            p.setPen(pen(paletteColour(colors::kOverlay), 2));
            p.setBrush(Qt::NoBrush);
            // Normalizing keeps the rectangle drawable if a minimum exceeds its maximum.
            p.drawRect(QRectF(a, b).normalized());
        }
    }
    for (size_t i = 0; i < pic.trajectories.size(); ++i) {
        const Trajectory &t = pic.trajectories[i];
        // An invalid colour means none was given. The index counts the trajectories in this
        // picture and wraps at the eight entries of the table.
        const QColor line = t.line.isValid() ? t.line : paletteColour(kTrajectoryColours[i % 8]);
        // A tool without its own colour takes the trace's.
        const QColor tool = t.tool.isValid() ? t.tool : line;
        paintTrace(p, scale, t.samples, line, s.live);
        // Either of the bits 0x01 and 0x10 asks for the ellipse.
        if (!s.live && (bits & 0x11))
            paintEllipse(p, scale, t.samples, pic.frequencyHz, tool);
        if (s.live)
            paintCross(p, meanPoint(scale, t.samples), line);
    }
    // Marks the plate origin, not the chosen reference, and comes after the traces so that they do
    // not cover it.
    if (!s.live && (bits & 0x40))
        paintCross(p, scale.toPixels(0.0, 0.0), kRed, 6.0);

    p.setPen(paletteColour(colors::kText));
    p.drawText(QPointF(rect.left() + 4, rect.top() + 14),
               QString::asprintf("Zoom x %3.2f", static_cast<double>(s.zoom)));
    if (!pic.trajectories.empty() && pic.frequencyHz > 0) {
        // Duration of the samples drawn from the first trajectory, not of the whole trial: 1200
        // samples at 40 Hz give 30000 ms.
        const double ms = 1000.0
                          * static_cast<double>(pic.trajectories.front().samples.size() / 2)
                          / pic.frequencyHz;
        const QString text = QString::asprintf("%.0f ms", ms);
        const QFontMetrics fm(p.font());
        p.drawText(QPointF(rect.right() - 4 - fm.horizontalAdvance(text), rect.top() + 14),
                   text);
    }
    p.restore();
}

void clearDrawingWindow()
{
    if (QWidget *w = drawingWindow())
        eraseWindow(w, paletteColour(colors::kBackground));
}

// Shows the samples up to index to, of which the first from are already on screen. The span must
// hold at least to pairs.
void drawLiveSamples(std::span<const float> samples, size_t from, size_t to)
{
    QWidget *window = drawingWindow();
    if (window == nullptr || to == 0)
        return;
    auto &ps = posturoState();
    const QRect rect = targetRect(window);
    // At least 1, because it divides the counts below.
    const auto frequency = static_cast<size_t>(std::max(ps.main.frequencyHz, 1));
    // Once a second the whole picture is drawn again (centre of the trace, duration);
    // in between only the new segments.
    if (from == 0 || from / frequency != to / frequency) {
        // At 40 Hz, going from 38 to 41 samples crosses a second (38 / 40 is 0, 41 / 40 is 1) and
        // leads here; going from 41 to 44 does not.
        TrajectoryPicture pic;
        pic.settings = ps.drawSettings;
        pic.options = &ps.drawOptions;
        pic.trajectories.push_back({samples.subspan(0, to * 2), {}, {}});
        pic.frequencyHz = ps.main.frequencyHz;
        pic.shoeSize = ps.main.shoeSize;
        drawInWindow(window, [&](QPainter &p) { paintTrajectories(p, rect, pic); });
        return;
    }
    // Starts one sample early to join the new segments to the old trace: from 41 to 44 it draws
    // samples 40 to 43, which is three segments.
    const size_t first = from > 0 ? from - 1 : 0;
    drawInWindow(window, [&](QPainter &p) {
        p.setClipRect(rect);
        const PlotScale scale(rect, ps.drawSettings.zoom, ps.drawSettings.offsetX,
                              ps.drawSettings.offsetY);
        paintTrace(p, scale, samples.subspan(first * 2, (to - first) * 2),
                   paletteColour(colors::kLine), true);
    });
}

// Draws the first count samples of a trial. An id of 0, or that of the main stream, reuses the
// samples in memory; another id replaces the main stream first. The settings used stay in the
// module state.
int32_t drawCG(int32_t id, int32_t count, int32_t offsetX, int32_t offsetY, float zoom,
               uint8_t referenceKind, uint8_t background)
{
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    auto &ps = posturoState();
    if (id != 0 && id != ps.main.id && !loadMainStream(id)) {
        clearDrawingWindow();
        return VT_ERR_TRIAL_NOT_LOADED;
    }
    const auto samples = static_cast<int32_t>(ps.main.sampleCount());
    // Only the low 16 bits count: 70000 becomes 4464.
    auto wanted = static_cast<int32_t>(static_cast<uint16_t>(count & 0xFFFF));
    if (ps.main.id == 0 || samples == 0) {
        showNotLoaded("VTDrawCG", wanted, id, ps.main.kind, samples);
        return VT_ERR_NO_CURRENT_TRIAL;
    }
    // The count returned sizes the view taken from the samples below, so it must not exceed them.
    wanted = checkImageNumber("VTDrawCG", wanted, id, ps.main.kind, samples);
    DrawSettings s;
    // The low 16 bits are read as a signed value: 65526 becomes -10.
    s.offsetX = static_cast<int16_t>(offsetX & 0xFFFF);
    s.offsetY = static_cast<int16_t>(offsetY & 0xFFFF);
    s.zoom = zoom;
    s.reference = toReference(referenceKind);
    s.yRefMm = referenceY(ps.main.shoeSize, s.reference);
    s.background = background;
    ps.drawSettings = s;

    std::optional<NormRectangle> norm;
    // The table is queried only when the norm rectangle is switched on.
    if (ps.drawOptions.bits & 0x80)
        norm = readNorm(ps.main.normKey);
    TrajectoryPicture pic;
    pic.settings = s;
    pic.options = &ps.drawOptions;
    pic.trajectories.push_back(
        {std::span<const float>(ps.main.raw).subspan(0, static_cast<size_t>(wanted) * 2), {},
         {}});
    pic.shoeSize = ps.main.shoeSize;
    pic.frequencyHz = ps.main.frequencyHz;
    // Points into the local norm, which lives until the function returns.
    pic.norm = norm ? &*norm : nullptr;
    const QRect rect = targetRect(window);
    drawInWindow(window, [&](QPainter &p) { paintTrajectories(p, rect, pic); });
    ps.lastDrawnSample = wanted;
    finishPicture(window, background);
    return VT_OK;
}

namespace {

// One trial of a multiple drawing: its identifier (0 none), the samples to draw (0 all)
// and its pens (invalid: the palette's).
struct DrawnSlot
{
    int32_t id = 0;
    int32_t samples = 0;
    QColor line;
    QColor tool;
};

// A host colour: red in the low byte, green in the second, blue in the third.
QColor hostColour(int32_t colour)
{
    const auto c = static_cast<uint32_t>(colour);
    return QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c));
}

// Draws the given trials together, each from its first sample up to its count.
int32_t drawSlots(std::span<const DrawnSlot> wanted, int32_t loadId, int32_t offsetX,
                  int32_t offsetY, float zoom, uint8_t referenceKind, uint8_t background)
{
    QWidget *window = drawingWindow();
    if (window == nullptr)
        return VT_ERR_NO_DRAWING_WINDOW;
    auto &ps = posturoState();
    // Keeps the identifiers asked for, including those that turn out to be unreadable; places
    // beyond the list become 0.
    ps.multiIds = {};
    for (size_t i = 0; i < wanted.size() && i < ps.multiIds.size(); ++i)
        ps.multiIds[i] = wanted[i].id;
    // Also refreshes the main stream. If this fails, the earlier trial stays there and the drawing
    // goes on.
    if (loadId != 0 && loadId != ps.main.id)
        loadMainStream(loadId);

    std::vector<LoadedTrial> loaded; // trials not held by a slot
    // The list below keeps pointers to these elements. Reserving one place per wanted trial means
    // push_back never moves them.
    loaded.reserve(wanted.size());
    std::vector<std::pair<const LoadedTrial *, const DrawnSlot *>> trials;
    for (const DrawnSlot &w : wanted) {
        if (w.id == 0)
            continue;
        // A trial held by a slot is drawn from there; others are read for this drawing only. One
        // that cannot be read is left out and the rest are still drawn.
        if (const LoadedTrial *slot = slotHolding(w.id)) {
            trials.emplace_back(slot, &w);
        } else if (auto t = readTrial(w.id)) {
            loaded.push_back(std::move(*t));
            trials.emplace_back(&loaded.back(), &w);
        }
    }
    // The first drawable trial gives the shoe size, norm and frequency for the whole picture;
    // without any, the main stream does.
    const LoadedTrial *reference = trials.empty() ? &ps.main : trials.front().first;
    DrawSettings s;
    s.offsetX = static_cast<int16_t>(offsetX & 0xFFFF);
    s.offsetY = static_cast<int16_t>(offsetY & 0xFFFF);
    s.zoom = zoom;
    s.reference = toReference(referenceKind);
    s.yRefMm = referenceY(reference->shoeSize, s.reference);
    s.background = background;
    ps.drawSettings = s;

    std::optional<NormRectangle> norm;
    if (ps.drawOptions.bits & 0x80)
        norm = readNorm(reference->normKey);
    TrajectoryPicture pic;
    pic.settings = s;
    pic.options = &ps.drawOptions;
    for (const auto &[trial, w] : trials) {
        const size_t held = trial->sampleCount();
        // With 1000 samples held, a count of 400 draws 400, while 0 or 1500 draws all 1000.
        const size_t count =
            w->samples > 0 ? std::min(held, static_cast<size_t>(w->samples)) : held;
        pic.trajectories.push_back(
            {std::span<const float>(trial->raw).subspan(0, count * 2), w->line, w->tool});
    }
    pic.shoeSize = reference->shoeSize;
    pic.frequencyHz = reference->frequencyHz;
    pic.norm = norm ? &*norm : nullptr;
    const QRect rect = targetRect(window);
    drawInWindow(window, [&](QPainter &p) { paintTrajectories(p, rect, pic); });
    finishPicture(window, background);
    return VT_OK;
}

} // namespace

// Reads four identifiers. A null list draws no trajectory, only the background and the chosen
// tools. No colours are set, so the palette's are used.
int32_t drawMultiCG(const int32_t *ids, int32_t loadId, int32_t offsetX, int32_t offsetY,
                    float zoom, uint8_t referenceKind, uint8_t background)
{
    std::array<DrawnSlot, kMultiDrawTrials> wanted;
    for (size_t i = 0; i < wanted.size(); ++i)
        wanted[i].id = ids != nullptr ? ids[i] : 0;
    return drawSlots(wanted, loadId, offsetX, offsetY, zoom, referenceKind, background);
}

// Each array that is not null must have eight entries, whatever slotCount() gives. Without
// identifiers or line colours no trajectory is drawn.
int32_t drawMultiCGColors(const int32_t *ids, const int32_t *imageCounts,
                          const int32_t *lineColours, const int32_t *toolColours,
                          int32_t loadId, int32_t offsetX, int32_t offsetY, float zoom,
                          uint8_t referenceKind, uint8_t background)
{
    std::array<DrawnSlot, kMaxSlots> wanted;
    for (size_t i = 0; i < wanted.size(); ++i) {
        // A trial without a line colour is not drawn at all, its tool neither.
        if (ids == nullptr || lineColours == nullptr || lineColours[i] == kNoColour)
            continue;
        wanted[i].id = ids[i];
        // A negative count becomes 0, which drawSlots takes as all samples.
        wanted[i].samples = imageCounts != nullptr ? std::max(imageCounts[i], 0) : 0;
        wanted[i].line = hostColour(lineColours[i]);
        if (toolColours != nullptr && toolColours[i] != kNoColour)
            wanted[i].tool = hostColour(toolColours[i]);
    }
    return drawSlots(wanted, loadId, offsetX, offsetY, zoom, referenceKind, background);
}

// Stores the options for later drawings and does not redraw the window.
void setDrawTools(int32_t options, int32_t value, const char *firstBitmap,
                  const char *secondBitmap)
{
    auto &o = posturoState().drawOptions;
    // Only the low byte is kept: 0x1AA becomes 0xAA, which switches on grid, axes, feet and norm
    // rectangle.
    o.bits = static_cast<uint8_t>(options & 0xFF);
    o.value = value;
    // The clinical program gives its foot pictures once and no file afterwards: a picture
    // stays until another file is given. A file that cannot be read leaves none, so that
    // no earlier picture stands in for it.
    const auto load = [](const char *name, QImage &bitmap) {
        if (name == nullptr || *name == '\0')
            return;
        const QString path = QString::fromUtf8(name);
        bitmap = QImage(path);
        if (bitmap.isNull())
            logLine(QStringLiteral("VTSetOutilsDraw : cannot read ") + path);
    };
    load(firstBitmap, o.firstBitmap);
    load(secondBitmap, o.secondBitmap);
}

} // namespace vt::posturo

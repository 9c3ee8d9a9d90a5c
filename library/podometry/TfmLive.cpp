/*
 * Shows the centre of pressure live as a trace and warns when it leaves limits drawn with the
 * mouse. btStartClick() enters run(), a loop on the window's own thread that reads an image, hands
 * its result to drawPoint() and then handles events, so buttons and mouse work while it runs. The
 * trace lives in the backing image of LiveTraceArea, which passes mouse events back to the form.
 * Pausing and stopping go through the library state's paused and acquisitionIdle flags, which the
 * loop tests on each turn; done() sets the latter to end it.
 */
#include "TfmLive.h"

#include "AcquisitionResults.h"
#include "AlarmSound.h"
#include "ColorScale.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Notify.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PodoAcquisition.h"
#include "PodoResults.h"
#include "QtHost.h"
#include "veltra.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vt::podo {

namespace {

// Width of the control panel beside the paint area, and the side of a warning picture,
// in pixels.
constexpr int kPanelWidth = 190;
constexpr int kWarningSide = 48;
constexpr int kWarningMargin = 6;
// The colour of an alarm point.
const QColor kAlarmColour(255, 0, 0);
// A line of the trace is drawn with the 2-pixel pen of the palette's line colour.
constexpr int kLinePenWidth = 2;

QColor paletteColour(int index)
{
    const uint32_t c = colors::color(index);
    return QColor(colors::redOf(c), colors::greenOf(c), colors::blueOf(c));
}

// A red arrow pointing out of the limits, on a white disc: the direction the centre of
// pressure left them by. angleDeg turns the right-pointing arrow clockwise.
QPixmap warningPicture(qreal angleDeg)
{
    QPixmap picture(kWarningSide, kWarningSide);
    // A new pixmap has undefined content, so it is cleared before the disc is drawn; the corners
    // outside the disc stay transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kWarningSide / 2.0, kWarningSide / 2.0);
    p.setPen(QPen(kAlarmColour, 3));
    p.setBrush(Qt::white);
    const qreal radius = kWarningSide / 2.0 - 2;
    p.drawEllipse(QPointF(0, 0), radius, radius);
    // Only the arrow turns. The y axis points down, so 90 degrees aims it at the bottom and 270 at
    // the top.
    p.rotate(angleDeg);
    QPainterPath arrow;
    // With a 48-pixel side the radius is 22 and s is 15.4: the tip lies at 15.4, the head spans
    // 15.4 each way and the shaft about 6.2 each way, all inside the disc.
    const qreal s = radius * 0.7;
    arrow.moveTo(s, 0);
    arrow.lineTo(0, -s);
    arrow.lineTo(0, -s / 2.5);
    arrow.lineTo(-s, -s / 2.5);
    arrow.lineTo(-s, s / 2.5);
    arrow.lineTo(0, s / 2.5);
    arrow.lineTo(0, s);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kAlarmColour);
    p.drawPath(arrow);
    return picture;
}

// The order left, right, up, down must match the labels built in the constructor and the positions
// in placeWarnings(). None shares index 3 with Down, so callers have to rule it out first, as
// showWarning() does.
size_t warningIndex(LiveWarning warning)
{
    switch (warning) {
    case LiveWarning::Left:
        return 0;
    case LiveWarning::Right:
        return 1;
    case LiveWarning::Up:
        return 2;
    case LiveWarning::Down:
    case LiveWarning::None:
        break;
    }
    return 3;
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

// The paint area: shows the backing image of the trace, and the rubber band of the limits
// while the practitioner draws them. The image follows the area's size.
class LiveTraceArea : public QWidget
{
public:
    explicit LiveTraceArea(TfmLive *form)
        : QWidget(form)
        , m_form(form)
    {
        setObjectName(QStringLiteral("panTrace"));
        setCursor(Qt::CrossCursor);
        // Qt need not erase the area before a paint event, since the backing image covers all of
        // it; this avoids flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QImage image;
    QRect rubberBand; // empty unless the limits are being drawn

    // Brings the backing image to the area's size, keeping the old trace unscaled at the top left.
    // Growing adds background at the right and bottom; shrinking cuts pixels that do not come
    // back. Code that draws into the image calls this first, as the image is null until then.
    void ensureImage()
    {
        if (image.size() == size() && !image.isNull())
            return;
        // At least 1 x 1, so that an area without size still yields an image that can be painted
        // on.
        QImage resized(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        resized.fill(paletteColour(colors::kBackground));
        if (!image.isNull()) {
            QPainter p(&resized);
            p.drawImage(0, 0, image);
        }
        image = resized;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        ensureImage();
        QPainter p(this);
        p.drawImage(0, 0, image);
        // The band set on a press covers one pixel and is not null, so it shows before the mouse
        // has moved.
        if (!rubberBand.isNull()) {
            // Inverting what lies under it keeps the band visible over any trace.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(Qt::white);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rubberBand);
        }
    }
    void resizeEvent(QResizeEvent *) override
    {
        ensureImage();
        placeWarnings();
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form->limitsPressed(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override { m_form->limitsMoved(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form->limitsReleased(e->position().toPoint());
    }

private:
    // Puts each picture at the middle of its edge, 6 pixels in. In an area 600 wide the right one
    // starts at 600 - 54 = 546 and ends 6 pixels before the edge.
    void placeWarnings()
    {
        const int w = width();
        const int h = height();
        const int far = kWarningSide + kWarningMargin;
        const QPoint at[4] = {{kWarningMargin, (h - kWarningSide) / 2},
                              {w - far, (h - kWarningSide) / 2},
                              {(w - kWarningSide) / 2, kWarningMargin},
                              {(w - kWarningSide) / 2, h - far}};
        for (size_t i = 0; i < m_form->m_warnings.size(); ++i) {
            if (QLabel *warning = m_form->m_warnings[i])
                warning->move(at[i]);
        }
    }

    TfmLive *m_form;
};

TfmLive::TfmLive(QWidget *parent)
    : QDialog(parent, Qt::Window)
    , m_panTrace(new LiveTraceArea(this))
    , m_btStart(new QPushButton(this))
    , m_btRAZ(new QPushButton(this))
    , m_button3(new QPushButton(this))
    , m_btRazLimits(new QPushButton(this))
    , m_btClose(new QPushButton(this))
    , m_cbSound(new QCheckBox(this))
    , m_cbLR(new QCheckBox(this))
    , m_cbLine(new QCheckBox(this))
{
    setObjectName(QStringLiteral("fmLive"));
    m_btStart->setObjectName(QStringLiteral("btStart"));
    m_btRAZ->setObjectName(QStringLiteral("btRAZ"));
    m_button3->setObjectName(QStringLiteral("Button3"));
    m_btRazLimits->setObjectName(QStringLiteral("btRazLimits"));
    m_btClose->setObjectName(QStringLiteral("btClose"));
    m_cbSound->setObjectName(QStringLiteral("cbSound"));
    m_cbLR->setObjectName(QStringLiteral("cbLR"));
    m_cbLine->setObjectName(QStringLiteral("cbLine"));
    m_cbLine->setChecked(true);

    const char *const warningNames[4] = {"WarnL", "WarnR", "WarnU", "WarnD"};
    // The angles follow the names: the unturned arrow points right, so left is 180, up 270 and
    // down 90.
    const qreal warningAngles[4] = {180, 0, 270, 90};
    for (size_t i = 0; i < m_warnings.size(); ++i) {
        auto *label = new QLabel(m_panTrace);
        label->setObjectName(QString::fromLatin1(warningNames[i]));
        label->setPixmap(warningPicture(warningAngles[i]));
        label->setFixedSize(kWarningSide, kWarningSide);
        // Presses on a visible warning go through to the area below, so limits can be started
        // there too.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        m_warnings[i] = label;
    }

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panControls"));
    panel->setFixedWidth(kPanelWidth);
    auto *controls = new QVBoxLayout(panel);
    for (QWidget *w : {static_cast<QWidget *>(m_btStart), static_cast<QWidget *>(m_btRAZ),
                       static_cast<QWidget *>(m_button3), static_cast<QWidget *>(m_btRazLimits)})
        controls->addWidget(w);
    controls->addSpacing(12);
    for (QCheckBox *box : {m_cbSound, m_cbLR, m_cbLine})
        controls->addWidget(box);
    controls->addStretch(1);
    controls->addWidget(m_btClose);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panTrace, 1);
    layout->addWidget(panel);

    connect(m_btStart, &QPushButton::clicked, this, &TfmLive::btStartClick);
    connect(m_btRAZ, &QPushButton::clicked, this, &TfmLive::btRAZClick);
    connect(m_button3, &QPushButton::clicked, this, &TfmLive::Button3Click);
    connect(m_btRazLimits, &QPushButton::clicked, this, &TfmLive::btRazLimitsClick);
    connect(m_btClose, &QPushButton::clicked, this, &TfmLive::btCloseClick);

    // Without both players the sound alarm cannot be offered.
    const AlarmPlayerFactory &open = alarmPlayerFactory();
    if (open) {
        m_alarmAnt = open(QString::fromLatin1(kAlarmFileAnteroPosterior));
        m_alarmLat = open(QString::fromLatin1(kAlarmFileLateral));
    }
    m_cbSound->setEnabled(m_alarmAnt != nullptr && m_alarmLat != nullptr);
    retranslateUi();
}

TfmLive::~TfmLive() = default;

// All captions are set here, so that the constructor and a language change give the same result.
void TfmLive::retranslateUi()
{
    setWindowTitle(tr("Centres de gravité"));
    m_btStart->setText(tr("&Commencer"));
    m_btRAZ->setText(tr("&RAZ"));
    m_button3->setText(tr("&Pause"));
    m_btRazLimits->setText(tr("RAZ &limites"));
    m_btClose->setText(tr("&Quitter"));
    m_cbSound->setText(tr("Alarme sonore"));
    m_cbLR->setText(tr("CG gauche/droite"));
    m_cbLine->setText(tr("Lignes"));
}

void TfmLive::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

const QImage &TfmLive::traceImage() const
{
    // An area that was never shown has no image yet; this creates one filled with the background.
    m_panTrace->ensureImage();
    return m_panTrace->image;
}

void TfmLive::done(int result)
{
    // The loop (if it runs) sees the stop flag at its next turn and unwinds.
    state().acquisitionIdle = true;
    stopMeasuring();
    // done() can be reached more than once, for instance from the button and then from the
    // library, but the host is told of the closing only once.
    if (!m_closed) {
        m_closed = true;
        postNotification(VT_MSG_WINDOW_CLOSED, 0, 0);
    }
    QDialog::done(result);
}

void TfmLive::closeFromLibrary()
{
    done(kClosed);
}

void TfmLive::btStartClick()
{
    showInformation(tr("Positionnez le patient en appui bi-podal !"));
    if (state().acquisitionIdle.load())
        return; // closed while the message was up
    clearTrace();
    // Switched off before the loop starts: run() handles events itself, and another click would
    // start a second loop inside the first.
    m_btStart->setEnabled(false);
    run();
}

void TfmLive::run()
{
    auto &st = state();
    devices::TPlate &plate = devices::pressurePlate();
    if (plate.typeNumber() == kPlateQuadrix) {
        // A plate the host keeps measuring (VTStartAcqContinue) is left measuring after.
        const bool alreadyMeasuring = plate.measuring();
        if (plate.startMeasuring() != devices::kMeasuringOk)
            return;
        m_measuring = !alreadyMeasuring;
    }
    // The window may be destroyed under the loop (its host window closed): nothing of it is
    // touched after the events ran unless it still exists.
    QPointer<TfmLive> self(this);
    // Copied to a local because the member cannot be read once the window is gone, yet the plate
    // must still be stopped then.
    const bool startedMeasuring = m_measuring;
    m_running = true;
    const int turnSleepMs = engineTiming().loopSleepMs;
    while (!st.acquisitionIdle.load()) {
        // When no image is read the turn draws nothing, but events are still handled.
        if (readStaticImage(m_image)) {
            const LoadSettings load{m_image.weight, m_image.noiseThreshold};
            drawPoint(imageResult(imageOf(m_image, 0), load));
        }
        // While paused no image is read, but events go on, so that the pause button, the limits
        // and closing keep working. Closing ends this loop too, even if the pause flag stays set.
        while (st.paused.load() && !st.acquisitionIdle.load()) {
            processEvents();
            if (self.isNull())
                break;
            sleepMs(turnSleepMs);
        }
        // The break above leaves only the pause loop, so the window is tested again before the
        // outer loop goes on.
        if (self.isNull())
            break;
        processEvents();
        if (self.isNull())
            break;
        sleepMs(turnSleepMs);
    }
    // With the window destroyed, its stopMeasuring() cannot be called, so the plate is stopped
    // directly, and only if this run had started it.
    if (self.isNull()) {
        if (startedMeasuring)
            plate.stopMeasuring();
        return;
    }
    m_running = false;
    stopMeasuring();
}

// Both done() and the end of run() come here. The flag is cleared first, so the second call does
// nothing and a plate that was already measuring is left alone.
void TfmLive::stopMeasuring()
{
    if (!m_measuring)
        return;
    m_measuring = false;
    devices::pressurePlate().stopMeasuring();
}

// Adds one result to the trace. The warning, the alarm and the colour depend on the whole image's
// centre alone; the left and right centres take over its colour and are drawn as single pixels,
// never joined by lines.
void TfmLive::drawPoint(const TResults &results)
{
    // A reference to the member itself, so it stays right when ensureImage() puts a resized image
    // in its place.
    QImage &image = m_panTrace->image;
    m_panTrace->ensureImage();
    const int columns = m_image.plate.columns;
    const int rows = m_image.plate.rows;
    const auto point = livePixel(results.global, columns, rows, image.width(), image.height());
    // Without a centre nothing changes: the warning stays as it was, and the next line starts from
    // the last point that was drawn.
    if (!point)
        return;
    QColor colour = paletteColour(colors::kLine);
    const LiveWarning warning = liveWarning(*point, m_limits);
    // Called for None as well, which hides the warning once the centre is back inside the limits.
    showWarning(warning);
    if (warning != LiveWarning::None) {
        colour = kAlarmColour;
        playAlarm(liveAlarm(warning));
    }
    // The pen moves even with lines switched off, so that switching them on continues from the
    // latest point and not from an old one.
    const auto from = m_pen.moveTo(*point);
    QPainter p(&image);
    if (from && m_cbLine->isChecked()) {
        p.setPen(QPen(colour, kLinePenWidth));
        p.drawLine(from->x, from->y, point->x, point->y);
    }
    // The painter ends before pixels are written straight into the image, so that the two do not
    // work on it at once.
    p.end();
    const QRect area = image.rect();
    auto setPixel = [&](const LivePixel &at) {
        if (area.contains(at.x, at.y))
            image.setPixelColor(at.x, at.y, colour);
    };
    setPixel(*point);
    if (m_cbLR->isChecked()) {
        for (const CellPoint &half : {results.left, results.right}) {
            if (const auto at = livePixel(half, columns, rows, image.width(), image.height()))
                setPixel(*at);
        }
    }
    m_panTrace->update();
}

void TfmLive::clearTrace()
{
    m_panTrace->ensureImage();
    m_panTrace->image.fill(paletteColour(colors::kBackground));
    // Forgetting the last position keeps the first new point from being joined to the erased
    // trace.
    m_pen.reset();
    // The limits are part of the same image and were erased with the trace, so they are drawn
    // again while they are set.
    if (m_limits)
        drawLimits();
    m_panTrace->update();
}

// m_limits must be set. Limits from 10 to 50 give a rectangle 40 wide, whose outline covers
// columns 10 to 50.
void TfmLive::drawLimits()
{
    QPainter p(&m_panTrace->image);
    p.setPen(paletteColour(colors::kText));
    p.setBrush(Qt::NoBrush);
    // A stroked rectangle of size w × h covers w + 1 × h + 1 pixels: its edges fall on the
    // limits' first and last columns and rows.
    p.drawRect(QRect(m_limits->left, m_limits->top, m_limits->right - m_limits->left,
                     m_limits->bottom - m_limits->top));
}

void TfmLive::showWarning(LiveWarning warning)
{
    // Hiding all of them first leaves at most one warning visible.
    for (QLabel *label : m_warnings)
        label->hide();
    if (warning != LiveWarning::None)
        m_warnings[warningIndex(warning)]->show();
}

void TfmLive::playAlarm(LiveAlarm alarm)
{
    if (!m_cbSound->isEnabled() || !m_cbSound->isChecked())
        return;
    AlarmPlayer *player = alarm == LiveAlarm::Lateral ? m_alarmLat.get() : m_alarmAnt.get();
    if (player != nullptr)
        player->play();
}

void TfmLive::btRAZClick()
{
    clearTrace();
}

void TfmLive::Button3Click()
{
    auto &st = state();
    // The flag belongs to the library state, not to the window; run() notices the change on its
    // next turn.
    st.paused = !st.paused.load();
}

void TfmLive::btRazLimitsClick()
{
    // The limits go before the trace is cleared, because clearTrace() would draw them again.
    m_limits.reset();
    showWarning(LiveWarning::None);
    clearTrace();
}

void TfmLive::btCloseClick()
{
    done(kQuit);
}

void TfmLive::limitsPressed(QPoint at)
{
    // Existing limits are not replaced by a new drag; they have to be reset with the button first.
    if (m_limits || m_drawingLimits)
        return;
    m_drawingLimits = true;
    m_limitsStart = at;
    m_panTrace->rubberBand = QRect(at, at);
    // With the mouse grabbed, the moves and the release arrive even when the pointer has left the
    // area.
    m_panTrace->grabMouse();
    // The trace holds while the rectangle is drawn.
    m_pausedBeforeLimits = state().paused.load();
    state().paused = true;
    m_panTrace->update();
}

void TfmLive::limitsMoved(QPoint at)
{
    if (!m_drawingLimits)
        return;
    const QRect area = m_panTrace->rect();
    // The grab can report points outside the area. In an area 600 wide, x = -20 becomes 0 and x =
    // 700 becomes 599.
    const QPoint inside(std::clamp(at.x(), area.left(), area.right()),
                        std::clamp(at.y(), area.top(), area.bottom()));
    // Puts the corners in order when the drag went left or upwards.
    m_panTrace->rubberBand = QRect(m_limitsStart, inside).normalized();
    m_panTrace->update();
}

void TfmLive::limitsReleased(QPoint at)
{
    if (!m_drawingLimits)
        return;
    // Takes in the release point. It must run while m_drawingLimits is still true, since
    // limitsMoved() ignores the call otherwise.
    limitsMoved(at);
    const QRect band = m_panTrace->rubberBand;
    m_drawingLimits = false;
    m_panTrace->rubberBand = QRect();
    m_panTrace->releaseMouse();
    // Uses the copy, as the band itself has been emptied. A click without a move gives limits one
    // pixel wide and high.
    m_limits = LiveLimits{band.left(), band.top(), band.right(), band.bottom()};
    m_panTrace->ensureImage();
    // Drawn into the backing image over the trace so far, so the limits stay visible once the
    // rubber band is gone.
    drawLimits();
    state().paused = m_pausedBeforeLimits;
    m_panTrace->update();
}

} // namespace vt::podo

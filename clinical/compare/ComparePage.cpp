/*
 * Shows up to four loaded measures side by side as plate drawings, with ratios of surface and
 * length between the frames. The frame-to-slot table m_cells drives the page: button clicks, drags
 * between frames, a new layout and a changed measure set alter it through setCell(), and refresh()
 * then redraws frames, labels and ratios from it. CompareFrames only places the widgets, while
 * ComparePage filters their mouse and resize events. measuresChanged() has to be called after the
 * measure set gains or loses measures, since buttons, colours and stale cells are brought up to
 * date there.
 */
#include "ComparePage.h"

#include "GraphOptions.h"
#include "Norms.h"
#include "TMesures.h"

#include "veltra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace clinical {

namespace {

constexpr int kEmpty = 0; // a cell of sgPanel without a measure
constexpr int kTwoFrameCapacity = 2;
constexpr int kMsPerSecond = 1000;
// Palette entries of the drawing (0x00BBGGRR colours): background, text and axes, the
// first trajectory's line, feet.
constexpr uint8_t kPaletteBackground = 0;
constexpr uint8_t kPaletteText = 21;
constexpr uint8_t kPaletteLine = 31;
constexpr uint8_t kPaletteFeet = 33;
// Each frame shows the whole plate, without zoom or pan, on no background picture.
constexpr float kWholePlate = 1.0f;
constexpr int16_t kNoOffset = 0;
constexpr uint8_t kBackgroundNone = 0;
// Stabilometric entries of the ratios.
constexpr size_t kLengthEntry = 0;  // path length, mm
constexpr size_t kSurfaceEntry = 1; // ellipse area, mm²
constexpr double kPercent = 100.0;

constexpr int kGapPx = 8;
constexpr int kSideColumnPx = 190; // letter and situation beside a frame of four
constexpr int kSwatchPx = 12;
constexpr int kRatioFieldPx = 80;
constexpr int kLetterPointsExtra = 6;
constexpr int kTwoFrameSituationLines = 3;

const char *const kLetters[ComparePage::kFrames] = {"A", "B", "C", "D"};

// The ratios: group title, numerator frame, denominator frame.
struct Ratio
{
    const char *title;
    int numerator;
    int denominator;
};
constexpr int kA = 0, kB = 1, kC = 2, kD = 3;
// Row 0 has to stay the ratio of frames A and B, because applyLayout() hides the rows from 1 on
// when there are two frames.
const Ratio kRatioTable[ComparePage::kRatios] = {
    {QT_TRANSLATE_NOOP("clinical::ComparePage", "B / A"), kB, kA},
    {QT_TRANSLATE_NOOP("clinical::ComparePage", "D / C"), kD, kC},
    {QT_TRANSLATE_NOOP("clinical::ComparePage", "C/A"), kC, kA},
    {QT_TRANSLATE_NOOP("clinical::ComparePage", "D/B"), kD, kB},
};

struct NavigationButton
{
    const char *name;
    const char *caption;
    const char *hint;
    int how;
};
const NavigationButton kNavigationButtons[] = {
    {"B_Comp_Prem_Img", "|<", QT_TRANSLATE_NOOP("clinical::ComparePage", "Première image"),
     ComparePage::FirstImage},
    {"B_Comp_Img_Prec", "<", QT_TRANSLATE_NOOP("clinical::ComparePage", "Image précédente"),
     ComparePage::PreviousImage},
    {"B_Comp_Img_Suiv", ">", QT_TRANSLATE_NOOP("clinical::ComparePage", "Image suivante"),
     ComparePage::NextImage},
    {"B_Comp_Last_Img", "G", QT_TRANSLATE_NOOP("clinical::ComparePage", "Tracé global"),
     ComparePage::LastImage},
};

QString durationText(const MeasureSlot &s)
{
    // Dividing by a double keeps fractions of a second: 51200 ms at 40 Hz gives "51.2s - 40Hz".
    return QString::number(s.durationMs / double(kMsPerSecond)) + QStringLiteral("s - ") +
           QString::number(s.frequencyHz) + QStringLiteral("Hz");
}

// The hint of a measure's button and swatch, and the situation under a frame of two.
QString measureLine(const MeasureSlot &s)
{
    return s.name + QStringLiteral(" - ") + s.examDate + QStringLiteral(" - ") + s.measureTime +
           QStringLiteral(" - ") + durationText(s) + QLatin1Char('\n') + s.situationLabel;
}

// The situation beside a frame of four: one item a line, the situation after a blank line.
QString measureLines(const MeasureSlot &s)
{
    return s.name + QLatin1Char('\n') + s.examDate + QLatin1Char('\n') + s.measureTime +
           QLatin1Char('\n') + durationText(s) + QStringLiteral("\n\n") + s.situationLabel;
}

QWidget *newWhite(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::white);
    w->setPalette(palette);
    return w;
}

QToolButton *newButton(QWidget *parent, const QString &name, const QString &caption,
                       const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    return b;
}

// The drawing call is given 16-bit sizes. Clamping keeps a large value from wrapping: 40000
// becomes 32767, where a bare cast would give -25536.
int16_t pixels(int value)
{
    return static_cast<int16_t>(std::clamp<int>(value, 0, INT16_MAX));
}

} // namespace

// ---- Frames ---------------------------------------------------------------------------------

CompareFrames::CompareFrames(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pCompare"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont letterFont = font();
    letterFont.setBold(true);
    letterFont.setPointSize(letterFont.pointSize() + kLetterPointsExtra);
    // Frames count from 0 but the widget names from 3: frame 0 is pDessin3 with pbDessin3 inside
    // it, frame 3 is pDessin6 with pbDessin6.
    for (int k = 0; k < ComparePage::kFrames; ++k) {
        QWidget *panel = newWhite(QStringLiteral("pDessin%1").arg(k + 3), this);
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        QWidget *box = newWhite(QStringLiteral("pbDessin%1").arg(k + 3), panel);
        fill->addWidget(box);
        auto *letter = new QLabel(QLatin1String(kLetters[k]), this);
        letter->setObjectName(QStringLiteral("lCadre_%1").arg(QLatin1String(kLetters[k])));
        letter->setFont(letterFont);
        auto *situation = new QLabel(this);
        situation->setObjectName(QStringLiteral("lStimu_4%1").arg(k + 1));
        situation->setWordWrap(true);
        // Even frames stand in the left column with their text on the left, so right alignment
        // brings it next to the frame; odd frames mirror this.
        situation->setAlignment(Qt::AlignTop | (k % 2 == 0 ? Qt::AlignRight : Qt::AlignLeft));
        m_panels[size_t(k)] = panel;
        m_boxes[size_t(k)] = box;
        m_letters[size_t(k)] = letter;
        m_situations4[size_t(k)] = situation;
    }
    for (int k = 0; k < 2; ++k) {
        auto *situation = new QLabel(this);
        situation->setObjectName(QStringLiteral("lStimu_2%1").arg(k + 1));
        situation->setWordWrap(true);
        situation->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        m_situations2[size_t(k)] = situation;
    }
    setFourFrames(true);
}

void CompareFrames::setFourFrames(bool four)
{
    m_four = four;
    for (int k = 0; k < ComparePage::kFrames; ++k) {
        const bool used = four || k < kTwoFrameCapacity;
        m_panels[size_t(k)]->setVisible(used);
        m_letters[size_t(k)]->setVisible(used);
        m_situations4[size_t(k)]->setVisible(four);
    }
    for (QLabel *label : m_situations2)
        label->setVisible(!four);
    placeFrames();
}

void CompareFrames::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFrames();
}

// Sets the geometries by hand, as no layout manages these children, so it must run again after a
// resize or a change between two and four frames. Sides are held at 0 or more, so a very small
// window yields empty frames and not negative sizes.
void CompareFrames::placeFrames()
{
    const int w = width();
    const int h = height();
    const int letterH = m_letters[0]->sizeHint().height();
    if (!m_four) {
        // Two squares side by side, the letter above and the situation under each.
        const int situationH = kTwoFrameSituationLines * fontMetrics().lineSpacing() + kGapPx;
        // The side is the smaller of what width and height allow. For 800 by 600 with a letter
        // height of 24 and a situation height of 56: (800 - 24) / 2 = 388 against 600 - 24 - 56 -
        // 16 = 504, so 388, which puts left at 8 and top at 66.
        const int side =
            std::max(0, std::min((w - 3 * kGapPx) / 2, h - letterH - situationH - 2 * kGapPx));
        const int left = (w - (2 * side + kGapPx)) / 2;
        const int top = std::max(0, (h - (letterH + side + situationH)) / 2);
        for (int k = 0; k < kTwoFrameCapacity; ++k) {
            const int x = left + k * (side + kGapPx);
            m_letters[size_t(k)]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            m_letters[size_t(k)]->setGeometry(x, top, side, letterH);
            m_panels[size_t(k)]->setGeometry(x, top + letterH, side, side);
            m_situations2[size_t(k)]->setGeometry(x, top + letterH + side + kGapPx / 2, side,
                                                  situationH);
        }
        return;
    }
    // Four squares in two rows; the letters and situations beside them, outside the pair.
    const int side =
        std::max(0, std::min((w - 2 * kSideColumnPx - 3 * kGapPx) / 2, (h - kGapPx) / 2));
    // For 1000 by 600 the side is min((1000 - 380 - 24) / 2, (600 - 8) / 2) = min(298, 296) = 296,
    // total is 996 and left is 2. The left frames then start at x 200, the right ones at 504 and
    // the right-hand labels at 808.
    const int total = 2 * kSideColumnPx + 2 * side + 3 * kGapPx;
    const int left = std::max(0, (w - total) / 2);
    const int top = std::max(0, (h - (2 * side + kGapPx)) / 2);
    for (int k = 0; k < ComparePage::kFrames; ++k) {
        const bool leftColumn = k % 2 == 0;
        const int y = top + (k / 2) * (side + kGapPx);
        const int frameX =
            leftColumn ? left + kSideColumnPx + kGapPx : left + kSideColumnPx + 2 * kGapPx + side;
        const int labelX = leftColumn ? left : frameX + side + kGapPx;
        m_panels[size_t(k)]->setGeometry(frameX, y, side, side);
        QLabel *letter = m_letters[size_t(k)];
        letter->setAlignment(leftColumn ? Qt::AlignRight : Qt::AlignLeft);
        letter->setGeometry(labelX, y, kSideColumnPx, letterH);
        m_situations4[size_t(k)]->setGeometry(labelX, y + letterH, kSideColumnPx,
                                              std::max(0, side - letterH));
    }
}

// ---- Page -----------------------------------------------------------------------------------

ComparePage::ComparePage(TMesures &measures, const QSqlDatabase &db, const QString &appFolder,
                         QWidget *parent)
    : QWidget(parent)
    , m_set(measures)
    , m_db(db)
    , m_appFolder(appFolder)
{
    setObjectName(QStringLiteral("fmCompare"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pCompCommandes"));
    buildCommands(bar);
    layout->addWidget(bar);
    m_frames = new CompareFrames(this);
    layout->addWidget(m_frames, 1);
    layout->addWidget(buildRatios());

    // Which measure each frame shows: hidden, one column, rows A to D.
    m_sgPanel = new QTableWidget(kFrames, 1, this);
    m_sgPanel->setObjectName(QStringLiteral("sgPanel"));
    m_sgPanel->hide();
    for (int k = 0; k < kFrames; ++k)
        m_sgPanel->setItem(k, 0, new QTableWidgetItem(QString::number(kEmpty)));

    // Both the box and its panel are watched, because the box of an empty frame is hidden and the
    // mouse then reaches the panel.
    for (int k = 0; k < kFrames; ++k) {
        m_frames->box(k)->installEventFilter(this);
        m_frames->panel(k)->installEventFilter(this);
    }
    // These two calls have to stay last: measuresChanged() touches the buttons, the frames, the
    // ratio fields and sgPanel, and applyLayout() the frames and the ratio groups, so all of them
    // must exist by now.
    applyLayout();
    measuresChanged();
}

ComparePage::~ComparePage() = default;

void ComparePage::buildCommands(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_comp2 = newButton(bar, QStringLiteral("B_Comp2"), tr("2 cadres"), tr("2 cadres"));
    m_comp4 = newButton(bar, QStringLiteral("B_Comp4"), tr("4 cadres"), tr("4 cadres"));
    m_layouts = new QButtonGroup(this);
    for (QToolButton *b : {m_comp2, m_comp4}) {
        b->setCheckable(true);
        m_layouts->addButton(b);
        row->addWidget(b);
    }
    m_comp4->setChecked(true);
    // Choosing a layout, even the one shown, starts the frames afresh.
    connect(m_layouts, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *b) { setFourFrames(b == m_comp4); });
    row->addSpacing(2 * kGapPx);

    for (int n = 1; n <= kSlots; ++n) {
        QToolButton *b =
            newButton(bar, QStringLiteral("B_Comp_%1").arg(n), QString::number(n), QString());
        b->setCheckable(true);
        auto *swatch = new QFrame(bar);
        swatch->setObjectName(QStringLiteral("P_Comp_%1").arg(n));
        swatch->setFixedSize(kSwatchPx, kSwatchPx);
        swatch->installEventFilter(this);
        row->addWidget(b);
        row->addWidget(swatch);
        m_buttons[size_t(n)] = b;
        m_swatches[size_t(n)] = swatch;
        // The frames decide the button's state, not Qt's own toggle.
        connect(b, &QToolButton::clicked, this, [this, n] { compClick(n); });
    }
    row->addStretch(1);

    for (size_t i = 0; i < m_navigation.size(); ++i) {
        const NavigationButton &nb = kNavigationButtons[i];
        QToolButton *b =
            newButton(bar, QLatin1String(nb.name), QLatin1String(nb.caption), tr(nb.hint));
        connect(b, &QToolButton::clicked, this, [this, how = nb.how] { navigate(how); });
        row->addWidget(b);
        m_navigation[i] = b;
    }
    m_anime = newButton(bar, QStringLiteral("B_Comp_Anime"), tr("Animer"), tr("Animer"));
    m_anime->setCheckable(true);
    // clicked, unlike toggled, is not emitted by setChecked(), so setAnimating() can set this
    // button without sending animationToggled back to its caller.
    connect(m_anime, &QToolButton::clicked, this, &ComparePage::animationToggled);
    row->addWidget(m_anime);
    row->addSpacing(2 * kGapPx);
    // The posturographic comparison dialog comes with its own part of the program.
    m_postComp = newButton(bar, QStringLiteral("B_PostComp"), tr("Comparer"),
                           tr("Comparaison des données posturologiques"));
    m_postComp->setEnabled(false);
    row->addWidget(m_postComp);
}

QWidget *ComparePage::buildRatios()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pCompRapports"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (int r = 0; r < kRatios; ++r) {
        auto *group = new QGroupBox(tr(kRatioTable[r].title), strip);
        group->setObjectName(QStringLiteral("gbRapport%1").arg(r + 1));
        auto *grid = new QGridLayout(group);
        const auto field = [group](const QString &name) {
            auto *edit = new QLineEdit(group);
            edit->setObjectName(name);
            edit->setReadOnly(true);
            edit->setFixedWidth(kRatioFieldPx);
            edit->setAlignment(Qt::AlignRight);
            return edit;
        };
        m_surface[size_t(r)] = field(QStringLiteral("eSurf%1").arg(r + 1));
        m_length[size_t(r)] = field(QStringLiteral("eLong%1").arg(r + 1));
        grid->addWidget(new QLabel(tr("Surface (%)"), group), 0, 0);
        grid->addWidget(m_surface[size_t(r)], 0, 1);
        grid->addWidget(new QLabel(tr("Longueur (%)"), group), 1, 0);
        grid->addWidget(m_length[size_t(r)], 1, 1);
        row->addWidget(group);
        m_ratioGroups[size_t(r)] = group;
    }
    row->addStretch(1);
    return strip;
}

int ComparePage::capacity() const
{
    return m_four ? kFrames : kTwoFrameCapacity;
}

// Answers kEmpty for a frame outside 0 to 3, which lets swapFrames() take the -1 that frameAt()
// returns for a drop outside the frames.
int ComparePage::cell(int frame) const
{
    return frame >= 0 && frame < kFrames ? m_cells[size_t(frame)] : kEmpty;
}

// Keeps m_cells and the hidden sgPanel equal; a write to one alone would leave them disagreeing.
// frame is not checked and must be 0 to 3.
void ComparePage::setCell(int frame, int slot)
{
    m_cells[size_t(frame)] = slot;
    m_sgPanel->item(frame, 0)->setText(QString::number(slot));
}

// Counts all four cells, whatever the layout. That still holds with two frames, because
// setFourFrames() empties every cell and nothing fills C or D while the capacity is 2.
int ComparePage::filledFrames() const
{
    return int(
        std::count_if(m_cells.begin(), m_cells.end(), [](int slot) { return slot != kEmpty; }));
}

QWidget *ComparePage::frameBox(int frame) const
{
    return m_frames->box(frame);
}

// Brings the page in line with the measure set. m_knownCount is the count at the last call and
// only measures above it are framed here, so one the user took out of its frame does not come back
// when others are loaded.
void ComparePage::measuresChanged()
{
    const int count = m_set.count();
    // New measures take their own frame (measure k in frame k) while the layout has room.
    for (int k = m_knownCount + 1; k <= std::min(count, capacity()); ++k) {
        // With one measure known and three now loaded in the four-frame layout, k is 2 and 3,
        // which go to frames B and C. An occupied frame keeps its measure, and the new one waits
        // for a click on its button.
        if (cell(k - 1) == kEmpty && m_set.slot(k).id != 0)
            setCell(k - 1, k);
    }
    // A frame never names a slot the set no longer holds.
    for (int k = 0; k < kFrames; ++k) {
        if (cell(k) > count || m_set.slot(cell(k)).id == 0)
            setCell(k, kEmpty);
    }
    // Must come after the loop that places new measures, which needs the former count. When
    // measures are removed, the lower number lets later arrivals count as new.
    m_knownCount = count;

    // Read again at each call, so changed colour settings take effect then. m_colours has one
    // entry per slot, slot 1 at index 0, and serves both the swatch and the trajectory, which
    // therefore match.
    m_colours = readGraphOptions(m_appFolder).screenLine;
    m_drawingColours = readDrawingColours(m_appFolder, false);
    for (int n = 1; n <= kSlots; ++n) {
        const MeasureSlot &s = m_set.slot(n);
        const bool loaded = n <= count && s.id != 0;
        m_buttons[size_t(n)]->setVisible(loaded);
        m_swatches[size_t(n)]->setVisible(loaded);
        if (!loaded)
            continue;
        const QString hint = measureLine(s);
        m_buttons[size_t(n)]->setToolTip(hint);
        m_swatches[size_t(n)]->setToolTip(hint);
        m_swatches[size_t(n)]->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(m_colours[size_t(n - 1)].name()));
    }
    const bool any = count > 0;
    for (QToolButton *b : m_navigation)
        b->setEnabled(any);
    m_anime->setEnabled(any);
    syncButtons();
    refresh();
}

// Checks the buttons of framed measures. It also undoes Qt's own toggle after a click that changed
// nothing, for example a third measure pressed while both frames of the two-frame layout are
// taken.
void ComparePage::syncButtons()
{
    for (int n = 1; n <= kSlots; ++n) {
        const bool framed = std::find(m_cells.begin(), m_cells.begin() + capacity(), n) !=
                            m_cells.begin() + capacity();
        m_buttons[size_t(n)]->setChecked(framed);
    }
}

void ComparePage::refresh()
{
    drawFrames();
    updateLabels();
    updateRatios();
}

void ComparePage::drawFrames()
{
    for (int k = 0; k < kFrames; ++k)
        drawFrame(k);
}

void ComparePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // drawFrame() skips a box that is not visible, so what changed while the page was hidden is
    // drawn now.
    refresh();
}

// Empties the frames and, when measure 1 is loaded, puts it in frame A. The cells have to be
// cleared before compClick(1), which would otherwise take measure 1 out instead of adding it.
void ComparePage::setFourFrames(bool four)
{
    Q_EMIT animationStopRequested();
    m_four = four;
    for (int k = 0; k < kFrames; ++k)
        setCell(k, kEmpty);
    applyLayout();
    syncButtons();
    // isVisibleTo() is true for a loaded measure even while the page itself is hidden. compClick()
    // ends with its own refresh(), so only the other branch needs one.
    if (m_buttons[1]->isVisibleTo(this))
        compClick(1);
    else
        refresh();
    Q_EMIT measureActivated(1);
}

void ComparePage::applyLayout()
{
    const QSignalBlocker block(m_layouts);
    (m_four ? m_comp4 : m_comp2)->setChecked(true);
    m_frames->setFourFrames(m_four);
    // "B / A" always; the ratios with C and D need their frames.
    for (int r = 1; r < kRatios; ++r)
        m_ratioGroups[size_t(r)]->setVisible(m_four);
}

// Toggles measure n: a framed one leaves its frame, another goes to the first free frame, and with
// all frames taken nothing changes. With A and C holding 1 and 3, a click on 2 fills B; clicking 1
// then empties A while 2 and 3 stay where they are.
void ComparePage::compClick(int n)
{
    if (n < 1 || n > kSlots)
        return;
    Q_EMIT animationStopRequested();
    const auto held = std::find(m_cells.begin(), m_cells.end(), n);
    if (held != m_cells.end()) {
        setCell(int(held - m_cells.begin()), kEmpty);
    } else if (filledFrames() < capacity() && n <= m_set.count() && m_set.slot(n).id != 0) {
        const auto free = std::find(m_cells.begin(), m_cells.begin() + capacity(), kEmpty);
        setCell(int(free - m_cells.begin()), n);
    }
    syncButtons();
    refresh();
}

void ComparePage::frameClicked(int frame)
{
    const int slot = cell(frame);
    if (slot == kEmpty)
        return;
    Q_EMIT animationStopRequested();
    Q_EMIT measureActivated(slot);
}

// Exchanges the measures of two filled frames. A drop on the same frame, on an empty one or
// outside the frames changes nothing and returns false. syncButtons() is not needed, since the
// same measures stay framed.
bool ComparePage::swapFrames(int from, int to)
{
    if (from == to || cell(from) == kEmpty || cell(to) == kEmpty)
        return false;
    Q_EMIT animationStopRequested();
    const int moved = cell(from);
    setCell(from, cell(to));
    setCell(to, moved);
    refresh();
    Q_EMIT measureActivated(moved);
    return true;
}

// Moves the current image in every slot, framed or not, so a measure framed later has been through
// the same commands. An unknown how returns at the first slot, before anything moves. Labels and
// ratios do not read currentImage, so only the frames are redrawn.
void ComparePage::navigate(int how)
{
    for (int i = 1; i <= kSlots; ++i) {
        switch (how) {
        case FirstImage:
            m_set.firstImage(i);
            break;
        case PreviousImage:
            m_set.previousImage(i);
            break;
        case NextImage:
            m_set.nextImage(i);
            break;
        case LastImage:
            m_set.lastImage(i);
            break;
        default:
            return;
        }
    }
    drawFrames();
}

void ComparePage::setAnimating(bool on)
{
    m_anime->setChecked(on);
}

void ComparePage::drawFrame(int frame)
{
    QWidget *box = m_frames->box(frame);
    const int slot = cell(frame);
    const MeasureSlot &s = m_set.slot(slot);
    const bool drawn = slot != kEmpty && s.id != 0 && (m_four || frame < kTwoFrameCapacity);
    // An empty frame shows its white panel.
    box->setVisible(drawn);
    // The box may have been told to show and still not be visible, because the page itself is
    // hidden; drawing then waits for showEvent().
    if (!drawn || !box->isVisible() || box->width() <= 0 || box->height() <= 0)
        return;
    VTInitDraw(box, 0, 0, pixels(box->height()), pixels(box->width()));
    VTSetColor(kPaletteBackground, m_drawingColours.background);
    VTSetColor(kPaletteText, m_drawingColours.text);
    VTSetColor(kPaletteFeet, m_drawingColours.feet);
    // The line colour follows the slot and not the frame, so a measure keeps its colour when it is
    // swapped. slot is at least 1 here because drawn excluded kEmpty, which keeps the index from
    // going below 0.
    VTSetColor(kPaletteLine, settingsColourValue(m_colours[size_t(slot - 1)]));
    // The slot's own samples (filtered when a filter is on) become the current trial.
    VTLoadDataPost(s.id, nullptr);
    // Loading and drawing go in pairs: each frame makes its own measure the current trial just
    // before it is drawn. A currentImage below 1 is passed as 1.
    VTDrawCG(s.id, std::max(1, s.currentImage), kNoOffset, kNoOffset, kWholePlate,
             m_set.referenceKind(), kBackgroundNone);
}

void ComparePage::updateLabels()
{
    for (int k = 0; k < kFrames; ++k) {
        const MeasureSlot &s = m_set.slot(cell(k));
        const bool filled = cell(k) != kEmpty && s.id != 0;
        // An empty frame gets empty text, which clears what an earlier measure left.
        m_frames->situation4(k)->setText(filled ? measureLines(s) : QString());
        if (k < kTwoFrameCapacity)
            m_frames->situation2(k)->setText(filled ? measureLine(s) : QString());
    }
}

void ComparePage::updateRatios()
{
    for (int r = 0; r < kRatios; ++r) {
        const Ratio &ratio = kRatioTable[r];
        const MeasureSlot &num = m_set.slot(cell(ratio.numerator));
        const MeasureSlot &den = m_set.slot(cell(ratio.denominator));
        // Both frames must hold a measure; a denominator of 0 gives no ratio.
        const bool both = cell(ratio.numerator) != kEmpty && num.id != 0 &&
                          cell(ratio.denominator) != kEmpty && den.id != 0;
        const auto text = [&](size_t entry) {
            if (!both || den.stabilo[entry] == 0.0f)
                return QString();
            // A surface of 300 mm² over one of 240 gives 100 * 300 / 240, shown as "125.00";
            // 100.00 means the two are equal.
            return QString::asprintf("%.02f", kPercent * double(num.stabilo[entry]) /
                                                  double(den.stabilo[entry]));
        };
        m_surface[size_t(r)]->setText(text(kSurfaceEntry));
        m_length[size_t(r)]->setText(text(kLengthEntry));
        QString hint;
        // The hint depends on the numerator alone, so it can appear even while the denominator's
        // frame is empty. normText() receives a null pointer when no norm row was found.
        if (cell(ratio.numerator) != kEmpty && num.id != 0) {
            const std::optional<NormRow> norm = readNorm(m_db, num.normKey);
            hint = normText(norm ? &*norm : nullptr, int(NormParameter::Romberg));
        }
        m_surface[size_t(r)]->setToolTip(hint);
        m_length[size_t(r)]->setToolTip(hint);
    }
}

// Looks at the panels, not the boxes, so empty frames are found too, and leaves out hidden panels,
// whose old geometry could still contain the point.
int ComparePage::frameAt(const QPoint &globalPos) const
{
    for (int k = 0; k < kFrames; ++k) {
        const QWidget *panel = m_frames->panel(k);
        if (panel->isVisible() && panel->rect().contains(panel->mapFromGlobal(globalPos)))
            return k;
    }
    return -1;
}

bool ComparePage::eventFilter(QObject *watched, QEvent *event)
{
    for (int n = 1; n <= kSlots; ++n) {
        if (watched == m_swatches[size_t(n)]) {
            // A press on a swatch does what its button does.
            if (event->type() == QEvent::MouseButtonPress) {
                compClick(n);
                return true;
            }
            return false;
        }
    }
    for (int k = 0; k < kFrames; ++k) {
        if (watched == m_frames->box(k) && event->type() == QEvent::Resize) {
            // Qt sends Resize once the new size is set, so drawFrame() already sees it; returning
            // false lets the box handle the event as well.
            drawFrame(k);
            return false;
        }
        if (watched == m_frames->box(k) || watched == m_frames->panel(k))
            return frameMouse(k, event);
    }
    return QWidget::eventFilter(watched, event);
}

// Tells a click from a drag. The widget that was pressed keeps receiving the moves and the
// release, wherever the pointer goes, so positions are taken in global coordinates and frameAt()
// finds the frame under the pointer. The press only records where it began, as it may still become
// a drag.
bool ComparePage::frameMouse(int frame, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        m_pressFrame = frame;
        m_pressAt = e->globalPosition().toPoint();
        m_dragging = false;
        return true;
    }
    case QEvent::MouseMove: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (m_pressFrame < 0 || cell(m_pressFrame) == kEmpty)
            return false;
        // With a start distance of 10 pixels, a move of 6 across and 3 down (9) is still a click,
        // while 6 and 4 (10) starts a drag. Testing m_dragging first pushes the override cursor
        // once per drag, matching the single restore on release.
        if (!m_dragging && (e->globalPosition().toPoint() - m_pressAt).manhattanLength() >=
                               QApplication::startDragDistance()) {
            m_dragging = true;
            QApplication::setOverrideCursor(Qt::ClosedHandCursor);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton || m_pressFrame < 0)
            return false;
        const int from = m_pressFrame;
        // Cleared before swapFrames() and frameClicked() emit their signals, so the receivers run
        // with no press pending.
        m_pressFrame = -1;
        if (m_dragging) {
            m_dragging = false;
            QApplication::restoreOverrideCursor();
            swapFrames(from, frameAt(e->globalPosition().toPoint()));
        } else {
            frameClicked(from);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace clinical

/*
 * Runs the graph page: two charts over the measures of TMesures, the controls beside them, the
 * energy tables and a popup menu. Most changes end in drawCurrentKind, which empties the series,
 * asks the chart class of the current kind for the points of each drawn slot, then applies axes,
 * visibility and backgrounds. Zero lines, statistic lines, window marks, band bounds and the
 * direction diagram are not series: drawOverlays paints them from the view's foreground. m_options
 * is read at construction and its form settings are saved at destruction. Spectrum settings and
 * the analysis window also go to the library.
 */
#include "TfmGraph.h"

#include "BandTables.h"
#include "BodySilhouettes.h"
#include "FormSupport.h"
#include "SeriesWorkbook.h"
#include "TMesures.h"

#include "veltra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRubberBand>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace clinical {

namespace {

constexpr int kAllSlots = 255;
constexpr int kPanelGapPx = 10;   // between the chart panel and the measure buttons
constexpr int kTableInsetPx = 10; // energy tables' right edge inside the chart
constexpr int kTableFirstColPx = 100; // row titles in full
constexpr int kTableColPx = 58;
constexpr int kTableRowPx = 17;
constexpr int kClickSlopPx = 4; // a press and release closer than this is a click
constexpr int kLabelSeparation = 10;
constexpr int kDefaultOutputKind = 1; // "Puissance"
constexpr int kDefaultWindow = 7;     // "Hamming"
constexpr int kDefaultReference = 3;  // "Centre Polygone"
constexpr int kSectorMarginPx = 20;
constexpr int kSectorBigStep = 50;
constexpr int kSectorSmallStep = 10;
constexpr int kSectorTickPx = 5;
constexpr int kSectorLabelOffsetPx = 10;
constexpr int kSmallFontPt = 8;
constexpr int kBandLabelBelowPx = 6;
constexpr int kBandCharHalfPx = 3;
// Entries of MeasureSlot::stabilo. In each pair the lateral value comes just before the
// antero-posterior one; drawOverlays and applySilhouettes choose between them by chart tag.
constexpr size_t kMeanX = 11, kMeanY = 12, kMaxX = 18, kMaxY = 19, kMinX = 20, kMinY = 21;
constexpr size_t kStdX = 22, kStdY = 23;
constexpr int kBodyMarginPx = 6;
constexpr int kButtonPanelPx = 64;
constexpr int kLeftPanelPx = 210;
constexpr int kSwatchPx = 16;
constexpr int kChartFontPt = 9;
constexpr double kMaxTicks = 12.0; // labels of one axis

// Indexed by GraphKind, and the index becomes the button id and so m_kind. The order has to follow
// the enum.
const char *const kKindCaptions[] = {QT_TRANSLATE_NOOP("TfmGraph", "Stabilogrammes"),
                                     QT_TRANSLATE_NOOP("TfmGraph", "Histogrammes"),
                                     QT_TRANSLATE_NOOP("TfmGraph", "Histo Sectoriel"),
                                     QT_TRANSLATE_NOOP("TfmGraph", "FFT"),
                                     QT_TRANSLATE_NOOP("TfmGraph", "Auto Corrélation"),
                                     QT_TRANSLATE_NOOP("TfmGraph", "Inter Corrélation")};
// The position in this list and in kWindows is passed unchanged to VTSetParamFFT, so reordering
// the texts would change what the library computes.
const char *const kOutputKinds[] = {QT_TRANSLATE_NOOP("TfmGraph", "Module"),
                                    QT_TRANSLATE_NOOP("TfmGraph", "Puissance"),
                                    QT_TRANSLATE_NOOP("TfmGraph", "Partie réelle"),
                                    QT_TRANSLATE_NOOP("TfmGraph", "Partie imaginaire")};
const char *const kWindows[] = {
    QT_TRANSLATE_NOOP("TfmGraph", "Naturel"),  QT_TRANSLATE_NOOP("TfmGraph", "Triangle"),
    QT_TRANSLATE_NOOP("TfmGraph", "Blackman"), QT_TRANSLATE_NOOP("TfmGraph", "Cloche"),
    QT_TRANSLATE_NOOP("TfmGraph", "Sinus"),    QT_TRANSLATE_NOOP("TfmGraph", "Cosinus"),
    QT_TRANSLATE_NOOP("TfmGraph", "Parzen"),   QT_TRANSLATE_NOOP("TfmGraph", "Hamming"),
    QT_TRANSLATE_NOOP("TfmGraph", "Hanning")};
// The position is the reference kind handed to TMesures and to the chart classes, see
// referenceKind.
const char *const kReferences[] = {QT_TRANSLATE_NOOP("TfmGraph", "Centre Triangle"),
                                   QT_TRANSLATE_NOOP("TfmGraph", "Centre Forces"),
                                   QT_TRANSLATE_NOOP("TfmGraph", "Axe Inter-Malléol."),
                                   QT_TRANSLATE_NOOP("TfmGraph", "Centre Polygone")};
const char *const kRowTitles[] = {
    QT_TRANSLATE_NOOP("TfmGraph", "Energie (V²/Hz)"), QT_TRANSLATE_NOOP("TfmGraph", "Energie (%)"),
    QT_TRANSLATE_NOOP("TfmGraph", "RMS"), QT_TRANSLATE_NOOP("TfmGraph", "FPM")};

// The texts above are only marked for translation; the lookup happens here, in the same context
// "TfmGraph" as their marks.
QString tx(const char *text)
{
    return QCoreApplication::translate("TfmGraph", text);
}

// Tooltip of a measure button and its swatch. Example: durationMs 51200 and frequencyHz 40 read
// "51.2s - 40Hz", followed by the situation on a second line.
QString measureHint(const MeasureSlot &s)
{
    return s.name + QStringLiteral(" - ") + s.examDate + QStringLiteral(" - ") + s.measureTime +
           QStringLiteral(" - ") + QString::number(s.durationMs / 1000.0) + QStringLiteral("s - ") +
           QString::number(s.frequencyHz) + QStringLiteral("Hz\n") + s.situationLabel;
}

void setSwatchColour(QFrame *swatch, const QColor &colour)
{
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid #404040;").arg(colour.name()));
}

} // namespace

// ---- Chart view ----------------------------------------------------------------------------

GraphChartView::GraphChartView(TfmGraph *form, int tag, QWidget *parent)
    : QChartView(parent)
    , m_form(form)
    , m_tag(tag)
{
    setRenderHint(QPainter::Antialiasing, false);
    // The built-in rubber band of QChartView stays off because the mouse handlers below run their
    // own, which has to tell a click from a zoom.
    setRubberBand(QChartView::NoRubberBand);
}

// The right button opens the popup for this chart. The left one starts a rubber band of zero size,
// created on first use and then kept; its being visible is what tells the other two handlers that
// a drag is running.
void GraphChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_form->popupAt(m_tag, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->position().toPoint();
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_band->setGeometry(QRect(m_pressAt, QSize()));
        m_band->show();
    }
    event->accept();
}

void GraphChartView::mouseMoveEvent(QMouseEvent *event)
{
    // The rectangle is normalized because the mouse may go left of or above the starting point.
    if (m_band && m_band->isVisible())
        m_band->setGeometry(QRect(m_pressAt, event->position().toPoint()).normalized());
    event->accept();
}

void GraphChartView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases of other buttons, or without a drag begun in this view, do nothing.
    if (event->button() != Qt::LeftButton || !m_band || !m_band->isVisible()) {
        event->accept();
        return;
    }
    m_band->hide();
    const QPoint end = event->position().toPoint();
    const QRect rect = QRect(m_pressAt, end).normalized();
    // The distance is the sum of both offsets: 2 px across and 1 px down make 3, a click; 2 and 2
    // make 4, a zoom.
    if ((end - m_pressAt).manhattanLength() < kClickSlopPx) {
        // Series 1 serves merely as the link to the axes. It is attached to them even when slot 1
        // is empty, so it can convert a position for any slot.
        QLineSeries *reference = m_form->signalSeries(m_tag, 1);
        const QPointF scene = mapToScene(end);
        const QPointF inChart = chart()->mapFromScene(scene);
        m_form->chartClicked(m_tag, chart()->mapToValue(inChart, reference));
    } else {
        // zoomIn expects chart coordinates, so the rectangle goes from the view to the scene and
        // then into the chart.
        chart()->zoomIn(chart()->mapFromScene(mapToScene(rect)).boundingRect());
    }
    event->accept();
}

void GraphChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    // The painter comes in scene coordinates, whereas plotArea and mapToPosition speak the
    // chart's. Saving and restoring also keeps the overlays' pens, fonts and clipping away from
    // later painting.
    painter->save();
    // Overlays are drawn in the chart's own coordinates.
    painter->setTransform(QTransform::fromTranslate(chart()->pos().x(), chart()->pos().y()), true);
    m_form->drawOverlays(m_tag, painter);
    painter->restore();
}

void GraphChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    // buildCharts stores the table after it has made the view, so a resize in between finds no
    // table to move.
    if (QTableWidget *table = m_form->m_energy[size_t(m_tag)])
        table->move(width() - table->width() - kTableInsetPx, kTableInsetPx);
}

// ---- Form ----------------------------------------------------------------------------------

TfmGraph::TfmGraph(TMesures &measures, const QString &appFolder, QWidget *parent)
    : QWidget(parent)
    , m_set(measures)
    , m_appFolder(appFolder)
    , m_options(readGraphOptions(appFolder))
{
    // The order matters. The controls lay out the chart panel and the popup refers to the display
    // modes of the views, so charts come first; pens and colours need both series and swatches.
    // measuresChanged comes last because it draws, and by then the library has the spectrum
    // settings of the two combo boxes.
    setObjectName(QStringLiteral("fmGraph"));
    m_shown.fill(true);
    buildCharts();
    buildControls();
    buildPopup();
    applyPen();
    setRenderMode(ScreenColours);
    VTSetParamFFT(uint8_t(outputKind()), uint8_t(windowKind()));
    measuresChanged();
}

TfmGraph::~TfmGraph()
{
    // The control handlers keep m_options up to date, so no widget has to be read here.
    saveGraphFormSettings(m_appFolder, m_options);
}

// Makes for each of the two tags (0 lateral, 1 antero-posterior) a view with its chart, axes,
// series and energy table. The series are created once, hidden and empty; drawCurrentKind later
// replaces their points instead of making new ones, so pens and axis links survive a redraw.
void TfmGraph::buildCharts()
{
    m_chartPanel = new QWidget(this);
    m_chartPanel->setObjectName(QStringLiteral("pGraph"));
    auto *chartLayout = new QVBoxLayout(m_chartPanel);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(2);
    const char *const names[] = {"grX", "grY"};
    const char *const tables[] = {"sgFFT_X", "sgFFT_Y"};
    for (int tag = 0; tag < 2; ++tag) {
        auto *view = new GraphChartView(this, tag, m_chartPanel);
        view->setObjectName(QLatin1String(names[tag]));
        auto *chart = new QChart;
        chart->legend()->hide();
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setMargins(QMargins(4, 4, 4, 4));
        QFont font = chart->titleFont();
        font.setPointSize(kChartFontPt + 1);
        font.setBold(true);
        chart->setTitleFont(font);
        view->setChart(chart);
        m_chartBrush[size_t(tag)] = chart->backgroundBrush();
        auto *ax = new QValueAxis(chart);
        auto *ay = new QValueAxis(chart);
        // This axis is made here but not added to the chart. applyPlan puts it in the place of the
        // linear one when a plan asks for a logarithmic axis.
        auto *logX = new QLogValueAxis(chart);
        logX->setBase(10.0);
        logX->setLabelFormat(QStringLiteral("%g"));
        for (QAbstractAxis *a : {static_cast<QAbstractAxis *>(ax), static_cast<QAbstractAxis *>(ay),
                                 static_cast<QAbstractAxis *>(logX)}) {
            QFont f = a->labelsFont();
            f.setPointSize(kChartFontPt);
            a->setLabelsFont(f);
            a->setTitleFont(f);
        }
        chart->addAxis(ax, Qt::AlignBottom);
        chart->addAxis(ay, Qt::AlignLeft);
        m_axisX[size_t(tag)] = ax;
        m_axisY[size_t(tag)] = ay;
        m_logX[size_t(tag)] = logX;
        for (int n = 1; n <= kSeriesCount; ++n) {
            // Three series per slot: the signal, the bars and the overlay. Slots count from 1, so
            // entry 0 of these arrays is not filled.
            for (auto *set : {&m_signal, &m_bars, &m_overlay}) {
                auto *s = new QLineSeries(chart);
                s->setPointsVisible(false);
                s->setPointLabelsVisible(false);
                s->setVisible(false);
                chart->addSeries(s);
                s->attachAxis(ax);
                s->attachAxis(ay);
                (*set)[size_t(tag)][size_t(n)] = s;
            }
        }
        // The table is a child of the view, so it floats over the chart and takes no room in the
        // layout. Scrolling, selection and editing are off because it is display only.
        auto *table = new QTableWidget(kBandRows, kBandColumns, view);
        table->setObjectName(QLatin1String(tables[tag]));
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setFocusPolicy(Qt::NoFocus);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFont small = table->font();
        small.setPointSize(kSmallFontPt);
        table->setFont(small);
        table->setColumnWidth(0, kTableFirstColPx);
        for (int c = 1; c < kBandColumns; ++c)
            table->setColumnWidth(c, kTableColPx);
        for (int r = 0; r < kBandRows; ++r)
            table->setRowHeight(r, kTableRowPx);
        // Column 0 and the "Total" heading are written once. clearEnergyTables and
        // fillEnergyTables both leave these cells alone.
        for (int r = 1; r < kBandRows; ++r)
            table->setItem(r, 0, new QTableWidgetItem(tx(kRowTitles[r - 1])));
        table->setItem(0, kTotalColumn,
                       new QTableWidgetItem(QCoreApplication::translate("TfmGraph", "Total")));
        fitTable(table);
        table->hide();
        m_energy[size_t(tag)] = table;
        m_views[size_t(tag)] = view;
        chartLayout->addWidget(view, 1);
    }
}

// Builds the left panel, the measure buttons on the right and the toolbar, and connects them.
// Initial states are set before the matching connect, so that setting them neither draws nor
// writes back into m_options while parts of the form do not exist yet.
void TfmGraph::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(kBodyMarginPx, kBodyMarginPx, kBodyMarginPx, kBodyMarginPx);
    body->setSpacing(kPanelGapPx);

    auto *leftPanel = new QWidget(this);
    leftPanel->setObjectName(QStringLiteral("P_Gauche"));
    leftPanel->setFixedWidth(kLeftPanelPx);
    auto *left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);

    m_rgGraph = new QGroupBox(tr("Graphes"), leftPanel);
    m_rgGraph->setObjectName(QStringLiteral("rgGraph"));
    auto *kinds = new QVBoxLayout(m_rgGraph);
    m_kinds = new QButtonGroup(this);
    for (int k = 0; k < kGraphKindCount; ++k) {
        auto *b = new QRadioButton(tx(kKindCaptions[k]), m_rgGraph);
        b->setObjectName(QStringLiteral("rgGraph_%1").arg(k));
        m_kinds->addButton(b, k);
        kinds->addWidget(b);
    }
    // idClicked reports user clicks and not setChecked, which is why chooseKind and showOnPage set
    // m_kind themselves. The argument true undoes the zoom, since a zoomed range of one kind means
    // nothing for another.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) {
        m_kind = id;
        drawCurrentKind(true);
    });
    left->addWidget(m_rgGraph);

    m_gbFFT = new QGroupBox(tr("Paramètres FFT"), leftPanel);
    m_gbFFT->setObjectName(QStringLiteral("gbFFT"));
    auto *fft = new QGridLayout(m_gbFFT);
    m_cbType = new QComboBox(m_gbFFT);
    m_cbType->setObjectName(QStringLiteral("cbType"));
    for (const char *t : kOutputKinds)
        m_cbType->addItem(tx(t));
    m_cbType->setCurrentIndex(kDefaultOutputKind);
    m_cbFenetre = new QComboBox(m_gbFFT);
    m_cbFenetre->setObjectName(QStringLiteral("cbFenetre"));
    for (const char *w : kWindows)
        m_cbFenetre->addItem(tx(w));
    m_cbFenetre->setCurrentIndex(kDefaultWindow);
    m_cbLog = new QCheckBox(tr("Echelle log"), m_gbFFT);
    m_cbLog->setObjectName(QStringLiteral("cbLog"));
    m_cbLog->setChecked(m_options.logScale);
    m_cbRaies = new QCheckBox(tr("Raies"), m_gbFFT);
    m_cbRaies->setObjectName(QStringLiteral("cbRaies"));
    m_cbRaies->setChecked(m_options.lines);
    fft->addWidget(new QLabel(tr("Type"), m_gbFFT), 0, 0);
    fft->addWidget(m_cbType, 0, 1);
    fft->addWidget(new QLabel(tr("Fenêtre"), m_gbFFT), 1, 0);
    fft->addWidget(m_cbFenetre, 1, 1);
    fft->addWidget(m_cbLog, 2, 0, 1, 2);
    fft->addWidget(m_cbRaies, 3, 0, 1, 2);
    // activated fires for a choice by the user, not for setCurrentIndex, so setSpectrumOptions can
    // set both combos and then apply them in one go.
    connect(m_cbType, &QComboBox::activated, this, [this] { spectrumOptionsChange(); });
    connect(m_cbFenetre, &QComboBox::activated, this, [this] { spectrumOptionsChange(); });
    connect(m_cbLog, &QCheckBox::toggled, this, [this](bool on) {
        m_options.logScale = on;
        drawCurrentKind();
    });
    connect(m_cbRaies, &QCheckBox::toggled, this, [this](bool on) {
        m_options.lines = on;
        drawCurrentKind();
    });
    left->addWidget(m_gbFFT);

    m_gbBase = new QGroupBox(tr("Référentiel"), leftPanel);
    m_gbBase->setObjectName(QStringLiteral("gbBase"));
    auto *base = new QVBoxLayout(m_gbBase);
    m_cbBaseGraph = new QComboBox(m_gbBase);
    m_cbBaseGraph->setObjectName(QStringLiteral("cbBaseGraph"));
    for (const char *r : kReferences)
        m_cbBaseGraph->addItem(tx(r));
    m_cbBaseGraph->setCurrentIndex(kDefaultReference);
    connect(m_cbBaseGraph, &QComboBox::activated, this, [this] { referenceChange(); });
    base->addWidget(m_cbBaseGraph);
    left->addWidget(m_gbBase);

    m_gbCoupe = new QGroupBox(tr("Limites de l'analyse"), leftPanel);
    m_gbCoupe->setObjectName(QStringLiteral("gbCoupe"));
    auto *cut = new QGridLayout(m_gbCoupe);
    m_cbDeb = new QCheckBox(tr("Définir le début"), m_gbCoupe);
    m_cbDeb->setObjectName(QStringLiteral("cbDeb"));
    m_cbFin = new QCheckBox(tr("Définir la fin"), m_gbCoupe);
    m_cbFin->setObjectName(QStringLiteral("cbFin"));
    m_limitOk = new QToolButton(m_gbCoupe);
    m_limitOk->setObjectName(QStringLiteral("B_Limit_OK"));
    m_limitOk->setText(QStringLiteral("✓"));
    m_limitOk->setToolTip(tr("Valider"));
    m_limitCancel = new QToolButton(m_gbCoupe);
    m_limitCancel->setObjectName(QStringLiteral("B_Limit_Cancel"));
    m_limitCancel->setText(QStringLiteral("✗"));
    m_limitCancel->setToolTip(tr("Annuler"));
    cut->addWidget(m_cbDeb, 0, 0);
    cut->addWidget(m_limitOk, 0, 1);
    cut->addWidget(m_cbFin, 1, 0);
    cut->addWidget(m_limitCancel, 1, 1);
    // The same function serves both buttons: false applies the chosen limits, true drops them.
    connect(m_limitOk, &QToolButton::clicked, this, [this] { applyWindow(false); });
    connect(m_limitCancel, &QToolButton::clicked, this, [this] { applyWindow(true); });
    // Start and end are chosen one at a time.
    connect(m_cbDeb, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_cbFin->setChecked(false);
    });
    connect(m_cbFin, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_cbDeb->setChecked(false);
    });
    left->addWidget(m_gbCoupe);

    m_gbHisto = new QGroupBox(tr("Paramètres Histo"), leftPanel);
    m_gbHisto->setObjectName(QStringLiteral("gbHisto"));
    auto *histo = new QHBoxLayout(m_gbHisto);
    m_cbAbs = new QCheckBox(tr("Abs"), m_gbHisto);
    m_cbAbs->setObjectName(QStringLiteral("cbAbs"));
    m_cbAbs->setChecked(true);
    m_cbMoy = new QCheckBox(tr("Moy"), m_gbHisto);
    m_cbMoy->setObjectName(QStringLiteral("cbMoy"));
    histo->addWidget(m_cbAbs);
    histo->addWidget(m_cbMoy);
    // "Abs" and "Moy" are exclusive: one always checked.
    connect(m_cbAbs, &QCheckBox::clicked, this, [this](bool on) {
        m_cbMoy->setChecked(!on);
        drawCurrentKind();
    });
    connect(m_cbMoy, &QCheckBox::clicked, this, [this](bool on) {
        m_cbAbs->setChecked(!on);
        drawCurrentKind();
    });
    left->addWidget(m_gbHisto);

    auto *coord = new QFrame(leftPanel);
    coord->setObjectName(QStringLiteral("P_Coord"));
    auto *coordLayout = new QHBoxLayout(coord);
    m_lX = new QLabel(coord);
    m_lX->setObjectName(QStringLiteral("lX"));
    m_lY = new QLabel(coord);
    m_lY->setObjectName(QStringLiteral("lY"));
    coordLayout->addWidget(new QLabel(QStringLiteral("X :"), coord));
    coordLayout->addWidget(m_lX, 1);
    coordLayout->addWidget(new QLabel(QStringLiteral("Y :"), coord));
    coordLayout->addWidget(m_lY, 1);
    left->addWidget(coord);

    m_rgAbscisses = new QGroupBox(tr("Abscisses"), leftPanel);
    m_rgAbscisses->setObjectName(QStringLiteral("rgAbscisses"));
    auto *abscissae = new QHBoxLayout(m_rgAbscisses);
    m_abscissae = new QButtonGroup(this);
    const char *const abscissaeItems[] = {QT_TR_NOOP("Images"), QT_TR_NOOP("Temps (s)")};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(tr(abscissaeItems[i]), m_rgAbscisses);
        b->setObjectName(QStringLiteral("rgAbscisses_%1").arg(i));
        m_abscissae->addButton(b, i);
        abscissae->addWidget(b);
    }
    // Relies on abscissae being 0 or 1, which readGraphOptions ensures; the group has no button
    // for another id.
    m_abscissae->button(m_options.abscissae)->setChecked(true);
    connect(m_abscissae, &QButtonGroup::idClicked, this, [this](int id) {
        m_options.abscissae = id;
        drawCurrentKind();
    });
    left->addWidget(m_rgAbscisses);

    auto *param = new QGroupBox(leftPanel);
    param->setObjectName(QStringLiteral("gbParamGraph"));
    auto *paramLayout = new QGridLayout(param);
    m_cbSquelette = new QCheckBox(tr("Squelette"), param);
    m_cbSquelette->setObjectName(QStringLiteral("cbSquelette"));
    // The silhouettes are pictures of the program folder; without them there is no choice.
    m_silhouettes = {loadSilhouette(kBackSilhouetteFile), loadSilhouette(kSideSilhouetteFile)};
    const bool pictures = !m_silhouettes[0].isNull() && !m_silhouettes[1].isNull();
    m_cbSquelette->setVisible(pictures);
    // Without pictures the box is unticked before its handler is connected, so m_options.skeleton
    // keeps the user's choice and that is what gets saved.
    m_cbSquelette->setChecked(pictures && m_options.skeleton);
    m_cb3D = new QCheckBox(tr("3D"), param);
    m_cb3D->setObjectName(QStringLiteral("cb3D"));
    m_cb3D->setChecked(m_options.view3D);
    m_cbLib = new QCheckBox(tr("Libellés"), param);
    m_cbLib->setObjectName(QStringLiteral("cbLib"));
    m_cbLib->setChecked(m_options.labels);
    m_sbWidth = new QSpinBox(param);
    m_sbWidth->setObjectName(QStringLiteral("sbWidth"));
    m_sbWidth->setRange(kPenWidthMin, kPenWidthMax);
    m_sbWidth->setValue(m_options.penWidth);
    paramLayout->addWidget(m_cbSquelette, 0, 0);
    paramLayout->addWidget(m_cb3D, 0, 1);
    paramLayout->addWidget(m_cbLib, 1, 0);
    paramLayout->addWidget(m_sbWidth, 1, 1);
    // Typing or stepping ends in setPenWidth, which also writes to this box; see there for why
    // that does not loop.
    connect(m_sbWidth, &QSpinBox::valueChanged, this, [this](int w) { setPenWidth(w); });
    connect(m_cbLib, &QCheckBox::toggled, this, [this](bool on) {
        m_options.labels = on;
        for (int tag = 0; tag < 2; ++tag)
            for (int n = 1; n <= kSeriesCount; ++n)
                m_signal[size_t(tag)][size_t(n)]->setPointLabelsVisible(on);
    });
    connect(m_cb3D, &QCheckBox::toggled, this, [this](bool on) { m_options.view3D = on; });
    connect(m_cbSquelette, &QCheckBox::toggled, this, [this](bool on) {
        m_options.skeleton = on;
        applySilhouettes();
    });
    left->addWidget(param);
    left->addStretch(1);
    body->addWidget(leftPanel);
    body->addWidget(m_chartPanel, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("P_Bt_Graph"));
    buttons->setFixedWidth(kButtonPanelPx);
    auto *buttonLayout = new QGridLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_measureGroup = new QButtonGroup(this);
    // Button n belongs to slot n, and its id in the group is n too. The swatch beside it shows the
    // colour of the slot's series.
    for (int n = 1; n <= kSeriesCount; ++n) {
        auto *b = new QToolButton(buttons);
        b->setObjectName(QStringLiteral("B_Graph_%1").arg(n));
        b->setText(QString::number(n));
        b->setCheckable(true);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        m_measureGroup->addButton(b, n);
        auto *swatch = new QFrame(buttons);
        swatch->setObjectName(QStringLiteral("P_Graph_%1").arg(n));
        swatch->setFixedSize(kSwatchPx, kSwatchPx);
        buttonLayout->addWidget(b, n - 1, 0);
        buttonLayout->addWidget(swatch, n - 1, 1);
        m_buttons[size_t(n)] = b;
        m_swatches[size_t(n)] = swatch;
        // A right click on a measure button raises measureToggled with the slot number. The form
        // itself changes nothing here; setSlotShown is the way to hide or show the slot.
        connect(b, &QToolButton::customContextMenuRequested, this,
                [this, n] { Q_EMIT measureToggled(n); });
    }
    buttonLayout->setRowStretch(kSeriesCount, 1);
    // The active slot belongs to TMesures, not to this form, so a click is only reported.
    connect(m_measureGroup, &QButtonGroup::idClicked, this,
            [this](int n) { Q_EMIT measureClicked(n); });
    body->addWidget(buttons);

    // The page's toolbar controls: above the form until the host places them in its own
    // toolbar.
    m_toolbar = new QWidget(this);
    outer->addWidget(m_toolbar);
    outer->addLayout(body, 1);
    m_toolbar->setObjectName(QStringLiteral("P_Graph_Outils"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    m_cbTab = new QCheckBox(QStringLiteral("T"), m_toolbar);
    m_cbTab->setObjectName(QStringLiteral("cbTab"));
    m_cbTab->setToolTip(tr("Tableaux d'énergie"));
    m_cbTab->setChecked(true);
    m_cbGraphCG = new QCheckBox(tr("Avec CG"), m_toolbar);
    m_cbGraphCG->setObjectName(QStringLiteral("cbGraphCG"));
    m_cbGraphCG->setToolTip(tr("Graphes CG superposés"));
    m_zoom = new QToolButton(m_toolbar);
    m_zoom->setObjectName(QStringLiteral("B_Graph_Zoom"));
    m_zoom->setText(QStringLiteral("1:1"));
    m_zoom->setToolTip(tr("Echelle graphe 1:1"));
    m_fft = new QToolButton(m_toolbar);
    m_fft->setObjectName(QStringLiteral("B_FFT"));
    m_fft->setText(tr("FFT"));
    m_fft->setToolTip(tr("Calculs FFT"));
    m_pics = new QToolButton(m_toolbar);
    m_pics->setObjectName(QStringLiteral("B_Pics"));
    m_pics->setText(tr("Pics"));
    m_pics->setToolTip(tr("Pics FFT"));
    for (QWidget *w : {static_cast<QWidget *>(m_cbTab), static_cast<QWidget *>(m_cbGraphCG),
                       static_cast<QWidget *>(m_zoom), static_cast<QWidget *>(m_fft),
                       static_cast<QWidget *>(m_pics)})
        bar->addWidget(w);
    bar->addStretch(1);
    connect(m_cbTab, &QCheckBox::toggled, this, [this] { updateVisibility(); });
    connect(m_cbGraphCG, &QCheckBox::toggled, this, [this] { drawCurrentKind(); });
    connect(m_zoom, &QToolButton::clicked, this, [this] { undoZoom(); });
    connect(m_fft, &QToolButton::clicked, this, [this] { Q_EMIT spectralWindowRequested(false); });
    connect(m_pics, &QToolButton::clicked, this, [this] { Q_EMIT spectralWindowRequested(true); });
}

// The actions work on the chart in m_popupTag, which popupAt sets before opening the menu.
// setDisplayMode comes last because updateVisibility reaches for the three layout actions.
void TfmGraph::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopGraph"));
    QAction *copy = m_popup->addAction(tr("Copier dans le presse papier"));
    copy->setObjectName(QStringLiteral("PopCopie"));
    connect(copy, &QAction::triggered, this, [this] { copyChart(m_popupTag); });
    QAction *save = m_popup->addAction(tr("Enregistrer dans un fichier"));
    save->setObjectName(QStringLiteral("PopSave"));
    connect(save, &QAction::triggered, this, [this] {
        const QString path = chooseFile(tr("Enregistrer dans un fichier"), QStringLiteral("bmp"),
                                        tr("Bitmap (*.bmp)"));
        // An empty path means that the user gave up, and nothing is written.
        if (!path.isEmpty())
            saveChart(m_popupTag, path);
    });
    QAction *exportSheets = m_popup->addAction(tr("Exporter les séries dans Excel"));
    exportSheets->setObjectName(QStringLiteral("PopExport"));
    connect(exportSheets, &QAction::triggered, this, [this] {
        const QString path = chooseFile(tr("Exporter les séries dans Excel"),
                                        QStringLiteral("xlsx"), tr("Classeur Excel (*.xlsx)"));
        QString error;
        // A failed export is signalled by a beep; giving up the file choice is silent because the
        // path is tested first.
        if (!path.isEmpty() && !exportSeries(path, &error))
            QApplication::beep();
    });
    m_popup->addSeparator();
    m_fullPage = m_popup->addAction(tr("Pleine page"));
    m_fullPage->setObjectName(QStringLiteral("PopPleinePage"));
    // A chart tag is passed as a display mode, which relies on ShowLateral and ShowAnteroPosterior
    // having the values of the two tags.
    connect(m_fullPage, &QAction::triggered, this, [this] { setDisplayMode(m_popupTag); });
    m_otherGraph = m_popup->addAction(tr("Autre graphe"));
    m_otherGraph->setObjectName(QStringLiteral("PopAutreGraphe"));
    // The entry is offered when one of the two charts fills the page, and swaps it for the other.
    connect(m_otherGraph, &QAction::triggered, this, [this] {
        setDisplayMode(m_displayMode == ShowLateral ? ShowAnteroPosterior : ShowLateral);
    });
    m_bothGraphs = m_popup->addAction(tr("Les 2 graphes"));
    m_bothGraphs->setObjectName(QStringLiteral("PopLes2Graphes"));
    connect(m_bothGraphs, &QAction::triggered, this, [this] { setDisplayMode(ShowBoth); });
    setDisplayMode(ShowBoth);
}

void TfmGraph::popupAt(int tag, const QPoint &globalPos)
{
    m_popupTag = tag;
    m_popup->popup(globalPos);
}

QString TfmGraph::chooseFile(const QString &title, const QString &suffix, const QString &filter)
{
    // When m_chooseFile is set it replaces the dialog, so a path can be supplied without user
    // input. It follows the same convention: an empty text means no file.
    if (m_chooseFile)
        return m_chooseFile(title, suffix, filter);
    QFileDialog dialog(this, title,
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog when the user types a name without an extension.
    dialog.setDefaultSuffix(suffix);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().constFirst()
               : QString();
}

// ---- State ---------------------------------------------------------------------------------

uint8_t TfmGraph::referenceKind() const
{
    return uint8_t(m_cbBaseGraph->currentIndex());
}

// Follows a choice made elsewhere: the combo and the drawing change, but the measures are not
// recalculated and referenceChanged is not emitted. An unknown or unchanged kind is ignored, so
// two parties that keep each other in step do not go round in circles.
void TfmGraph::setReferenceKind(int kind)
{
    if (kind >= 0 && kind < m_cbBaseGraph->count() && kind != m_cbBaseGraph->currentIndex()) {
        m_cbBaseGraph->setCurrentIndex(kind);
        drawCurrentKind();
    }
}

int TfmGraph::outputKind() const
{
    return m_cbType->currentIndex();
}

int TfmGraph::windowKind() const
{
    return m_cbFenetre->currentIndex();
}

// setCurrentIndex does not emit activated, so the change has to be applied by hand. Both combos
// are set first, which spares a computation with a mixed pair.
void TfmGraph::setSpectrumOptions(int output, int window)
{
    m_cbType->setCurrentIndex(output);
    m_cbFenetre->setCurrentIndex(window);
    spectrumOptionsChange();
}

// The library gets the new settings first, because the drawing and the recalculation that follow
// both depend on them. spectrumOptionsChanged goes out last, also when the call came from code
// through setSpectrumOptions.
void TfmGraph::spectrumOptionsChange()
{
    VTSetParamFFT(uint8_t(outputKind()), uint8_t(windowKind()));
    drawCurrentKind();
    recalculate(referenceKind());
    Q_EMIT spectrumOptionsChanged(outputKind(), windowKind());
}

// Here the recalculation comes before the drawing: the statistic lines and the silhouette position
// are taken from the slots' stabilo values, which have to fit the new reference.
void TfmGraph::referenceChange()
{
    recalculate(referenceKind());
    drawCurrentKind();
    Q_EMIT referenceChanged(referenceKind());
}

void TfmGraph::recalculate(uint8_t reference)
{
    m_set.recalculate(reference);
}

// slot runs from 1 to kSeriesCount and is not checked here. The colour depends on the render mode,
// so slotDrawn may answer differently for screen and print.
QColor TfmGraph::slotColour(int slot) const
{
    const size_t i = size_t(slot - 1);
    return m_renderMode == PrintColours ? m_options.printLine[i] : m_options.screenLine[i];
}

// Takes over scales, statistic lines, orientation, bounds and colours from the file after the
// options were edited. setRenderMode is called with the current mode because it is what puts the
// new colours into the pens and swatches.
void TfmGraph::reloadOptions()
{
    const GraphOptions read = readGraphOptions(m_appFolder);
    // The form's own controls keep their current state.
    GraphOptions merged = read;
    merged.penWidth = m_options.penWidth;
    merged.abscissae = m_options.abscissae;
    merged.view3D = m_options.view3D;
    merged.labels = m_options.labels;
    merged.skeleton = m_options.skeleton;
    merged.logScale = m_options.logScale;
    merged.lines = m_options.lines;
    m_options = merged;
    setRenderMode(m_renderMode);
    drawCurrentKind();
}

// Reports the user's choice alone, whether or not a measure is loaded; slotDrawn adds that and the
// colour. A slot out of range counts as hidden.
bool TfmGraph::slotShown(int slot) const
{
    return slot >= 1 && slot <= kSeriesCount && m_shown[size_t(slot)];
}

// The choice is remembered for an empty slot as well and takes effect once a measure is loaded,
// but the swatch appears just for a loaded one.
void TfmGraph::setSlotShown(int slot, bool shown)
{
    if (slot < 1 || slot > kSeriesCount)
        return;
    m_shown[size_t(slot)] = shown;
    m_swatches[size_t(slot)]->setVisible(shown && m_set.slot(slot).id != 0);
    drawCurrentKind();
}

// Decides for the charts, the statistic lines, the direction diagram and the export alike. slot
// must lie in 1 to kSeriesCount, as neither m_shown nor the colours are checked.
bool TfmGraph::slotDrawn(int slot) const
{
    const MeasureSlot &s = m_set.slot(slot);
    // A pure black series is not drawn.
    return s.id != 0 && m_shown[size_t(slot)] && slotColour(slot) != QColor(Qt::black);
}

SlotInput TfmGraph::slotInput(int slot) const
{
    const MeasureSlot &s = m_set.slot(slot);
    SlotInput in;
    in.id = s.id;
    // samples is the analysis window, which applyWindow may have shortened; the library still
    // counts the whole trial. storedSamples takes the larger of the two, so a buffer of that size
    // is not too small for either.
    in.samples = s.imageCount;
    in.storedSamples = std::max(VTNbImg(s.id), s.imageCount);
    in.frequencyHz = s.frequencyHz;
    return in;
}

KindContext TfmGraph::context() const
{
    KindContext c;
    // The context only points at m_options, so it must not outlive the form or be kept across a
    // change of the options.
    c.options = &m_options;
    c.reference = referenceKind();
    c.withCG = m_cbGraphCG->isChecked();
    c.histoMean = m_cbMoy->isChecked();
    // The frequency of the active slot stands for the axis both charts share, even when slots of
    // other frequencies are drawn too.
    c.activeFrequencyHz = m_set.slot(m_set.activeSlot()).frequencyHz;
    c.outputKind = outputKind();
    return c;
}

// To be called after measures were loaded, removed or made active, since the form keeps no copy of
// the slots. Buttons of empty slots are hidden, and the tooltips are made again from the current
// data.
void TfmGraph::measuresChanged()
{
    for (int n = 1; n <= kSeriesCount; ++n) {
        const MeasureSlot &s = m_set.slot(n);
        const bool loaded = s.id != 0;
        m_buttons[size_t(n)]->setVisible(loaded);
        m_swatches[size_t(n)]->setVisible(loaded && m_shown[size_t(n)]);
        if (loaded) {
            const QString hint = measureHint(s);
            m_buttons[size_t(n)]->setToolTip(hint);
            m_swatches[size_t(n)]->setToolTip(hint);
        }
    }
    // The group has no button for a number outside 1 to kSeriesCount; the old mark then stays.
    if (QAbstractButton *active = m_measureGroup->button(m_set.activeSlot()))
        active->setChecked(true);
    drawCurrentKind();
}

// The call from code for what a click on a kind button does, undoing the zoom included. Values
// outside the six kinds change nothing.
void TfmGraph::chooseKind(int kind)
{
    if (kind < 0 || kind >= kGraphKindCount)
        return;
    m_kinds->button(kind)->setChecked(true);
    m_kind = kind;
    drawCurrentKind(true);
}

// Puts the page back into its screen state when it is displayed. If no kind was chosen yet and
// slot 1 holds a measure, the stabilogram is taken, so the page does not open empty.
void TfmGraph::showOnPage()
{
    setRenderMode(ScreenColours);
    if (m_set.slot(1).id != 0 && m_kind == kNoKind) {
        m_kinds->button(0)->setChecked(true);
        m_kind = 0;
    }
    setDisplayMode(m_displayMode);
    drawCurrentKind();
}

// ---- Drawing -------------------------------------------------------------------------------

void TfmGraph::drawCurrentKind(bool byUser)
{
    // Rebuilds both charts for m_kind from scratch. Points, bars, overlays and sector points of
    // the previous drawing go first, because a slot that is now hidden or without data is skipped
    // below and would otherwise keep its old curve. byUser is true when the kind was chosen anew,
    // which also drops the zoom; other redraws keep it.
    m_lX->clear();
    m_lY->clear();
    if (byUser)
        undoZoom();
    for (int tag = 0; tag < 2; ++tag) {
        for (int n = 1; n <= kSeriesCount; ++n) {
            for (auto *set : {&m_signal, &m_bars, &m_overlay}) {
                QLineSeries *s = (*set)[size_t(tag)][size_t(n)];
                s->clear();
                s->setVisible(false);
            }
            m_sector[size_t(n)].clear();
        }
        m_axisX[size_t(tag)]->setVisible(true);
        m_axisY[size_t(tag)]->setVisible(true);
    }
    // The tables are emptied for every kind, since they are filled again just for a spectrum whose
    // active slot is drawn.
    clearEnergyTables();

    std::unique_ptr<GraphKindChart> kindChart = GraphKindChart::create(m_kind);
    // create returns null when no kind is chosen. A spectrum without a measure is left out too; in
    // both cases the charts end up empty and without a title.
    if (kindChart && !(kindChart->kind() == GraphKind::Spectrum && m_set.count() == 0)) {
        const KindContext c = context();
        // The combos' settings are sent again before spectra are asked for, so what is drawn
        // agrees with what the combos show, also when drawSpectraOf forces this kind.
        if (kindChart->kind() == GraphKind::Spectrum)
            VTSetParamFFT(uint8_t(outputKind()), uint8_t(windowKind()));
        ChartPlan lat, ap;
        // The plans are made before the slots and applied after them: finish may still change them
        // according to what was drawn.
        kindChart->plans(c, lat, ap);
        QList<SlotSeries> drawn;
        for (int n = 1; n <= kSeriesCount; ++n) {
            if (!slotDrawn(n))
                continue;
            // The library may have nothing for a slot. It then stays out of drawn, so finish does
            // not see it.
            SlotSeries s = kindChart->series(c, slotInput(n));
            if (!s.drawn)
                continue;
            const auto i = size_t(n);
            // An empty list leaves the series hidden, which matters to applyPlan: its automatic
            // scale looks at visible series alone.
            auto put = [](QLineSeries *series, const QList<QPointF> &points) {
                if (points.isEmpty())
                    return;
                series->replace(points);
                series->setVisible(true);
            };
            put(m_signal[0][i], s.lateral);
            put(m_signal[1][i], s.anteroPosterior);
            put(m_bars[0][i], s.lateralBars);
            put(m_bars[1][i], s.anteroPosteriorBars);
            put(m_overlay[0][i], s.lateralOverlay);
            put(m_overlay[1][i], s.anteroPosteriorOverlay);
            m_sector[i] = s.sector;
            // The tables have room for one measure and show the active one. If that slot is hidden
            // they stay empty.
            if (kindChart->kind() == GraphKind::Spectrum && n == m_set.activeSlot())
                fillEnergyTables(s, n);
            drawn.append(std::move(s));
        }
        kindChart->finish(drawn, lat, ap);
        // Comes after the series are filled, because an automatic axis takes its range from their
        // points.
        applyPlan(kLateral, lat);
        applyPlan(kAnteroPosterior, ap);
        // The direction diagram and the inter-correlation have one chart.
        if (!kindChart->twoCharts())
            m_displayMode = LateralOnly;
        else if (m_displayMode == LateralOnly)
            m_displayMode = ShowBoth;
    } else {
        chart(kLateral)->setTitle(QString());
        chart(kAnteroPosterior)->setTitle(QString());
    }
    // Needed even when the mode did not change value: it shows or hides the views to match what
    // was decided above.
    setDisplayMode(m_displayMode);
    updateVisibility();
    // Comes after applyPlan because the picture is placed with the final axis range.
    applySilhouettes();
    // The overlays are no part of the series, so a change that touches them alone would not
    // repaint by itself.
    for (GraphChartView *v : m_views)
        v->viewport()->update();
}

// Any value but 1 means time across. The choice lasts for this form only: it is not among the
// saved keys, and reloadOptions replaces it with the file's.
void TfmGraph::setOrientation(int orientation)
{
    m_options.orientation = orientation == 1 ? 1 : 0;
    measuresChanged();
}

QImage TfmGraph::loadSilhouette(const char *file) const
{
    // The application folder first, then the program's own folder where the build puts them.
    for (const QString &folder : {m_appFolder, QCoreApplication::applicationDirPath()}) {
        // The first file that exists is taken, readable or not. A missing or unreadable one gives
        // a null image, and buildControls then hides the choice.
        const QString path = QDir(folder).filePath(QLatin1String(file));
        if (QFileInfo::exists(path))
            return QImage(path);
    }
    return {};
}

// Sets the chart backgrounds: the body pictures behind a stabilogram whose time runs upwards, so
// that positions lie across the picture, or else the brush the chart was built with. isVisible is
// also false while the page is hidden, in which case no picture is set; showOnPage draws again.
void TfmGraph::applySilhouettes()
{
    const MeasureSlot &a = m_set.slot(m_set.activeSlot());
    const bool on = m_cbSquelette->isVisible() && m_cbSquelette->isChecked() &&
                    m_kind == int(GraphKind::Stabilogram) && m_options.orientation == 1 &&
                    a.id != 0;
    // The lateral chart stands behind the back view, the antero-posterior one the side view,
    // each centred on the active measure's mean position (mm).
    const std::array<float, 2> means{a.stabilo[kMeanX], a.stabilo[kMeanY]};
    for (int tag = 0; tag < 2; ++tag) {
        QChart *c = chart(tag);
        if (!on) {
            c->setBackgroundBrush(m_chartBrush[size_t(tag)]);
            continue;
        }
        // The mean position is turned into a pixel column of the chart, and the picture is centred
        // there. Only the x of the point is used, so its value of 0 in time does not matter.
        const QPointF p =
            c->mapToPosition(QPointF(double(means[size_t(tag)]), 0.0), m_signal[size_t(tag)][1]);
        const QImage back = silhouetteBackground(m_silhouettes[size_t(tag)],
                                                 c->size().toSize(), p.x());
        // The picture is made for the present size of the chart and the present axis range, so it
        // has to be rebuilt whenever either changes.
        c->setBackgroundBrush(QBrush(QPixmap::fromImage(back)));
    }
}

bool TfmGraph::silhouetteShown(int tag) const
{
    // A brush made from a pixmap has the style TexturePattern, which spares a separate flag.
    return chart(tag)->backgroundBrush().style() == Qt::TexturePattern;
}

// Applies titles, axis type and ranges of one chart. It must run after the series have their
// points and are shown or hidden, since an automatic axis depends on them.
void TfmGraph::applyPlan(int tag, const ChartPlan &plan)
{
    QChart *c = chart(tag);
    c->setTitle(plan.title);
    QValueAxis *ax = m_axisX[size_t(tag)];
    QValueAxis *ay = m_axisY[size_t(tag)];
    QLogValueAxis *logX = m_logX[size_t(tag)];
    // The horizontal axis is logarithmic for the spectrum as "Echelle log" asks.
    QAbstractAxis *wanted = plan.horizontal.logarithmic ? static_cast<QAbstractAxis *>(logX)
                                                        : static_cast<QAbstractAxis *>(ax);
    QAbstractAxis *current =
        c->axes(Qt::Horizontal).isEmpty() ? nullptr : c->axes(Qt::Horizontal).constFirst();
    // Swapped only on a change of axis type. Removing an axis also cuts its link to the series, so
    // all the series of the chart, hidden ones included, are attached to the new one; otherwise
    // mapToPosition would not follow it.
    if (current != wanted) {
        if (current)
            c->removeAxis(current);
        c->addAxis(wanted, Qt::AlignBottom);
        for (auto *set : {&m_signal, &m_bars, &m_overlay})
            for (int n = 1; n <= kSeriesCount; ++n)
                (*set)[size_t(tag)][size_t(n)]->attachAxis(wanted);
    }
    wanted->setVisible(plan.axesVisible);
    ay->setVisible(plan.axesVisible);
    wanted->setTitleText(plan.horizontal.title);
    ay->setTitleText(plan.vertical.title);
    // A zoomed chart keeps the user's scale until the zoom is undone.
    if (c->isZoomed())
        return;
    auto scale = [](QValueAxis *axis, const AxisPlan &s, const QList<QLineSeries *> &series,
                    bool horizontal) {
        // A manual plan fixes the range exactly, whatever the points are. Parts of a curve outside
        // it are not shown.
        if (s.manual) {
            axis->setRange(s.min, s.max);
            if (s.step > 0.0) {
                // Ticks on multiples of the step; a step too fine for the axis is widened
                // by whole multiples so that the labels stay apart.
                const double ticks = (s.max - s.min) / s.step;
                // Example: a range of -35 to 35 with step 5 has 14 steps; 14 / 12 rounds up to 2,
                // so the labels stand every 10. With 12 steps or fewer the factor is 1 and the
                // step stays.
                const double widen = std::max(1.0, std::ceil(ticks / kMaxTicks));
                axis->setTickType(QValueAxis::TicksDynamic);
                // Counting from 0 puts labels at -30, -20 and so on for that range, and not at
                // -35, -25.
                axis->setTickAnchor(0.0);
                axis->setTickInterval(s.step * widen);
            } else {
                axis->setTickType(QValueAxis::TicksFixed);
            }
            return;
        }
        // Automatic: the range of the points drawn.
        axis->setTickType(QValueAxis::TicksFixed);
        double lo = 0.0, hi = 0.0;
        bool any = false;
        // Signal, bars and overlay of every slot are looked at together, so one range holds all
        // the curves shown. Hidden series are passed over.
        for (QLineSeries *ls : series) {
            if (!ls->isVisible())
                continue;
            const QList<QPointF> pts = ls->points();
            for (const QPointF &p : pts) {
                const double v = horizontal ? p.x() : p.y();
                // The first point sets both ends; starting from 0 would pull the origin into each
                // automatic range.
                if (!any) {
                    lo = hi = v;
                    any = true;
                }
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        // Avoids an axis of zero length: a flat curve at 4 gets 3 to 5, and a chart without points
        // gets -1 to 1.
        if (!any || lo == hi) {
            lo -= 1.0;
            hi += 1.0;
        }
        axis->setRange(lo, hi);
        // Widens the range to round numbers, so the final ends may lie a little outside the
        // points.
        axis->applyNiceNumbers();
    };
    QList<QLineSeries *> all;
    for (auto *set : {&m_signal, &m_bars, &m_overlay})
        for (int n = 1; n <= kSeriesCount; ++n)
            all.append((*set)[size_t(tag)][size_t(n)]);
    // A logarithmic axis has no automatic scale here, so the plan has to supply both ends, and
    // they must be above 0.
    if (plan.horizontal.logarithmic)
        logX->setRange(plan.horizontal.min, plan.horizontal.max);
    else
        scale(ax, plan.horizontal, all, true);
    scale(ay, plan.vertical, all, false);
    ax->setLabelFormat(QStringLiteral("%g"));
    ay->setLabelFormat(QStringLiteral("%g"));
    Q_UNUSED(kLabelSeparation);
}

// Brings all controls into line with m_kind, the orientation, the display mode and the number of
// measures. It computes everything from the current state, so it can be called at any time and
// more than once.
void TfmGraph::updateVisibility()
{
    const bool any = m_set.count() > 0;
    m_rgGraph->setEnabled(any);
    m_gbFFT->setVisible(m_kind == int(GraphKind::Spectrum));
    m_gbHisto->setVisible(m_kind == int(GraphKind::Histogram));
    m_gbBase->setVisible(m_kind == int(GraphKind::Stabilogram) ||
                         m_kind == int(GraphKind::Histogram));
    m_gbCoupe->setVisible(m_kind == int(GraphKind::Stabilogram));
    m_rgAbscisses->setVisible(m_kind == int(GraphKind::Stabilogram));
    m_fft->setEnabled(m_kind == int(GraphKind::Spectrum) && any);
    m_pics->setEnabled(m_kind == int(GraphKind::Spectrum) && any);
    m_cbTab->setEnabled(m_kind == int(GraphKind::Spectrum));
    m_cbGraphCG->setEnabled(m_kind == int(GraphKind::Stabilogram) ||
                            m_kind == int(GraphKind::Spectrum));
    m_cbSquelette->setEnabled(m_kind == int(GraphKind::Stabilogram) && m_options.orientation == 1);
    const bool sector = m_kind == int(GraphKind::Sector);
    m_cbLib->setEnabled(!sector);
    m_cb3D->setEnabled(!sector);
    // Unticking runs the box's handler, so m_options.view3D becomes false as well.
    if (sector)
        m_cb3D->setChecked(false);
    const bool tables = m_cbTab->isChecked() && m_kind == int(GraphKind::Spectrum);
    for (QTableWidget *t : m_energy) {
        t->setVisible(tables);
        // Raised so that the table lies above whatever else is in the view.
        t->raise();
    }
    // The layout items of the popup do not apply to a kind with one chart.
    const bool oneChart = m_displayMode == LateralOnly;
    m_fullPage->setVisible(!oneChart && m_displayMode == ShowBoth);
    m_otherGraph->setVisible(!oneChart && m_displayMode != ShowBoth);
    m_bothGraphs->setVisible(!oneChart && m_displayMode != ShowBoth);
}

// Shows the views that belong to a mode. LateralOnly looks the same as ShowLateral but is kept
// apart, so drawCurrentKind knows that it may go back to both charts for the next kind.
void TfmGraph::setDisplayMode(int mode)
{
    if (mode < ShowLateral || mode > LateralOnly)
        return;
    m_displayMode = mode;
    m_views[kLateral]->setVisible(mode != ShowAnteroPosterior);
    m_views[kAnteroPosterior]->setVisible(mode == ShowAnteroPosterior || mode == ShowBoth);
    // updateVisibility works on the popup's layout actions, so it is left out as long as
    // buildPopup has not made them.
    if (m_fullPage)
        updateVisibility();
}

void TfmGraph::setRenderMode(int mode)
{
    // Any value other than PrintColours means the screen.
    m_renderMode = mode == PrintColours ? PrintColours : ScreenColours;
    for (int tag = 0; tag < 2; ++tag) {
        QChart *c = chart(tag);
        c->setBackgroundBrush(m_renderMode == PrintColours ? QBrush(Qt::white)
                                                           : palette().window());
        for (int n = 1; n <= kSeriesCount; ++n) {
            const size_t i = size_t(n - 1);
            // The mode is stored before this loop because slotColour reads it.
            const QColor line = slotColour(n);
            const QColor tool =
                m_renderMode == PrintColours ? m_options.printTool[i] : m_options.screenTool[i];
            for (QLineSeries *s :
                 {m_signal[size_t(tag)][size_t(n)], m_bars[size_t(tag)][size_t(n)]}) {
                // Just the colour of the pen is replaced, so the width given by applyPen is kept.
                QPen pen = s->pen();
                pen.setColor(line);
                s->setPen(pen);
            }
            // The overlay takes the tool colour, which keeps it apart from the signal of the same
            // slot.
            QPen pen = m_overlay[size_t(tag)][size_t(n)]->pen();
            pen.setColor(tool);
            m_overlay[size_t(tag)][size_t(n)]->setPen(pen);
        }
    }
    // The swatches belong to the form, so they keep the screen colours even while the charts are
    // in print colours.
    for (int n = 1; n <= kSeriesCount; ++n)
        setSwatchColour(m_swatches[size_t(n)], m_options.screenLine[size_t(n - 1)]);
}

void TfmGraph::setPenWidth(int width)
{
    m_options.penWidth = std::clamp(width, kPenWidthMin, kPenWidthMax);
    // setValue calls this function again through valueChanged, but the second call finds the
    // values equal and stops. Example: a width of 15 is cut to 10, the box is set to 10, and its
    // call changes nothing more.
    if (m_sbWidth->value() != m_options.penWidth)
        m_sbWidth->setValue(m_options.penWidth);
    applyPen();
}

// Changes the width and leaves the colours of setRenderMode alone. The repaint is for the
// overlays, which use penWidth for the zero line, the window marks and the band bounds.
void TfmGraph::applyPen()
{
    for (int tag = 0; tag < 2; ++tag) {
        for (auto *set : {&m_signal, &m_bars, &m_overlay}) {
            for (int n = 1; n <= kSeriesCount; ++n) {
                QLineSeries *s = (*set)[size_t(tag)][size_t(n)];
                QPen pen = s->pen();
                pen.setWidth(m_options.penWidth);
                s->setPen(pen);
            }
        }
        m_views[size_t(tag)]->viewport()->update();
    }
}

void TfmGraph::undoZoom()
{
    // While a chart is zoomed applyPlan leaves its ranges alone, so drawCurrentKind calls this
    // first when the kind was chosen anew.
    for (int tag = 0; tag < 2; ++tag)
        chart(tag)->zoomReset();
}

QChart *TfmGraph::chart(int tag) const
{
    return m_views[size_t(tag)]->chart();
}

QLineSeries *TfmGraph::signalSeries(int tag, int slot) const
{
    return m_signal[size_t(tag)][size_t(slot)];
}

QLineSeries *TfmGraph::barSeries(int tag, int slot) const
{
    return m_bars[size_t(tag)][size_t(slot)];
}

QLineSeries *TfmGraph::overlaySeries(int tag, int slot) const
{
    return m_overlay[size_t(tag)][size_t(slot)];
}

// ---- Energy tables -------------------------------------------------------------------------

BandCells TfmGraph::bandTableOf(int slot, const std::vector<float> &spectrum, double dfHz) const
{
    // Frequency and duration come from the slot, the spectrum and its step from what was just
    // drawn; the two have to belong to the same measure.
    const MeasureSlot &s = m_set.slot(slot);
    return bandTable(s.frequencyHz, s.durationMs, spectrum, dfHz, m_options.bandBounds);
}

// Removes the values and band titles but keeps column 0 and the "Total" heading, which are written
// just once when the table is built.
void TfmGraph::clearEnergyTables()
{
    for (QTableWidget *t : m_energy) {
        for (int r = 0; r < kBandRows; ++r) {
            for (int c = 1; c < kTotalColumn; ++c) {
                // takeItem hands the item over to the caller, so it has to be deleted here. For an
                // empty cell it returns null, which delete accepts.
                delete t->takeItem(r, c);
            }
            if (r > 0)
                delete t->takeItem(r, kTotalColumn);
        }
    }
    fitEnergyTables();
}

void TfmGraph::fitEnergyTables()
{
    fitBandColumns(m_energy);
    // Their width follows the bands shown: they stay in the top right corner of their chart.
    for (size_t tag = 0; tag < m_energy.size(); ++tag) {
        QTableWidget *t = m_energy[tag];
        // Same place as in GraphChartView::resizeEvent, which handles a new size of the view; here
        // it is the table whose width has changed.
        t->move(m_views[tag]->width() - t->width() - kTableInsetPx, kTableInsetPx);
    }
}

// Writes one measure into both tables, the lateral spectrum into the first and the
// antero-posterior one into the second. setItem deletes an item it replaces.
void TfmGraph::fillEnergyTables(const SlotSeries &series, int slot)
{
    const std::array<const std::vector<float> *, 2> spectra{&series.spectrumX, &series.spectrumY};
    for (int tag = 0; tag < 2; ++tag) {
        const BandCells cells = bandTableOf(slot, *spectra[size_t(tag)], series.dfHz);
        QTableWidget *t = m_energy[size_t(tag)];
        for (int r = 0; r < kBandRows; ++r) {
            for (int c = 1; c < kBandColumns; ++c) {
                // bandTable leaves this cell empty, and writing it would wipe out the "Total"
                // heading.
                if (r == 0 && c == kTotalColumn)
                    continue;
                t->setItem(r, c, new QTableWidgetItem(cells[size_t(r)][size_t(c)]));
            }
        }
    }
    fitEnergyTables();
}

// ---- Overlays ------------------------------------------------------------------------------

void TfmGraph::lineAt(QPainter *painter, int tag, double value, bool acrossTime)
{
    // acrossTime: a line at a time (perpendicular to the time axis); otherwise at a position.
    QChart *c = chart(tag);
    // Used for its axes alone, as in mouseReleaseEvent; it need not hold points or be visible.
    QLineSeries *ref = m_signal[size_t(tag)][1];
    const QRectF area = c->plotArea();
    const bool timeAcross = m_options.orientation == 0;
    // Example: with time across, a moment gives an upright line and a position a level one. With
    // time upwards both turn round: the moment is level and the position upright.
    const bool vertical = acrossTime == timeAcross;
    const QPointF p = c->mapToPosition(vertical ? QPointF(value, 0.0) : QPointF(0.0, value), ref);
    // A value on the border or outside the plotting area draws nothing, which happens when the
    // chart is zoomed.
    if (vertical && p.x() > area.left() && p.x() < area.right())
        painter->drawLine(QPointF(p.x(), area.top()), QPointF(p.x(), area.bottom()));
    else if (!vertical && p.y() > area.top() && p.y() < area.bottom())
        painter->drawLine(QPointF(area.left(), p.y()), QPointF(area.right(), p.y()));
}

// Paints over a finished chart whatever is not a series. It is called at each repaint and reads
// the current state, so a new state shows as soon as the view is repainted. The statistic lines
// cover every drawn slot, while everything after them depends on the active slot being shown.
void TfmGraph::drawOverlays(int tag, QPainter *painter)
{
    QChart *c = chart(tag);
    const QRectF area = c->plotArea();
    const int active = m_set.activeSlot();
    const MeasureSlot &a = m_set.slot(active);
    const bool activeShown = a.id != 0 && m_shown[size_t(active)];
    QLineSeries *ref = m_signal[size_t(tag)][1];
    painter->setClipRect(area.adjusted(-1, -1, 1, 1));

    if (m_kind == int(GraphKind::Sector) && tag == kLateral) {
        // The angles stand outside the circle and could be cut off by the plotting area.
        painter->setClipping(false);
        drawSectorDiagram(painter, area);
        return;
    }
    if (m_kind == int(GraphKind::Stabilogram)) {
        // Truncation marks while the window is not applied yet.
        if (m_limitOk->isEnabled()) {
            painter->setPen(QPen(Qt::red, m_options.penWidth));
            // The limits are kept in seconds. On an axis in images they are multiplied by the
            // active slot's frequency: 2 s at 40 Hz is drawn at 80. A limit of 0 counts as not
            // set.
            const double scale =
                m_options.abscissae == 0 && a.frequencyHz != 0 ? a.frequencyHz : 1.0;
            for (double t : {m_windowStart, m_windowEnd}) {
                if (t != 0.0)
                    lineAt(painter, tag, t * scale, true);
            }
        }
        // Statistic lines of each drawn slot.
        if (!m_options.noLine) {
            // noLine is the main switch for all three kinds of line; each of them also has its own
            // option. The values are those TMesures holds for the slot, not computed from the
            // drawn points.
            for (int n = 1; n <= kSeriesCount; ++n) {
                if (!slotDrawn(n))
                    continue;
                const MeasureSlot &s = m_set.slot(n);
                const QColor colour = slotColour(n);
                const bool lat = tag == kLateral;
                const float mean = s.stabilo[lat ? kMeanX : kMeanY];
                if (m_options.lineMean) {
                    painter->setPen(QPen(colour, 1, Qt::DashLine));
                    lineAt(painter, tag, mean, false);
                }
                if (m_options.lineMinMax) {
                    painter->setPen(QPen(colour, 1, Qt::SolidLine));
                    lineAt(painter, tag, s.stabilo[lat ? kMaxX : kMaxY], false);
                    lineAt(painter, tag, s.stabilo[lat ? kMinX : kMinY], false);
                }
                if (m_options.lineStdDev) {
                    const float sd = s.stabilo[lat ? kStdX : kStdY];
                    painter->setPen(QPen(colour, 1, Qt::DashDotLine));
                    // One standard deviation on either side of the mean.
                    lineAt(painter, tag, mean + sd, false);
                    lineAt(painter, tag, mean - sd, false);
                }
            }
        }
    }
    if (!activeShown)
        return;
    // Zero line.
    painter->setPen(QPen(Qt::black, m_options.penWidth));
    // The origin is converted once, and the two helpers below draw through it level or upright.
    // Each draws nothing if its line falls outside the plotting area.
    const QPointF zero = c->mapToPosition(QPointF(0.0, 0.0), ref);
    auto across = [&] {
        if (zero.y() > area.top() && zero.y() < area.bottom())
            painter->drawLine(QPointF(area.left(), zero.y()), QPointF(area.right(), zero.y()));
    };
    auto upright = [&] {
        if (zero.x() > area.left() && zero.x() < area.right())
            painter->drawLine(QPointF(zero.x(), area.top()), QPointF(zero.x(), area.bottom()));
    };
    // For the stabilogram the zero line marks position 0, so it runs along the time axis and turns
    // with the orientation.
    const bool horizontal = m_options.orientation == 0;
    // The histogram has its positions across, hence an upright line. The inter-correlation gets
    // both lines, and on the lateral chart only, as it has no second one. Without a chosen kind
    // nothing is drawn.
    switch (static_cast<GraphKind>(m_kind)) {
    case GraphKind::Stabilogram:
        horizontal ? across() : upright();
        break;
    case GraphKind::Histogram:
        upright();
        break;
    case GraphKind::AutoCorrelation:
        across();
        break;
    case GraphKind::InterCorrelation:
        if (tag == kLateral) {
            across();
            upright();
        }
        break;
    case GraphKind::Spectrum: {
        // Band bounds, labelled under the plotting rectangle.
        painter->setClipping(false);
        QFont font = painter->font();
        font.setPointSize(kSmallFontPt);
        font.setBold(true);
        painter->setFont(font);
        for (const QString &text : m_options.bandBounds) {
            const QString t = text.trimmed();
            const double f = typedNumber(t).value_or(0.0);
            // Empty, zero, negative or unreadable bounds are no bounds and get no line.
            if (t.isEmpty() || t == QLatin1String("0") || f <= 0.0)
                continue;
            const QPointF p = c->mapToPosition(QPointF(f, 0.0), ref);
            if (p.x() <= area.left() || p.x() >= area.right())
                continue;
            painter->setPen(QPen(Qt::black, m_options.penWidth));
            painter->drawLine(QPointF(p.x(), area.top()), QPointF(p.x(), area.bottom()));
            painter->setPen(Qt::blue);
            // Centred by an assumed 3 px for half a character: "0.5" starts 9 px to the left of
            // its line.
            painter->drawText(
                QPointF(p.x() - kBandCharHalfPx * t.size(),
                        area.bottom() + kBandLabelBelowPx + painter->fontMetrics().ascent()),
                t);
        }
        break;
    }
    default:
        break;
    }
}

// Paints a circle with the angles 0, 90, 180 and 270, a scale along the right-hand radius and one
// closed polygon per drawn slot. All polygons share one scale, taken from the largest coordinate
// of any of them, so they can be compared.
void TfmGraph::drawSectorDiagram(QPainter *painter, const QRectF &area)
{
    // The first entry is read below without a further test, which is why slots without points are
    // left out and an empty list ends the drawing.
    QList<int> slots;
    for (int n = 1; n <= kSeriesCount; ++n)
        if (slotDrawn(n) && !m_sector[size_t(n)].isEmpty())
            slots.append(n);
    if (slots.isEmpty())
        return;
    double g = std::abs(m_sector[size_t(slots.constFirst())].constFirst().x());
    for (int n : slots)
        for (const QPointF &p : m_sector[size_t(n)])
            g = std::max({g, std::abs(p.x()), std::abs(p.y())});
    const int step = g >= kSectorBigStep ? kSectorBigStep : kSectorSmallStep;
    // Example: a largest value of 37 gives step 10 and count 3, so the circle stands for 40 and
    // the ticks for 10, 20 and 30. At least one tick is drawn, even for values below one step.
    const int count = std::max(1, int(g / step));
    const double h = area.height(), w = area.width();
    const double radius = h / 2.0 - kSectorMarginPx;
    const QPointF centre(area.left() + w / 2.0, area.top() + h / 2.0);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawEllipse(centre, radius, radius);
    QFont font = painter->font();
    font.setPointSize(kSmallFontPt);
    painter->setFont(font);
    const QFontMetricsF fm(font);
    painter->drawText(QPointF(centre.x() + radius + 4, centre.y() + fm.ascent() / 2),
                      QStringLiteral("0"));
    painter->drawText(QPointF(centre.x() - fm.horizontalAdvance(QStringLiteral("90")) / 2,
                              centre.y() - radius - 4),
                      QStringLiteral("90"));
    painter->drawText(QPointF(centre.x() - radius - 4 - fm.horizontalAdvance(QStringLiteral("180")),
                              centre.y() + fm.ascent() / 2),
                      QStringLiteral("180"));
    painter->drawText(QPointF(centre.x() - fm.horizontalAdvance(QStringLiteral("270")) / 2,
                              centre.y() + radius + 4 + fm.ascent()),
                      QStringLiteral("270"));
    painter->drawLine(QPointF(centre.x(), centre.y() - radius - 2),
                      QPointF(centre.x(), centre.y() + radius + 2));
    painter->drawLine(QPointF(centre.x() - radius - 2, centre.y()),
                      QPointF(centre.x() + radius + 2, centre.y()));
    for (int j = 1; j <= count; ++j) {
        // The circle is one step beyond the last tick, so the radius is divided by count + 1.
        const double x = centre.x() + radius * j / (count + 1);
        painter->drawLine(QPointF(x, centre.y()), QPointF(x, centre.y() + kSectorTickPx));
        painter->drawText(
            QPointF(x - kSectorLabelOffsetPx, centre.y() + kSectorLabelOffsetPx + fm.ascent()),
            QString::asprintf("%3.0f", double(step * j)));
    }
    // Pixels per unit of the data. In the example with a radius of 200 px it is 200 / 40 = 5, so
    // the value 37 lies 185 px from the centre.
    const double unit = radius / (double(step) * (count + 1));
    for (int n : slots) {
        QPolygonF polygon;
        // y is subtracted because pixel rows count downwards while 90 degrees is at the top. Both
        // coordinates are cut to whole pixels.
        for (const QPointF &p : m_sector[size_t(n)])
            polygon << QPointF(std::trunc(centre.x() + p.x() * unit),
                               std::trunc(centre.y() - p.y() * unit));
        painter->setPen(QPen(slotColour(n), m_options.penWidth));
        painter->drawPolygon(polygon);
    }
}

// ---- Analysis window -----------------------------------------------------------------------

void TfmGraph::chartClicked(int tag, const QPointF &value)
{
    if (m_kind == int(GraphKind::Sector) || m_kind == kNoKind)
        return;
    m_lX->setText(QString::asprintf("%.02f", value.x()));
    m_lY->setText(QString::asprintf("%.02f", value.y()));
    Q_UNUSED(tag);
    if (m_kind != int(GraphKind::Stabilogram))
        return;
    // Time is the vertical coordinate when it runs upwards. On an axis in images it is divided by
    // the frequency, so image 80 at 40 Hz is stored as 2 s; drawOverlays does the reverse.
    double t = m_options.orientation == 1 ? value.y() : value.x();
    const MeasureSlot &a = m_set.slot(m_set.activeSlot());
    if (m_options.abscissae == 0 && a.frequencyHz != 0)
        t /= a.frequencyHz;
    if (m_cbDeb->isChecked())
        m_windowStart = t;
    else if (m_cbFin->isChecked())
        m_windowEnd = t;
    for (GraphChartView *v : m_views)
        v->viewport()->update();
}

bool TfmGraph::truncated() const
{
    // The OK button is disabled as long as a window is applied, and applyWindow is what changes
    // it.
    return !m_limitOk->isEnabled();
}

// Applies the limits noted by chartClicked or, with cancel, clears them and goes back to whole
// trials. Both ways run through the same steps: the library gets the limits, each loaded slot its
// number of images, then the measures are recalculated and drawn. Without any limit there is
// nothing to apply or to clear.
void TfmGraph::applyWindow(bool cancel)
{
    if (m_windowStart == 0.0 && m_windowEnd == 0.0)
        return;
    if (cancel) {
        m_windowStart = 0.0;
        m_windowEnd = 0.0;
        m_limitOk->setEnabled(true);
    } else {
        m_limitOk->setEnabled(false);
    }
    // The boxes follow the OK button: while a window is applied, a new one can be chosen only
    // after it was cancelled.
    m_cbDeb->setEnabled(m_limitOk->isEnabled());
    m_cbFin->setEnabled(m_limitOk->isEnabled());
    const MeasureSlot &active = m_set.slot(m_set.activeSlot());
    // A start alone means up to the end of the active measure: start 3 s with 51200 ms gives a
    // window from 3 to 51.2 s. An end alone starts at 0 and needs no change.
    if (m_windowEnd == 0.0 && m_windowStart != 0.0)
        m_windowEnd = active.durationMs / 1000.0;
    // The user may click the limits in either order. After this the difference below is not
    // negative.
    if (m_windowEnd != 0.0 && m_windowEnd < m_windowStart)
        std::swap(m_windowStart, m_windowEnd);
    VTCutPosturo(float(m_windowStart), float(m_windowEnd));
    const uint8_t reference = m_set.referenceKind();
    for (int n = 1; n <= kSeriesCount; ++n) {
        const MeasureSlot &s = m_set.slot(n);
        if (s.id == 0)
            continue;
        int32_t images = VTNbImg(s.id);
        if (m_windowStart != 0.0 || m_windowEnd != 0.0) {
            // The window is one and the same in seconds but differs in images: from 2 to 5 s it is
            // 120 images at 40 Hz and 15 at 5 Hz. The smaller number counts, so a window longer
            // than a short trial does not claim images it lacks.
            const auto window = int32_t(std::lround((m_windowEnd - m_windowStart) * s.frequencyHz));
            images = std::min(images, window);
        }
        m_set.setImageCount(n, images);
    }
    // Must follow the loop, because the recalculation is to use the new image numbers, and precede
    // the drawing, which shows its results.
    m_set.recalculate(reference);
    drawCurrentKind();
    Q_EMIT windowApplied();
}

// ---- Copy, save, export, print -------------------------------------------------------------

void TfmGraph::copyChart(int tag)
{
    // grab takes the view as it is on the page, with its overlays and, since that is a child
    // widget, the energy table.
    QApplication::clipboard()->setPixmap(m_views[size_t(tag)]->grab());
}

bool TfmGraph::saveChart(int tag, const QString &path)
{
    return m_views[size_t(tag)]->grab().save(path, "BMP");
}

// Unlike grab, this paints the scene and the foreground overlays but no child widgets, so the
// energy table is not part of it. It draws at the painter's resolution, into the given rectangle.
void TfmGraph::renderChart(int tag, QPainter *painter, const QRectF &target)
{
    m_views[size_t(tag)]->render(painter, target);
}

// Puts the spectra of a single slot into the charts, whatever the user has chosen to see. The slot
// must still be loaded and not black, and the energy tables are filled only if it is the active
// one.
void TfmGraph::drawSpectraOf(int slot)
{
    std::array<bool, kSeriesCount + 1> shown = m_shown;
    for (int n = 1; n <= kSeriesCount; ++n)
        m_shown[size_t(n)] = n == slot;
    const int kind = m_kind;
    m_kind = int(GraphKind::Spectrum);
    drawCurrentKind();
    // The user's choices come back without a redraw, so the charts go on holding these spectra
    // until the next drawCurrentKind.
    m_kind = kind;
    m_shown = shown;
}

// Computes the series of five kinds anew, independently of the one on screen, and gives each kind
// a sheet with one block per drawn slot. The charts and m_options are not changed.
bool TfmGraph::exportSeries(const QString &path, QString *error)
{
    QList<SeriesSheet> sheets;
    KindContext c = context();
    // The spectrum goes out as a signal, not as bars.
    GraphOptions options = m_options;
    options.lines = false;
    c.options = &options;
    for (int k = 0; k < kGraphKindCount; ++k) {
        if (k == int(GraphKind::Sector))
            continue;
        std::unique_ptr<GraphKindChart> kindChart = GraphKindChart::create(k);
        SeriesSheet sheet;
        sheet.name = kindChart->caption();
        const QStringList titles = exportAxisTitles(*kindChart, c);
        for (int n = 1; n <= kSeriesCount; ++n) {
            if (!slotDrawn(n))
                continue;
            // drawn is not tested: a slot without data still gets its block with the titles, so
            // the blocks stand in the same order on each sheet.
            const SlotSeries s = kindChart->series(c, slotInput(n));
            SeriesBlock block;
            block.titles = titles;
            block.columns.append(s.lateral);
            // A kind with one chart gets two columns per slot, the others four.
            if (kindChart->twoCharts())
                block.columns.append(s.anteroPosterior);
            sheet.blocks.append(block);
        }
        sheets.append(sheet);
    }
    return writeSeriesWorkbook(path, sheets, error);
}

} // namespace clinical

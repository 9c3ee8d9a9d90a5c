/*
 * Draws the loaded measures together in one picture and lists the figures of the active one beside
 * it. The measure set holds the data, m_buttons knows which measures are shown and which is
 * active, and the library filters and draws. User actions change that state first and then redraw,
 * mostly through refresh. The active slot is kept both in m_buttons and in the set, so a change
 * has to reach both before the graph page, when there is one, is told. Code that changes the set
 * from outside calls measuresChanged to bring the page back into line.
 */
#include "AnalysisPage.h"

#include "Dialogs.h"
#include "GraphOptions.h"
#include "Norms.h"
#include "SquareBox.h"
#include "TMesures.h"
#include "TfmGraph.h"

#include "veltra.h"

#include <AppFolder.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace clinical {

namespace {

// The answer of TF_Confirm::ask that counts as consent; unload takes any other value as a refusal.
constexpr int kConfirmOk = 1;

// Display options of the library's trajectory drawing.
constexpr int16_t kConfigStato = 26;    // centre-of-pressure trajectory
constexpr int16_t kConfigStatoCG = 29;  // centre-of-gravity trajectory
// Works in the opposite sense to the "Points" box, so drawMeasures passes the negated state of the
// box.
constexpr int16_t kConfigNoPoints = 21; // the trajectory without its sample points
constexpr int32_t kDrawValue = 1;

// Palette entries of the library that follow the options' colours.
constexpr uint8_t kPaletteBackground = 0;
constexpr uint8_t kPaletteText = 21;
constexpr uint8_t kPaletteFeet = 33;

// Line colour of a slot the library does not draw; image count of "every sample".
constexpr int32_t kNotDrawn = -1;
// Also the image count that drawMeasures passes for an empty slot, together with the id 0.
constexpr int32_t kAllImages = 0;
// An index into kReferences, here its fourth and last entry; a change in the order of that list
// has to move this number too.
constexpr int kDefaultReference = 3; // "Centre du Polygone"
constexpr int kSpeedMin = -10;
constexpr int kSpeedMax = 10;
constexpr int kSwatchPx = 14;
constexpr int kParameterPanelPx = 300;
// Compared with the Manhattan distance from the press point: a move from (100,100) to (101,101)
// counts 2 and still opens the popup, one to (102,101) counts 3 and is a pan.
constexpr int kPanMinPx = 3; // a right press that moves less opens the popup

// The order is a contract: the index of an entry in the combo box is itself the reference kind
// passed to the set, the library and the graph page. Reordering the texts would therefore change
// the calculation and not just the display.
const char *const kReferences[] = {
    QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Centre du Triangle"),
    QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Centre Statistique des Forces"),
    QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Axe Inter-Malléolaire"),
    QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Centre du Polygone")};
const char kStabiloCaption[] =
    QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Paramètres stabilométriques");
// Indexed by the filter tag itself, hence the empty entry at 0. The button captions and the title
// of the parameter group both read it.
const char kFilterNames[][3] = {"", "PB", "PH"};

// Translates at the time of use the texts that the tables above mark with QT_TRANSLATE_NOOP. The
// context has to stay the one given in those marks, or the lookup finds no translation and returns
// the source text.
QString tx(const char *text)
{
    return QCoreApplication::translate("clinical::AnalysisPage", text);
}

void setSwatchColour(QFrame *swatch, const QColor &colour)
{
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid #404040;").arg(colour.name()));
}

} // namespace

// One row per displayed figure; fillParameters reads spectral[entry] when the row is spectral and
// stabilo[entry] otherwise. The format goes to QString::asprintf with a single double, so it needs
// exactly one floating-point conversion, and a literal percent sign is written %%. The name
// becomes the object name of the value label, which is why the two "X moyen :" rows need different
// ones. The position of a row is also its index in m_values and m_captions.
const std::array<AnalysisParameter, kAnalysisParameterCount> &analysisParameters()
{
    static const std::array<AnalysisParameter, kAnalysisParameterCount> rows{{
        {"lSurface", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Surface :"), false, false, 1,
         "%.01f mm2", int(NormParameter::Surface)},
        {"lLongueur", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Long. XY :"), false, false, 0,
         "%.01f mm", int(NormParameter::Length)},
        {"lXMoyen", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "X moyen :"), false, false, 11,
         "%.01f mm", int(NormParameter::MeanX)},
        {"lETypeX", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "E. type X :"), false, false, 22,
         "%.01f mm", kNoNorm},
        {"lYMoyen", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Y moyen :"), false, false, 12,
         "%.01f mm", int(NormParameter::MeanY)},
        {"lETypeY", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "E. type Y :"), false, false, 23,
         "%.01f mm", kNoNorm},
        {"lLFS", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "LFS :"), false, false, 25, "%.02f",
         int(NormParameter::Lfs)},
        {"lVFY", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "VFY :"), false, false, 24, "%.02f",
         int(NormParameter::Vfy)},
        {"lVitMoy", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Vit. moy :"), false, false, 2,
         "%.02f mm/s", kNoNorm},
        {"lVarVit", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Var. Vit. :"), false, false, 26,
         "%.02f mm/s", int(NormParameter::SpeedVariance)},
        {"lCGXMoyen", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "X moyen :"), true, false, 36,
         "%.01f mm", kNoNorm},
        {"lCGYMoyen", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Y moyen :"), true, false, 37,
         "%.01f mm", kNoNorm},
        {"lCGSurface", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Surface :"), true, false, 39,
         "%.01f mm2", kNoNorm},
        {"lCGLongueur", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Long. XY :"), true, false, 38,
         "%.01f mm", kNoNorm},
        {"lCGVitMoy", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Vit. moy :"), true, false, 40,
         "%.02f mm/s", kNoNorm},
        {"lAN02X", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "AN02X :"), true, true, 0,
         "%.02f %%", kNoNorm},
        {"lAN02Y", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "AN02Y :"), true, true, 1,
         "%.02f %%", kNoNorm},
    }};
    return rows;
}

// The order of the calls matters: referenceKind reads the combo box, so the controls must exist
// before the set is given its reference. measuresChanged comes last and takes over whatever the
// set already holds.
AnalysisPage::AnalysisPage(TMesures &measures, const QSqlDatabase &db, const QString &appFolder,
                           QWidget *parent)
    : QWidget(parent)
    , m_set(measures)
    , m_db(db)
    , m_appFolder(appFolder)
{
    setObjectName(QStringLiteral("fmAnalyse"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timerAnime"));
    connect(m_timer, &QTimer::timeout, this, &AnalysisPage::animationStep);
    buildControls();
    buildPopup();
    m_set.setReferenceKind(uint8_t(referenceKind()));
    measuresChanged();
}

AnalysisPage::~AnalysisPage() = default;

// ---- Building -------------------------------------------------------------------------------

void AnalysisPage::buildControls()
{
    const auto toolButton = [](QWidget *parent, const QString &name, const QString &caption,
                               const QString &hint) {
        auto *b = new QToolButton(parent);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        // Flat like the host toolbars' own buttons.
        b->setAutoRaise(true);
        return b;
    };

    // Toolbar: navigation, animation and speed, filters, zoom, unload, calculations.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("P_Ana_Outils"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char *name, *caption, *hint;
    } kNavigation[] = {
        {"B_Ana_Prem_Img", "|<", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Première image")},
        {"B_Ana_Img_Prec", "<", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Image précédente")},
        {"B_Ana_Img_Suiv", ">", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Image suivante")},
        {"B_Ana_Last_Img", "G", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Tracé global")},
    };
    // The position in the table becomes the navigation code by adding FirstImage, so the rows must
    // stay in the order of the codes: first, previous, next, last.
    for (int i = 0; i < 4; ++i) {
        QToolButton *b = toolButton(m_toolbar, QLatin1String(kNavigation[i].name),
                                    QLatin1String(kNavigation[i].caption), tx(kNavigation[i].hint));
        m_navigation[size_t(i)] = b;
        bar->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { navigate(i + FirstImage); });
    }
    m_anime = toolButton(m_toolbar, QStringLiteral("B_Ana_Anime"), tr("Animer"), tr("Animer"));
    m_anime->setCheckable(true);
    // clicked comes from the user and not from setChecked, so startAnimation and stopAnimation can
    // set the button's state without calling themselves again through this handler.
    connect(m_anime, &QToolButton::clicked, this, [this](bool down) {
        if (down)
            startAnimation();
        else
            stopAnimation();
    });
    bar->addWidget(m_anime);
    m_speed = new QSlider(Qt::Horizontal, m_toolbar);
    m_speed->setObjectName(QStringLiteral("tbSpeed"));
    m_speed->setRange(kSpeedMin, kSpeedMax);
    m_speed->setValue(0);
    m_speed->setFixedWidth(110);
    m_speed->setToolTip(tr("Vitesse de l'animation"));
    // valueChanged also fires when the value is set by code; setSpeed relies on this to get the
    // new interval applied.
    connect(m_speed, &QSlider::valueChanged, this, [this] { updateInterval(); });
    bar->addWidget(m_speed);

    // The filter buttons of this page and their twins on the graph page.
    m_graphFilters = new QWidget(this);
    m_graphFilters->setObjectName(QStringLiteral("P_Graph_Filtres"));
    // Shown by the host once it placed them in the graph page's toolbar.
    m_graphFilters->hide();
    auto *twinBar = new QHBoxLayout(m_graphFilters);
    twinBar->setContentsMargins(0, 0, 0, 0);
    const char *const kFilterHints[] = {
        "", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Filtre Passe Bas < 0.4 Hz"),
        QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Filtre Passe Haut > 0.4 Hz")};
    // Each filter gets two buttons, one for this page and one for the graph page, and both lead to
    // setFilter with the same tag. setFilter then puts the pair into the same state, whichever of
    // the two was pressed.
    for (int tag = LowPass; tag <= HighPass; ++tag) {
        const QString caption = QLatin1String(kFilterNames[tag]);
        for (bool graph : {false, true}) {
            QWidget *parent = graph ? m_graphFilters : m_toolbar;
            const QString name = graph ? QStringLiteral("B_Graph_Filtre%1").arg(tag)
                                       : QStringLiteral("B_Ana_Filtre%1").arg(tag);
            QToolButton *b = toolButton(parent, name, caption, tx(kFilterHints[tag]));
            b->setCheckable(true);
            connect(b, &QToolButton::clicked, this,
                    [this, tag](bool down) { setFilter(tag, down); });
            (graph ? m_graphFilterButtons : m_filters)[size_t(tag)] = b;
            if (graph)
                twinBar->addWidget(b);
            else
                bar->addWidget(b);
        }
    }
    m_zoomButton = toolButton(m_toolbar, QStringLiteral("B_Zoom"), QStringLiteral("1:1"),
                              tr("Echelle graphe 1:1"));
    connect(m_zoomButton, &QToolButton::clicked, this, &AnalysisPage::resetZoom);
    bar->addWidget(m_zoomButton);
    m_del = toolButton(m_toolbar, QStringLiteral("B_Ana_Del"), tr("Décharger"),
                       tr("Effacer la mesure active"));
    // The event filter sees the mouse release before the button handles it, so m_shiftOnRelease is
    // already set when the clicked handler below reads it.
    m_del->installEventFilter(this);
    connect(m_del, &QToolButton::clicked, this, [this] { unload(m_shiftOnRelease); });
    bar->addWidget(m_del);
    // The calculations dialog comes with the norms' dialogs; the button waits for it.
    m_calcul =
        toolButton(m_toolbar, QStringLiteral("B_Calcul"), tr("Calculs"), tr("Calculs et infos"));
    m_calcul->setEnabled(false);
    bar->addWidget(m_calcul);
    bar->addStretch(1);

    // Body: the drawing, the measure buttons, the settings and parameters.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_toolbar);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto *box = new SquareBox(QStringLiteral("pbDessin2"), this);
    m_drawing = box->square();
    m_drawing->installEventFilter(this);
    m_drawing->setMouseTracking(false);
    body->addWidget(box, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("P_Bt_Ana"));
    auto *buttonLayout = new QGridLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    // The group is exclusive, as a QButtonGroup is by default, and the ids are the slot numbers
    // from 1. A click therefore checks the new button before mesClicked runs, and makeActive has
    // to put the check back when it refuses the change.
    auto *group = new QButtonGroup(this);
    for (int n = 1; n <= kMeasureButtonCount; ++n) {
        auto *b = new QToolButton(buttons);
        b->setObjectName(QStringLiteral("B_Ana_%1").arg(n));
        b->setText(QString::number(n));
        b->setCheckable(true);
        // A right click on the number button toggles the measure. This is also the way back for a
        // hidden measure, since its swatch, which takes a right click too, is hidden with it.
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        group->addButton(b, n);
        auto *swatch = new QFrame(buttons);
        swatch->setObjectName(QStringLiteral("P_Ana_%1").arg(n));
        swatch->setFixedSize(kSwatchPx, kSwatchPx);
        swatch->installEventFilter(this);
        buttonLayout->addWidget(b, n - 1, 0);
        buttonLayout->addWidget(swatch, n - 1, 1);
        // The button and swatch arrays are indexed by slot number, so entry 0 gets no widget. The
        // colour and drawing arrays start at 0 and need n - 1.
        m_measureButtons[size_t(n)] = b;
        m_swatches[size_t(n)] = swatch;
        connect(b, &QToolButton::customContextMenuRequested, this, [this, n] { toggleMeasure(n); });
    }
    buttonLayout->setRowStretch(kMeasureButtonCount, 1);
    connect(group, &QButtonGroup::idClicked, this, &AnalysisPage::mesClicked);
    body->addWidget(buttons);
    body->addWidget(buildParameters());
}

QWidget *AnalysisPage::buildParameters()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("P_Ana_Param"));
    panel->setFixedWidth(kParameterPanelPx);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    m_visualisation = new QGroupBox(tr("Visualisation"), panel);
    m_visualisation->setObjectName(QStringLiteral("gbVisualisation"));
    auto *switches = new QGridLayout(m_visualisation);
    // The boxes start from the defaults of DrawingSwitches, so a change of those defaults shows
    // here without a second edit.
    const DrawingSwitches initial;
    const struct
    {
        QCheckBox **box;
        const char *name, *caption;
        bool checked;
    } kSwitches[] = {
        {&m_cbStato, "cbStato", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Stato"),
         initial.stato},
        {&m_cbCG, "cbCG", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Stato CG"), initial.statoCG},
        {&m_cbRisque, "cbRisque", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Points"),
         initial.points},
        {&m_cbEllipse, "cbEllipse", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Ellipse"),
         initial.ellipse},
        {&m_cbGrille, "cbGrille", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Grille"),
         initial.grid},
        {&m_cbRef, "cbRef", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Référentiel"),
         initial.axes},
        {&m_cbPente, "cbPente", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Pente"),
         initial.slope},
        {&m_cbPied, "cbPied", QT_TRANSLATE_NOOP("clinical::AnalysisPage", "Pieds"), initial.feet},
    };
    int i = 0;
    // The table holds the addresses of the member pointers, and the loop fills them in as it
    // creates the boxes. The grid has two columns: "Grille", at index 4, lands in row 2, column 0.
    // The signal is clicked, so that a setChecked from code does not trigger a redraw.
    for (const auto &s : kSwitches) {
        auto *box = new QCheckBox(tx(s.caption), m_visualisation);
        box->setObjectName(QLatin1String(s.name));
        box->setChecked(s.checked);
        connect(box, &QCheckBox::clicked, this, &AnalysisPage::switchChanged);
        switches->addWidget(box, i / 2, i % 2);
        *s.box = box;
        ++i;
    }
    column->addWidget(m_visualisation);

    auto *reference = new QGroupBox(tr("Référentiel"), panel);
    reference->setObjectName(QStringLiteral("gbBaseAna"));
    auto *referenceLayout = new QVBoxLayout(reference);
    m_cbBaseAna = new QComboBox(reference);
    m_cbBaseAna->setObjectName(QStringLiteral("cbBaseAna"));
    for (const char *r : kReferences)
        m_cbBaseAna->addItem(tx(r));
    m_cbBaseAna->setCurrentIndex(kDefaultReference);
    // activated is emitted for a choice of the user and not for setCurrentIndex. Code that sets
    // the index must therefore apply the change itself, as setReferenceKind does.
    connect(m_cbBaseAna, &QComboBox::activated, this, &AnalysisPage::referenceChange);
    referenceLayout->addWidget(m_cbBaseAna);
    column->addWidget(reference);

    auto *measure = new QGroupBox(tr("Mesure"), panel);
    measure->setObjectName(QStringLiteral("gbMesureAna"));
    auto *measureForm = new QFormLayout(measure);
    const auto field = [measure](const char *name) {
        auto *edit = new QLineEdit(measure);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        return edit;
    };
    m_eType = field("eType");
    m_eDuration = field("eDuration");
    m_eFrequence = field("eFrequence");
    m_lSituation = new QLabel(measure);
    m_lSituation->setObjectName(QStringLiteral("lSituation"));
    m_lSituation->setWordWrap(true);
    measureForm->addRow(tr("Protocole :"), m_eType);
    measureForm->addRow(tr("Durée (s) :"), m_eDuration);
    measureForm->addRow(tr("Fréquence (Hz) :"), m_eFrequence);
    measureForm->addRow(m_lSituation);
    column->addWidget(measure);

    m_stabiloGroup = new QGroupBox(tx(kStabiloCaption), panel);
    m_stabiloGroup->setObjectName(QStringLiteral("gbParamStabilo"));
    m_cgGroup = new QGroupBox(tr("Paramètres du centre de gravité"), panel);
    m_cgGroup->setObjectName(QStringLiteral("gbParamCG"));
    auto *stabiloForm = new QFormLayout(m_stabiloGroup);
    auto *cgForm = new QFormLayout(m_cgGroup);
    const auto &rows = analysisParameters();
    // Caption and value label are stored under the index of their row, which lets fillParameters
    // find them again without looking up names.
    for (size_t r = 0; r < rows.size(); ++r) {
        QGroupBox *groupBox = rows[r].centreOfGravity ? m_cgGroup : m_stabiloGroup;
        auto *caption = new QLabel(tx(rows[r].caption), groupBox);
        caption->setObjectName(QLatin1String(rows[r].name) + QStringLiteral("_Caption"));
        auto *value = new QLabel(groupBox);
        value->setObjectName(QLatin1String(rows[r].name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (rows[r].centreOfGravity ? cgForm : stabiloForm)->addRow(caption, value);
        m_captions[r] = caption;
        m_values[r] = value;
    }
    column->addWidget(m_stabiloGroup);
    column->addWidget(m_cgGroup);
    column->addStretch(1);
    return panel;
}

void AnalysisPage::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopMesure"));
    QAction *copy = m_popup->addAction(tr("Copier dans le presse papier"));
    copy->setObjectName(QStringLiteral("PopCopieMes"));
    // The popup actions stop the animation first, so that the image or series handed over belongs
    // to a view that no longer moves. An empty path means the user cancelled, which ends the save
    // or export without a beep.
    connect(copy, &QAction::triggered, this, [this] {
        stopAnimation();
        copyDrawing();
    });
    QAction *save = m_popup->addAction(tr("Enregistrer dans un fichier"));
    save->setObjectName(QStringLiteral("popSaveMes"));
    connect(save, &QAction::triggered, this, [this] {
        stopAnimation();
        const QString path = chooseFile(tr("Enregistrer dans un fichier"), QStringLiteral("bmp"),
                                        tr("Bitmap (*.bmp)"));
        if (!path.isEmpty() && !saveDrawing(path))
            QApplication::beep();
    });
    QAction *exportSheets = m_popup->addAction(tr("Exporter les séries dans Excel"));
    exportSheets->setObjectName(QStringLiteral("PopExportClip"));
    connect(exportSheets, &QAction::triggered, this, [this] {
        stopAnimation();
        const QString path = chooseFile(tr("Exporter les séries dans Excel"),
                                        QStringLiteral("xlsx"), tr("Classeur Excel (*.xlsx)"));
        QString error;
        if (!path.isEmpty() && !exportSeries(path, &error))
            QApplication::beep();
    });
}

// Links the two pages in both directions; null detaches the graph page, and the rest of this page
// then works without it. At the end the graph page is given the current reference and the shown
// state of the slots, so both start out equal.
void AnalysisPage::setGraphForm(TfmGraph *graph)
{
    m_graph = graph;
    if (!m_graph)
        return;
    // A click on a hidden measure is refused by makeActive. The graph page is then told to reread
    // the set, so that it shows the slot that is still active; on success makeActive has done so
    // itself.
    connect(m_graph, &TfmGraph::measureClicked, this, [this](int n) {
        if (!makeActive(n) && m_graph)
            m_graph->measuresChanged();
    });
    connect(m_graph, &TfmGraph::measureToggled, this, &AnalysisPage::toggleMeasure);
    // The set is not recalculated a second time here. The comparison with the combo box also ends
    // the exchange when a change made on this page comes back as a signal of the graph page.
    connect(m_graph, &TfmGraph::referenceChanged, this, [this](int kind) {
        // The graph page recalculated the set already.
        if (kind != m_cbBaseAna->currentIndex()) {
            m_cbBaseAna->setCurrentIndex(kind);
            m_set.setReferenceKind(uint8_t(kind));
            refresh();
        }
    });
    m_graph->setReferenceKind(referenceKind());
    syncGraphShown();
}

// ---- Measure set ----------------------------------------------------------------------------

void AnalysisPage::measuresChanged()
{
    // Read before setCount overwrites it, because the growth of the count is how newly loaded
    // measures are recognised: with 2 known before and 4 in the set, a filter that is on is
    // applied again.
    const int loadedBefore = m_buttons.count();
    m_buttons.setCount(m_set.count());
    m_buttons.setActive(m_set.activeSlot());
    // Measures loaded while a filter is on are filtered like the others.
    if (m_filter != NoFilter && m_set.count() > loadedBefore) {
        // The filter goes to the library for the whole set, then the figures are recalculated, the
        // same order as in setFilter. Recalculating first would leave figures made before the
        // filter was set.
        VTSetFilterPost(m_set.identifiers(), uint8_t(m_filter));
        m_set.recalculate(uint8_t(referenceKind()));
    }
    syncGraphShown();
    updateButtons();
    updateInterval();
    refresh();
}

// Makes slot n active in m_buttons and in the set, and returns false without changing either when
// m_buttons refuses it. activeSlotChanged is emitted for a real change of slot, measureMadeActive
// for each success, including a click on the measure that was active already. The null test covers
// slot 0, for which no button exists.
bool AnalysisPage::makeActive(int n)
{
    if (!m_buttons.makeActive(n)) {
        // A hidden measure cannot become active: the active one stays pressed.
        if (QToolButton *b = m_measureButtons[size_t(m_buttons.active())])
            b->setChecked(true);
        return false;
    }
    // Compared before setActiveSlot; afterwards the two numbers would be equal in any case.
    const bool changed = m_set.activeSlot() != n;
    m_set.setActiveSlot(n);
    m_measureButtons[size_t(n)]->setChecked(true);
    if (m_graph)
        m_graph->measuresChanged();
    updateInterval();
    refresh();
    if (changed)
        Q_EMIT activeSlotChanged(n);
    Q_EMIT measureMadeActive(n);
    return true;
}

void AnalysisPage::mesClicked(int n)
{
    makeActive(n);
}

// Shows or hides measure n; numbers outside the loaded range are ignored. Hiding the active
// measure can pass the active role to another one: m_buttons decides which, and the set copies its
// answer. Comparing with the slot noted beforehand tells whether activeSlotChanged is due.
void AnalysisPage::toggleMeasure(int n)
{
    if (n < 1 || n > m_set.count())
        return;
    const int before = m_set.activeSlot();
    m_buttons.toggle(n);
    m_set.setActiveSlot(m_buttons.active());
    m_swatches[size_t(n)]->setVisible(m_buttons.shown(n));
    syncGraphShown();
    updateButtons();
    updateInterval();
    refresh();
    if (m_graph)
        m_graph->measuresChanged();
    if (m_set.activeSlot() != before)
        Q_EMIT activeSlotChanged(m_set.activeSlot());
}

// Unloads the active measure, or the whole set when all is true, after a question to the user.
// With an empty set there is nothing to ask, but a running animation is stopped even then, and it
// stays stopped when the user refuses.
void AnalysisPage::unload(bool all)
{
    stopAnimation();
    const int count = m_set.count();
    if (count == 0)
        return;
    const QString question = all ? tr("Voulez-vous vraiment décharger toutes les mesures ? ")
                                 : tr("Voulez-vous vraiment décharger cette mesure ? ");
    if (practice::TF_Confirm::ask(question, this) != kConfirmOk)
        return;
    const int before = m_set.activeSlot();
    if (all) {
        m_set.clear();
        m_set.tellLibrary();
        m_buttons.unloadAll();
    } else {
        // The set and m_buttons must drop the same slot, so the number is noted before either
        // changes. m_buttons then names the measure that becomes active.
        m_set.unload(before);
        m_buttons.unload(before);
        m_set.setActiveSlot(m_buttons.active());
    }
    syncGraphShown();
    updateButtons();
    updateInterval();
    refresh();
    if (m_graph)
        m_graph->measuresChanged();
    Q_EMIT measureSetChanged();
    // Emitted without comparing the slot numbers: the same number may now stand for another
    // measure, or for none.
    Q_EMIT activeSlotChanged(m_set.activeSlot());
}

// Copies the shown state of the buttons to the graph page. Slots beyond the loaded count are
// passed as shown, so that a measure hidden earlier leaves no hidden slot behind for the next one
// loaded there. Slots that already agree are left alone.
void AnalysisPage::syncGraphShown()
{
    if (!m_graph)
        return;
    for (int n = 1; n <= kMeasureButtonCount; ++n) {
        const bool shown = n > m_set.count() || m_buttons.shown(n);
        if (m_graph->slotShown(n) != shown)
            m_graph->setSlotShown(n, shown);
    }
}

// Brings visibility, hints, colours and enabled states into line with the set. The options are
// read again on each call, so colours changed in the meantime appear in the swatches. Call it
// after m_buttons and the set agree, because it reads both.
void AnalysisPage::updateButtons()
{
    const GraphOptions options = readGraphOptions(m_appFolder);
    const int count = m_set.count();
    for (int n = 1; n <= kMeasureButtonCount; ++n) {
        const bool loaded = n <= count;
        QToolButton *b = m_measureButtons[size_t(n)];
        QFrame *swatch = m_swatches[size_t(n)];
        b->setVisible(loaded);
        swatch->setVisible(loaded && m_buttons.shown(n));
        const QString hint = loaded ? measureHint(m_set.slot(n)) : QString();
        b->setToolTip(hint);
        swatch->setToolTip(hint);
        setSwatchColour(swatch, options.screenLine[size_t(n - 1)]);
    }
    // With an empty set there is no active measure to mark, and the buttons are hidden anyway.
    if (count > 0)
        m_measureButtons[size_t(m_set.activeSlot())]->setChecked(true);
    const bool any = count > 0;
    for (QWidget *w : {static_cast<QWidget *>(m_visualisation), static_cast<QWidget *>(m_anime),
                       static_cast<QWidget *>(m_speed), static_cast<QWidget *>(m_zoomButton),
                       static_cast<QWidget *>(m_del)})
        w->setEnabled(any);
    for (QToolButton *b : m_navigation)
        b->setEnabled(any);
    for (int tag = LowPass; tag <= HighPass; ++tag) {
        m_filters[size_t(tag)]->setEnabled(any);
        m_graphFilterButtons[size_t(tag)]->setEnabled(any);
    }
    // "Points" needs a loaded measure and a drawn trajectory; switchChanged applies the same
    // condition when a box is clicked.
    m_cbRisque->setEnabled(any && (m_cbStato->isChecked() || m_cbCG->isChecked()));
}

// Moves every slot at once, so that measures shown together are stepped together. The loop also
// passes the numbers of empty slots, so the image methods of the set have to accept them. An
// unknown code returns without a redraw, though the animation has been stopped by then.
void AnalysisPage::navigate(int how)
{
    stopAnimation();
    for (int n = 1; n <= kMeasureButtonCount; ++n) {
        switch (how) {
        case FirstImage:
            m_set.firstImage(n);
            break;
        case PreviousImage:
            m_set.previousImage(n);
            break;
        case NextImage:
            m_set.nextImage(n);
            break;
        case LastImage:
            m_set.lastImage(n);
            break;
        default:
            return;
        }
    }
    refresh();
}

// ---- Drawing --------------------------------------------------------------------------------

void AnalysisPage::refresh()
{
    // For changes that affect both the figures and the picture. Where the figures stay the same,
    // as with a display switch, the zoom or an animation step, drawMeasures is called alone and
    // the norm is not read again.
    fillParameters();
    drawMeasures(DrawScreen);
}

// Collects the boxes into a DrawingSwitches and leaves the packing to the free function of the
// same name. The clinical:: qualifier is needed because the unqualified name would find this
// member, which takes no argument.
int AnalysisPage::drawingFlags() const
{
    DrawingSwitches s;
    s.stato = m_cbStato->isChecked();
    s.statoCG = m_cbCG->isChecked();
    s.points = m_cbRisque->isChecked();
    s.ellipse = m_cbEllipse->isChecked();
    s.grid = m_cbGrille->isChecked();
    s.axes = m_cbRef->isChecked();
    s.slope = m_cbPente->isChecked();
    s.feet = m_cbPied->isChecked();
    return clinical::drawingFlags(s);
}

void AnalysisPage::switchChanged()
{
    // "Points" goes with a drawn trajectory.
    const bool trajectory = m_cbStato->isChecked() || m_cbCG->isChecked();
    // setChecked does not emit clicked, so clearing the box here does not enter this method again.
    if (!trajectory)
        m_cbRisque->setChecked(false);
    m_cbRisque->setEnabled(trajectory && m_set.count() > 0);
    drawMeasures(DrawScreen);
}

// Only DrawPrint selects the print colours; the clipboard drawing uses those of the screen. The
// palette belongs to the library and keeps its values between drawings, so it is set again for
// each one.
void AnalysisPage::setScreenColours(int mode)
{
    const DrawingColours c = readDrawingColours(m_appFolder, mode == DrawPrint);
    VTSetColor(kPaletteBackground, c.background);
    VTSetColor(kPaletteText, c.text);
    VTSetColor(kPaletteFeet, c.feet);
}

// The one place that hands the picture to the library: the target and its size, the display
// options, the palette, then the measures. The order matters, since the final draw call uses what
// was set before it. Without a drawing widget or a width, as before the first layout, nothing is
// sent.
void AnalysisPage::drawMeasures(int mode)
{
    if (!m_drawing || m_drawing->width() <= 0)
        return;
    VTInitDraw(m_drawing, 0, 0, int16_t(m_drawing->height()), int16_t(m_drawing->width()));
    VTConfig(kConfigStato, m_cbStato->isChecked());
    VTConfig(kConfigStatoCG, m_cbCG->isChecked());
    VTConfig(kConfigNoPoints, !m_cbRisque->isChecked());
    VTSetOutilsDraw(drawingFlags(), kDrawValue, nullptr, nullptr);
    setScreenColours(mode);

    // Every shown measure in its own colours, each up to its current image, so that
    // navigation and animation show on all of them.
    const GraphOptions options = readGraphOptions(m_appFolder);
    const bool print = mode == DrawPrint;
    std::array<int32_t, kMeasureButtonCount> ids{}, images{}, lines{}, tools{};
    for (int n = 1; n <= kMeasureButtonCount; ++n) {
        // The arrays start at 0 and the slots at 1. A hidden measure keeps its id and image but
        // gets the line colour -1. With two measures loaded and the second hidden, the ids are
        // {id1, id2, 0, ...} and the lines {colour1, -1, -1, ...}.
        const size_t i = size_t(n - 1);
        const MeasureSlot &s = m_set.slot(n);
        const bool loaded = n <= m_set.count() && s.id != 0;
        ids[i] = loaded ? s.id : 0;
        images[i] = loaded ? s.currentImage : kAllImages;
        lines[i] = loaded && m_buttons.shown(n)
                       ? settingsColourValue(print ? options.printLine[i] : options.screenLine[i])
                       : kNotDrawn;
        tools[i] = settingsColourValue(print ? options.printTool[i] : options.screenTool[i]);
    }
    // The id of the active slot goes separately, next to the zoom and the reference, because the
    // arrays do not say which measure is the active one.
    VTDrawMultiCGColors(ids.data(), images.data(), lines.data(), tools.data(),
                        m_set.slot(m_set.activeSlot()).id, m_zoom.offsetX, m_zoom.offsetY,
                        m_zoom.scale, uint8_t(referenceKind()), uint8_t(mode));
    m_drawing->update();
}

void AnalysisPage::resetZoom()
{
    // A default-constructed DrawingZoom is the 1:1 view, so both the scale and the two offsets are
    // dropped together.
    m_zoom = DrawingZoom{};
    drawMeasures(DrawScreen);
}

// ---- Parameters -----------------------------------------------------------------------------

void AnalysisPage::clearParameters()
{
    // Hints are cleared with the texts; otherwise the norm of an unloaded measure would still
    // appear over an empty field.
    for (size_t r = 0; r < m_values.size(); ++r) {
        m_values[r]->clear();
        m_values[r]->setToolTip(QString());
        m_captions[r]->setToolTip(QString());
    }
    m_eType->clear();
    m_eDuration->clear();
    m_eFrequence->clear();
    m_lSituation->clear();
}

// Shows the figures of the active measure, or clears the fields when no measure is loaded. The
// norm is looked up by the key of the measure; without a row, inNorm and normText are called with
// null and decide what that means.
void AnalysisPage::fillParameters()
{
    const MeasureSlot &s = m_set.slot(m_set.activeSlot());
    if (m_set.count() == 0 || s.id == 0) {
        clearParameters();
        return;
    }
    const std::optional<NormRow> norm = readNorm(m_db, s.normKey);
    // Points into norm, which must therefore live as long as the loop below uses it.
    const NormRow *row = norm ? &*norm : nullptr;
    const auto &rows = analysisParameters();
    for (size_t r = 0; r < rows.size(); ++r) {
        const AnalysisParameter &p = rows[r];
        const float value = p.spectral ? s.spectral[size_t(p.entry)] : s.stabilo[size_t(p.entry)];
        QLabel *label = m_values[r];
        // For example, 123.46 in the surface row gives "123.5 mm2", and 12.3 in the AN02X row
        // gives "12.30 %".
        label->setText(QString::asprintf(p.format, double(value)));
        const bool inside = p.norm == kNoNorm || inNorm(value, row, p.norm);
        // The colour is set on each pass for black as well as red, because the labels are reused:
        // a red left by the previous measure would otherwise stay. A parameter without a norm
        // counts as inside and is black.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, inside ? Qt::black : Qt::red);
        label->setPalette(palette);
        const QString hint = p.norm == kNoNorm ? QString() : normText(row, p.norm);
        label->setToolTip(hint);
        m_captions[r]->setToolTip(hint);
    }
    m_eType->setText(s.protocolCode);
    // The divisor is a floating-point number so that fractions survive: 25600 ms is shown as 25.6,
    // where an integer division would give 25.
    m_eDuration->setText(QString::number(s.durationMs / 1000.0));
    m_eFrequence->setText(QString::number(s.frequencyHz));
    m_lSituation->setText(s.situationLabel);
}

// ---- Filters and reference ------------------------------------------------------------------

void AnalysisPage::setFilter(int tag, bool down)
{
    // Applies one filter, or none, to the whole set; a tag that is neither of the two is ignored.
    // When "PB" is on and "PH" is pressed, m_filter becomes HighPass, both "PB" buttons come up
    // and both "PH" buttons go down. Releasing the pressed one gives NoFilter.
    if (tag != LowPass && tag != HighPass)
        return;
    stopAnimation();
    // One group: pressing one filter releases the other; both may be up.
    m_filter = down ? tag : NoFilter;
    for (int t = LowPass; t <= HighPass; ++t) {
        const bool on = t == m_filter;
        m_filters[size_t(t)]->setChecked(on);
        m_graphFilterButtons[size_t(t)]->setChecked(on);
    }
    // Also called for NoFilter, which is how a filter is taken off again. The recalculation has to
    // follow, since the figures in the set are still those of the previous filter state.
    VTSetFilterPost(m_set.identifiers(), uint8_t(m_filter));
    m_set.recalculate(uint8_t(referenceKind()));
    updateCaptions();
    refresh();
    if (m_graph)
        m_graph->drawCurrentKind();
}

// Adds the short filter name to the group title, as in "Paramètres stabilométriques - PB", so that
// filtered figures can be told from unfiltered ones. The title is rebuilt from the base text each
// time and names do not pile up.
void AnalysisPage::updateCaptions()
{
    QString caption = tx(kStabiloCaption);
    if (m_filter != NoFilter)
        caption += QStringLiteral(" - ") + QLatin1String(kFilterNames[m_filter]);
    m_stabiloGroup->setTitle(caption);
}

int AnalysisPage::referenceKind() const
{
    return m_cbBaseAna->currentIndex();
}

// For a change that comes from code. A kind outside the combo box is ignored, and setCurrentIndex
// alone would change just the display, so referenceChange is called explicitly.
void AnalysisPage::setReferenceKind(int kind)
{
    if (kind < 0 || kind >= m_cbBaseAna->count())
        return;
    m_cbBaseAna->setCurrentIndex(kind);
    referenceChange();
}

// The set gets the new kind and is recalculated before refresh, which reads the figures from it.
// The graph page is told last, when the set is up to date.
void AnalysisPage::referenceChange()
{
    const auto kind = uint8_t(referenceKind());
    m_set.setReferenceKind(kind);
    m_set.recalculate(kind);
    refresh();
    if (m_graph)
        m_graph->setReferenceKind(kind);
}

// ---- Animation ------------------------------------------------------------------------------

void AnalysisPage::startAnimation()
{
    // The click has already pressed the button, so with an empty set it is released again and the
    // stop is reported, which keeps listeners in step with what really runs.
    if (m_set.count() == 0) {
        m_anime->setChecked(false);
        Q_EMIT animationRunning(false);
        return;
    }
    // Taken afresh before the start, so the first tick already uses the frequency of the active
    // measure and the present slider position.
    updateInterval();
    m_anime->setChecked(true);
    m_timer->start();
    Q_EMIT animationRunning(true);
}

// May be called when nothing runs, and other actions do so freely before they change the set or
// the view. The signal goes out each time, so a listener must accept repeated false values.
void AnalysisPage::stopAnimation()
{
    m_timer->stop();
    m_anime->setChecked(false);
    Q_EMIT animationRunning(false);
}

bool AnalysisPage::animating() const
{
    return m_timer->isActive();
}

int AnalysisPage::animationInterval() const
{
    return m_timer->interval();
}

void AnalysisPage::setSpeed(int speed)
{
    m_speed->setValue(speed);
}

// Derives the interval from the frequency of the active measure and the slider, and also hands
// over the interval in force. It must be called whenever the active slot or its measure changes. A
// running timer goes on with the new interval.
void AnalysisPage::updateInterval()
{
    const int frequency = m_set.slot(m_set.activeSlot()).frequencyHz;
    m_timer->setInterval(animationIntervalMs(frequency, m_speed->value(), m_timer->interval()));
}

// Advances the measures recorded at the same frequency as the active one, because the timer's
// interval is derived from that frequency. With an active measure at 40 Hz, another at 40 Hz moves
// along and one at 5 Hz stands still. The parameters are left as they are; just the picture is
// redrawn.
void AnalysisPage::animationStep()
{
    const int frequency = m_set.slot(m_set.activeSlot()).frequencyHz;
    for (int n = 1; n <= m_set.count(); ++n) {
        if (m_set.slot(n).id != 0 && m_set.slot(n).frequencyHz == frequency)
            m_set.nextImage(n);
    }
    drawMeasures(DrawScreen);
    Q_EMIT animationStepped();
}

// ---- Popup ----------------------------------------------------------------------------------

void AnalysisPage::copyDrawing()
{
    // The widget is drawn for the clipboard, captured, and then drawn for the screen again. grab
    // renders the widget at once, so the capture does not have to wait for the event loop.
    drawMeasures(DrawClipboard);
    QApplication::clipboard()->setImage(m_drawing->grab().toImage());
    drawMeasures(DrawScreen);
}

bool AnalysisPage::saveDrawing(const QString &path)
{
    // The library leaves the print drawing in "_system.bmp" of the application folder.
    drawMeasures(DrawPrint);
    // The file is looked up between the two drawings, and the screen is restored before any result
    // is tested, so that each way out leaves the page in its normal colours.
    const QString written =
        vt::platform::findFileNoCase(m_appFolder, QStringLiteral("_system.bmp"));
    drawMeasures(DrawScreen);
    if (written.isEmpty() || !QFile::exists(written))
        return false;
    // QFile::copy does not overwrite, so an existing target has to go first. If it cannot be
    // removed, the library's file is deleted all the same and the save reports failure.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(written);
        return false;
    }
    const bool copied = QFile::copy(written, path);
    QFile::remove(written);
    return copied;
}

// The series come from the graph page, so without one the export fails with a message. error may
// be null when the caller does not want the text.
bool AnalysisPage::exportSeries(const QString &path, QString *error)
{
    if (!m_graph) {
        if (error)
            *error = tr("Pas de page de graphes");
        return false;
    }
    return m_graph->exportSeries(path, error);
}

// Returns the chosen path, or an empty string when the dialog is cancelled; the callers take empty
// as "do nothing". When m_chooseFile is set it answers in place of the dialog.
QString AnalysisPage::chooseFile(const QString &title, const QString &suffix, const QString &filter)
{
    if (m_chooseFile)
        return m_chooseFile(title, suffix, filter);
    QFileDialog dialog(this, title,
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// ---- Mouse ----------------------------------------------------------------------------------

bool AnalysisPage::eventFilter(QObject *watched, QEvent *event)
{
    // The release is noted but not consumed: the event has to go on to the button, or its clicked
    // signal would never come.
    if (watched == m_del && event->type() == QEvent::MouseButtonRelease) {
        // The Shift key held when the button is released unloads every measure.
        m_shiftOnRelease =
            static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::ShiftModifier);
    } else if (watched == m_drawing) {
        // The redraw is queued to run after the current events, when the resize is finished, and
        // the event itself goes on to the widget. With this page as the context object, the call
        // is dropped if the page is destroyed first.
        if (event->type() == QEvent::Resize && isVisible())
            QTimer::singleShot(0, this, [this] { drawMeasures(DrawScreen); });
        else if (drawingMouse(event))
            return true;
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Finds the swatch that was pressed. A right press toggles its measure and is consumed;
        // other buttons pass through.
        for (int n = 1; n <= kMeasureButtonCount; ++n) {
            if (watched == m_swatches[size_t(n)] &&
                static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                toggleMeasure(n);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Follows one press from start to end: the left button draws a zoom rectangle, the right one pans
// or opens the popup. Returns true for the mouse events it handles, which keeps them from the
// drawing widget, and false for everything else.
bool AnalysisPage::drawingMouse(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        // While one button is held, a press of another is swallowed; it would otherwise overwrite
        // the start point and the saved zoom of the drag in progress.
        if (m_dragButton != Qt::NoButton)
            return true;
        m_animatingBeforePress = animating();
        // The timer is stopped directly and not through stopAnimation, so that "Animer" stays
        // pressed and no signal is sent for what is just a pause. The flag above tells the release
        // whether to start again.
        m_timer->stop();
        m_pressAt = at;
        m_lastAt = at;
        // The rectangle is later measured in the view that was on screen at the press, so
        // zoomForRectangle starts from this copy.
        m_zoomBeforePress = m_zoom;
        m_dragButton = mouse->button();
        m_panned = false;
        if (m_dragButton == Qt::LeftButton) {
            // Created at the first left press and then reused; as a child of the drawing it is
            // placed in the same coordinates as the mouse positions and is deleted with it.
            if (!m_band)
                m_band = new QRubberBand(QRubberBand::Rectangle, m_drawing);
            m_band->setGeometry(QRect(at, QSize()));
            m_band->show();
        }
        return true;
    }
    if (type == QEvent::MouseMove) {
        if (m_dragButton == Qt::LeftButton && m_band) {
            // normalized lets the rectangle be drawn in any direction: from (80,60) back to
            // (20,10) still gives a valid one.
            m_band->setGeometry(QRect(m_pressAt, at).normalized());
        } else if (m_dragButton == Qt::RightButton) {
            // The drawing follows the hand.
            const QPoint step = at - m_lastAt;
            if ((at - m_pressAt).manhattanLength() >= kPanMinPx)
                m_panned = true;
            // Adds the step since the previous move, not the distance from the press, because the
            // offsets already contain the earlier steps. m_lastAt must follow each time or a step
            // would count twice.
            m_zoom.offsetX = int16_t(m_zoom.offsetX + step.x());
            m_zoom.offsetY = int16_t(m_zoom.offsetY + step.y());
            m_lastAt = at;
        }
        return true;
    }
    // The release of a button that did not start the drag does not end it.
    if (mouse->button() != m_dragButton)
        return true;
    const Qt::MouseButton button = m_dragButton;
    // Reset before the work below, so that the next press is accepted again; the copy keeps the
    // button for the tests that follow.
    m_dragButton = Qt::NoButton;
    if (button == Qt::LeftButton) {
        if (m_band)
            m_band->hide();
        // A plain click gets here too, with both corners at the same point or nearly so;
        // zoomForRectangle has to cope with a rectangle that small.
        m_zoom = zoomForRectangle(m_zoomBeforePress, m_pressAt, at, m_drawing->width());
    }
    if (m_animatingBeforePress)
        startAnimation();
    drawMeasures(DrawScreen);
    // m_panned stays set once the threshold was passed, so a pan that returns to its starting
    // point does not open the popup. popup returns at once, and the chosen action runs later
    // through its own handler.
    if (button == Qt::RightButton && !m_panned)
        m_popup->popup(m_drawing->mapToGlobal(at));
    return true;
}

} // namespace clinical

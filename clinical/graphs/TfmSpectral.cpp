/*
 * Builds the two modal dialogs that show, for up to four measures at once, either the energy per
 * frequency band or the strongest peaks of the lateral and antero-posterior spectra. One base
 * class does the work, and a flag set at construction picks the table layout and the source of the
 * figures. The constructor only lays out empty panels; each show event then runs prepare, which
 * reads the measure set and the graph form and fills the panels. Clicks on the measure buttons
 * afterwards empty or fill single panels. The array of panel slots records which measure sits
 * where and must agree with the checked buttons. Spectrum options live in the graph form, so a
 * change made here goes there first and the panels are refilled by setSpectrumOptions.
 */
#include "TfmSpectral.h"

#include "BandTables.h"
#include "SpectralBands.h"
#include "TMesures.h"
#include "TfmGraph.h"

#include "veltra.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace clinical {

namespace {

// Row 0 carries the band headings and each further row takes its title from kRowTitles, so this
// count may not exceed the number of titles plus one.
constexpr int kEnergyRows = kBandRows;
constexpr int kPeakColumns = 3;
// One heading row lies above the peaks, so peak index r is written in table row r + 1.
constexpr int kPeakTableRows = kPeakRows + 1;
constexpr int kFirstColPx = 100; // row titles in full
constexpr int kColPx = 58;
constexpr int kRowPx = 17;
constexpr int kShapePx = 12;
// Must match the panels that prepare fills: a button checked without a panel would need one click
// to uncheck before its measure could be shown.
constexpr int kStartPanels = 4; // measures 1 to 4 are shown at opening
// Pixels added to the height of the panels when prepare sizes the dialog, for one or two rows of
// panels.
constexpr int kOneRowExtraEnergyPx = 100, kTwoRowsExtraEnergyPx = 120;
constexpr int kOneRowExtraPeaksPx = 85, kTwoRowsExtraPeaksPx = 95;
constexpr int kTitleColour = 0x400000; // the program's title colour, 0x00BBGGRR

// Only marked for translation here and translated by tx when a table is built. Entry r - 1 is the
// title of table row r.
const char *const kRowTitles[] = {
    QT_TRANSLATE_NOOP("TfmGraph", "Energie (V²/Hz)"), QT_TRANSLATE_NOOP("TfmGraph", "Energie (%)"),
    QT_TRANSLATE_NOOP("TfmGraph", "RMS"), QT_TRANSLATE_NOOP("TfmGraph", "FPM")};

// The context has to be the one given in the QT_TRANSLATE_NOOP marks; tr() of the dialog would
// look the texts up under another context and miss them.
QString tx(const char *text)
{
    return QCoreApplication::translate("TfmGraph", text);
}

// Used both as button hint and as panel text. Dividing by 1000.0 keeps the fraction: 51200 ms at
// 40 Hz gives "51.2s - 40Hz", then the situation label after the carriage return.
QString measureText(const MeasureSlot &s)
{
    return s.name + QStringLiteral(" - ") + s.examDate + QStringLiteral(" - ") + s.measureTime +
           QStringLiteral(" - ") + QString::number(s.durationMs / 1000.0) + QStringLiteral("s - ") +
           QString::number(s.frequencyHz) + QStringLiteral("Hz\r") + s.situationLabel;
}

// Both headers are hidden, so row 0 and column 0 of the table itself serve as headings. With the
// scroll bars off a cell outside the widget could not be reached, hence fitTable once widths and
// heights are set.
QTableWidget *newTable(int rows, int columns, QWidget *parent)
{
    auto *t = new QTableWidget(rows, columns, parent);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFocusPolicy(Qt::NoFocus);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setColumnWidth(0, kFirstColPx);
    for (int c = 1; c < columns; ++c)
        t->setColumnWidth(c, kColPx);
    for (int r = 0; r < rows; ++r)
        t->setRowHeight(r, kRowPx);
    fitTable(t);
    return t;
}

// The table takes ownership of the item and deletes the one it replaces, so a cell can be refilled
// without clearing it first.
void setCell(QTableWidget *t, int r, int c, const QString &text)
{
    t->setItem(r, c, new QTableWidgetItem(text));
}

// A cell never filled, or emptied by clearPanel, has no item and reads as empty text.
QString cell(const QTableWidget *t, int r, int c)
{
    const QTableWidgetItem *item = t->item(r, c);
    return item ? item->text() : QString();
}

} // namespace

// Creates every control once and reads no measure yet. The graph form is called throughout the
// dialog's life and must outlive it.
SpectralWindow::SpectralWindow(TMesures &measures, TfmGraph &graph, bool peaks, QWidget *parent)
    : QDialog(parent)
    , m_set(measures)
    , m_graph(graph)
    , m_peaks(peaks)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(peaks ? tr("Pics FFT       ") : tr("Calculs FFT        "), this);
    title->setObjectName(QStringLiteral("P_Titre"));
    title->setStyleSheet(QStringLiteral("background-color: #000040; color: white; "
                                        "font-weight: bold; padding: 4px;"));
    Q_UNUSED(kTitleColour);
    layout->addWidget(title);

    auto *commands = new QHBoxLayout;
    // Slots count from 1, so entry 0 of the button and swatch arrays stays unused. Which buttons
    // are visible is decided in prepare.
    for (int n = 1; n <= kSlots; ++n) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("B_Calcul_%1").arg(n));
        b->setText(QString::number(n) + QStringLiteral("    "));
        b->setCheckable(true);
        auto *swatch = new QFrame(this);
        swatch->setObjectName(QStringLiteral("P_Calcul_%1").arg(n));
        swatch->setFixedSize(kShapePx, kShapePx);
        swatch->hide();
        commands->addWidget(b);
        commands->addWidget(swatch);
        m_buttons[size_t(n)] = b;
        m_swatches[size_t(n)] = swatch;
        // The button's state before the click decides: undo Qt's own toggle first.
        connect(b, &QToolButton::clicked, this, [this, b, n](bool checked) {
            // A click on an unchecked button arrives with checked true; setting it back to false
            // lets toggleSlot see the measure as not shown. If no panel is free the button then
            // simply stays unchecked. setChecked does not emit clicked, so this cannot recurse.
            b->setChecked(!checked);
            toggleSlot(n);
        });
    }
    commands->addStretch(1);
    m_filterLow = new QToolButton(this);
    m_filterLow->setObjectName(QStringLiteral("B_Filtre1"));
    m_filterLow->setText(tr("PB"));
    m_filterLow->setToolTip(tr("Filtre Passe Bas < 0.4 Hz"));
    m_filterLow->setCheckable(true);
    m_filterLow->setEnabled(false); // the filter command belongs to the analysis page
    m_filterHigh = new QToolButton(this);
    m_filterHigh->setObjectName(QStringLiteral("B_Filtre2"));
    m_filterHigh->setText(tr("PH"));
    m_filterHigh->setToolTip(tr("Filtre Passe Haut > 0.4 Hz"));
    m_filterHigh->setCheckable(true);
    m_filterHigh->setEnabled(false);
    m_cbType = new QComboBox(this);
    m_cbType->setObjectName(QStringLiteral("cbType"));
    // The position in the list is the output kind exchanged with the graph form, 0 for "Module" to
    // 3 for "Partie imaginaire", so reordering the entries changes their meaning.
    for (const char *t :
         {QT_TRANSLATE_NOOP("TfmGraph", "Module"), QT_TRANSLATE_NOOP("TfmGraph", "Puissance"),
          QT_TRANSLATE_NOOP("TfmGraph", "Partie réelle"),
          QT_TRANSLATE_NOOP("TfmGraph", "Partie imaginaire")})
        m_cbType->addItem(tx(t));
    m_cbFenetre = new QComboBox(this);
    m_cbFenetre->setObjectName(QStringLiteral("cbFenetre"));
    // Here too the index is the value passed on, from 0 "Naturel" to 8 "Hanning".
    for (const char *w :
         {QT_TRANSLATE_NOOP("TfmGraph", "Naturel"), QT_TRANSLATE_NOOP("TfmGraph", "Triangle"),
          QT_TRANSLATE_NOOP("TfmGraph", "Blackman"), QT_TRANSLATE_NOOP("TfmGraph", "Cloche"),
          QT_TRANSLATE_NOOP("TfmGraph", "Sinus"), QT_TRANSLATE_NOOP("TfmGraph", "Cosinus"),
          QT_TRANSLATE_NOOP("TfmGraph", "Parzen"), QT_TRANSLATE_NOOP("TfmGraph", "Hamming"),
          QT_TRANSLATE_NOOP("TfmGraph", "Hanning")})
        m_cbFenetre->addItem(tx(w));
    auto *print = new QToolButton(this);
    print->setObjectName(QStringLiteral("B_Print"));
    print->setText(tr("Imprimer"));
    print->setToolTip(tr("Imprimer"));
    print->setEnabled(false); // printed through the reports
    for (QWidget *w : {static_cast<QWidget *>(m_filterLow), static_cast<QWidget *>(m_filterHigh),
                       static_cast<QWidget *>(m_cbType), static_cast<QWidget *>(m_cbFenetre),
                       static_cast<QWidget *>(print)})
        commands->addWidget(w);
    // activated fires on a user's choice only, not on setCurrentIndex, so prepare and
    // setSpectrumOptions can set the boxes without sending the values back to the graph. Both
    // indices go together because the graph takes them as a pair.
    connect(m_cbType, &QComboBox::activated, this, [this] {
        m_graph.setSpectrumOptions(m_cbType->currentIndex(), m_cbFenetre->currentIndex());
    });
    connect(m_cbFenetre, &QComboBox::activated, this, [this] {
        m_graph.setSpectrumOptions(m_cbType->currentIndex(), m_cbFenetre->currentIndex());
    });
    layout->addLayout(commands);

    auto *panels = new QGridLayout;
    for (int k = 0; k < kPanels; ++k) {
        auto *group = new QGroupBox(this);
        group->setObjectName(QStringLiteral("GroupBox%1").arg(k + 1));
        auto *g = new QGridLayout(group);
        auto *shape = new QFrame(group);
        shape->setObjectName(QStringLiteral("Shape%1").arg(k + 1));
        shape->setFixedSize(kShapePx, kShapePx);
        shape->hide();
        auto *stimu = new QLabel(group);
        stimu->setObjectName(QStringLiteral("lStimu_%1").arg(k + 1));
        g->addWidget(shape, 0, 0);
        g->addWidget(stimu, 0, 1);
        for (int axis = 0; axis < 2; ++axis) {
            const QString suffix = axis == 0 ? QStringLiteral("X") : QStringLiteral("Y");
            // Row 0 holds the swatch and the measure text; axis 0 then takes rows 1 and 2 for its
            // caption and table, axis 1 rows 3 and 4.
            g->addWidget(new QLabel(QStringLiteral("FFT ") + suffix, group), 1 + 2 * axis, 0, 1, 2);
            QTableWidget *t = peaks ? newTable(kPeakTableRows, kPeakColumns, group)
                                    : newTable(kEnergyRows, kBandColumns, group);
            t->setObjectName((peaks ? QStringLiteral("sgPic_%1_%2") : QStringLiteral("sgFFT_%1_%2"))
                                 .arg(suffix)
                                 .arg(k + 1));
            // These headings are written once. clearPanel and the two fill methods leave them
            // alone, so any heading added here must also be spared there.
            if (peaks) {
                setCell(t, 0, 1, tr("Fréq."));
                setCell(t, 0, 2, tr("Amp/Puis"));
                for (int r = 1; r < kPeakTableRows; ++r)
                    setCell(t, r, 0, tr("Pic") + QStringLiteral(" ") + QString::number(r));
            } else {
                for (int r = 1; r < kEnergyRows; ++r)
                    setCell(t, r, 0, tx(kRowTitles[r - 1]));
                setCell(t, 0, kTotalColumn,
                        QCoreApplication::translate("TfmGraph", "Total") + QStringLiteral(" (*)"));
            }
            fitTable(t);
            g->addWidget(t, 2 + 2 * axis, 0, 1, 2);
            m_tables[size_t(k)][size_t(axis)] = t;
        }
        // Panels 1 and 2 form the upper row, 3 and 4 the lower one, which prepare hides when fewer
        // than three measures are loaded.
        panels->addWidget(group, k / 2, k % 2);
        m_groups[size_t(k)] = group;
        m_shapes[size_t(k)] = shape;
        m_stimu[size_t(k)] = stimu;
    }
    layout->addLayout(panels);
    if (!peaks) {
        auto *total = new QLabel(
            tr("* : Total = sur la totalité du spectre et non somme des bandes !"), this);
        total->setObjectName(QStringLiteral("lTotal"));
        layout->addWidget(total);
    }
}

// This class and TfmPicsFFT differ only in the flag passed to the base, the object name and the
// window title.
TfmInfosFFT::TfmInfosFFT(TMesures &measures, TfmGraph &graph, QWidget *parent)
    : SpectralWindow(measures, graph, false, parent)
{
    setObjectName(QStringLiteral("fmInfosFFT"));
    setWindowTitle(tr("Calculs FFT"));
}

TfmPicsFFT::TfmPicsFFT(TMesures &measures, TfmGraph &graph, QWidget *parent)
    : SpectralWindow(measures, graph, true, parent)
{
    setObjectName(QStringLiteral("fmPicsFFT"));
    setWindowTitle(tr("Pics FFT"));
}

// The panels are filled and the dialog resized before the base class handles the event. Every
// showing starts afresh, so a choice of measures made with the buttons is not kept for the next
// opening.
void SpectralWindow::showEvent(QShowEvent *event)
{
    prepare();
    QDialog::showEvent(event);
}

void SpectralWindow::prepare()
{
    m_cbType->setCurrentIndex(m_graph.outputKind());
    m_cbFenetre->setCurrentIndex(m_graph.windowKind());
    for (int n = 1; n <= kSlots; ++n) {
        const MeasureSlot &s = m_set.slot(n);
        // The slot is read for every n up to kSlots, even above count(), so slot() must accept the
        // whole range.
        const bool loaded = n <= m_set.count() && s.id != 0;
        m_buttons[size_t(n)]->setVisible(loaded);
        m_swatches[size_t(n)]->setVisible(loaded);
        // With six measures loaded, buttons 1 to 4 start checked and 5 and 6 unchecked, in step
        // with the panels filled below.
        m_buttons[size_t(n)]->setChecked(loaded && n <= kStartPanels);
        if (loaded) {
            const QString hint = measureText(s);
            m_buttons[size_t(n)]->setToolTip(hint);
            m_swatches[size_t(n)]->setToolTip(hint);
            m_swatches[size_t(n)]->setStyleSheet(
                QStringLiteral("background-color: %1;").arg(m_graph.slotColour(n).name()));
        }
    }
    // 0 marks a free panel, which works because slots count from 1.
    m_panelSlots.fill(0);
    for (int k = 1; k <= kPanels; ++k) {
        if (k <= m_set.count()) {
            // At opening slot k goes to panel k; the array index is one lower.
            showPanel(k, k);
            m_panelSlots[size_t(k - 1)] = k;
        } else {
            clearPanel(k);
        }
    }
    // Taken after filling, so that the hint reflects the actual contents; the first panel stands
    // for all. In energy mode two measures give panelHeight + 100, three give 2 * panelHeight +
    // 120.
    const int panelHeight = m_groups[0]->sizeHint().height();
    const bool oneRow = m_set.count() < 3;
    const int extra = m_peaks ? (oneRow ? kOneRowExtraPeaksPx : kTwoRowsExtraPeaksPx)
                              : (oneRow ? kOneRowExtraEnergyPx : kTwoRowsExtraEnergyPx);
    // With at most two measures the first free panel is 1 or 2, so toggleSlot never puts one into
    // a hidden panel.
    m_groups[2]->setVisible(!oneRow);
    m_groups[3]->setVisible(!oneRow);
    resize(sizeHint().width(), (oneRow ? panelHeight : 2 * panelHeight) + extra);
}

// Expects the button's state from before the click. A shown measure gives up its panel, another
// takes the first free one, and the other panels do not move: from 1, 2, 3, 4, removing 2 and
// adding 6 gives 1, 6, 3, 4.
void SpectralWindow::toggleSlot(int slot)
{
    QToolButton *b = m_buttons[size_t(slot)];
    if (b->isChecked()) {
        for (int k = 0; k < kPanels; ++k) {
            if (m_panelSlots[size_t(k)] == slot) {
                m_panelSlots[size_t(k)] = 0;
                clearPanel(k + 1);
            }
        }
        b->setChecked(false);
        return;
    }
    const auto free = std::find(m_panelSlots.begin(), m_panelSlots.end(), 0);
    // Four panels in use: nothing changes.
    if (free == m_panelSlots.end())
        return;
    *free = slot;
    // The distance from the start counts from 0 while showPanel counts panels from 1.
    showPanel(slot, int(free - m_panelSlots.begin()) + 1);
    b->setChecked(true);
}

// Returns 0 for an empty panel and also for a number out of range, so callers can test the result
// alone.
int SpectralWindow::panelSlot(int panel) const
{
    return panel >= 1 && panel <= kPanels ? m_panelSlots[size_t(panel - 1)] : 0;
}

void SpectralWindow::refreshPanels()
{
    for (int k = 1; k <= kPanels; ++k) {
        if (const int slot = panelSlot(k))
            showPanel(slot, k);
    }
}

// Call it once the graph form holds the new options, since the refill reads them from there. A
// hidden dialog needs no refill, as prepare does it at the next showing.
void SpectralWindow::setSpectrumOptions(int outputKind, int window)
{
    m_cbType->setCurrentIndex(outputKind);
    m_cbFenetre->setCurrentIndex(window);
    if (isVisible())
        refreshPanels();
}

// panel runs from 1 to kPanels and axis is 0 for X or 1 for Y; neither is checked.
QTableWidget *SpectralWindow::table(int panel, int axis) const
{
    return m_tables[size_t(panel - 1)][size_t(axis)];
}

// Both numbers count from 1 and have the same type, so mind the order: slot first, then panel.
void SpectralWindow::showPanel(int slot, int panel)
{
    if (m_peaks)
        showPeaks(slot, panel);
    else
        showEnergy(slot, panel);
}

void SpectralWindow::clearPanel(int panel)
{
    // takeItem hands the item over to the caller, hence the delete; for an empty cell it returns
    // null, which delete ignores. Column 0 and row 0 are spared as headings.
    for (QTableWidget *t : m_tables[size_t(panel - 1)]) {
        for (int r = 1; r < t->rowCount(); ++r)
            for (int c = 1; c < t->columnCount(); ++c)
                delete t->takeItem(r, c);
        // The band headings in row 0 come from the measure's band table and go with it, while the
        // total's heading is permanent.
        if (!m_peaks)
            for (int c = 1; c < kTotalColumn; ++c)
                delete t->takeItem(0, c);
    }
    if (!m_peaks)
        fitBandColumns(m_tables[size_t(panel - 1)]);
    m_stimu[size_t(panel - 1)]->clear();
    m_groups[size_t(panel - 1)]->setTitle(QString());
    m_shapes[size_t(panel - 1)]->hide();
}

// Gets both spectra from the library in one call, then has the graph form turn each into a table
// of texts for its current band bounds.
void SpectralWindow::showEnergy(int slot, int panel)
{
    const MeasureSlot &s = m_set.slot(slot);
    // Also keeps a zero image count out of the division that gives df.
    if (s.imageCount <= 0 || s.id == 0)
        return;
    // Buffers of the stored samples: the library writes at most its analysis window.
    const size_t size = size_t(std::max(VTNbImg(s.id), s.imageCount));
    std::vector<float> x(size), y(size);
    // Kind 3 is the spectra. The check comes before the first setCell, so a failed call writes
    // nothing into the tables.
    if (VTGraphPost(s.id, 3, m_graph.referenceKind(), x.data(), y.data()) != VT_OK)
        return;
    // Width of one spectral line in Hz: 40 Hz over 1024 images gives 0.0390625. The cast keeps the
    // division from being done in integers.
    const double df = double(s.frequencyHz) / s.imageCount;
    const std::array<const std::vector<float> *, 2> spectra{&x, &y};
    for (int axis = 0; axis < 2; ++axis) {
        const BandCells cells = m_graph.bandTableOf(slot, *spectra[size_t(axis)], df);
        QTableWidget *t = table(panel, axis);
        // Row 0 is copied as well because the band headings depend on the bounds. The total's
        // heading and column 0 are skipped so that the texts set by the constructor survive.
        for (int r = 0; r < kBandRows; ++r)
            for (int c = 1; c < kBandColumns; ++c)
                if (!(r == 0 && c == kTotalColumn))
                    setCell(t, r, c, cells[size_t(r)][size_t(c)]);
    }
    // Runs after both axes are filled, as it takes the two tables of the panel together.
    fitBandColumns(m_tables[size_t(panel - 1)]);
    panelTexts(slot, panel);
}

// Needs no library call: the peaks are picked from the spectral results kept with the measure.
void SpectralWindow::showPeaks(int slot, int panel)
{
    const MeasureSlot &s = m_set.slot(slot);
    for (int axis = 0; axis < 2; ++axis) {
        const std::array<Peak, kPeakRows> peaks = strongestPeaks(s.spectral, axis);
        QTableWidget *t = table(panel, axis);
        for (int r = 0; r < kPeakRows; ++r) {
            // asprintf formats with a decimal point whatever the locale; 0.3906 becomes "0.39".
            setCell(t, r + 1, 1, QString::asprintf("%.02f", double(peaks[size_t(r)].frequencyHz)));
            setCell(t, r + 1, 2, QString::asprintf("%.02f", double(peaks[size_t(r)].amplitude)));
        }
        fitTable(t);
    }
    panelTexts(slot, panel);
}

// Last step of both fill methods, so a panel gets its title and swatch only once its tables are
// written.
void SpectralWindow::panelTexts(int slot, int panel)
{
    const MeasureSlot &s = m_set.slot(slot);
    m_stimu[size_t(panel - 1)]->setText(measureText(s));
    QString title = tr("Mesure ") + QString::number(slot);
    // At most one suffix is added, the low-pass button being tested first, as in "Mesure 2 - PB".
    if (m_filterLow->isChecked())
        title += QStringLiteral(" - ") + tr("PB");
    else if (m_filterHigh->isChecked())
        title += QStringLiteral(" - ") + tr("PH");
    m_groups[size_t(panel - 1)]->setTitle(title);
    QFrame *shape = m_shapes[size_t(panel - 1)];
    shape->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(m_graph.slotColour(slot).name()));
    shape->show();
}

// Draws the occupied panels one below the other in the painter's current font, starting from the
// target's top left corner.
void SpectralWindow::renderPanels(QPainter *painter, const QRectF &target)
{
    // Tables as text lines, panel after panel.
    const QFontMetricsF fm(painter->font());
    // drawText places text by its baseline, so the first line starts one ascent below the top
    // edge.
    double y = target.top() + fm.ascent();
    const double line = fm.height();
    for (int k = 1; k <= kPanels; ++k) {
        if (panelSlot(k) == 0)
            continue;
        painter->drawText(QPointF(target.left(), y), m_groups[size_t(k - 1)]->title());
        y += line;
        for (QTableWidget *t : m_tables[size_t(k - 1)]) {
            for (int r = 0; r < t->rowCount(); ++r) {
                double x = target.left();
                for (int c = 0; c < t->columnCount(); ++c) {
                    // A hidden column takes no width, so the columns after it move left and leave
                    // no gap.
                    if (t->isColumnHidden(c))
                        continue;
                    painter->drawText(QPointF(x, y), cell(t, r, c));
                    // The screen widths are enlarged by half: the values start 150, 237, 324 units
                    // from the left edge and so on, whatever the length of the texts.
                    x += c == 0 ? kFirstColPx * 1.5 : kColPx * 1.5;
                }
                y += line;
            }
            y += line / 2;
        }
    }
}

} // namespace clinical

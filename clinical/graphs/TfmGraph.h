// The graph form TfmGraph ("fmGraph") of the page "Graphes": for every measure of the
// measure set, the lateral (grX) and antero-posterior (grY) signal of the centre of
// pressure as one of six graph kinds (GraphKinds.h), with the statistic, zero, band and
// truncation lines, the direction diagram, the band energy tables of the active measure,
// the analysis window ("Limites de l'analyse"), the popup of both charts (copy, save,
// export of the series, full page) and the screen or print colours.
//
// Ownership: the form belongs to its host (the main window, or a test); it reads and
// updates the measure set it is given, which must outlive it. Each chart owns, per slot,
// a signal, a bar ("Raies") and an overlay ("Avec CG") series.
#pragma once

#include "GraphKinds.h"
#include "GraphOptions.h"
#include "SpectralBands.h"

#include <QBrush>
#include <QChartView>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QMenu;
class QAction;
class QPainter;
class QPushButton;
class QRubberBand;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QValueAxis;

namespace clinical {

class TMesures;
class TfmGraph;

// One chart of the form: zoom by dragging a rectangle with the left button, a click gives
// the point under the mouse, the right button opens the form's popup; the form's overlays
// are drawn after the chart has painted.
class GraphChartView : public QChartView
{
public:
    GraphChartView(TfmGraph *form, int tag, QWidget *parent);
    int tag() const { return m_tag; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TfmGraph *m_form;
    int m_tag; // 0 lateral, 1 antero-posterior
    QPoint m_pressAt;
    QRubberBand *m_band = nullptr;
};

class TfmGraph : public QWidget
{
    Q_OBJECT

public:
    enum DisplayMode { ShowLateral = 0, ShowAnteroPosterior = 1, ShowBoth = 2, LateralOnly = 3 };
    enum RenderMode { ScreenColours = 0, PrintColours = 1 };
    static constexpr int kLateral = 0;
    static constexpr int kAnteroPosterior = 1;
    static constexpr int kNoKind = -1;

    TfmGraph(TMesures &measures, const QString &appFolder, QWidget *parent = nullptr);
    ~TfmGraph() override;

    // The chosen kind (rgGraph), kNoKind when none; choosing one draws it.
    int kind() const { return m_kind; }
    void chooseKind(int kind);
    // rgGraphClick: draws the chosen kind for every slot; byUser undoes the zoom first.
    void drawCurrentKind(bool byUser = false);

    // Page "Graphes" shown: screen colours, the first kind when none is chosen and a measure
    // is loaded, the display mode applied, the graphs drawn.
    void showOnPage();
    // The measure set changed (loads, unloads, active measure): buttons, then a redraw.
    void measuresChanged();
    // Whether slot n is drawn (its swatch on the analysis page is visible).
    void setSlotShown(int slot, bool shown);
    bool slotShown(int slot) const;

    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    int renderMode() const { return m_renderMode; }
    void setRenderMode(int mode);
    int penWidth() const { return m_options.penWidth; }
    void setPenWidth(int width);
    void undoZoom();

    // The analysis window, seconds (0 = not set), and whether one is applied.
    double windowStart() const { return m_windowStart; }
    double windowEnd() const { return m_windowEnd; }
    bool truncated() const;
    // B_Limit_OK (cancel false) and B_Limit_Cancel (cancel true).
    void applyWindow(bool cancel);
    // A left click on chart tag at value (the chart's scale): readout and window bounds.
    void chartClicked(int tag, const QPointF &value);

    // Popup commands on chart tag.
    void copyChart(int tag);
    bool saveChart(int tag, const QString &path);
    // The series of every kind but the direction diagram for the shown measures, one sheet
    // per kind, into a new .xlsx workbook at path. False (with *error) when not written.
    bool exportSeries(const QString &path, QString *error);
    // Draws chart tag as it is now onto painter in target (print hooks).
    void renderChart(int tag, QPainter *painter, const QRectF &target);
    // Spectra of one slot only (the spectral windows' printing): kind 3 drawn for slot.
    void drawSpectraOf(int slot);

    // How the popup asks for a file: (title, default suffix, filter) → path, empty when
    // cancelled. A file dialog by default; tests answer it.
    using FileChooser = std::function<QString(const QString &, const QString &, const QString &)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    // The band table of one spectrum for the options' bounds (Part of the energy tables).
    BandCells bandTableOf(int slot, const std::vector<float> &spectrum, double dfHz) const;
    const GraphOptions &options() const { return m_options; }
    // The stabilograms' orientation of the options: 0 time across, 1 time downwards.
    void setOrientation(int orientation);
    void reloadOptions();
    // The points of the slots as last drawn, per chart (tests and export).
    QLineSeries *signalSeries(int tag, int slot) const;
    QLineSeries *barSeries(int tag, int slot) const;
    QLineSeries *overlaySeries(int tag, int slot) const;
    QChart *chart(int tag) const;
    // The direction diagram's 37 points of a slot (kind 2), empty when not drawn.
    const QList<QPointF> &sectorPoints(int slot) const { return m_sector[size_t(slot)]; }
    GraphChartView *chartView(int tag) const { return m_views[size_t(tag)]; }
    // True while the chart's background holds a body silhouette.
    bool silhouetteShown(int tag) const;
    // The graph page's toolbar controls (cbTab, cbGraphCG, B_Graph_Zoom, B_FFT, B_Pics), for
    // the host to place in its toolbar.
    QWidget *toolbarControls() const { return m_toolbar; }
    uint8_t referenceKind() const;
    void setReferenceKind(int kind);
    int outputKind() const;
    int windowKind() const;
    void setSpectrumOptions(int outputKind, int window);
    QColor slotColour(int slot) const;

Q_SIGNALS:
    // The analysis window was applied or cancelled: the host refreshes its page and title.
    void windowApplied();
    // cbBaseGraph changed (the host copies it to its analysis page's reference).
    void referenceChanged(int kind);
    // B_Graph_<n> clicked (make measure n active) or right-clicked (show or hide it).
    void measureClicked(int slot);
    void measureToggled(int slot);
    // B_FFT and B_Pics.
    void spectralWindowRequested(bool peaks);
    // cbType or cbFenetre changed (the spectral windows copy them).
    void spectrumOptionsChanged(int outputKind, int window);

private:
    friend class GraphChartView;
    void buildControls();
    void buildCharts();
    void buildPopup();
    void popupAt(int tag, const QPoint &globalPos);
    void layoutCharts();
    void updateVisibility();
    void applyPlan(int tag, const ChartPlan &plan);
    void applyPen();
    void fillEnergyTables(const SlotSeries &series, int slot);
    void clearEnergyTables();
    // Hides the unused band columns and puts the tables back in their charts' corner.
    void fitEnergyTables();
    QImage loadSilhouette(const char *file) const;
    // Puts the body silhouettes behind the stabilograms, or takes them away.
    void applySilhouettes();
    void recalculate(uint8_t reference);
    void spectrumOptionsChange();
    void referenceChange();
    void drawOverlays(int tag, QPainter *painter);
    void drawSectorDiagram(QPainter *painter, const QRectF &area);
    void lineAt(QPainter *painter, int tag, double value, bool acrossTime);
    bool slotDrawn(int slot) const;
    SlotInput slotInput(int slot) const;
    KindContext context() const;
    QString chooseFile(const QString &title, const QString &suffix, const QString &filter);

    TMesures &m_set;
    QString m_appFolder;
    GraphOptions m_options;
    int m_kind = kNoKind;
    int m_displayMode = ShowBoth;
    int m_renderMode = ScreenColours;
    double m_windowStart = 0.0; // s
    double m_windowEnd = 0.0;   // s
    int m_popupTag = kLateral;
    std::array<bool, kSeriesCount + 1> m_shown{};
    std::array<QList<QPointF>, kSeriesCount + 1> m_sector; // direction points per slot
    FileChooser m_chooseFile;

    std::array<GraphChartView *, 2> m_views{};
    std::array<QValueAxis *, 2> m_axisX{}, m_axisY{};
    std::array<QLogValueAxis *, 2> m_logX{};
    std::array<std::array<QLineSeries *, kSeriesCount + 1>, 2> m_signal{}, m_bars{}, m_overlay{};
    std::array<QTableWidget *, 2> m_energy{};
    QWidget *m_chartPanel = nullptr; // pGraph

    QButtonGroup *m_kinds = nullptr; // rgGraph
    QGroupBox *m_rgGraph = nullptr;
    QGroupBox *m_gbFFT = nullptr;
    QComboBox *m_cbType = nullptr;
    QComboBox *m_cbFenetre = nullptr;
    QCheckBox *m_cbLog = nullptr;
    QCheckBox *m_cbRaies = nullptr;
    QGroupBox *m_gbBase = nullptr;
    QComboBox *m_cbBaseGraph = nullptr;
    QGroupBox *m_gbCoupe = nullptr;
    QToolButton *m_limitOk = nullptr;
    QToolButton *m_limitCancel = nullptr;
    QCheckBox *m_cbDeb = nullptr;
    QCheckBox *m_cbFin = nullptr;
    QGroupBox *m_gbHisto = nullptr;
    QCheckBox *m_cbAbs = nullptr;
    QCheckBox *m_cbMoy = nullptr;
    QLabel *m_lX = nullptr;
    QLabel *m_lY = nullptr;
    QGroupBox *m_rgAbscisses = nullptr;
    QButtonGroup *m_abscissae = nullptr;
    QCheckBox *m_cbSquelette = nullptr;
    std::array<QImage, 2> m_silhouettes; // seen from the back, from the side
    std::array<QBrush, 2> m_chartBrush;  // the charts' own background
    QCheckBox *m_cb3D = nullptr;
    QSpinBox *m_sbWidth = nullptr;
    QCheckBox *m_cbLib = nullptr;
    std::array<QToolButton *, kSeriesCount + 1> m_buttons{};
    std::array<QFrame *, kSeriesCount + 1> m_swatches{};
    QButtonGroup *m_measureGroup = nullptr;

    QWidget *m_toolbar = nullptr;
    QCheckBox *m_cbTab = nullptr;
    QCheckBox *m_cbGraphCG = nullptr;
    QToolButton *m_zoom = nullptr;
    QToolButton *m_fft = nullptr;
    QToolButton *m_pics = nullptr;

    QMenu *m_popup = nullptr;
    QAction *m_fullPage = nullptr;
    QAction *m_otherGraph = nullptr;
    QAction *m_bothGraphs = nullptr;
};

} // namespace clinical

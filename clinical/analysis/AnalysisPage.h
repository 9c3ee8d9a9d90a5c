// The page "Analyse détaillée" (AnalysisPage): the statokinesigram of the loaded measures,
// drawn by the library into the square box pbDessin2, with its drawing switches, reference
// point, zoom and pan, image navigation and animation, the low- and high-pass filters, the
// measure buttons B_Ana_<n> with their swatches P_Ana_<n>, unloading, the popup PopMesure
// and the stabilometric and centre-of-gravity parameters of the active measure coloured
// against its norm.
//
// Ownership: the page belongs to its host (the main window or a test); the measure set and
// the graph form it is given belong to the host and must outlive it. The filter buttons of
// the graph page (B_Graph_Filtre1, B_Graph_Filtre2) and the page's toolbar controls are
// created here, for the host to place in its toolbars.
#pragma once

#include "MeasureButtons.h"

#include <QSqlDatabase>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRubberBand;
class QSlider;
class QTimer;
class QToolButton;

namespace clinical {

class TMesures;
class TfmGraph;

// One value of the parameter groups: where it comes from and how it is written.
struct AnalysisParameter
{
    const char *name;     // objectName of the value label; its caption is name + "_Caption"
    const char *caption;  // French caption
    bool centreOfGravity; // group "Paramètres du centre de gravité"
    bool spectral;        // entry of the second result block (else the first)
    int entry;
    const char *format; // printf format with the unit
    int norm;           // norm parameter, or kNoNorm
};
inline constexpr int kNoNorm = -1;
inline constexpr int kAnalysisParameterCount = 17;
const std::array<AnalysisParameter, kAnalysisParameterCount> &analysisParameters();

class AnalysisPage : public QWidget
{
    Q_OBJECT

public:
    enum Navigation { FirstImage = 1, PreviousImage = 2, NextImage = 3, LastImage = 4 };
    enum Filter { NoFilter = 0, LowPass = 1, HighPass = 2 };
    // Modes of the drawing: the screen, the print file "_system.bmp", the clipboard.
    enum DrawMode { DrawScreen = 0, DrawPrint = 1, DrawClipboard = 2 };

    AnalysisPage(TMesures &measures, const QSqlDatabase &db, const QString &appFolder,
                 QWidget *parent = nullptr);
    ~AnalysisPage() override;

    // The graph page whose measure buttons, reference and filter twins follow this page.
    void setGraphForm(TfmGraph *graph);
    // The controls of the page's toolbar, and the filter twins of the graph page's (hidden
    // until the host places and shows them).
    QWidget *toolbarControls() const { return m_toolbar; }
    QWidget *graphFilterControls() const { return m_graphFilters; }
    QWidget *drawingBox() const { return m_drawing; }

    // The measure set changed (loads): buttons, parameters, drawing and animation interval.
    void measuresChanged();
    // B_MesClick: makes measure n active when it is shown; false when it is hidden.
    bool makeActive(int n);
    // Right button on a measure: shows or hides it here and on the graph page.
    void toggleMeasure(int n);
    bool measureShown(int n) const { return m_buttons.shown(n); }
    // B_Ana_Del: unloads the active measure, or every measure (after the questions).
    void unload(bool all);
    void navigate(int how);
    // The drawing and the parameters again.
    void refresh();

    // B_Ana_Anime and timerAnime.
    void startAnimation();
    void stopAnimation();
    bool animating() const;
    int animationInterval() const;
    void setSpeed(int speed);

    // B_FiltreClick with the button of tag down or up.
    void setFilter(int tag, bool down);
    int filter() const { return m_filter; }
    void setReferenceKind(int kind);
    int referenceKind() const;

    int drawingFlags() const;
    const DrawingZoom &zoom() const { return m_zoom; }
    void resetZoom();

    // PopMesure: copy, save as a bitmap, export of the series. False when nothing was
    // written.
    void copyDrawing();
    bool saveDrawing(const QString &path);
    bool exportSeries(const QString &path, QString *error);
    using FileChooser = std::function<QString(const QString &, const QString &, const QString &)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

Q_SIGNALS:
    // The active slot changed (made active here, or moved by a hide or an unload).
    void activeSlotChanged(int slot);
    // A measure was made active by the user (a measure button, a graph legend or a comparison
    // frame), even the one already active: its patient and examination become current.
    void measureMadeActive(int slot);
    // Measures left the set (unload): the other pages update their buttons and frames.
    void measureSetChanged();
    // The animation started or stopped (its button on the comparison page follows), and
    // moved the measures one image on (the comparison frames are drawn again).
    void animationRunning(bool on);
    void animationStepped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildParameters();
    void buildPopup();
    void drawMeasures(int mode);
    void fillParameters();
    void clearParameters();
    void updateButtons();
    void updateCaptions();
    void updateInterval();
    void switchChanged();
    void referenceChange();
    void animationStep();
    void mesClicked(int n);
    void afterSetChange(int previousActive);
    void syncGraphShown();
    bool drawingMouse(QEvent *event);
    QString chooseFile(const QString &title, const QString &suffix, const QString &filter);
    void setScreenColours(int mode);

    TMesures &m_set;
    QSqlDatabase m_db;
    QString m_appFolder;
    TfmGraph *m_graph = nullptr;
    MeasureButtons m_buttons;
    DrawingZoom m_zoom;
    int m_filter = NoFilter;
    FileChooser m_chooseFile;
    bool m_shiftOnRelease = false;

    // Mouse on the drawing.
    QPoint m_pressAt;
    QPoint m_lastAt;
    DrawingZoom m_zoomBeforePress;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    bool m_animatingBeforePress = false;
    bool m_panned = false;
    QRubberBand *m_band = nullptr;

    QWidget *m_toolbar = nullptr;
    QWidget *m_graphFilters = nullptr;
    QWidget *m_drawing = nullptr; // pbDessin2
    QTimer *m_timer = nullptr;    // timerAnime
    QSlider *m_speed = nullptr;   // tbSpeed
    QToolButton *m_anime = nullptr;
    QToolButton *m_del = nullptr;
    QToolButton *m_zoomButton = nullptr;
    QToolButton *m_calcul = nullptr;
    std::array<QToolButton *, 4> m_navigation{};
    std::array<QToolButton *, 3> m_filters{};            // index = tag; B_Ana_Filtre<tag>
    std::array<QToolButton *, 3> m_graphFilterButtons{}; // B_Graph_Filtre<tag>
    QGroupBox *m_visualisation = nullptr;
    QCheckBox *m_cbStato = nullptr;
    QCheckBox *m_cbCG = nullptr;
    QCheckBox *m_cbRisque = nullptr;
    QCheckBox *m_cbEllipse = nullptr;
    QCheckBox *m_cbGrille = nullptr;
    QCheckBox *m_cbRef = nullptr;
    QCheckBox *m_cbPente = nullptr;
    QCheckBox *m_cbPied = nullptr;
    QComboBox *m_cbBaseAna = nullptr;
    std::array<QToolButton *, kMeasureButtonCount + 1> m_measureButtons{};
    std::array<QFrame *, kMeasureButtonCount + 1> m_swatches{};
    QGroupBox *m_stabiloGroup = nullptr;
    QGroupBox *m_cgGroup = nullptr;
    std::array<QLabel *, kAnalysisParameterCount> m_values{};
    std::array<QLabel *, kAnalysisParameterCount> m_captions{};
    QLineEdit *m_eType = nullptr;
    QLineEdit *m_eDuration = nullptr;
    QLineEdit *m_eFrequence = nullptr;
    QLabel *m_lSituation = nullptr;
    QMenu *m_popup = nullptr;
};

} // namespace clinical

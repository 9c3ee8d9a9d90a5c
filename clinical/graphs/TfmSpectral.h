// The two spectral windows of the graph page, shown modally while the spectrum is drawn:
// TfmInfosFFT ("Calculs FFT", band energies) and TfmPicsFFT ("Pics FFT", strongest
// peaks). Up to four loaded measures side by side, each in its panel with a lateral (X)
// and an antero-posterior (Y) table.
//
// Ownership: both windows read the measure set and the graph form they are given (the
// main window's, which outlive them). Printing comes with the reports: renderPanels()
// draws the tables onto a painter.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPainter;
class QTableWidget;
class QToolButton;

namespace clinical {

class TMesures;
class TfmGraph;

class SpectralWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPanels = 4;
    static constexpr int kSlots = 8;

    // FormShow: buttons of the loaded slots, measures 1 to 4 in panels 1 to 4.
    void prepare();
    // B_Calcul_<slot> clicked.
    void toggleSlot(int slot);
    // The slot shown in panel k (1..4), 0 when the panel is empty.
    int panelSlot(int panel) const;
    // Shows the slots of panels 1 to 4 again (spectrum options or filter changed).
    void refreshPanels();
    // Copies the spectrum options from the graph form.
    void setSpectrumOptions(int outputKind, int window);
    // Draws the title and the panels' tables into target (the print hook).
    void renderPanels(QPainter *painter, const QRectF &target);
    QTableWidget *table(int panel, int axis) const;

protected:
    SpectralWindow(TMesures &measures, TfmGraph &graph, bool peaks, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void showPanel(int slot, int panel);
    void clearPanel(int panel);
    void showEnergy(int slot, int panel);
    void showPeaks(int slot, int panel);
    void panelTexts(int slot, int panel);

    TMesures &m_set;
    TfmGraph &m_graph;
    bool m_peaks;
    std::array<int, kPanels> m_panelSlots{}; // sgPanel
    std::array<QToolButton *, kSlots + 1> m_buttons{};
    std::array<QFrame *, kSlots + 1> m_swatches{};
    std::array<QGroupBox *, kPanels> m_groups{};
    std::array<QFrame *, kPanels> m_shapes{};
    std::array<QLabel *, kPanels> m_stimu{};
    std::array<std::array<QTableWidget *, 2>, kPanels> m_tables{};
    QComboBox *m_cbType = nullptr;
    QComboBox *m_cbFenetre = nullptr;
    QToolButton *m_filterLow = nullptr;
    QToolButton *m_filterHigh = nullptr;
};

class TfmInfosFFT : public SpectralWindow
{
    Q_OBJECT
public:
    TfmInfosFFT(TMesures &measures, TfmGraph &graph, QWidget *parent = nullptr);
};

class TfmPicsFFT : public SpectralWindow
{
    Q_OBJECT
public:
    TfmPicsFFT(TMesures &measures, TfmGraph &graph, QWidget *parent = nullptr);
};

} // namespace clinical

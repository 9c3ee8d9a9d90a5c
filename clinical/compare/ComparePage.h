// The page "Comparaison" (ComparePage): two or four loaded measures side by side, each
// drawn alone by the library into its square frame (pbDessin3 to pbDessin6, frames A to
// D), with the situation of each frame under or beside it and the surface and length
// ratios between the frames ("B / A", "D / C", "C/A", "D/B", in percent, the Romberg norm
// of the numerator's measure as hint).
//
// The four cells of the hidden grid sgPanel hold the slot shown in frames A to D ("0" for
// an empty frame). The comparison buttons B_Comp_<n> (and their swatches P_Comp_<n>) put
// measure n into the first empty frame or take it out; a button is down exactly while its
// measure is in a frame of the layout, and a cell never names a slot beyond the set's
// count.
//
// Ownership: the page belongs to its host (the main window or a test); the measure set
// belongs to the host and must outlive it. The page reads the norms through the database
// connection it is given and the series colours from the options of the application
// folder. Making a measure active, and the animation, are the host's: the page asks for
// them through its signals.
#pragma once

#include "GraphOptions.h"

#include <QColor>
#include <QPoint>
#include <QSqlDatabase>
#include <QWidget>

#include <array>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace clinical {

class TMesures;
class CompareFrames;

class ComparePage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFrames = 4; // A, B, C, D
    static constexpr int kSlots = 8;
    static constexpr int kRatios = 4; // B / A, D / C, C/A, D/B
    enum Navigation { FirstImage = 1, PreviousImage = 2, NextImage = 3, LastImage = 4 };

    ComparePage(TMesures &measures, const QSqlDatabase &db, const QString &appFolder,
                QWidget *parent = nullptr);
    ~ComparePage() override;

    // The measure set changed (loads, unloads, a new run): the measures added since the
    // last call go into their own frames as far as the layout has room, frames of
    // measures that left the set are emptied; buttons, frames and ratios follow.
    void measuresChanged();
    // The frames drawn again and the ratios recomputed (filter, reference or colours
    // changed).
    void refresh();
    // The frames drawn again at the measures' current images (navigation, animation).
    void drawFrames();

    // B_CadreClick: four frames (true) or two. Empties the frames, puts measure 1 into A
    // and asks for slot 1 to become active.
    void setFourFrames(bool four);
    bool fourFrames() const { return m_four; }
    // B_CompClick: measure n into the first empty frame, or out of its frame.
    void compClick(int n);
    // The slot shown in frame (0 = A .. 3 = D); 0 when the frame is empty.
    int cell(int frame) const;
    // A click on a frame that holds a measure asks for it to become active.
    void frameClicked(int frame);
    // A frame dropped onto another frame that holds a measure: the two swap, and the
    // measure now in the target frame is asked to become active. False when nothing moved.
    bool swapFrames(int from, int to);
    // B_NavigeClick: first, previous, next image or the whole trace, for every slot.
    void navigate(int how);

    // The "Animer" button of the page follows the host's animation.
    void setAnimating(bool on);

    QWidget *frameBox(int frame) const; // pbDessin3 .. pbDessin6
    // The frame under the global position, -1 when none.
    int frameAt(const QPoint &globalPos) const;

Q_SIGNALS:
    // Slot n should become the active measure (frame click, swap, layout change).
    void measureActivated(int slot);
    // B_Comp_Anime pressed (on) or released.
    void animationToggled(bool on);
    // A layout or frame command: the animation stops.
    void animationStopRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildCommands(QWidget *bar);
    QWidget *buildRatios();
    void setCell(int frame, int slot);
    int capacity() const;
    int filledFrames() const;
    void syncButtons();
    void drawFrame(int frame);
    void updateLabels();
    void updateRatios();
    void applyLayout();
    bool frameMouse(int frame, QEvent *event);

    TMesures &m_set;
    QSqlDatabase m_db;
    QString m_appFolder;
    bool m_four = true;
    int m_knownCount = 0; // the set's count at the last change seen
    std::array<int, kFrames> m_cells{};
    std::array<QColor, kSlots> m_colours; // screen line colour of each series
    DrawingColours m_drawingColours;

    // A press on a frame, until its release: a click, or a drag onto another frame.
    int m_pressFrame = -1;
    QPoint m_pressAt;
    bool m_dragging = false;

    CompareFrames *m_frames = nullptr;
    QTableWidget *m_sgPanel = nullptr;
    QButtonGroup *m_layouts = nullptr;
    QToolButton *m_comp2 = nullptr;
    QToolButton *m_comp4 = nullptr;
    std::array<QToolButton *, kSlots + 1> m_buttons{}; // B_Comp_<n>, index 0 unused
    std::array<QFrame *, kSlots + 1> m_swatches{};     // P_Comp_<n>
    std::array<QToolButton *, 4> m_navigation{};
    QToolButton *m_anime = nullptr;
    QToolButton *m_postComp = nullptr;
    std::array<QGroupBox *, kRatios> m_ratioGroups{};
    std::array<QLineEdit *, kRatios> m_surface{}; // eSurf1 .. eSurf4
    std::array<QLineEdit *, kRatios> m_length{};  // eLong1 .. eLong4
};

// The area of the frames: squares as large as the page allows, two side by side with a
// letter above and the situation under each, or four in two rows with the letter and the
// situation beside each (outside the pair).
class CompareFrames : public QWidget
{
    Q_OBJECT

public:
    explicit CompareFrames(QWidget *parent = nullptr);
    void setFourFrames(bool four);

    QWidget *panel(int frame) const { return m_panels[size_t(frame)]; } // pDessin<3 + frame>
    QWidget *box(int frame) const { return m_boxes[size_t(frame)]; }    // pbDessin<3 + frame>
    QLabel *letter(int frame) const { return m_letters[size_t(frame)]; }
    // lStimu_21, lStimu_22 (two frames) and lStimu_41 .. lStimu_44 (four frames).
    QLabel *situation2(int frame) const { return m_situations2[size_t(frame)]; }
    QLabel *situation4(int frame) const { return m_situations4[size_t(frame)]; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeFrames();

    bool m_four = true;
    std::array<QWidget *, ComparePage::kFrames> m_panels{};
    std::array<QWidget *, ComparePage::kFrames> m_boxes{};
    std::array<QLabel *, ComparePage::kFrames> m_letters{};
    std::array<QLabel *, 2> m_situations2{};
    std::array<QLabel *, ComparePage::kFrames> m_situations4{};
};

} // namespace clinical

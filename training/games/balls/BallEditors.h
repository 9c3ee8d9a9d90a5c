// The level editors of the ball chase games, over the frame's level editor:
//   TfmClockParam ("Poursuite de Balles"): the sixteen ball number boxes, the layout (type,
//   number of balls, distance) with its preview, the movement, the sizes, the options and
//   the three colours;
//   TfmTargetParam ("Apparition de Balles"): the 8 x 8 grid on which each click on an
//   empty cell writes the next target number, the movement, the sizes, the delay, the
//   options and the two colours.
// "Vitesse" shows only for the differential movements and "Chenille" only for the trail
// movements. Target and ball colours come from the frame's colour chooser, the number
// colour from the system's colour dialog.
#pragma once

#include "BallLevels.h"
#include "TfmGameParam.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace training::balls {

class ClockPreview;
class TargetGrid;

// A colour button of an editor: shows its colour, holds its value (24-bit, blue most
// significant).
class ColourButton;

// What both editors share: movement, cross, centre, diagonals, sound, trail, character
// size, speed, ball size and the number colour.
class TfmBallParam : public games::TfmGameParam
{
    Q_OBJECT

public:
    TfmBallParam(int type, games::LevelLayout layout, const games::GameContext &context,
                 QWidget *parent = nullptr);

protected:
    void addMovement();
    void addOptions(bool withRandom);
    void addSizes(bool withDelay);
    // The message for a level text the game would refuse, naming the control at fault
    // (labels: the label of each value, by position from 1); empty when it is fine.
    static QString faultMessage(const LevelCheck &check, const QStringList &labels);
    void updateModeRows();
    // Sets a drop-down to a stored text (empty when it is not one of its items and the
    // box takes no typing).
    static void setDropDown(QComboBox *box, const QString &text);

    QComboBox *m_mode = nullptr;
    QCheckBox *m_cross = nullptr;
    QCheckBox *m_centred = nullptr;
    QCheckBox *m_diagonals = nullptr;
    QCheckBox *m_sound = nullptr;
    QCheckBox *m_random = nullptr;
    QComboBox *m_trail = nullptr;
    QComboBox *m_character = nullptr;
    QComboBox *m_speed = nullptr;
    QComboBox *m_delay = nullptr;
    QComboBox *m_ballSize = nullptr;
};

class TfmClockParam : public TfmBallParam
{
    Q_OBJECT

public:
    explicit TfmClockParam(const games::GameContext &context, QWidget *parent = nullptr);

    QLineEdit *numberBox(int ball) const { return m_numbers.at(size_t(ball - 1)); }

protected:
    void showValues(const games::LevelRecord &level) override;
    QStringList collectValues() const override;
    QString checkValues() const override;
    void clearValues() override;

private:
    void fillBallCounts();
    void updatePreview();
    void updateNumberBoxes();

    std::array<QLineEdit *, kClockBalls> m_numbers{};
    QComboBox *m_layoutBox = nullptr;
    QComboBox *m_count = nullptr;
    QComboBox *m_distance = nullptr;
    ColourButton *m_targetColour = nullptr;
    ColourButton *m_numberColour = nullptr;
    ColourButton *m_ballColour = nullptr;
    ClockPreview *m_preview = nullptr;
};

class TfmTargetParam : public TfmBallParam
{
    Q_OBJECT

public:
    explicit TfmTargetParam(const games::GameContext &context, QWidget *parent = nullptr);

    TargetGrid *grid() const { return m_grid; }

public Q_SLOTS:
    void btEffacerDernierClick();
    void btToutEffacerClick();

protected:
    void showValues(const games::LevelRecord &level) override;
    QStringList collectValues() const override;
    QString checkValues() const override;
    void clearValues() override;

private:
    TargetGrid *m_grid = nullptr;
    ColourButton *m_targetColour = nullptr;
    ColourButton *m_numberColour = nullptr;
};

// The 8 x 8 grid of "Apparition de Balles": a click on an empty cell writes the next
// number into it (up to 18) while the editor edits.
class TargetGrid : public QWidget
{
    Q_OBJECT

public:
    explicit TargetGrid(QWidget *parent = nullptr);

    const std::array<int, kGridCells> &cells() const { return m_cells; }
    void setCells(const std::array<int, kGridCells> &cells);
    // The cell under a point of the widget, -1 when none; the rectangle of a cell.
    int cellAt(QPoint point) const;
    QRect cellRect(int cell) const;
    // What a click on the cell does: the next number into an empty cell.
    void clickCell(int cell);
    void removeLast();
    void clearAll();
    int highest() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::array<int, kGridCells> m_cells{};
};

} // namespace training::balls

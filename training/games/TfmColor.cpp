/*
 * Offers a small set of colours in a modal dialog and returns the chosen one as a stored colour
 * value. The constructor makes one panel for each entry of panelColours, in the same order, so an
 * index means the same colour in both lists. A mouse press on a panel arrives in eventFilter,
 * which hands its index to selectPanel. choose is the way in: it takes an answer from
 * practice::messages if there is one, and otherwise shows the dialog when the session is
 * interactive.
 */
#include "TfmColor.h"

#include "GameAssets.h"
#include "LevelText.h"

#include "MessageBoxes.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace training::games {

namespace {

namespace messages = practice::messages;

constexpr int kPanelSizePx = 48;
constexpr int kPanelsPerRow = 3;
constexpr int kBevelPx = 3;

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<int> &TfmColor::panelColours()
{
    static const std::vector<int> colours{kColourBlue,  kColourMaroon, kColourFuchsia,
                                          kColourGreen, kColourYellow, kColourRed};
    return colours;
}

TfmColor::TfmColor(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmColor"));
    setWindowTitle(tr("Couleurs"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    const std::vector<int> &colours = panelColours();
    for (size_t i = 0; i < colours.size(); ++i) {
        auto *panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("P_") + ballColourName(colours[i]));
        panel->setFixedSize(kPanelSizePx, kPanelSizePx);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setLineWidth(kBevelPx);
        // Without this Qt would not paint the panel's background with the Window colour set just
        // below.
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, colourFromValue(colours[i]));
        panel->setPalette(palette);
        // A QFrame has no clicked signal, so the dialog watches the panel's events itself.
        panel->installEventFilter(this);
        // Fills the grid row by row: index 4 goes to row 1, column 1.
        grid->addWidget(panel, int(i) / kPanelsPerRow, int(i) % kPanelsPerRow);
        m_panels.push_back(panel);
    }
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("B_OK"));
    auto *cancel = new QPushButton(tr("&Annuler"), this);
    cancel->setObjectName(QStringLiteral("B_Annuler"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An index out of range leaves the selection as it was. Otherwise all shadows are set again, so
// that just one panel looks pressed.
void TfmColor::selectPanel(int index)
{
    if (index < 0 || index >= int(m_panels.size()))
        return;
    for (size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setFrameShadow(int(i) == index ? QFrame::Sunken : QFrame::Raised);
    m_selected = panelColours()[size_t(index)];
}

bool TfmColor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < m_panels.size(); ++i) {
            if (m_panels[i] == watched) {
                selectPanel(int(i));
                // The press is consumed here; events that are not a press on a panel go on to
                // QDialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<int> TfmColor::choose(QWidget *parent)
{
    practice::Answer answer;
    // Asked before nonInteractive, so that a run without a user can still receive a colour. The
    // answer counts only with the OK button and a number from 0 to 16777215.
    if (messages::takeAnswer(tr("Couleurs"), &answer)) {
        bool number = false;
        const int value = answer.first.toInt(&number);
        if (answer.button != QMessageBox::Ok || !number || value < 0 || value > kMaxColourValue)
            return std::nullopt;
        return value;
    }
    // Without a user nobody could close the dialog, and exec would wait for ever.
    if (messages::nonInteractive())
        return std::nullopt;
    TfmColor chooser(parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.selected();
}

} // namespace training::games

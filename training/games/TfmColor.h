// TfmColor ("Couleurs"): the colour chooser of the level editors. Six colour panels (blue,
// maroon, fuchsia, green, yellow, red: the colours that have a ball picture); a click
// lowers the panel and selects its colour; "&OK" returns it, "&Annuler" nothing.
#pragma once

#include <QDialog>

#include <optional>
#include <vector>

class QFrame;

namespace training::games {

class TfmColor : public QDialog
{
    Q_OBJECT

public:
    explicit TfmColor(QWidget *parent = nullptr);

    // The colour values of the panels, in their order (24-bit, blue most significant).
    static const std::vector<int> &panelColours();

    // Marks panel index (in panelColours' order) and selects its colour.
    void selectPanel(int index);
    // The colour selected; nothing before a click.
    std::optional<int> selected() const { return m_selected; }

    // Shows the chooser (or takes a queued answer of the message helper, whose first text
    // is the colour value); the colour chosen with "&OK", nothing otherwise.
    static std::optional<int> choose(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QFrame *> m_panels;
    std::optional<int> m_selected;
};

} // namespace training::games

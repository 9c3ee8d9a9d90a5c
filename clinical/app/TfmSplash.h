// The start-up window, which is also the "A propos" window: the program's name, version
// and picture; while the program loads, a progress bar and "Chargement en cours ...";
// afterwards an OK button.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace clinical {

class TfmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit TfmSplash(QWidget *parent = nullptr);

    // Loading: the bar and its label show, the OK button hides.
    void setLoading(bool loading);
    bool loading() const;
    // Advances the bar by percent (of 100) and lets it paint.
    void advance(int percent);
    int progress() const;

private:
    QLabel *m_loadingLabel;
    QProgressBar *m_bar;
    QPushButton *m_ok;
};

// The program's picture (equora.svg), size pixels square.
QPixmap equoraPicture(int size);

} // namespace clinical

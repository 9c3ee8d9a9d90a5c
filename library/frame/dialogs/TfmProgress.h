// Progress dialog of the acquisitions: image number, progress bar, and the buttons that
// end a recording (Stop keeps what was recorded, Cancel drops it).
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vt {

class TfmProgress : public QDialog
{
    Q_OBJECT

public:
    // The Stop button exists only in posturography mode; otherwise Cancel is centred.
    explicit TfmProgress(bool posturographyMode, QWidget *parent = nullptr);

    // True when the last recording was ended with Cancel.
    bool cancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

    // Shows position of total: the count as "position / total" and the bar in percent
    // (0 for a total of 0).
    void showProgress(int position, int total);

    // Shows a notice of up to two lines over the whole width in place of the count, and
    // elapsedS of periodS seconds in the bar; an empty text restores the count layout.
    void showNotice(const QString &text, int elapsedS, int periodS);

    QLabel *stateLabel() const { return m_labNbImg; }
    QLabel *countLabel() const { return m_nbImg; }
    QProgressBar *progressBar() const { return m_progress; }
    QTimer *couplingTimer() const { return m_timerCouplag; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void stopClicked();
    void cancelClicked();

    QLabel *m_labNbImg;
    QLabel *m_nbImg;
    QProgressBar *m_progress;
    QPushButton *m_btnStop;
    QPushButton *m_btnCancel;
    QTimer *m_timerCouplag;
    bool m_cancelled = false;
};

} // namespace vt

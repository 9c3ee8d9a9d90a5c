// The non-modal instruction box of the Acquisition page: while the library waits for the
// go of a recording, it tells the operator how to place the patient. Its OK starts the
// recording (VTValidate); closing it instead (Escape or the window's close button) calls
// the recording off (VTCancel), so the wait can always end.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace clinical {

class TfmMsgBox : public QDialog
{
    Q_OBJECT

public:
    explicit TfmMsgBox(QWidget *parent = nullptr);

    // Shows text under caption, without blocking; the caller goes on at once.
    void showMessage(const QString &caption, const QString &text);
    QString text() const;

    void accept() override; // OK: VTValidate, then hidden
    void reject() override; // closed: VTCancel, then hidden

Q_SIGNALS:
    // The box was answered: true for OK, false when it was closed.
    void answered(bool go);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QLabel *m_label;
    QPushButton *m_ok;
};

} // namespace clinical

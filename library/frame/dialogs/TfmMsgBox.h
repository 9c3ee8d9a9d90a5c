// The library's own message box (title, centred text, OK and an optional Cancel). Shown
// through the message helper, so queued answers reach it like any other message.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vt {

class TfmMsgBox : public QDialog
{
    Q_OBJECT

public:
    explicit TfmMsgBox(QWidget *parent = nullptr);

    // Shows text under title, with a Cancel button only when withCancel; returns
    // QDialog::Accepted (OK) or QDialog::Rejected (Cancel).
    int execute(const QString &title, const QString &text, bool withCancel);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QLabel *m_icon;
    QLabel *m_label1;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;
};

} // namespace vt

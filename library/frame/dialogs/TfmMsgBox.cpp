/*
 * Shows a message with a title, centred text and an OK button, plus Cancel on request, and reduces
 * the answer to Accepted or Rejected. The constructor builds the controls once and execute()
 * refills them for each message, so one box can serve many messages. execute() looks for an answer
 * in a fixed order: a queued answer, then OK when there is no interactive display, then the user
 * through exec().
 */
#include "TfmMsgBox.h"

#include "Log.h"
#include "MessageHelper.h"
#include "QtHost.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vt {

TfmMsgBox::TfmMsgBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_icon(new QLabel(this)),
      m_label1(new QLabel(this)),
      m_btnOk(new QPushButton(this)),
      m_btnCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmMsgBox"));
    m_icon->setObjectName(QStringLiteral("Image1"));
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_btnOk->setObjectName(QStringLiteral("B_OK"));
    m_btnCancel->setObjectName(QStringLiteral("B_Cancel"));

    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setWordWrap(true);
    m_btnOk->setDefault(true);

    auto *text = new QHBoxLayout;
    text->addWidget(m_icon, 0, Qt::AlignTop);
    text->addWidget(m_label1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    retranslateUi();
}

void TfmMsgBox::retranslateUi()
{
    m_btnOk->setText(tr("&Ok"));
    m_btnCancel->setText(tr("&Annuler"));
}

void TfmMsgBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int TfmMsgBox::execute(const QString &title, const QString &text, bool withCancel)
{
    setWindowTitle(title);
    m_label1->setText(text);
    // Set on every call, since the previous message may have left the button in the other state.
    m_btnCancel->setVisible(withCancel);
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Checked before the display test, so a queued answer counts even where nothing can be shown.
    // Ok and Yes give Accepted; any other button, such as No or Cancel, gives Rejected.
    if (takeQueuedAnswer(text, &answer))
        return answer == QMessageBox::Ok || answer == QMessageBox::Yes ? Accepted : Rejected;
    if (!hasInteractiveDisplay()) {
        // Nobody can answer: the default button (OK) is taken.
        logLine(QStringLiteral("Message (no display): ") + text);
        return Accepted;
    }
    return exec();
}

} // namespace vt

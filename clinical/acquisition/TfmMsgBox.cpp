/*
 * Asks the operator for the go of a recording without blocking the page. showMessage fills and
 * shows the box and returns at once; the answer comes later through accept or reject. Both hide
 * the box, tell the library, then emit answered, so a listener runs after VTValidate or VTCancel
 * has returned.
 */
#include "TfmMsgBox.h"

#include "veltra.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace clinical {

namespace {

// Wide enough for a situation label on two lines without wrapping inside a name.
constexpr int kMinimumWidthPx = 360;

} // namespace

TfmMsgBox::TfmMsgBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_label(new QLabel(this))
    , m_ok(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmMsgBox"));
    setModal(false);
    setMinimumWidth(kMinimumWidthPx);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_ok->setObjectName(QStringLiteral("btOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TfmMsgBox::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label, 1);
    layout->addLayout(buttons);
    retranslateUi();
}

void TfmMsgBox::showMessage(const QString &caption, const QString &text)
{
    setWindowTitle(caption);
    m_label->setText(text);
    adjustSize();
    show();
    raise();
    activateWindow();
    m_ok->setFocus();
}

QString TfmMsgBox::text() const
{
    return m_label->text();
}

// Replaces QDialog::accept without calling it, so the dialog's own accepted and finished signals
// are not emitted; answered takes their place. Hiding comes first, so the box is gone when the
// library is told to go.
void TfmMsgBox::accept()
{
    hide();
    VTValidate();
    Q_EMIT answered(true);
}

void TfmMsgBox::reject()
{
    hide();
    VTCancel();
    Q_EMIT answered(false);
}

void TfmMsgBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TfmMsgBox::retranslateUi()
{
    m_ok->setText(tr("OK"));
}

} // namespace clinical

/*
 * Two modal boxes, a confirmation and a form of one or two text fields, plus an event filter that
 * limits what can be typed. The static ask methods share one order: a queued answer is taken
 * first, then a non-interactive run gets a refusal, and only then is a window built on the stack
 * and run with exec(). The queue is looked up by the message for one box and by the caption for
 * the other. Since a queued answer skips the widgets, the input box's ask applies the key filter
 * and the read-only first field itself.
 */
#include "Dialogs.h"

#include "MessageBoxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace practice {

// One refused character refuses the whole string, while an empty string is accepted. Only
// unaccented ASCII letters count as letters: with "." as extra, "a.1" passes and "é" does not.
bool KeyFilter::accepted(const QString &typed, const QString &extra)
{
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        const bool letter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        const bool digit = u >= u'0' && u <= u'9';
        if (!letter && !digit && !extra.contains(c))
            return false;
    }
    return true;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys without text (backspace, arrows, Enter) pass; typed text must be allowed.
        const QString text = key->text();
        // Some editing keys do carry a control character as text, so isPrint() tells them from
        // typed characters. Returning true ends the event here and the field never sees the key.
        if (!text.isEmpty() && text.at(0).isPrint() && !accepted(text, m_extra))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

TF_Confirm::TF_Confirm(const QString &message, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Confirm"));
    setWindowTitle(tr("Confirmation..."));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(message, this);
    label->setObjectName(QStringLiteral("lbMessage"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("&Annuler"), this);
    cancel->setObjectName(QStringLiteral("btAnnuler"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The result is 1 or 2, so it must be compared with 1: used as a condition, a refusal would count
// as true. Closing the window or pressing Escape rejects the dialog and also gives 2.
int TF_Confirm::ask(const QString &message, QWidget *parent)
{
    Answer answer;
    if (messages::takeAnswer(message, &answer))
        return answer.button == QMessageBox::Ok || answer.button == QMessageBox::Yes ? 1 : 2;
    // Nobody can answer: the safe answer of a question is "no".
    if (messages::nonInteractive())
        return 2;
    TF_Confirm box(message, parent);
    return box.exec() == QDialog::Accepted ? 1 : 2;
}

TfmInputBox::TfmInputBox(const QString &caption, const QString &secondLabel, bool twoFields,
                         const QString &secondValue, const QString &firstValue, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmInputBox"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_firstLabel = new QLabel(tr("Nom"), this);
    m_first = new QLineEdit(firstValue, this);
    m_first->setObjectName(QStringLiteral("edFirst"));
    m_first->setMaxLength(60);
    form->addRow(m_firstLabel, m_first);
    m_secondLabel = new QLabel(secondLabel, this);
    m_second = new QLineEdit(secondValue, this);
    m_second->setObjectName(QStringLiteral("edSecond"));
    m_second->setEchoMode(QLineEdit::Password);
    // The filter is a child of the field it watches, so it is destroyed with that field.
    m_second->installEventFilter(new KeyFilter(m_second, QStringLiteral(".")));
    form->addRow(m_secondLabel, m_second);
    // The second field is created even when it stays hidden, still holding secondValue, so ask can
    // read it back in both forms.
    m_secondLabel->setVisible(twoFields);
    m_second->setVisible(twoFields);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(tr("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    auto *cancel = buttons->addButton(tr("&Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btAnnuler"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TfmInputBox::Result TfmInputBox::ask(const QString &caption, const QString &secondLabel,
                                     bool twoFields, const QString &secondValue,
                                     const QString &firstValue, bool firstEnabled, QWidget *parent,
                                     const QString &firstLabel)
{
    Result result;
    Answer answer;
    if (messages::takeAnswer(caption, &answer)) {
        // Only Ok accepts here, whereas TF_Confirm::ask also takes a queued Yes.
        result.accepted = answer.button == QMessageBox::Ok;
        // A read-only first field keeps its value whatever the answer says.
        const QString first = firstEnabled ? answer.first : firstValue;
        result.first = result.accepted ? first : QString();
        // The second field takes only what its key filter lets through.
        QString second;
        // Characters are tested one at a time, so a refused one is dropped and the others are
        // kept: "a-b.1" becomes "ab.1".
        for (const QChar c : answer.second) {
            if (KeyFilter::accepted(QString(c), QStringLiteral(".")))
                second.append(c);
        }
        // With a single field the caller gets its own secondValue back, as the hidden field of the
        // window would give it.
        result.second = twoFields ? second : secondValue;
        return result;
    }
    // The default result is not accepted and has both texts empty.
    if (messages::nonInteractive())
        return result;
    TfmInputBox box(caption, secondLabel, twoFields, secondValue, firstValue, parent);
    if (!firstLabel.isEmpty())
        box.m_firstLabel->setText(firstLabel);
    box.m_first->setEnabled(firstEnabled);
    result.accepted = box.exec() == QDialog::Accepted;
    result.first = result.accepted ? box.m_first->text() : QString();
    // Unlike the first text, this one is filled after a cancel too, so a caller must test accepted
    // before using it.
    result.second = box.m_second->text();
    return result;
}

} // namespace practice

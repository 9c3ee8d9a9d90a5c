// The one place through which the library shows a message box or asks a question.
//
// Tests (and hosts that automate the library) queue answers; a queued answer is consumed
// instead of showing anything. With no answer queued and no interactive display, the
// message is logged and the default answer is taken, so the library never blocks where
// nobody can answer.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

namespace vt {

enum class MessageKind { Information, Warning, Critical, Question };

struct Message
{
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Taken when nobody can answer (and the button a dialog focuses first).
    QMessageBox::StandardButton defaultAnswer = QMessageBox::Ok;
};

// Shows message (or answers it from the queue) and returns the button chosen.
QMessageBox::StandardButton showMessage(const Message &message);

// For message windows of the library's own: records text as shown and takes the next
// queued answer. Returns false (answer untouched) when none is queued.
bool takeQueuedAnswer(const QString &text, QMessageBox::StandardButton *answer);

// Runs a dialog of the library modally and returns its result. A queued dialog action
// runs once the dialog shows (a dialog it leaves open is then rejected, so nothing
// hangs). With no action queued and no interactive display, the dialog is not shown and
// QDialog::Rejected is returned.
int execDialog(QDialog &dialog);

// Convenience: an information box with an OK button.
void showInformation(const QString &text);
// Convenience: an error box with an OK button.
void showError(const QString &text);

namespace messages {
// Queues an answer for the next message.
void queueAnswer(QMessageBox::StandardButton answer);
// Queues an action that drives the next dialog run through execDialog.
void queueDialogAction(std::function<void(QDialog &)> action);
// Drops queued answers, dialog actions and the record of shown messages.
void reset();
// Texts of the messages shown or answered since the last reset, oldest first.
QStringList shown();
// Number of answers still queued.
int pendingAnswers();
} // namespace messages

} // namespace vt

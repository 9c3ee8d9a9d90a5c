/*
 * Answers messages and dialogs from queues first, falls back to a logged default when there is no
 * interactive display, and otherwise runs the real Qt window. The queues and the record of texts
 * live in one module object with its own mutex, and the functions in messages fill, count and
 * clear them. A queued answer serves one message and a queued action one dialog, oldest first.
 */
#include "MessageHelper.h"
#include "Modules.h"

#include "Log.h"
#include "QtHost.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <deque>
#include <mutex>

namespace vt {

namespace {

struct MessageQueue : ModuleState
{
    std::mutex mutex;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<std::function<void(QDialog &)>> dialogActions;
    QStringList shown;
};

MessageQueue &queue()
{
    return moduleState<MessageQueue>();
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Critical: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

bool takeQueuedAnswer(const QString &text, QMessageBox::StandardButton *answer)
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    // Recorded before the queue is checked, so texts that end up displayed or only logged are in
    // the record too.
    q.shown.append(text);
    if (q.answers.empty())
        return false;
    *answer = q.answers.front();
    q.answers.pop_front();
    return true;
}

int execDialog(QDialog &dialog)
{
    // Moved out under the lock but run after its release: an action that shows a message or
    // another dialog locks this same non-recursive mutex again.
    std::function<void(QDialog &)> action;
    {
        auto &q = queue();
        std::lock_guard lock(q.mutex);
        if (!q.dialogActions.empty()) {
            action = std::move(q.dialogActions.front());
            q.dialogActions.pop_front();
        }
    }
    // Comes before the display test, so a queued action runs the dialog even without an
    // interactive display.
    if (action) {
        // The zero timer fires once exec has started its event loop; with the dialog as context,
        // the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog, action] {
            action(dialog);
            // A dialog the action has already closed keeps its own result.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec();
    }
    if (!hasInteractiveDisplay()) {
        logLine(QStringLiteral("Dialog (no display): ") + dialog.objectName());
        return QDialog::Rejected;
    }
    return dialog.exec();
}

QMessageBox::StandardButton showMessage(const Message &message)
{
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    if (takeQueuedAnswer(message.text, &answer))
        return answer;
    // Checked after the queue, so a queued answer needs no GUI application.
    if (!ensureGuiApplication() || !hasInteractiveDisplay()) {
        logLine(QStringLiteral("Message (no display): ") + message.text);
        return message.defaultAnswer;
    }
    QMessageBox box(iconOf(message.kind), message.title, message.text, message.buttons);
    box.setDefaultButton(message.defaultAnswer);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void showInformation(const QString &text)
{
    showMessage({MessageKind::Information, QCoreApplication::translate("Veltra", "Information"), text,
                 QMessageBox::Ok, QMessageBox::Ok});
}

void showError(const QString &text)
{
    showMessage({MessageKind::Critical, QCoreApplication::translate("Veltra", "Erreur"), text, QMessageBox::Ok,
                 QMessageBox::Ok});
}

namespace messages {

void queueAnswer(QMessageBox::StandardButton answer)
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    q.answers.push_back(answer);
}

void reset()
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    q.answers.clear();
    q.dialogActions.clear();
    q.shown.clear();
}

QStringList shown()
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    return q.shown;
}

void queueDialogAction(std::function<void(QDialog &)> action)
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    q.dialogActions.push_back(std::move(action));
}

int pendingAnswers()
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.answers.size());
}

} // namespace messages

} // namespace vt

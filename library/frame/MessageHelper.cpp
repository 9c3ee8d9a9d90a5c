#include "MessageHelper.h"

#include "Log.h"
#include "QtHost.h"

#include <QCoreApplication>
#include <deque>
#include <mutex>

namespace vt {

namespace {

struct MessageQueue
{
    std::mutex mutex;
    std::deque<QMessageBox::StandardButton> answers;
    QStringList shown;
};

MessageQueue &queue()
{
    static MessageQueue q;
    return q;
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

QMessageBox::StandardButton showMessage(const Message &message)
{
    {
        auto &q = queue();
        std::lock_guard lock(q.mutex);
        q.shown.append(message.text);
        if (!q.answers.empty()) {
            const auto answer = q.answers.front();
            q.answers.pop_front();
            return answer;
        }
    }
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
    q.shown.clear();
}

QStringList shown()
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    return q.shown;
}

int pendingAnswers()
{
    auto &q = queue();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.answers.size());
}

} // namespace messages

} // namespace vt

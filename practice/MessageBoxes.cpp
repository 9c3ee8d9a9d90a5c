/*
 * Shows message boxes and lets queued answers stand in for the user. show() first tries a queued
 * answer, then falls back to the default when nobody can answer, and only then opens a real box.
 * The queue and the record of texts are static and shared by the whole process without locking, so
 * they belong to the GUI thread and last until reset().
 */
#include "MessageBoxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QQueue>

namespace practice::messages {

namespace {

QQueue<Answer> &queue()
{
    static QQueue<Answer> answers;
    return answers;
}

QStringList &shownTexts()
{
    static QStringList texts;
    return texts;
}

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Equora") : name;
}

} // namespace

bool nonInteractive()
{
    // The cast also gives null when the application object is not a QApplication or does not
    // exist; a QMessageBox can't be shown in either case.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
           qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr;
}

bool takeAnswer(const QString &text, Answer *answer)
{
    // Recorded before the queue is looked at, so show() leaves its text here whichever way it gets
    // an answer.
    shownTexts().append(text);
    if (queue().isEmpty())
        return false;
    *answer = queue().dequeue();
    return true;
}

void record(const QString &text)
{
    shownTexts().append(text);
}

QMessageBox::StandardButton show(MessageKind kind, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultAnswer, QWidget *parent)
{
    Answer answer;
    // A queued answer wins even on an interactive display, and it is returned without being
    // compared with buttons.
    if (takeAnswer(text, &answer))
        return answer.button;
    if (nonInteractive())
        return defaultAnswer;
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Information:
        icon = QMessageBox::Information;
        break;
    case MessageKind::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageKind::Critical:
        icon = QMessageBox::Critical;
        break;
    case MessageKind::Question:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, title.isEmpty() ? applicationTitle() : title, text, buttons, parent);
    box.setDefaultButton(defaultAnswer);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void information(const QString &text, QWidget *parent)
{
    show(MessageKind::Information, QString(), text, QMessageBox::Ok, QMessageBox::Ok, parent);
}

void error(const QString &text, QWidget *parent, const QString &title)
{
    show(MessageKind::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok, parent);
}

void queueAnswer(QMessageBox::StandardButton button)
{
    Answer answer;
    answer.button = button;
    queue().enqueue(answer);
}

void queueInput(const QString &first, const QString &second, bool accepted)
{
    // Shares one first-in, first-out queue with queueAnswer(), so answers must be queued in the
    // order the boxes will ask. A refused input still carries both texts, with Cancel as its
    // button.
    Answer answer;
    answer.button = accepted ? QMessageBox::Ok : QMessageBox::Cancel;
    answer.first = first;
    answer.second = second;
    queue().enqueue(answer);
}

void reset()
{
    queue().clear();
    shownTexts().clear();
}

QStringList shown()
{
    return shownTexts();
}

int pendingAnswers()
{
    return int(queue().size());
}

} // namespace practice::messages

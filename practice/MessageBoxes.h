// The one place through which the practice module and both programs show a message box,
// ask a question or open a small modal input.
//
// Tests queue answers; a queued answer is consumed instead of showing anything, so no test
// blocks on a modal window. With no answer queued and no interactive display (offscreen or
// minimal platform), the default answer is taken and the text is recorded.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace practice {

enum class MessageKind { Information, Warning, Critical, Question };

struct Answer
{
    QMessageBox::StandardButton button = QMessageBox::Ok;
    // Texts of an input box answer (first and second field).
    QString first;
    QString second;
};

namespace messages {

// Shows a message box (or answers it from the queue); returns the button chosen.
QMessageBox::StandardButton show(MessageKind kind, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::StandardButton defaultAnswer = QMessageBox::Ok,
                                 QWidget *parent = nullptr);
void information(const QString &text, QWidget *parent = nullptr);
void error(const QString &text, QWidget *parent = nullptr, const QString &title = QString());

// Takes the next queued answer, recording text as shown. False when none is queued.
bool takeAnswer(const QString &text, Answer *answer);
// Records text as shown without consuming an answer (dialogs shown for real).
void record(const QString &text);
// True when nobody can answer a modal window (offscreen or minimal platform).
bool nonInteractive();

// Queues an answer for the next message, question or input box.
void queueAnswer(QMessageBox::StandardButton button);
void queueInput(const QString &first, const QString &second = QString(), bool accepted = true);
// Drops queued answers and the record of shown texts.
void reset();
// Texts shown or answered since the last reset, oldest first.
QStringList shown();
int pendingAnswers();

} // namespace messages
} // namespace practice

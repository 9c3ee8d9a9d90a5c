// Small pieces shared by the acquisition dialogs.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace vt {

// Key filter of the numeric edits: Enter moves the focus to the next control; of the
// printable characters typed only digits, "." and "," reach the edit. Keys that type a
// control character or none (Tab, Esc, Delete, Backspace, arrows, shortcuts) pass.
class NumericKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Reads text as a whole number after turning every "," into "."; ok tells whether it read
// ("2,5" does not).
int readWholeNumber(const QString &text, bool *ok);

// Reads text as an integer: empty text gives emptyValue, text that is not an integer 0.
// ok is false only in the second case.
int readInteger(const QString &text, int emptyValue, bool *ok);

// Gives a library window and its controls the library's tool-tip timings: tips appear
// after kToolTipWakeUpMs and stay kToolTipDisplayMs. The host's own windows keep theirs.
void applyToolTipTimings(QWidget *window);

} // namespace vt

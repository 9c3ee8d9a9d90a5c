// The confirmation box TF_Confirm and the two-field input box TfmInputBox.
//
// Both go through the program's message helper (MessageBoxes.h): a queued answer is used
// instead of showing the window.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace practice {

// Keeps the typed characters of a line edit to a set: letters, digits and optionally
// extra characters; backspace and editing keys pass.
class KeyFilter : public QObject
{
public:
    KeyFilter(QObject *parent, const QString &extra)
        : QObject(parent)
        , m_extra(extra)
    {
    }
    static bool accepted(const QString &typed, const QString &extra);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_extra;
};

class TF_Confirm : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Confirm(const QString &message, QWidget *parent = nullptr);
    // Shows message with "&Ok" and "&Annuler"; 1 for "&Ok", 2 for "&Annuler".
    static int ask(const QString &message, QWidget *parent = nullptr);
};

class TfmInputBox : public QDialog
{
    Q_OBJECT

public:
    TfmInputBox(const QString &caption, const QString &secondLabel, bool twoFields,
                const QString &secondValue, const QString &firstValue, QWidget *parent = nullptr);

    QLineEdit *firstField() const { return m_first; }
    QLineEdit *secondField() const { return m_second; }

    struct Result
    {
        bool accepted = false;
        QString first;  // the first field's text on OK, empty otherwise
        QString second; // the second field's text, readable in every case
    };
    // Shows the box (or answers it from the queue). firstEnabled=false shows the first
    // field read-only (the ADMIN name). The second field accepts letters, digits and ".".
    static Result ask(const QString &caption, const QString &secondLabel, bool twoFields,
                      const QString &secondValue, const QString &firstValue,
                      bool firstEnabled = true, QWidget *parent = nullptr,
                      const QString &firstLabel = QString());

private:
    QLabel *m_firstLabel;
    QLineEdit *m_first;
    QLabel *m_secondLabel;
    QLineEdit *m_second;
};

} // namespace practice

// The data-protection notice TtfCnil ("Cnil information"), shown after the login while
// [Main] InfoCnil of "Equorix.INI" is on and the language is French: a read-only text on
// the duties of keeping patient records, a box "Ne plus afficher ce message" and "&Ok".
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace practice {

struct PracticeSettings;

class TtfCnil : public QDialog
{
    Q_OBJECT

public:
    // appFolder: the folder of "Equorix.INI", written when the notice closes.
    explicit TtfCnil(const QString &appFolder, QWidget *parent = nullptr);

    // True when the start shows the notice: InfoCnil on and the language French (12).
    static bool shownAtStart(const PracticeSettings &settings);
    // Shows the notice modally when shownAtStart(settings); the dialog's result, or -1
    // when it was not shown.
    static int showAtStart(const PracticeSettings &settings, const QString &appFolder,
                           QWidget *parent = nullptr);

    // Closing writes [Main] InfoCnil: off when the box is ticked, on otherwise; only into
    // an existing "Equorix.INI" (the notice never creates the file).
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QString m_appFolder;
    QPlainTextEdit *m_text;
    QCheckBox *m_noShow;
    QPushButton *m_ok;
};

} // namespace practice

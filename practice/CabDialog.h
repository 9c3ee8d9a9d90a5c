// The practice identity dialog TfmCab ("Identification du cabinet médical"): edits the one
// Clefs row in place; the row is posted when the dialog closes.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace practice {

class TF_Data;

class TfmCab : public QDialog
{
    Q_OBJECT

public:
    explicit TfmCab(TF_Data *dataModule, QWidget *parent = nullptr);

    // "&Changer Logo" with the chosen picture (the button asks with a file dialog).
    void setLogo(const QString &path);
    // "&Aucun Logo".
    void clearLogo();
    // Posts the row; false with the error shown.
    bool post();
    void done(int result) override;

private:
    void changeLogoClick();
    void showLogo();

    TF_Data *m_data;
    int m_key = 0;
    QLineEdit *m_nom;
    QPlainTextEdit *m_adresse;
    QLineEdit *m_tel;
    QLineEdit *m_mail;
    QLineEdit *m_web;
    QLabel *m_picture;
    QString m_logo;
};

} // namespace practice

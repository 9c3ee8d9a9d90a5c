/*
 * Shows and edits one Clefs row: name, address, contact details and logo path. The constructor
 * builds the form, reads the first row by key and keeps that key in m_key, which post() uses to
 * write the row back. The logo is held in m_logo as a file path, not as image data, and showLogo()
 * draws the preview from it. Closing the dialog goes through done(), which posts the row.
 */
#include "CabDialog.h"

#include "MessageBoxes.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace practice {

TfmCab::TfmCab(TF_Data *dataModule, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("fmCab"));
    setWindowTitle(tr("Identification du cabinet médical"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_nom = new QLineEdit(this);
    m_nom->setObjectName(QStringLiteral("T_Nom"));
    m_nom->setMaxLength(120);
    form->addRow(tr("Nom"), m_nom);
    m_adresse = new QPlainTextEdit(this);
    m_adresse->setObjectName(QStringLiteral("T_Adresse"));
    form->addRow(tr("Adresse"), m_adresse);
    m_tel = new QLineEdit(this);
    m_tel->setObjectName(QStringLiteral("T_Tel"));
    m_tel->setMaxLength(255);
    form->addRow(tr("Tél / Fax"), m_tel);
    m_mail = new QLineEdit(this);
    m_mail->setObjectName(QStringLiteral("T_Mail"));
    m_mail->setMaxLength(50);
    form->addRow(tr("E-mail"), m_mail);
    m_web = new QLineEdit(this);
    m_web->setObjectName(QStringLiteral("T_Web"));
    m_web->setMaxLength(30);
    form->addRow(tr("Site Web"), m_web);
    layout->addLayout(form);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imLogo"));
    // showLogo() scales the picture to this minimum size, so changing it changes the preview too.
    m_picture->setMinimumSize(160, 80);
    m_picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture);
    auto *buttons = new QHBoxLayout;
    auto *change = new QPushButton(tr("&Changer Logo"), this);
    change->setObjectName(QStringLiteral("btChangerLogo"));
    auto *none = new QPushButton(tr("&Aucun Logo"), this);
    none->setObjectName(QStringLiteral("btAucunLogo"));
    auto *ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    buttons->addWidget(change);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(change, &QPushButton::clicked, this, &TfmCab::changeLogoClick);
    connect(none, &QPushButton::clicked, this, &TfmCab::clearLogo);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Only the row with the lowest key is read. Without one the fields stay empty and m_key keeps
    // 0.
    QSqlQuery query(m_data->database());
    if (query.exec(QStringLiteral(
            "SELECT PK_CLEFS, Nom, Adresse, Tel, Mail, Web, Logo FROM Clefs ORDER BY PK_CLEFS")) &&
        query.next()) {
        m_key = query.value(0).toInt();
        m_nom->setText(query.value(1).toString());
        m_adresse->setPlainText(query.value(2).toString());
        m_tel->setText(query.value(3).toString());
        m_mail->setText(query.value(4).toString());
        m_web->setText(query.value(5).toString());
        m_logo = query.value(6).toString();
    }
    showLogo();
}

// Draws the preview from m_logo. An empty path, a file that is gone or one that does not load
// clears the label, so an earlier picture does not linger.
void TfmCab::showLogo()
{
    QPixmap picture;
    if (!m_logo.isEmpty() && QFile::exists(m_logo) && picture.load(m_logo))
        m_picture->setPixmap(picture.scaled(m_picture->minimumSize(), Qt::KeepAspectRatio));
    else
        m_picture->clear();
}

void TfmCab::changeLogoClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Ouvrir une image"), QString(),
        tr("Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
           "Bitmaps (*.bmp)"));
    // A cancelled file dialog gives an empty path, and the logo stays as it was.
    if (!path.isEmpty())
        setLogo(path);
}

// m_logo must be set before post(), which writes it. The whole row is posted, so edits in the
// other fields are stored at this point too.
void TfmCab::setLogo(const QString &path)
{
    m_logo = path;
    post();
    showLogo();
}

// Changes only m_logo and the preview; unlike in setLogo(), the row is written later, by done() or
// a direct post().
void TfmCab::clearLogo()
{
    m_logo.clear();
    showLogo();
}

bool TfmCab::post()
{
    QSqlQuery update(m_data->database());
    update.prepare(QStringLiteral("UPDATE Clefs SET Nom=:nom, Adresse=:adr, Tel=:tel, "
                                  "Mail=:mail, Web=:web, Logo=:logo WHERE PK_CLEFS=:pk"));
    update.bindValue(QStringLiteral(":nom"), m_nom->text());
    update.bindValue(QStringLiteral(":adr"), m_adresse->toPlainText());
    update.bindValue(QStringLiteral(":tel"), m_tel->text());
    update.bindValue(QStringLiteral(":mail"), m_mail->text());
    update.bindValue(QStringLiteral(":web"), m_web->text());
    // An empty text is stored as an empty text ("no logo"), never as NULL.
    update.bindValue(QStringLiteral(":logo"), m_logo.isEmpty() ? QStringLiteral("") : m_logo);
    update.bindValue(QStringLiteral(":pk"), m_key);
    QString error;
    if (!execOneRow(update, &error)) {
        messages::error(error, this);
        return false;
    }
    return true;
}

// accept() and reject() both end here, so closing without Ok also stores the fields. The post
// comes before the base call, while the dialog is still open to carry an error message.
void TfmCab::done(int result)
{
    post();
    QDialog::done(result);
}

} // namespace practice

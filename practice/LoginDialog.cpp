/*
 * Asks for a user name and password, checks them against the Users table and keeps the key of the
 * accepted user for the caller. Key presses are gathered in the password box's own buffer, and
 * both the login and the first start read that buffer, not the visible text. The constructor
 * counts the Users rows once, and the result decides whether Ok leads to checkLogin() or
 * createAdministrator(). Each of these sets m_loggedUser before the dialog is accepted; when they
 * return false, the dialog stays open.
 */
#include "LoginDialog.h"

#include "MessageBoxes.h"
#include "Passwords.h"
#include "TF_Data.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace practice {

PasswordBox::PasswordBox(QWidget *parent)
    : QLineEdit(parent)
{
    // The box only ever shows stars; its text is never the password.
    setContextMenuPolicy(Qt::NoContextMenu);
    // keyPressEvent() compares the buffer with maxLength(), so this limit caps the hidden password
    // as well as the stars. It equals the longest legacy value that verifyPassword() recognises.
    setMaxLength(30);
    // Text emptied by other means than the key handler empties the buffer too, so an empty box
    // never hides a password. Non-empty changes leave the buffer alone, which lets syncStars()
    // call setText() without losing it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            m_buffer.clear();
    });
}

void PasswordBox::clearBuffer()
{
    // Emptied explicitly, because clear() on a box that is already empty emits no textChanged.
    m_buffer.clear();
    clear();
}

void PasswordBox::syncStars()
{
    setText(QString(m_buffer.size(), QLatin1Char('*')));
}

// QLineEdit's own handler is never called, so typed characters don't reach the visible text, and
// paste or cursor keys have no effect. Editing happens only at the end of the buffer.
void PasswordBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore(); // to the dialog (default button, cancel, focus)
        return;
    case Qt::Key_Backspace:
        if (!m_buffer.isEmpty()) {
            m_buffer.chop(1);
            syncStars();
        }
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Arrows and modifier keys deliver no text and are skipped here. Once the buffer holds 30
    // characters, further ones are dropped silently.
    if (text.size() == 1 && m_buffer.size() < maxLength()) {
        const char16_t c = text.at(0).unicode();
        // Explicit ranges are used because isLetter() would also let accented letters in. What
        // passes is plain ASCII, with the same bytes in Latin-1 and UTF-8, so the legacy
        // comparison and the hash work on the same password.
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            m_buffer.append(text);
            syncStars();
        }
    }
    // Every other key is ignored.
}

TfmLogin::TfmLogin(TF_Data *dataModule, bool administratorMode, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_administratorMode(administratorMode)
{
    setObjectName(QStringLiteral("fmLogin"));
    setWindowTitle(tr("Droits d'accès"));
    auto *layout = new QVBoxLayout(this);
    m_firstStartLabel = new QLabel(
        tr("Première mise en service : choisissez le mot de passe de l'ADMINISTRATEUR."), this);
    m_firstStartLabel->setObjectName(QStringLiteral("lbFirstStart"));
    m_firstStartLabel->setWordWrap(true);
    layout->addWidget(m_firstStartLabel);
    auto *form = new QFormLayout;
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("edUser"));
    m_user->setMaxLength(30);
    form->addRow(tr("Utilisateur"), m_user);
    m_password = new PasswordBox(this);
    m_password->setObjectName(QStringLiteral("edPassword"));
    form->addRow(tr("Mot de passe"), m_password);
    m_confirmLabel = new QLabel(tr("Confirmation"), this);
    m_confirm = new PasswordBox(this);
    m_confirm->setObjectName(QStringLiteral("edConfirm"));
    form->addRow(m_confirmLabel, m_confirm);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    // The password boxes ignore Return and Enter, which then reach the dialog and press this
    // button.
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("&Annuler"), this);
    cancel->setObjectName(QStringLiteral("btAnnuler"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfmLogin::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // First start needs a successful query and a count of 0. If the query fails, the dialog
    // behaves as a normal login and doesn't offer to create ADMIN.
    QSqlQuery count(m_data->database());
    m_firstStart = count.exec(QStringLiteral("SELECT COUNT(*) FROM Users")) && count.next() &&
                   count.value(0).toInt() == 0;
    m_firstStartLabel->setVisible(m_firstStart);
    m_confirmLabel->setVisible(m_firstStart);
    m_confirm->setVisible(m_firstStart);
    // On first start the name is fixed as well, because createAdministrator() inserts the literal
    // name ADMIN whatever this box holds.
    if (m_administratorMode || m_firstStart) {
        m_user->setText(QStringLiteral("ADMIN"));
        m_user->setReadOnly(true);
    }
    m_password->clearBuffer();
    m_password->setFocus();
}

void TfmLogin::setLastUserKey(int userKey)
{
    // In the other two modes the box is read-only, so a preset name could not be changed back to
    // ADMIN by the user.
    if (!m_administratorMode && !m_firstStart)
        m_user->setText(m_data->userName(userKey));
}

bool TfmLogin::showModal()
{
    m_password->clearBuffer();
    m_confirm->clearBuffer();
    m_password->setFocus();
    return exec() == QDialog::Accepted;
}

void TfmLogin::okClick()
{
    if (m_firstStart) {
        if (createAdministrator())
            accept();
        return;
    }
    if (checkLogin()) {
        accept();
        return;
    }
    messages::show(MessageKind::Warning, windowTitle(),
                   tr("Utilisateur ou mot de passe incorrect !"), QMessageBox::Ok, QMessageBox::Ok,
                   this);
}

bool TfmLogin::checkLogin()
{
    // The lookup uses the trimmed upper-case name: " dupont " is searched as "DUPONT".
    const QString name = m_user->text().trimmed().toUpper();
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_USE, PASS_WD FROM Users WHERE NOM=:nom"));
    query.bindValue(QStringLiteral(":nom"), name);
    // A failed query and an unknown name give the same result as a wrong password, so okClick()
    // shows one message for all three.
    if (!query.exec() || !query.next())
        return false;
    const int key = query.value(0).toInt();
    const PasswordMatch match = verifyPassword(query.value(1).toString(), m_password->buffer());
    if (match == PasswordMatch::No)
        return false;
    if (match == PasswordMatch::YesLegacy) {
        // The old reversible form is replaced by a hash at its first use.
        const QString hash = hashPassword(m_password->buffer());
        // An empty hash means hashing failed. Storing it would lock the user out, since
        // verifyPassword() refuses an empty stored value. If the update fails, the login still
        // stands and the row stays in the old form until a later login converts it.
        if (!hash.isEmpty()) {
            QSqlQuery update(m_data->database());
            update.prepare(QStringLiteral("UPDATE Users SET PASS_WD=:pw WHERE PK_USE=:pk"));
            update.bindValue(QStringLiteral(":pw"), hash);
            update.bindValue(QStringLiteral(":pk"), key);
            update.exec();
        }
    }
    m_loggedUser = key;
    return true;
}

bool TfmLogin::createAdministrator()
{
    const QString password = m_password->buffer();
    // Tested before the comparison, because two empty boxes are equal and would pass it.
    if (password.isEmpty()) {
        messages::show(MessageKind::Warning, windowTitle(),
                       tr("Le mot de passe ne peut être vide !"), QMessageBox::Ok, QMessageBox::Ok,
                       this);
        return false;
    }
    if (password != m_confirm->buffer()) {
        messages::show(MessageKind::Warning, windowTitle(),
                       tr("Les deux mots de passe sont différents !"), QMessageBox::Ok,
                       QMessageBox::Ok, this);
        // The first password is kept, so only the confirmation has to be typed again.
        m_confirm->clearBuffer();
        return false;
    }
    const QString hash = hashPassword(password);
    QSqlQuery insert(m_data->database());
    // Only into an empty table: the other program may have done its first start meanwhile.
    insert.prepare(QStringLiteral("INSERT INTO Users (NOM, PASS_WD) SELECT 'ADMIN', :pw "
                                  "WHERE NOT EXISTS (SELECT 1 FROM Users)"));
    insert.bindValue(QStringLiteral(":pw"), hash);
    // An empty hash stops here before exec(), so ADMIN is never stored without a usable password.
    if (hash.isEmpty() || !insert.exec()) {
        messages::error(insert.lastError().text(), this);
        return false;
    }
    // One affected row means this insert created ADMIN; none means the table was no longer empty.
    // The dialog then leaves first-start mode and tries the typed password as an ordinary login,
    // as later clicks on Ok will do.
    if (insert.numRowsAffected() != 1) {
        m_firstStart = false;
        return checkLogin();
    }
    // The insert supplies no PK_USE, so the new key is read back by name.
    m_loggedUser = m_data->userKey(QStringLiteral("ADMIN"));
    return true;
}

} // namespace practice

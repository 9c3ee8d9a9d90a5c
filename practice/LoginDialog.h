// The login dialog TfmLogin ("Droits d'accès").
//
// The password box keeps the typed characters in a buffer apart from the box, which shows
// one "*" per character; only letters A-Z, a-z and digits are taken. With an empty Users
// table (first start) the dialog asks the ADMIN password twice and creates the ADMIN row;
// no password is built into the programs. A Users row still in the old scrambled form is
// accepted once and rehashed at that login.
#pragma once

#include <QDialog>
#include <QLineEdit>

class QLabel;
class QPushButton;

namespace practice {

class TF_Data;

// A password box: letters and digits go into buffer(), the box shows stars.
class PasswordBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit PasswordBox(QWidget *parent = nullptr);
    QString buffer() const { return m_buffer; }
    void clearBuffer();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void syncStars();
    QString m_buffer;
};

class TfmLogin : public QDialog
{
    Q_OBJECT

public:
    // administratorMode: the user box holds "ADMIN", read-only.
    TfmLogin(TF_Data *dataModule, bool administratorMode, QWidget *parent = nullptr);

    // Normal mode presets the user box with the user whose key this is ([Main] LastUser of
    // VELTRA.INI, VTGetLastUser); nothing when the key is unknown.
    void setLastUserKey(int userKey);

    // Key of the user who logged in, 0 before an accepted login. The login itself does not
    // change the program's current user.
    int loggedUserKey() const { return m_loggedUser; }
    bool firstStart() const { return m_firstStart; }

    // Runs the dialog: true when the login was accepted.
    bool showModal();

    // "&Ok": checks the name and password; accepts the dialog, or shows the refusal and
    // stays.
    void okClick();

private:
    bool checkLogin();
    bool createAdministrator();

    TF_Data *m_data;
    bool m_administratorMode;
    bool m_firstStart = false;
    int m_loggedUser = 0;
    QLineEdit *m_user;
    PasswordBox *m_password;
    QLabel *m_confirmLabel;
    PasswordBox *m_confirm;
    QLabel *m_firstStartLabel;
};

} // namespace practice

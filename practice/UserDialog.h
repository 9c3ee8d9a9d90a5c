// The user list TfmUser ("Utilisateurs"), opened after an accepted administrator login.
//
// Passwords are stored as hashes, so "Modifier" cannot show the clear password: its
// password field starts empty and leaving it empty keeps the password.
#pragma once

#include "ListDialog.h"

namespace practice {

class TfmUser : public ListDialog
{
    Q_OBJECT

public:
    explicit TfmUser(TF_Data *dataModule, QWidget *parent = nullptr);

    void newClick() override;
    void modifyClick() override;
    void deleteClick() override;
    // Closing the list makes the selected user the current user.
    void done(int result) override;

Q_SIGNALS:
    // A user's name changed: pages showing user names refresh them.
    void userRenamed(int userKey);

protected:
    void functionKeyF5() override;

private:
    int keyOfName(const QString &name) const;
};

} // namespace practice

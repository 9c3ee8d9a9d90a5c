// Setting a user's password outside the programs (the database tool's "admin" command).
#pragma once

#include <QString>

class QSqlDatabase;

namespace practice {

// True when password can be typed in the login dialog: letters A-Z, a-z and digits only,
// not empty, at most 30 characters.
bool isLoginTypablePassword(const QString &password);

// Stores a hash of password for the user name (upper-cased), creating the user when it does
// not exist. One transaction. False with *error when the password cannot be typed at login
// or the database refuses.
bool setUserPassword(QSqlDatabase &db, const QString &name, const QString &password,
                     QString *error = nullptr);

// Reads one line from standard input without echoing it when input is a terminal (prompt
// goes to standard error). Empty on end of input.
QString readSecretLine(const QString &prompt);

} // namespace practice

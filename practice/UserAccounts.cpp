/*
 * Checks and stores a user's password in the Users table, and reads a password from the console
 * with the echo turned off. setUserPassword() refuses bad input before it opens a transaction,
 * then tries an update and inserts a row only when the update matched none.
 */
#include "UserAccounts.h"

#include "Passwords.h"
#include "SqlWrites.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace practice {

bool isLoginTypablePassword(const QString &password)
{
    if (password.isEmpty() || password.size() > 30)
        return false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        // Plain range tests keep this to ASCII; QChar::isLetter() would also let accented letters
        // through.
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')))
            return false;
    }
    return true;
}

bool setUserPassword(QSqlDatabase &db, const QString &name, const QString &password, QString *error)
{
    // The name is normalised before its length is checked, so " anna " is stored as "ANNA" and a
    // name of blanks counts as empty.
    const QString user = name.trimmed().toUpper();
    if (user.isEmpty() || user.size() > 30) {
        if (error)
            *error = QStringLiteral("a user name has 1 to 30 characters");
        return false;
    }
    if (!isLoginTypablePassword(password)) {
        if (error)
            *error = QStringLiteral("the password must be 1 to 30 letters or digits, the "
                                    "only characters the login accepts");
        return false;
    }
    const QString hash = hashPassword(password);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("password hashing failed");
        return false;
    }
    if (!beginTransaction(db, error))
        return false;
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE Users SET PASS_WD=:pw WHERE NOM=:nom"));
    update.bindValue(QStringLiteral(":pw"), hash);
    update.bindValue(QStringLiteral(":nom"), user);
    bool ok = update.exec();
    QString failure = update.lastError().text();
    // A successful update that touched no row means the name is unknown, so the user is created
    // inside the same transaction.
    if (ok && update.numRowsAffected() == 0) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Users (NOM, PASS_WD) VALUES (:nom, :pw)"));
        insert.bindValue(QStringLiteral(":nom"), user);
        insert.bindValue(QStringLiteral(":pw"), hash);
        ok = execOneRow(insert, &failure);
    }
    if (ok && !db.commit()) {
        ok = false;
        failure = db.lastError().text();
    }
    if (!ok) {
        // The error text was copied into failure beforehand, because the rollback may replace the
        // connection's last error.
        db.rollback();
        if (error)
            *error = writeFailure(db, failure);
    }
    return ok;
}

QString readSecretLine(const QString &prompt)
{
    std::fputs(qPrintable(prompt), stderr);
    std::fflush(stderr);
#ifdef Q_OS_UNIX
    termios saved{};
    // Piped or redirected input is no terminal: its settings are left alone and no newline is
    // added at the end.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#endif
    std::string line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.push_back(char(c));
#ifdef Q_OS_UNIX
    if (terminal) {
        // The saved settings are restored before returning, or the user's shell would stay without
        // echo. The newline replaces the one the user typed unseen.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
#endif
    // Input with CR LF line ends leaves a CR here, which would otherwise become part of the
    // password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

} // namespace practice

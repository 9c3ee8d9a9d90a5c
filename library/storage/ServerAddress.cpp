/*
 * Turns a PostgreSQL URL into connection settings and finds the login that goes with it. Parsing
 * fills a ServerAddress without touching the disk; configureServerConnection then takes that
 * address, has credentialsFor look up the user and password, and writes everything into the
 * QSqlDatabase. Nothing is cached, so a changed credentials file counts from the next call.
 * Failures come back as an empty result or false, and the reason is written only when the error
 * pointer is not null.
 */
#include "ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>

namespace vt::storage {

namespace {

const QString kSchemes[] = {QStringLiteral("postgresql"), QStringLiteral("postgres")};

// Permission bits that let others than the owner read or change the credentials file.
constexpr mode_t kOthersAccessMask = S_IRWXG | S_IRWXO;

// The account of the effective user id comes first, the same id that must own the credentials
// file; the environment counts only when that id has no account entry.
QString systemUser()
{
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// Splits one credentials line at the ":" that are not escaped.
QStringList splitEntry(const QString &line)
{
    // Starting with one empty field makes n separators give n + 1 fields, empty ones included:
    // "a\:b::c" gives "a:b", "" and "c". A backslash that ends the line has nothing to escape and
    // is kept.
    QStringList fields(1);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch == QLatin1Char('\\') && i + 1 < line.size())
            fields.last().append(line.at(++i));
        else if (ch == QLatin1Char(':'))
            fields.append(QString());
        else
            fields.last().append(ch);
    }
    return fields;
}

bool matches(const QString &pattern, const QString &value)
{
    return pattern == QLatin1String("*") || pattern == value;
}

} // namespace

QString ServerAddress::text() const
{
    QString out = QStringLiteral("postgresql://");
    if (!socket) {
        if (!user.isEmpty())
            out += user + QLatin1Char('@');
        out += host;
        if (port != kPostgresDefaultPort)
            out += QLatin1Char(':') + QString::number(port);
    } else if (!user.isEmpty()) {
        out += user + QLatin1Char('@');
    }
    out += QLatin1Char('/') + database;
    if (socket)
        out += QStringLiteral("?host=") + host;
    return out;
}

bool isServerAddress(const QString &location)
{
    const QString trimmed = location.trimmed();
    for (const QString &scheme : kSchemes)
        if (trimmed.startsWith(scheme + QLatin1String("://"), Qt::CaseInsensitive))
            return true;
    return false;
}

std::optional<ServerAddress> parseServerAddress(const QString &location, QString *error)
{
    auto refuse = [&](const QString &why) -> std::optional<ServerAddress> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!isServerAddress(location))
        return refuse(QStringLiteral("not a PostgreSQL address"));
    // Strict mode rejects a malformed address instead of letting QUrl repair it into a different
    // one.
    const QUrl url(location.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return refuse(QStringLiteral("malformed PostgreSQL address: %1").arg(url.errorString()));
    // The address lives in aliases.ini, readable by every workstation user.
    if (!url.password().isEmpty())
        return refuse(QStringLiteral("a PostgreSQL address must not hold a password: "
                                     "put it in %1")
                          .arg(credentialsFile()));
    ServerAddress a;
    a.user = url.userName();
    // The path keeps its leading slash, so "/vet" gives "vet"; "/" leaves nothing and "/a/b"
    // leaves "a/b", both refused below.
    a.database = url.path().mid(1);
    if (a.database.isEmpty() || a.database.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("PostgreSQL address without a database name"));
    const QUrlQuery query(url);
    // Values are decoded first, so a folder written as "%2Frun%2Fpg" passes the absolute path test
    // below.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key != QLatin1String("host"))
            return refuse(QStringLiteral("unknown option %1 in a PostgreSQL address").arg(key));
        a.host = value;
    }
    if (!a.host.isEmpty()) {
        if (!QDir::isAbsolutePath(a.host) || !url.host().isEmpty())
            return refuse(QStringLiteral("the host option of a PostgreSQL address names the "
                                         "socket's folder, alone"));
        a.socket = true;
        a.host = QDir::cleanPath(a.host);
    } else {
        a.host = url.host();
        if (a.host.isEmpty())
            return refuse(QStringLiteral("PostgreSQL address without a host"));
    }
    a.port = url.port(kPostgresDefaultPort);
    return a;
}

QString credentialsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("equorix/pgpass"));
}

// The first matching entry wins, so specific entries must stand above those with "*".
std::optional<Credentials> credentialsFor(const ServerAddress &address, QString *error)
{
    Credentials found{address.user.isEmpty() ? systemUser() : address.user, QString()};
    const QString path = credentialsFile();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return found;
    // Mode 0640 leaves 040 under the mask and is refused, while 0600 leaves 0. The owner is
    // compared too, since another owner could read the file whatever the group and other bits say.
    if ((st.st_mode & kOthersAccessMask) != 0 || st.st_uid != geteuid()) {
        if (error)
            *error = QStringLiteral("%1 may be read by others than its owner: "
                                    "chmod 600 it before it is used")
                         .arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    constexpr int kFieldCount = 5; // host, port, database, user, password
    const QString port = QString::number(address.port);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = splitEntry(line);
        // A line with too few or too many fields, such as one with an unescaped ":" in its
        // password, is passed over without an error.
        if (f.size() != kFieldCount)
            continue;
        // The port is compared as text. Without a user in the address the entry's user is not
        // tested, so the first entry for the host, port and database decides who logs in.
        if (matches(f[0], address.host) && matches(f[1], port) && matches(f[2], address.database)
            && (address.user.isEmpty() || matches(f[3], address.user))) {
            // "*" is a pattern and no login name, so the system user set at the start stays.
            if (address.user.isEmpty() && f[3] != QLatin1String("*"))
                found.user = f[3];
            found.password = f[4];
            return found;
        }
    }
    return found;
}

// Must run before db is opened, as the settings take effect on opening. The credentials are
// fetched first, so a refusal leaves db unchanged. A socket's folder goes in as the host name:
// libpq takes a host that starts with "/" as a socket directory.
bool configureServerConnection(QSqlDatabase &db, const ServerAddress &address, QString *error)
{
    const auto credentials = credentialsFor(address, error);
    if (!credentials)
        return false;
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(credentials->user);
    db.setPassword(credentials->password);
    return true;
}

} // namespace vt::storage

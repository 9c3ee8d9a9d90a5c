// A database on a PostgreSQL server, as an alias names it instead of a data folder.
//
// Forms of the address (the value of an alias in aliases.ini):
//   postgresql://host[:port]/dbname              TCP, port 5432 by default
//   postgresql://user@host[:port]/dbname         the same, as that server user
//   postgresql:///dbname?host=/path/to/socket    the server's Unix socket in that folder
// "postgres://" is taken as well. An address never carries a password: the password of
// (host, port, database, user) comes from the per-user credentials file (credentialsFile),
// one entry a line, "host:port:dbname:user:password", where "*" matches any value, ":" and
// "\" inside a value are written "\:" and "\\", and lines starting with "#" are comments;
// the host of a socket address is its folder. The file must be readable by its owner only.
// Without a user in the address, the user is the credentials entry's, else the system
// user's name. Neither the password nor the file's content is ever logged.
#pragma once

#include <QString>

#include <optional>

class QSqlDatabase;

namespace vt::storage {

// Default TCP port of a PostgreSQL server.
inline constexpr int kPostgresDefaultPort = 5432;

struct ServerAddress
{
    QString host;         // host name, or the socket's folder
    int port = kPostgresDefaultPort;
    QString database;
    QString user;         // empty: from the credentials file or the system user
    bool socket = false;  // host is the folder of a Unix socket

    // The address as an alias writes it (never with a password).
    QString text() const;
};

// True when location names a server database rather than a data folder.
bool isServerAddress(const QString &location);

// The address in location, or nothing with the reason in *error when it is malformed or
// carries a password.
std::optional<ServerAddress> parseServerAddress(const QString &location, QString *error);

// The per-user credentials file: $XDG_CONFIG_HOME/equorix/pgpass (~/.config/equorix/pgpass).
QString credentialsFile();

struct Credentials
{
    QString user;
    QString password; // empty: none (the server trusts the user, e.g. on its socket)
};

// The user and password for address from the credentials file. A missing file or no
// matching entry gives the address's (or the system's) user and no password. Returns
// nothing, with the reason in *error, when the file is readable by others than its owner
// or cannot be read.
std::optional<Credentials> credentialsFor(const ServerAddress &address, QString *error);

// Sets host, port, database, user and password of a QPSQL connection db for address.
// Returns false with the reason in *error (credentials refused).
bool configureServerConnection(QSqlDatabase &db, const ServerAddress &address, QString *error);

} // namespace vt::storage

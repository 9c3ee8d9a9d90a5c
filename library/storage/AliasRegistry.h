// The alias registry: which data folder a database name ("EQUORIX") stands for.
//
// It is the file "aliases.ini" in the application folder:
//   [Aliases]
//   EQUORIX=/srv/equorix/data
// An entry may name a database on a PostgreSQL server instead of a folder (ServerAddress.h):
//   EQUORIX=postgresql://db.practice.lan/equorix
// Names are matched without regard to case. A relative folder is taken relative to the
// application folder. "Creating the alias" writes the entry; the rest of the file is kept.
#pragma once

#include <QString>

#include <optional>

namespace vt::storage {

inline constexpr char kAliasFileName[] = "aliases.ini";

class AliasRegistry
{
public:
    explicit AliasRegistry(const QString &appFolder);

    // Folder registered for name (absolute, without trailing separator), or the server
    // address as written, or nothing when the name is not registered or has an empty
    // folder.
    std::optional<QString> folder(const QString &name) const;

    // Registers (or moves) name onto folder or a server address; false when the file cannot
    // be written, the name is not a valid key or the address is malformed or holds a
    // password.
    bool setFolder(const QString &name, const QString &folder);

    // Removes the entry; true when there is no entry afterwards.
    bool remove(const QString &name);

    QString filePath() const;

private:
    QString m_appFolder;
};

} // namespace vt::storage

/*
 * Looks up, writes and blanks the entries that map a database name to a data folder or a server
 * address. Every operation builds its own IniFile, so the object keeps nothing but the application
 * folder between calls, and a change counts as made only when save succeeds.
 */
#include "AliasRegistry.h"

#include "IniFile.h"
#include "ServerAddress.h"

#include <QDir>

namespace vt::storage {

namespace {

const QString kSection = QStringLiteral("Aliases");

} // namespace

AliasRegistry::AliasRegistry(const QString &appFolder) : m_appFolder(appFolder) {}

QString AliasRegistry::filePath() const
{
    return platform::IniFile(m_appFolder, QLatin1String(kAliasFileName)).path();
}

std::optional<QString> AliasRegistry::folder(const QString &name) const
{
    const platform::IniFile ini(m_appFolder, QLatin1String(kAliasFileName));
    const QString value = ini.value(kSection, name.trimmed()).trimmed();
    if (name.trimmed().isEmpty() || value.isEmpty())
        return std::nullopt;
    // Returned before the path handling below, which would take the address for a relative folder
    // name.
    if (isServerAddress(value))
        return value;
    return QDir::cleanPath(QDir(m_appFolder).absoluteFilePath(value));
}

bool AliasRegistry::setFolder(const QString &name, const QString &folder)
{
    QString value;
    if (isServerAddress(folder)) {
        // Kept as the user wrote it, once it is known to hold no password.
        if (!parseServerAddress(folder, nullptr))
            return false;
        value = folder.trimmed();
    } else {
        // A relative folder is resolved here against the process's current directory, so the entry
        // written is absolute and folder() does not rebase it.
        value = QDir::cleanPath(QDir(folder).absolutePath());
    }
    platform::IniFile ini(m_appFolder, QLatin1String(kAliasFileName));
    if (!ini.setValue(kSection, name.trimmed(), value))
        return false;
    return ini.save();
}

bool AliasRegistry::remove(const QString &name)
{
    platform::IniFile ini(m_appFolder, QLatin1String(kAliasFileName));
    if (!ini.contains(kSection, name.trimmed()))
        return true;
    // An empty value counts as no entry; IniFile keeps the line but folder() ignores it.
    if (!ini.setValue(kSection, name.trimmed(), QString()))
        return false;
    return ini.save();
}

} // namespace vt::storage

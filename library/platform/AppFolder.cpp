/*
 * Resolves file paths from the environment and from the running program's location, trying the
 * sources in a fixed order. appFile() joins applicationFolder() and findFileNoCase(), and
 * applicationFolder() itself uses findFileNoCase() to probe for its marker file. Nothing is
 * cached, so each call reads the environment again.
 */
#include "AppFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vt::platform {

QString executablePath()
{
    // /proc/self/exe names the program even before a Qt application object exists,
    // which is when the library is loaded.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalFilePath();
    return {};
}

QString findFileNoCase(const QString &dir, const QString &name)
{
    const QDir folder(dir);
    if (folder.exists(name))
        return folder.filePath(name);
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    // Nothing matched, so the result is a path that does not exist, spelled as asked; callers can
    // use it to create the file.
    return folder.filePath(name);
}

QString applicationFolder()
{
    QString folder;
    const QString home = qEnvironmentVariable("EQUORIX_HOME");
    if (!home.isEmpty()) {
        folder = home;
    } else {
        const QString exe = executablePath();
        const QString exeDir = exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
        // findFileNoCase() returns a path even without a match, so the existence test is what
        // decides here.
        if (!exeDir.isEmpty() && QFileInfo::exists(findFileNoCase(exeDir, "VELTRA.INI"))) {
            folder = exeDir;
        } else {
            QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
            if (dataHome.isEmpty())
                dataHome = QDir::homePath() + QStringLiteral("/.local/share");
            folder = dataHome + QStringLiteral("/equorix");
        }
    }
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString appFile(const QString &name)
{
    return findFileNoCase(applicationFolder(), name);
}

} // namespace vt::platform

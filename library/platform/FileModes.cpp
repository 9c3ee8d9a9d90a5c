/*
 * Creates and opens files and folders through POSIX calls, because the permission bits must be
 * given at the moment of creation. One process-wide atomic holds the sharing choice;
 * openDataFile(), createDataFile() and makeDataFolder() read it at each call and turn it into mode
 * bits. A change therefore affects later calls only, and setFileSharing() has to run before the
 * first file is made.
 */
#include "FileModes.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt::platform {

namespace {

constexpr unsigned kOwnerFileMode = 0600;
constexpr unsigned kGroupFileMode = 0660;
constexpr unsigned kOwnerFolderMode = 0700;
constexpr unsigned kGroupFolderMode = 0770;

// A function-local static is initialised on first use, so the value is ready even for code that
// runs during static initialisation.
std::atomic<FileSharing> &sharing()
{
    static std::atomic<FileSharing> value{FileSharing::Owner};
    return value;
}

} // namespace

unsigned fileModeFor(FileSharing s)
{
    return s == FileSharing::Group ? kGroupFileMode : kOwnerFileMode;
}

unsigned folderModeFor(FileSharing s)
{
    return s == FileSharing::Group ? kGroupFolderMode : kOwnerFolderMode;
}

void setFileSharing(FileSharing s)
{
    sharing() = s;
}

FileSharing fileSharing()
{
    return sharing().load();
}

FileSharing fileSharingIn(const QString &folder)
{
    const IniFile ini(folder, QStringLiteral("VELTRA.INI"));
    // A missing file or key, or a text such as "yes" that does not start with a number, gives
    // Owner, the narrower choice.
    return ini.boolValue(QStringLiteral("Storage"), QStringLiteral("GroupShared"), false)
               ? FileSharing::Group
               : FileSharing::Owner;
}

bool openDataFile(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *error)
{
    const auto wanted = static_cast<mode_t>(fileModeFor(fileSharing()));
    int flags = O_WRONLY | O_CLOEXEC;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    const QByteArray name = QFile::encodeName(path);
    // Reads errno, so it must run directly after the failing call, before another call can change
    // it.
    auto failed = [&] {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    int fd = -1;
    bool created = false;
    // O_EXCL makes success mean that this call created the file. EEXIST falls through to the plain
    // open below, unless NewOnly asked for a new file.
    if (!(mode & QIODevice::ExistingOnly)) {
        // Created here with its final mode: the umask can only narrow it, and fchmod
        // below makes it exact.
        fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, wanted);
        created = fd >= 0;
        if (fd < 0 && (errno != EEXIST || (mode & QIODevice::NewOnly)))
            return failed();
    }
    if (fd < 0)
        fd = ::open(name.constData(), flags);
    if (fd < 0)
        return failed();
    // A truncated file starts anew; a file of another owner keeps its mode.
    if (created || (mode & QIODevice::Truncate))
        ::fchmod(fd, wanted);
    file.setFileName(path);
    QIODevice::OpenMode qtMode = QIODevice::WriteOnly;
    if (mode & QIODevice::Append)
        qtMode |= QIODevice::Append;
    // On success file owns the descriptor and closes it; on failure it is still ours to close.
    if (!file.open(fd, qtMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool createDataFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const auto wanted = static_cast<mode_t>(fileModeFor(fileSharing()));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, wanted);
    if (fd < 0)
        return errno == EEXIST;
    ::fchmod(fd, wanted);
    ::close(fd);
    return true;
}

bool makeDataFolder(const QString &path)
{
    const QString absolute = QDir(path).absolutePath();
    if (QFileInfo(absolute).isDir())
        return true;
    // Parents are made first, by recursion; it ends at an existing folder or at the root, whose
    // parent is itself.
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !makeDataFolder(parent))
        return false;
    const auto wanted = static_cast<mode_t>(folderModeFor(fileSharing()));
    const QByteArray name = QFile::encodeName(absolute);
    // EEXIST can mean that another process made the folder since the check above, which counts as
    // success if it is a folder. After a successful mkdir, chmod undoes the umask: 0770 under
    // umask 022 would otherwise stay 0750.
    if (::mkdir(name.constData(), wanted) != 0)
        return errno == EEXIST && QFileInfo(absolute).isDir();
    ::chmod(name.constData(), wanted);
    return true;
}

} // namespace vt::platform

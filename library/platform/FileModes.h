// Permissions of the patient data and logs that this system creates.
//
// Databases (with the journal files the engine adds beside them), logs, sensor logs and
// recovery files are created readable and writable by their owner only (0600), or also by
// the owner's group (0660) when a practice shares them with a group ("[Storage]
// GroupShared=1" of VELTRA.INI). Folders made for them get 0700 or 0770. The modes are
// exact whatever the umask, and a file is never open with wider rights in between: it is
// created with its final mode.
//
// The sharing is a process-wide choice: the library sets it from its VELTRA.INI when it is
// loaded and at VTInit, the database tool from the VELTRA.INI of its application folder.
// Until then it is Owner.
#pragma once

#include <QFile>
#include <QString>

namespace vt::platform {

enum class FileSharing { Owner, Group };

// Mode bits of files and folders for a sharing.
unsigned fileModeFor(FileSharing sharing);   // 0600 or 0660
unsigned folderModeFor(FileSharing sharing); // 0700 or 0770

void setFileSharing(FileSharing sharing);
FileSharing fileSharing();

// The sharing asked for by VELTRA.INI in folder ([Storage] GroupShared, default 0).
FileSharing fileSharingIn(const QString &folder);

// Opens path for writing with file. mode holds WriteOnly and may add Truncate, Append,
// NewOnly or ExistingOnly. A file that does not exist is created with fileModeFor(
// fileSharing()); a truncated one gets that mode too (it starts anew). False, with the
// system's reason in *error, on failure.
bool openDataFile(QFile &file, const QString &path, QIODevice::OpenMode mode,
                  QString *error = nullptr);

// Creates an empty file at path with the data mode unless something exists there already.
// True when the file exists afterwards (created now or before).
bool createDataFile(const QString &path);

// Creates the folder path (and missing parents) with folderModeFor(fileSharing()) for the
// folders it creates. True when it exists afterwards.
bool makeDataFolder(const QString &path);

} // namespace vt::platform

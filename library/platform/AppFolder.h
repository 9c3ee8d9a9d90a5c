// Locating the application folder and files in it.
//
// The application folder holds VELTRA.INI, Equorix.INI, the logs, DATA/, Documents/,
// link/, plugins/ and devices/. It is $EQUORIX_HOME when set, else the folder of the
// running executable when that folder holds VELTRA.INI (in any case), else
// $XDG_DATA_HOME/equorix (~/.local/share/equorix).
#pragma once

#include <QString>

namespace vt::platform {

// Path of the running executable (not of a library), empty when unknown.
QString executablePath();

// The application folder as an absolute path without trailing separator. The folder is
// created when it does not exist yet.
QString applicationFolder();

// Looks for a file or folder called name in dir, ignoring the case of the name, because
// installations copied from other systems spell the same file in several cases. Returns
// the path of the existing entry (an exact match first), or dir/name when none exists.
QString findFileNoCase(const QString &dir, const QString &name);

// Same as findFileNoCase in the application folder.
QString appFile(const QString &name);

} // namespace vt::platform

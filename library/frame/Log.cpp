/*
 * Holds only the log's path and reopens the file for each line, so no handle stays open between
 * writes. One mutex covers both the path and the file access, and lines go out as UTF-8 ending in
 * CR LF.
 */
#include "Log.h"

#include "FileModes.h"
#include "LibraryState.h"

#include <QFile>

namespace vt {

void Log::open(const QString &path, const QString &firstLine)
{
    std::lock_guard lock(m_mutex);
    // Kept even when opening fails; write looks for the file again on each line.
    m_path = path;
    QFile file;
    if (platform::openDataFile(file, m_path, QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(firstLine.toUtf8() + "\r\n");
}

void Log::write(const QString &line)
{
    std::lock_guard lock(m_mutex);
    if (m_path.isEmpty() || !QFile::exists(m_path))
        return;
    QFile file(m_path);
    // Append only: opening with Append would recreate a file deleted in between.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        file.write(line.toUtf8() + "\r\n");
}

QString Log::path() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

Log &log()
{
    return state().log;
}

void logLine(const QString &line)
{
    state().log.write(line);
}

} // namespace vt

// The library log "_veltra.log" in the application folder.
//
// Created anew (truncated) at library load with its first line; every later entry is one
// line appended without time stamp, and only while the file exists: deleting the file
// switches logging off until the next load. The file gets the data mode (0600, or 0660 for
// a practice group: FileModes.h). Safe to call from any thread.
#pragma once

#include <QString>
#include <mutex>

namespace vt {

class Log
{
public:
    // Creates (or truncates) the file at path with the data mode and writes firstLine.
    void open(const QString &path, const QString &firstLine);

    // Appends one line when the file still exists; does nothing otherwise.
    void write(const QString &line);

    QString path() const;

private:
    mutable std::mutex m_mutex;
    QString m_path;
};

// The library's log (owned by the library state).
Log &log();

// Shorthand for log().write(line).
void logLine(const QString &line);

} // namespace vt

// Helpers shared by the test programs.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vt::test {

// A fresh, empty application folder for one test; EQUORIX_HOME points at it while the
// object lives.
class TempAppFolder
{
public:
    TempAppFolder();
    ~TempAppFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes text into a file of the folder (creating sub-folders); returns its path.
    QString write(const QString &name, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
};

// Reads a whole file; empty when it does not exist.
QByteArray readFile(const QString &path);

// Path of a file in tests/data.
QString testData(const QString &relative);

} // namespace vt::test

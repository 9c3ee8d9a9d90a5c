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

// Address of the test run's PostgreSQL server (VT_TEST_POSTGRES, set for the tests labelled
// postgres, whose server tools/pg-test-server.sh starts), or empty: the test runs on
// SQLite alone.
QString testServer();

// A fresh, empty database on the test server for one test, dropped (connections and all)
// when the object goes. address() is empty, with the reason in error(), when the server
// cannot make it.
class TempServerDatabase
{
public:
    TempServerDatabase();
    ~TempServerDatabase();
    TempServerDatabase(const TempServerDatabase &) = delete;
    TempServerDatabase &operator=(const TempServerDatabase &) = delete;
    QString address() const { return m_address; }
    QString error() const { return m_error; }

private:
    QString m_name;
    QString m_address;
    QString m_error;
};

// Reads a whole file; empty when it does not exist.
QByteArray readFile(const QString &path);

// Path of a file in tests/data.
QString testData(const QString &relative);

} // namespace vt::test

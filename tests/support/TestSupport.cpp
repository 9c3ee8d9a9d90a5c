/*
 * Gives tests throwaway surroundings: an application folder that EQUORIX_HOME points at, and a
 * PostgreSQL database, each undone by its object's destructor. EQUORIX_HOME belongs to the whole
 * process, so overlapping folders must end in reverse order of creation for the right value to
 * come back.
 */
#include "TestSupport.h"

#include "Database.h"
#include "ServerAddress.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vt::test {

TempAppFolder::TempAppFolder()
    : m_previousHome(qgetenv("EQUORIX_HOME"))
{
    qputenv("EQUORIX_HOME", m_dir.path().toUtf8());
}

TempAppFolder::~TempAppFolder()
{
    qputenv("EQUORIX_HOME", m_previousHome);
}

QString TempAppFolder::write(const QString &name, const QByteArray &content) const
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    // The path comes back even when the file could not be opened.
    return path;
}

QString testServer()
{
    return qEnvironmentVariable("VT_TEST_POSTGRES");
}

namespace {

// Runs one statement on the test server's maintenance database.
bool onServer(const QString &sql, QString *error)
{
    // Connects to the server's own database, since PostgreSQL cannot drop the database a
    // connection is using.
    storage::Connection c;
    if (!c.open(testServer(), false, error))
        return false;
    try {
        c.exec(sql);
        return true;
    } catch (const storage::StorageError &e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
}

} // namespace

TempServerDatabase::TempServerDatabase()
{
    static int counter = 0;
    const auto server = storage::parseServerAddress(testServer(), &m_error);
    if (!server)
        return;
    // Process id and counter keep names apart: the second database of process 4711 is
    // vt_test_4711_2.
    m_name = QStringLiteral("vt_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // A database left by an earlier run killed half-way goes first.
    if (!onServer(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name), &m_error)
        || !onServer(QStringLiteral("CREATE DATABASE %1").arg(m_name), &m_error))
        return;
    storage::ServerAddress a = *server;
    a.database = m_name;
    // Set last, so a non-empty address means the database was created; the destructor relies on
    // this.
    m_address = a.text();
}

TempServerDatabase::~TempServerDatabase()
{
    QString error;
    if (!m_address.isEmpty())
        onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name), &error);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file gives the same result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString testData(const QString &relative)
{
    return QDir(qEnvironmentVariable("VT_TEST_DATA_DIR", QStringLiteral(VT_TEST_DATA_DIR_DEFAULT)))
        .filePath(relative);
}

} // namespace vt::test

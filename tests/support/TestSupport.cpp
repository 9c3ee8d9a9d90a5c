#include "TestSupport.h"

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
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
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

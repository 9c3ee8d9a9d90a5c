#include "InstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace practice {

namespace {

// Answer time of a running program's server; it answers from its event loop at once.
constexpr int kConnectTimeoutMs = 1000;
constexpr int kCommandTimeoutMs = 1000;
constexpr qint64 kMaxCommandBytes = 64;

QString serverPath(const QString &folder, const QString &program)
{
    return folder + QLatin1Char('/') + program;
}

} // namespace

InstanceGuard::InstanceGuard(const QString &program, const QString &folder)
    : m_program(program)
    , m_folder(folder)
    , m_lock(folder + QLatin1Char('/') + program + QStringLiteral(".lock"))
{
    // A lock is stale only when its process is gone, never after a time.
    m_lock.setStaleLockTime(0);
}

InstanceGuard::~InstanceGuard()
{
    if (m_server)
        m_server->close();
    if (m_held)
        m_lock.unlock();
}

QString InstanceGuard::defaultFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QString folder = runtime + QStringLiteral("/equorix");
    if (QDir().mkpath(folder)) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

bool InstanceGuard::acquire()
{
    QDir().mkpath(m_folder);
    if (!m_lock.tryLock(0)) {
        // Another instance runs: it comes to the front, this one ends.
        QLocalSocket socket;
        socket.connectToServer(serverPath(m_folder, m_program));
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            socket.write(QByteArray(kActivateCommand) + '\n');
            socket.waitForBytesWritten(kCommandTimeoutMs);
            socket.disconnectFromServer();
        }
        return false;
    }
    m_held = true;
    // A socket file left by a crashed instance would refuse the listen.
    const QString path = serverPath(m_folder, m_program);
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(path)) {
        connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceGuard::readCommand);
    } else {
        // The lock still guards this instance; only the "is it running" question fails.
        qWarning("%s: local server not started: %s", qPrintable(m_program),
                 qPrintable(m_server->errorString()));
    }
    return true;
}

void InstanceGuard::readCommand()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // A peer that never ends its line is dropped.
                if (socket->bytesAvailable() > kMaxCommandBytes)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxCommandBytes).trimmed();
            if (line == kActivateCommand)
                Q_EMIT activateRequested();
            socket->disconnectFromServer();
        });
    }
}

bool InstanceGuard::isRunning(const QString &program, const QString &folder)
{
    QLocalSocket socket;
    socket.connectToServer(serverPath(folder, program));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

} // namespace practice

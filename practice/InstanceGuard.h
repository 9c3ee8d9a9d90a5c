// The single-instance guard of a program of the suite and the question "is that other
// program running".
//
// Each running program holds a lock file "<program>.lock" and listens on a local server
// "<program>" in one folder per user session (the runtime folder, "<runtime>/equorix"): a
// second start of the same program finds the lock taken, and any program finds another one
// running by connecting to its server. A program that crashed leaves a lock that the next
// start takes over (the lock names a process that no longer exists) and a socket file that
// accepts no connection.
//
// Ownership: the guard owns its lock and server for its whole life; destroying it releases
// both.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace practice {

// Names of the programs' servers: the clinical program, the training program, and the other
// programs of the maker that use the plates.
inline constexpr char kEquoraServer[] = "Equora";
inline constexpr char kLudoraServer[] = "Ludora";
inline constexpr char kPedoraServer[] = "pedora";
inline constexpr char kMoltaServer[] = "Molta";

// Line sent to a running instance by a second start: bring the window to the front.
inline constexpr char kActivateCommand[] = "activate";

class InstanceGuard : public QObject
{
    Q_OBJECT

public:
    // folder: where the locks and servers live; the session's runtime folder by default.
    explicit InstanceGuard(const QString &program, const QString &folder = defaultFolder());
    ~InstanceGuard() override;

    // "<runtime folder>/equorix", created (owner only) when missing.
    static QString defaultFolder();

    // Takes the program's lock and starts its server. False when another instance holds
    // the lock (that instance is then asked to come to the front).
    bool acquire();
    bool held() const { return m_held; }

    // True when program's server accepts a connection.
    static bool isRunning(const QString &program, const QString &folder = defaultFolder());

Q_SIGNALS:
    // A second start asked this instance to come to the front.
    void activateRequested();

private:
    void readCommand();

    QString m_program;
    QString m_folder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_held = false;
};

} // namespace practice

#include "platform/linux/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace
{

const QByteArray kShowRequest = QByteArrayLiteral("show\n");

} // namespace

SingleInstance::SingleInstance(QString lockPath, QString socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_lock(lockPath)
{
    // A lock is stale only when its process is gone, never because it is old.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultLockPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Quorvel/kelvo.lock"));
}

QString SingleInstance::defaultSocketPath()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("kelvo-%1.socket").arg(::getuid()));
}

bool SingleInstance::takeLock()
{
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    return m_lock.tryLock(0);
}

SingleInstance::Role SingleInstance::claim()
{
    if (takeLock()) {
        // The lock is ours, so a socket file left behind is from a run that crashed.
        QLocalServer::removeServer(m_socketPath);
        listen();
        return Role::Primary;
    }
    if (m_lock.error() == QLockFile::LockFailedError) {
        askRunningInstanceToShow();
        return Role::Secondary;
    }
    // No lock can be made here at all. Another instance that got this far listens on
    // the socket; if none answers, this one is alone and runs without the lock.
    m_lockFailure = QStringLiteral("The lock file “%1” couldn’t be created.")
                        .arg(QDir::toNativeSeparators(m_lock.fileName()));
    if (askRunningInstanceToShow())
        return Role::Secondary;
    QLocalServer::removeServer(m_socketPath);
    listen();
    return Role::Unlocked;
}

bool SingleInstance::askRunningInstanceToShow()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath, QIODevice::WriteOnly);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kShowRequest);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    m_server->listen(m_socketPath); // without a socket a relaunch still exits; nothing else breaks
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < kShowRequest.size())
                return;
            // Only the one fixed request counts; anything longer or different is dropped.
            const QByteArray data = socket->read(kShowRequest.size() + 1);
            if (data == kShowRequest)
                emit activationRequested();
            socket->disconnectFromServer();
        });
    }
}

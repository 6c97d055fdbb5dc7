// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "platform/owner_only.h"

namespace
{

// Both requests are five bytes: the listener reads one request of that length.
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");
const QByteArray kPresenceRequest = QByteArrayLiteral("here?");
const QByteArray kPresentAnswer = QByteArrayLiteral("here\n");
// Between tries to reach a socket that is not there yet.
constexpr int kConnectRetryMs = 50;

// The other end of a connected local socket runs as this user (SO_PEERCRED): neither
// side talks to a process of someone else's that took the socket's place.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(
    QString lockPath, QString socketPath, std::chrono::milliseconds answerWait, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_answerWait(answerWait)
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
    // Without a runtime folder of the user's alone (startx, su, some remote sessions), a
    // private folder in the user's cache: a shared one such as /tmp lets another user
    // take the name first.
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!OwnerOnly::isPrivateFolder(dir)) {
        dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                  .filePath(QStringLiteral("Quorvel"));
    }
    return QDir(dir).filePath(QStringLiteral("kelvo-%1.socket").arg(::getuid()));
}

Result<void> SingleInstance::takeLock()
{
    if (m_lock.isLocked())
        return m_locked = {};
    // The lock's folder is the data folder: it and the lock (process, host and boot ids)
    // are the user's alone, whatever the umask.
    const QString folder = QFileInfo(m_lock.fileName()).absolutePath();
    if (const Result<void> made = OwnerOnly::makeFolder(folder); !made.ok())
        return m_locked = made;
    OwnerOnly::narrow(folder);
    const OwnerOnly::CreationScope ownerOnly;
    if (m_lock.tryLock(0))
        return m_locked = {};
    const QString file = QDir::toNativeSeparators(m_lock.fileName());
    if (m_lock.error() == QLockFile::LockFailedError)
        return m_locked = Failure::service(QStringLiteral("Another Kelvo holds the lock file "
                                                          "“%1”.")
                                               .arg(file));
    return m_locked
        = Failure::fileSystem(QStringLiteral("The lock file “%1” couldn’t be created.").arg(file));
}

SingleInstance::Role SingleInstance::claim(Ask ask)
{
    if (takeLock().ok()) {
        // The lock is ours, so a socket file left behind is from a run that crashed.
        QLocalServer::removeServer(m_socketPath);
        listen();
        return Role::Primary;
    }
    // Held by another instance, or no lock can be made here at all: then another
    // instance that got this far listens on the socket, and if none answers, this one
    // is alone and runs without the lock.
    const bool held = m_lock.error() == QLockFile::LockFailedError;
    switch (askRunningInstance(ask, held)) {
    case Answer::answered:
        return Role::Secondary;
    case Answer::none:
        return Role::NotAnswering;
    case Answer::noInstance:
        if (held)
            return Role::Unreachable;
        break;
    }
    QLocalServer::removeServer(m_socketPath);
    listen();
    return Role::Unlocked;
}

qint64 SingleInstance::lockHolder() const
{
    qint64 pid = 0;
    QString host, application;
    return m_lock.getLockInfo(&pid, &host, &application) && pid > 0 ? pid : 0;
}

QString SingleInstance::notAnsweringText() const
{
    const qint64 pid = lockHolder();
    return pid
        ? QStringLiteral("Kelvo is already running (process %1) but is not answering.").arg(pid)
        : QStringLiteral("Kelvo is already running but is not answering.");
}

QString SingleInstance::unreachableText() const
{
    const qint64 pid = lockHolder();
    return pid ? QStringLiteral("Another Kelvo (process %1) uses this data and can’t be reached "
                                "from here.")
                     .arg(pid)
               : QStringLiteral("Another Kelvo uses this data and can’t be reached from here.");
}

SingleInstance::Answer SingleInstance::askRunningInstance(Ask ask, bool waitForSocket)
{
    // One deadline for reaching the instance and hearing back: a stopped process still
    // accepts the connection (the system queues it), only its answer tells it is alive.
    const QDeadlineTimer deadline(m_answerWait);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_socketPath, QIODevice::ReadWrite);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            if (peerIsThisUser(socket))
                break;
            // Someone else's listener is no instance of this user's: it hears nothing.
            socket.abort();
            return Answer::noInstance;
        }
        // The instance holding the lock may not be listening yet.
        if (!waitForSocket || deadline.remainingTime() <= kConnectRetryMs)
            return Answer::noInstance;
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(ask == Ask::show ? kShowRequest : kPresenceRequest);
    const QByteArray expected = ask == Ask::show ? kShownAnswer : kPresentAnswer;
    QByteArray answer;
    while (answer.size() < expected.size() && deadline.remainingTime() > 0
        && (socket.bytesAvailable() > 0
            || socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))))
        answer += socket.read(expected.size() - answer.size());
    socket.abort();
    return answer == expected ? Answer::answered : Answer::none;
}

void SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    // Without its socket this instance runs all the same; a later launch then says it
    // cannot reach it.
    const QString folder = QFileInfo(m_socketPath).absolutePath();
    m_listening = OwnerOnly::makePrivateFolder(folder);
    if (m_listening.ok() && !m_server->listen(m_socketPath)) {
        m_listening = Failure::service(
            QStringLiteral("Kelvo couldn’t listen on “%1”: %2")
                .arg(QDir::toNativeSeparators(m_socketPath), m_server->errorString()));
    }
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < kShowRequest.size())
                return;
            // Only the two fixed requests count; anything longer or different is dropped.
            const QByteArray data = socket->read(kShowRequest.size() + 1);
            if (data == kShowRequest) {
                emit activationRequested();
                socket->write(kShownAnswer);
            } else if (data == kPresenceRequest) {
                socket->write(kPresentAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}

#include "platform/linux/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace
{

const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShownAnswer = QByteArrayLiteral("shown\n");
// Between tries to reach a socket that is not there yet.
constexpr int kConnectRetryMs = 50;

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
        return askRunningInstanceToShow(true) == Answer::shown ? Role::Secondary
                                                               : Role::NotAnswering;
    }
    // No lock can be made here at all. Another instance that got this far listens on
    // the socket; if none answers, this one is alone and runs without the lock.
    m_lockFailure = QStringLiteral("The lock file “%1” couldn’t be created.")
                        .arg(QDir::toNativeSeparators(m_lock.fileName()));
    switch (askRunningInstanceToShow(false)) {
    case Answer::shown:
        return Role::Secondary;
    case Answer::none:
        return Role::NotAnswering;
    case Answer::noInstance:
        break;
    }
    QLocalServer::removeServer(m_socketPath);
    listen();
    return Role::Unlocked;
}

QString SingleInstance::notAnsweringText() const
{
    qint64 pid = 0;
    QString host, application;
    if (m_lock.getLockInfo(&pid, &host, &application) && pid > 0) {
        return QStringLiteral("Kelvo is already running (process %1) but is not answering.")
            .arg(pid);
    }
    return QStringLiteral("Kelvo is already running but is not answering.");
}

SingleInstance::Answer SingleInstance::askRunningInstanceToShow(bool waitForSocket)
{
    // One deadline for reaching the instance and hearing back: a stopped process still
    // accepts the connection (the system queues it), only its answer tells it is alive.
    const QDeadlineTimer deadline(m_answerWait);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_socketPath, QIODevice::ReadWrite);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        if (!waitForSocket)
            return Answer::noInstance;
        // The instance holding the lock may not be listening yet.
        if (deadline.remainingTime() <= kConnectRetryMs)
            return Answer::none;
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(kShowRequest);
    QByteArray answer;
    while (answer.size() < kShownAnswer.size() && deadline.remainingTime() > 0
        && (socket.bytesAvailable() > 0
            || socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))))
        answer += socket.read(kShownAnswer.size() - answer.size());
    socket.abort();
    return answer == kShownAnswer ? Answer::shown : Answer::none;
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
            if (data == kShowRequest) {
                emit activationRequested();
                socket->write(kShownAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}

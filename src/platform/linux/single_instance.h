#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running Kelvo per user: two instances would overwrite each other's document. The
// first launch holds a lock file beside the document and listens on a user-only local
// socket; a later launch finds the lock taken, asks the first one to show its window
// and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // Unlocked: the lock file cannot be created (e.g. a data folder the user cannot
    // write to) and no other instance answers; this one runs without the lock.
    enum class Role { Primary, Secondary, Unlocked };

    // `lockPath`: the lock file; `socketPath`: the full path of the local socket.
    SingleInstance(QString lockPath, QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening (Primary), or, when another instance holds it,
    // sends it the request to show its window (Secondary). Never blocks for long: the
    // request gives up after a second.
    Role claim();

    // Takes the lock file alone, before the application object exists, so that a launch
    // knows early that it is the one instance; claim() then keeps the lock it holds.
    bool takeLock();

    // Why the lock could not be taken, for the Unlocked role.
    QString lockFailure() const { return m_lockFailure; }

    // Default places: the lock beside the document, the socket in the runtime folder.
    static QString defaultLockPath();
    static QString defaultSocketPath();

signals:
    // Another launch asked this instance to bring its window back.
    void activationRequested();

private:
    void acceptConnections();
    bool askRunningInstanceToShow();
    void listen();

    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QString m_lockFailure;
};

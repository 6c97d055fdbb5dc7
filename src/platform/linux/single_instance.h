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
    enum class Role { Primary, Secondary };

    // `lockPath`: the lock file; `socketPath`: the full path of the local socket.
    SingleInstance(QString lockPath, QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening (Primary), or, when another instance holds it,
    // sends it the request to show its window (Secondary). Never blocks for long: the
    // request gives up after a second.
    Role claim();

    // Default places: the lock beside the document, the socket in the runtime folder.
    static QString defaultLockPath();
    static QString defaultSocketPath();

signals:
    // Another launch asked this instance to bring its window back.
    void activationRequested();

private:
    void acceptConnections();

    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

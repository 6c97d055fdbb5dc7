// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

#include "model/result.h"

class QLocalServer;

// One running Kelvo per user: two instances would overwrite each other's document. The
// first launch holds a lock file beside the document and listens on a user-only local
// socket in a private folder; a later launch finds the lock taken, asks the first one to
// show its window (or only whether it runs), waits for its answer and exits. Each side
// checks that the other runs as the same user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // Secondary: another instance runs and answered (and opens its window when asked
    // to). NotAnswering:
    // another instance holds the lock, took the connection but did not answer in time
    // (stopped, hung). Unreachable: another instance holds the lock but nothing of this
    // user's listens on this launch's socket (it runs with another runtime folder, or
    // on another host sharing the data folder). Unlocked: the lock file cannot be
    // created (e.g. a data folder the user cannot write to) and no other instance
    // answers; this one runs without the lock.
    enum class Role { Primary, Secondary, NotAnswering, Unreachable, Unlocked };
    // What a later launch asks of the running instance: to show its window, or only
    // whether it runs (a launch at login leaves the window as it is).
    enum class Ask { show, presence };

    // How long a later launch waits for the running one; it may be busy starting up or
    // saving a large document.
    static constexpr std::chrono::milliseconds kAnswerWait { 5000 };

    // `lockPath`: the lock file; `socketPath`: the full path of the local socket;
    // `answerWait`: how long a later launch waits for the running one to answer.
    SingleInstance(QString lockPath, QString socketPath,
        std::chrono::milliseconds answerWait = kAnswerWait, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening (Primary), or, when another instance holds it,
    // sends it `ask` and waits at most `answerWait` for its answer (Secondary, else
    // NotAnswering).
    Role claim(Ask ask = Ask::show);

    // Takes the lock file alone, before the application object exists, so that a launch
    // knows early that it is the one instance; claim() then keeps the lock it holds. Fails
    // with why not: its folder could not be made, another instance holds it, or it could
    // not be created.
    Result<void> takeLock();

    // Whether this instance holds the lock, once it tried; else why not (what the
    // Unlocked role says).
    const Result<void> &locked() const { return m_locked; }
    // What a launch says for the NotAnswering role, naming the process holding the lock.
    QString notAnsweringText() const;
    // What a launch says for the Unreachable role.
    QString unreachableText() const;
    // Whether this instance listens for later launches, once it tried; else why not.
    const Result<void> &listening() const { return m_listening; }

    // Default places: the lock beside the document; the socket in the runtime folder
    // when it is the user's alone, else in a private folder in the user's cache.
    static QString defaultLockPath();
    static QString defaultSocketPath();

signals:
    // Another launch asked this instance to bring its window back.
    void activationRequested();

private:
    enum class Answer { answered, none, noInstance };
    void acceptConnections();
    // `waitForSocket`: the lock is held, so the instance may not be listening yet.
    Answer askRunningInstance(Ask ask, bool waitForSocket);
    void listen();
    // The process holding the lock, 0 when unknown.
    qint64 lockHolder() const;

    QString m_socketPath;
    std::chrono::milliseconds m_answerWait;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    Result<void> m_locked;
    Result<void> m_listening;
};

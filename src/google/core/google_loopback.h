// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>

#include "google/core/google_calendar_error.h"
#include "google/core/google_loopback_request.h"
#include "google/core/loopback_peer.h"

class BrowserOpener;
class QTcpServer;
class QTcpSocket;

struct GoogleLoopbackLimits {
    int signInMs = 300'000;
    int connectionMs = 10'000; // until the request head is complete, then to take the reply
    int connections = 20; // open at once
    int unchecked = 64; // accepted, their owner still to be told
    qsizetype requestBytes = 8192;
};

// One browser sign-in: a one-shot HTTP listener on 127.0.0.1 at a port the system
// chooses (the loopback redirect of RFC 8252), the authorization page opened in the
// browser, and the redirect checked and answered. The caller hears exactly once,
// whichever of a valid redirect, a refusal, a failure, the timeout or `cancel()` comes
// first. Only a connection from this user is read: another local user could see the
// port and state in the browser's command line and answer first. Owners are told on a thread
// of the listener's own, a batch at a time, and a burst of connections is taken a few per turn
// of the event loop, so neither holds the window's thread; past the limit of connections
// waiting for their owner, a new one closes the oldest of them. Requests that are too big, too
// slow or of the wrong shape are closed or refused without ending the sign-in. Past the limit of
// connections open at once, a new one closes the oldest still waiting for its request, so idle
// peers cannot keep the browser's redirect out.
class GoogleLoopback : public QObject
{
    Q_OBJECT

public:
    using Limits = GoogleLoopbackLimits;
    using SignIn = GoogleLoopbackRequest::SignIn;
    using Done = std::function<void(Result<SignIn>)>;

    // `owner` tells who owns a connecting socket: only this user's are answered.
    GoogleLoopback(BrowserOpener &browser, QString authorizationHost, Limits limits = {},
        LoopbackPeers::Owner owner = LoopbackPeers::owner, QObject *parent = nullptr);
    ~GoogleLoopback() override;

    // Once per instance. `done` may run before this returns when the listener cannot open.
    void signIn(const QString &clientID, const QString &verifier, const QString &state, Done done);
    // Ends a waiting sign-in with a cancellation; nothing when none waits.
    void cancel();

    // The listener's port; 0 before it listens and after the end.
    quint16 port() const;
    bool waiting() const { return static_cast<bool>(m_pending); }

private:
    void ready(const QString &clientID, const QString &verifier);
    void receive();
    // Hands the connections waiting for their owner to the owner thread, unless a batch is
    // out there already.
    void checkOwners();
    // The owner thread's answer for the batch out there, in its order.
    void checked(const QList<bool> &fromThisUser);
    void admit(QTcpSocket *socket);
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &request);
    void finish(Result<SignIn> result);
    // Closes the oldest connection still waiting for its request; false when none waits.
    bool dropOldestWaiting();
    static void drop(QTcpSocket *socket);

    BrowserOpener &m_browser;
    QString m_authorizationHost;
    Limits m_limits;
    LoopbackPeers::Owner m_owner;
    QTcpServer *m_listener = nullptr;
    Done m_pending;
    QTimer m_timeout;
    QString m_redirect;
    QString m_expectedState;
    QList<QTcpSocket *> m_open; // accepted and not yet closed, oldest first
    QList<QTcpSocket *> m_unchecked; // accepted, their owner not yet asked, oldest first
    bool m_receiving = false; // a turn to take pending connections is queued
    QList<QPointer<QTcpSocket>> m_checking; // the batch on the owner thread, in its order
    // Last, so that it is gone (and has waited for its batch) before anything a batch uses.
    QThreadPool m_checks;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_loopback.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <optional>
#include <utility>

#include "google/core/google_oauth_rules.h"
#include "platform/browser_opener.h"

namespace
{
// Connections taken from the listener per turn of the event loop.
constexpr int kTakenPerTurn = 16;
} // namespace

GoogleLoopback::GoogleLoopback(BrowserOpener &browser, QString authorizationHost, Limits limits,
    LoopbackPeers::Owner owner, QObject *parent)
    : QObject(parent)
    , m_browser(browser)
    , m_authorizationHost(std::move(authorizationHost))
    , m_limits(limits)
    , m_owner(std::move(owner))
{
    m_checks.setMaxThreadCount(1);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        finish(Failure::service(QStringLiteral("Sign-in timed out. Please try again.")));
    });
}

GoogleLoopback::~GoogleLoopback() = default;

void GoogleLoopback::signIn(
    const QString &clientID, const QString &verifier, const QString &state, Done done)
{
    if (m_pending || m_listener)
        return;
    m_pending = std::move(done);
    m_expectedState = state;
    m_listener = new QTcpServer(this);
    if (!m_listener->listen(QHostAddress::LocalHost, 0)) {
        finish(Failure::service(m_listener->errorString()));
        return;
    }
    // A burst waits in the system's queue; the window's thread takes a few per turn.
    m_listener->setMaxPendingConnections(kTakenPerTurn);
    connect(m_listener, &QTcpServer::newConnection, this, [this] {
        if (m_receiving)
            return;
        m_receiving = true;
        QMetaObject::invokeMethod(this, &GoogleLoopback::receive, Qt::QueuedConnection);
    });
    connect(m_listener, &QTcpServer::acceptError, this, [this] {
        finish(Failure::service(QStringLiteral("Couldn’t start browser sign-in. Try again.")));
    });
    m_timeout.start(m_limits.signInMs);
    // The browser is asked once the caller is fully set up, from the event loop.
    QMetaObject::invokeMethod(
        this, [this, clientID, verifier] { ready(clientID, verifier); }, Qt::QueuedConnection);
}

void GoogleLoopback::ready(const QString &clientID, const QString &verifier)
{
    if (!m_pending)
        return;
    const quint16 listening = port();
    if (listening == 0) {
        finish(Failure::service(QStringLiteral("Couldn’t start browser sign-in.")));
        return;
    }
    m_redirect = QStringLiteral("http://127.0.0.1:%1/").arg(listening);
    const QUrl address = GoogleOAuthRules::authorization(
        m_authorizationHost, clientID, m_redirect, m_expectedState, verifier);
    if (!m_browser.open(address).ok())
        finish(Failure::service(QStringLiteral("Couldn’t open your default browser.")));
}

void GoogleLoopback::cancel()
{
    finish(GoogleFailure::cancelled());
}

quint16 GoogleLoopback::port() const
{
    return m_listener && m_listener->isListening() ? m_listener->serverPort() : 0;
}

void GoogleLoopback::receive()
{
    m_receiving = false;
    // At most the listener's pending ones: taking them lets it accept the next few.
    while (m_listener && m_listener->hasPendingConnections()) {
        QTcpSocket *socket = m_listener->nextPendingConnection();
        // Accepted connections outlive the listener: each ends by its own reply or expiry.
        socket->setParent(this);
        // What a peer sends is held no further than a request's limit, read or not.
        socket->setReadBufferSize(m_limits.requestBytes + 1);
        if (!m_pending) {
            drop(socket);
            continue;
        }
        if (m_unchecked.size() >= m_limits.unchecked)
            drop(m_unchecked.takeFirst());
        m_unchecked.append(socket);
    }
    checkOwners();
}

void GoogleLoopback::checkOwners()
{
    if (!m_checking.isEmpty() || m_unchecked.isEmpty())
        return;
    QList<LoopbackPeer> peers;
    for (QTcpSocket *socket : std::as_const(m_unchecked)) {
        m_checking.append(socket);
        peers.append({ .address = socket->peerAddress(),
            .port = socket->peerPort(),
            .listener = socket->localAddress(),
            .listenerPort = socket->localPort() });
    }
    m_unchecked.clear();
    m_checks.start([this, owner = m_owner, peers] {
        QList<bool> fromThisUser;
        for (const LoopbackPeer &peer : peers)
            fromThisUser.append(owner(peer) == LoopbackPeers::thisUser());
        // Posted to the window's thread; dropped unseen if the listener is gone by then.
        QMetaObject::invokeMethod(
            this, [this, fromThisUser] { checked(fromThisUser); }, Qt::QueuedConnection);
    });
}

void GoogleLoopback::checked(const QList<bool> &fromThisUser)
{
    const QList<QPointer<QTcpSocket>> batch = std::exchange(m_checking, {});
    for (qsizetype i = 0; i < batch.size(); ++i) {
        QTcpSocket *socket = batch.at(i);
        if (!socket)
            continue;
        // Another user's connection is closed unread and takes no room; the wait goes on.
        if (!m_pending || !fromThisUser.value(i)
            || (m_open.size() >= m_limits.connections && !dropOldestWaiting())) {
            drop(socket);
            continue;
        }
        admit(socket);
    }
    checkOwners();
}

void GoogleLoopback::admit(QTcpSocket *socket)
{
    m_open.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_open.removeOne(socket); });
    auto *expiry = new QTimer(socket);
    expiry->setSingleShot(true);
    connect(expiry, &QTimer::timeout, socket, [socket] { drop(socket); });
    expiry->start(m_limits.connectionMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket] { drop(socket); });
    if (socket->bytesAvailable() > 0)
        read(socket);
}

void GoogleLoopback::read(QTcpSocket *socket)
{
    if (socket->property("kelvoAnswered").toBool())
        return;
    if (!m_pending) {
        drop(socket);
        return;
    }
    QByteArray buffer = socket->property("kelvoHead").toByteArray();
    // One byte more than allowed is enough to know the head is too big.
    buffer += socket->read(m_limits.requestBytes + 1 - buffer.size());
    const GoogleLoopbackRequest::Head head
        = GoogleLoopbackRequest::head(buffer, m_limits.requestBytes);
    if (head == GoogleLoopbackRequest::Head::TooBig) {
        drop(socket);
        return;
    }
    socket->setProperty("kelvoHead", buffer);
    if (head == GoogleLoopbackRequest::Head::Incomplete)
        return;
    socket->setProperty("kelvoAnswered", true);
    // As long again to take the reply: a peer that never reads it holds no room for good.
    if (auto *expiry = socket->findChild<QTimer *>())
        expiry->start(m_limits.connectionMs);
    answer(socket, buffer);
}

void GoogleLoopback::answer(QTcpSocket *socket, const QByteArray &request)
{
    const GoogleLoopbackRequest::Answer answered
        = GoogleLoopbackRequest::answer(request, m_expectedState, port(), m_redirect);
    const std::optional<Result<SignIn>> outcome = answered.outcome;
    socket->write(answered.reply);

    // The sign-in ends only once the browser has its page (or has gone away).
    auto sent = std::make_shared<bool>(false);
    QPointer<GoogleLoopback> self(this);
    auto afterReply = [self, socket, sent, outcome] {
        if (*sent)
            return;
        *sent = true;
        socket->disconnectFromHost();
        if (self && outcome)
            self->finish(*outcome);
    };
    connect(socket, &QTcpSocket::bytesWritten, this, [socket, afterReply] {
        if (socket->bytesToWrite() == 0)
            afterReply();
    });
    connect(socket, &QTcpSocket::disconnected, this, afterReply);
    connect(socket, &QTcpSocket::errorOccurred, this, afterReply);
}

void GoogleLoopback::finish(Result<SignIn> result)
{
    if (!m_pending)
        return;
    Done done = std::move(m_pending);
    m_pending = nullptr;
    m_timeout.stop();
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    done(std::move(result));
}

bool GoogleLoopback::dropOldestWaiting()
{
    for (qsizetype i = 0; i < m_open.size(); ++i) {
        QTcpSocket *socket = m_open.at(i);
        if (socket->property("kelvoAnswered").toBool())
            continue;
        m_open.removeAt(i);
        drop(socket);
        return true;
    }
    return false;
}

void GoogleLoopback::drop(QTcpSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

#include "test_certificates.h"

class QSslSocket;

// A small HTTPS/1.1 server on 127.0.0.1 for tests of network clients. Its certificate
// is made per run by a per-run authority; a client trusts it only through
// `clientConfiguration()`, so nothing ever ignores TLS errors.
namespace TestTls
{

struct Request {
    QByteArray method;
    QByteArray path; // with the query, as sent
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &lowerCaseName) const;
};

struct Reply {
    enum class Framing {
        ContentLength, // "Content-Length" announced
        Chunked, // "Transfer-Encoding: chunked", body cut in `chunkSize` pieces
        UntilClose, // no length at all: the body ends when the connection closes
    };
    enum class Action {
        Respond,
        Stall, // send the head and `stallAfterBytes` of the body, then nothing, ever
        Close, // close the connection without answering
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Framing framing = Framing::ContentLength;
    Action action = Action::Respond;
    int chunkSize = 1024;
    // Milliseconds between chunks (0: all at once).
    int chunkIntervalMs = 0;
    qsizetype stallAfterBytes = 0;
    // Announce this length instead of the body's (ContentLength framing only).
    qint64 announcedLength = -1;

    static Reply ok(const QByteArray &body, const QByteArray &contentType);
    static Reply withStatus(
        int code, const QByteArray &body = {}, const QByteArray &contentType = "text/plain");
};

using Handler = std::function<Reply(const Request &)>;

class TlsTestServer : public QObject
{
    Q_OBJECT

public:
    explicit TlsTestServer(QObject *parent = nullptr);
    ~TlsTestServer() override;

    // Makes the certificates and listens on 127.0.0.1 on a free port.
    bool start();
    bool isListening() const;
    quint16 port() const;
    // "https://127.0.0.1:<port>"
    QString origin() const;
    QUrl url(const QString &path) const;

    void setHandler(Handler handler);

    // The default configuration trusting only the per-run authority.
    QSslConfiguration clientConfiguration() const;
    QSslCertificate authority() const;

    QList<Request> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    void clearRequests() { m_requests.clear(); }

    // Closes every open connection (stalled ones included).
    void closeConnections();

signals:
    void requestReceived();

private:
    class Listener;

    void accept(qintptr descriptor);
    void readFrom(QSslSocket *socket);
    void respond(QSslSocket *socket, const Request &request);
    void sendChunks(QSslSocket *socket, QByteArray body, int chunkSize, int intervalMs);

    Listener *m_listener = nullptr;
    std::optional<Certificates> m_certificates;
    Handler m_handler;
    QList<Request> m_requests;
    QList<QSslSocket *> m_sockets;
};

} // namespace TestTls

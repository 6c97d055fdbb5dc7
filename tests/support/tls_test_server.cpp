// SPDX-License-Identifier: GPL-3.0-or-later
#include "tls_test_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace TestTls
{

// Names were lower-cased by readFrom, so the lookup is an exact byte compare. When a name repeats,
// the first match wins; an absent name gives an empty array.
QByteArray Request::header(const QByteArray &lowerCaseName) const
{
    for (const auto &[name, value] : headers) {
        if (name == lowerCaseName)
            return value;
    }
    return {};
}

Reply Reply::ok(const QByteArray &body, const QByteArray &contentType)
{
    return withStatus(200, body, contentType);
}

// Builds a Respond reply with ContentLength framing, the struct's defaults. Content-Type is added
// only for a non-empty type and a status that may carry a body, so 204 and 304 never get one.
Reply Reply::withStatus(int code, const QByteArray &body, const QByteArray &contentType)
{
    Reply reply;
    reply.status = code;
    reply.body = body;
    if (!contentType.isEmpty() && code != 204 && code != 304)
        reply.headers.append({ "Content-Type", contentType });
    return reply;
}

// Hands each accepted descriptor straight to the owner instead of QTcpServer's pending-connection
// queue, so the connection can be adopted by a QSslSocket and encrypted.
class TlsTestServer::Listener : public QTcpServer
{
public:
    explicit Listener(TlsTestServer *owner)
        : QTcpServer(owner)
        , m_owner(owner)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_owner->accept(descriptor); }

private:
    TlsTestServer *m_owner;
};

namespace
{

// Dynamic property name under which readFrom keeps a socket's unparsed bytes between readyRead
// signals.
const char *const kBuffer = "kelvoTestBuffer";

// Only feeds the status line; a status not listed still gets a line, with the generic phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

TlsTestServer::TlsTestServer(QObject *parent)
    : QObject(parent)
    , m_listener(new Listener(this))
{
    // Until setHandler is called, every request gets a plain-text 404.
    m_handler = [](const Request &) { return Reply::withStatus(404, "not found\n"); };
}

TlsTestServer::~TlsTestServer()
{
    // Aborts the sockets still open and schedules their deletion, stalled ones included.
    closeConnections();
}

// Fails without listening when the TLS backend is missing or the certificates cannot be made. Port
// 0 lets the system pick a free port, which port() reads back.
bool TlsTestServer::start()
{
    if (!QSslSocket::supportsSsl())
        return false;
    // accept() dereferences these certificates; it is reachable only once listen has succeeded,
    // which happens only after they exist.
    m_certificates = makeCertificates();
    if (!m_certificates)
        return false;
    return m_listener->listen(QHostAddress::LocalHost, 0);
}

bool TlsTestServer::isListening() const
{
    return m_listener->isListening();
}

quint16 TlsTestServer::port() const
{
    return m_listener->serverPort();
}

QString TlsTestServer::origin() const
{
    // Built from the literal loopback address the listener binds to, with the port chosen at
    // start().
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

QUrl TlsTestServer::url(const QString &path) const
{
    return QUrl(origin() + path);
}

void TlsTestServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

QSslConfiguration TlsTestServer::clientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replaces the CA list entirely, so system roots are not trusted. Before start() succeeds the
    // list is empty and no server verifies.
    configuration.setCaCertificates(m_certificates
            ? QList<QSslCertificate> { m_certificates->authority }
            : QList<QSslCertificate> {});
    return configuration;
}

QSslCertificate TlsTestServer::authority() const
{
    return m_certificates ? m_certificates->authority : QSslCertificate();
}

void TlsTestServer::closeConnections()
{
    // Works on a copy and empties the member first. abort can emit disconnected, whose handler
    // then finds nothing to remove, so no second deleteLater is scheduled.
    const QList<QSslSocket *> sockets = m_sockets;
    m_sockets.clear();
    for (QSslSocket *socket : sockets) {
        socket->abort();
        socket->deleteLater();
    }
}

void TlsTestServer::accept(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    // A descriptor the socket cannot adopt leaves the connection ignored and the socket deleted at
    // once.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_certificates->server);
    configuration.setPrivateKey(m_certificates->serverKey);
    // No client certificate is requested.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(configuration);
    m_sockets.append(socket);
    // readyRead hands over the decrypted bytes once the handshake has completed.
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        // removeOne fails when closeConnections has already taken the socket and scheduled its
        // deletion.
        if (m_sockets.removeOne(socket))
            socket->deleteLater();
    });
    socket->startServerEncryption();
}

void TlsTestServer::readFrom(QSslSocket *socket)
{
    // New bytes are appended to the leftovers from earlier reads. Several pipelined requests in
    // one read are handled in turn by the loop below.
    QByteArray buffer = socket->property(kBuffer).toByteArray() + socket->readAll();
    for (;;) {
        // Until the blank line that ends the head arrives, nothing is parsed and the bytes wait in
        // the property.
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        // Splits on LF only; the trim of each line drops the CR of CRLF.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        qint64 contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines with no colon, or with it at position 0, are skipped.
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({ name, value });
            // If Content-Length repeats, the last value wins.
            if (name == "content-length")
                contentLength = value.toLongLong();
        }
        // Example: a head ending at index 50 with Content-Length 10 needs at least 64 bytes (50,
        // plus 4 for the blank line, plus 10). With fewer, the head is parsed again on the next
        // read.
        if (buffer.size() < headEnd + 4 + contentLength)
            break;
        request.body = buffer.mid(headEnd + 4, contentLength);
        buffer.remove(0, headEnd + 4 + contentLength);
        // Recorded and signalled before the handler's reply is sent, so requests answered with
        // Close still count.
        m_requests.append(request);
        emit requestReceived();
        respond(socket, request);
        // After a Close or UntilClose reply the socket is leaving, so its leftover bytes are
        // dropped rather than stored.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
    socket->setProperty(kBuffer, buffer);
}

void TlsTestServer::respond(QSslSocket *socket, const Request &request)
{
    const Reply reply = m_handler(request);
    // Close writes nothing at all, not even a status line.
    if (reply.action == Reply::Action::Close) {
        socket->disconnectFromHost();
        return;
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // 204 and 304 get neither Content-Length nor body bytes. Chunked and UntilClose still add
    // their framing header to them.
    const bool bodyless = reply.status == 204 || reply.status == 304;
    switch (reply.framing) {
    case Reply::Framing::ContentLength:
        // A non-negative announcedLength lets a test claim more or fewer bytes than the body
        // holds.
        if (!bodyless)
            head += "Content-Length: "
                + QByteArray::number(
                    reply.announcedLength >= 0 ? reply.announcedLength : qint64(reply.body.size()))
                + "\r\n";
        break;
    case Reply::Framing::Chunked:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    case Reply::Framing::UntilClose:
        head += "Connection: close\r\n";
        break;
    }
    head += "\r\n";
    socket->write(head);

    // Stall sends the head and the first stallAfterBytes of the body, then leaves the connection
    // open. Under chunked framing that prefix goes as one chunk, with no zero chunk after it.
    if (reply.action == Reply::Action::Stall) {
        QByteArray partial = reply.body.left(reply.stallAfterBytes);
        if (reply.framing == Reply::Framing::Chunked && !partial.isEmpty())
            partial = QByteArray::number(partial.size(), 16) + "\r\n" + partial + "\r\n";
        socket->write(partial);
        socket->flush();
        return;
    }
    if (bodyless)
        return;
    switch (reply.framing) {
    case Reply::Framing::ContentLength:
        socket->write(reply.body);
        break;
    case Reply::Framing::Chunked:
        // qMax keeps a zero or negative chunkSize from stalling the loops in sendChunks at offset
        // 0.
        sendChunks(socket, reply.body, qMax(1, reply.chunkSize), reply.chunkIntervalMs);
        break;
    case Reply::Framing::UntilClose:
        socket->write(reply.body);
        // The socket goes once its data is out (see `disconnected` in accept()).
        socket->disconnectFromHost();
        break;
    }
}

// The body is taken by value because the timer's lambda keeps its own copy for later ticks.
void TlsTestServer::sendChunks(QSslSocket *socket, QByteArray body, int chunkSize, int intervalMs)
{
    // Example: 5000 bytes in 700-byte chunks give seven chunks sized "2bc" in hex and one of 100
    // bytes ("64"), then the zero chunk that ends the body.
    if (intervalMs <= 0) {
        QByteArray framed;
        for (qsizetype at = 0; at < body.size(); at += chunkSize) {
            const QByteArray piece = body.mid(at, chunkSize);
            framed += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        socket->write(framed + "0\r\n\r\n");
        return;
    }
    // The timer is a child of the socket, and the lambda's context is the socket too. The QPointer
    // also guards each tick's writes.
    QPointer<QSslSocket> guarded(socket);
    auto *timer = new QTimer(socket);
    timer->setInterval(intervalMs);
    // The lambda is not mutable, so the position lives in a shared counter that each tick
    // advances.
    auto offset = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [guarded, timer, body, chunkSize, offset] {
        if (!guarded)
            return;
        // The first piece goes one interval after start. The tick after the last piece writes the
        // terminating chunk and deletes the timer.
        if (*offset >= body.size()) {
            guarded->write("0\r\n\r\n");
            timer->deleteLater();
            return;
        }
        const QByteArray piece = body.mid(*offset, chunkSize);
        *offset += piece.size();
        guarded->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
    });
    timer->start();
}

} // namespace TestTls

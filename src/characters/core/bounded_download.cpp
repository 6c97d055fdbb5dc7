// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/core/bounded_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace
{

// Errors below the HTTP layer: the reply carries no usable status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Qt groups its error codes by range: 1–199 are connection and proxy errors, and 300–399 are
    // protocol errors. In these cases there is no meaningful HTTP status. Content (2xx) and server
    // (4xx) codes are left out because they come with a status. For example,
    // `ConnectionRefusedError` (1) counts as transport, while `ContentNotFoundError` (203) falls
    // through and its 404 reaches the completion.
    const int code = int(error);
    return (code >= 1 && code < 200) || (code >= 300 && code < 400);
}

} // namespace

BoundedDownload::BoundedDownload(
    qint64 maximum, int idleTimeoutMs, int totalTimeoutMs, QObject *parent)
    : QObject(parent)
    , m_maximum(maximum)
    , m_idleTimeoutMs(idleTimeoutMs)
    , m_totalTimeoutMs(totalTimeoutMs)
{
}

BoundedDownload::~BoundedDownload()
{
    // The completion is cleared first, so nothing the abort sets off can call it after this object
    // starts to go away. Disconnecting keeps `finish` from running at all.
    m_completion = nullptr;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void BoundedDownload::perform(QNetworkAccessManager &manager, QNetworkRequest request,
    const QByteArray &method, const QByteArray &body, Completion completion)
{
    m_completion = std::move(completion);
    // With manual redirects a 3xx reply reaches `finish` with its own status, and it is handed on
    // as the response.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // No cache, cookies or reused credentials: each transfer stands apart from whatever the shared
    // manager has stored.
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // A compressed body would be inflated inside the network stack, past the cap's view.
    request.setRawHeader("Accept-Encoding", "identity");
    // Qt's transfer timeout restarts whenever data moves, so it acts as the idle limit. When it
    // fires, the reply ends with a cancel or timeout error, and `finish` maps that to "timed out".
    request.setTransferTimeout(m_idleTimeoutMs);

    // A bodiless GET uses `get`; every other method, and any request with a body, goes through
    // `sendCustomRequest`.
    m_reply = body.isEmpty() && method == "GET" ? manager.get(request)
                                                : manager.sendCustomRequest(request, method, body);
    // A bounded read buffer makes Qt pause the socket until `receive` drains it, so at most 256
    // KiB waits unchecked beyond the cap.
    m_reply->setReadBufferSize(256 * 1024);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BoundedDownload::checkAnnouncedLength);
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedDownload::receive);
    connect(m_reply, &QNetworkReply::finished, this, &BoundedDownload::finish);

    // The total timer counts from the start whatever the progress. It is a child of this object,
    // so it is deleted with it.
    m_totalTimer = new QTimer(this);
    m_totalTimer->setSingleShot(true);
    connect(m_totalTimer, &QTimer::timeout, this, [this] {
        // The flag is set before aborting because the abort leads to `finish`, which must know the
        // cause was the total limit.
        m_timedOut = true;
        if (m_reply)
            m_reply->abort();
    });
    m_totalTimer->start(m_totalTimeoutMs);
}

void BoundedDownload::checkAnnouncedLength()
{
    // After a failure is recorded, any later header or data signals are ignored.
    if (!m_reply || m_failure)
        return;
    bool known = false;
    const qint64 announced
        = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_maximum)
        fail(Failure::service(ServiceSentence::tooLarge));
}

void BoundedDownload::receive()
{
    if (!m_reply || m_failure)
        return;
    const qint64 available = m_reply->bytesAvailable();
    // The sum is checked before reading, so excess bytes are never copied. For example, with a 20
    // MiB cap, 19.9 MiB held and 200 KiB available, the transfer fails. Reaching exactly the cap
    // is allowed.
    if (qint64(m_data.size()) + available > m_maximum) {
        fail(Failure::service(ServiceSentence::tooLarge));
        return;
    }
    m_data += m_reply->read(available);
}

void BoundedDownload::fail(Failure failure)
{
    m_failure = std::move(failure);
    // Clearing the data means a failed transfer never hands over a partial body. The abort then
    // brings the reply to `finished`.
    m_data.clear();
    if (m_reply)
        m_reply->abort();
}

void BoundedDownload::finish()
{
    // This guard keeps the completion to one run even if `finished` is delivered again.
    if (m_finished || !m_reply)
        return;
    m_finished = true;
    m_totalTimer->stop();
    // Drains bytes still buffered at the end; this last read can itself exceed the cap and record
    // a failure.
    if (!m_failure && m_reply->isOpen())
        receive();

    QNetworkReply *reply = m_reply;
    // `m_reply` is cleared before anything else, so a signal arriving during teardown finds no
    // reply. `deleteLater` keeps the object readable for the lines below until control returns to
    // the event loop.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // The completion is taken into a local and the member cleared, so it runs at most once.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (!completion)
        return;
    // Causes are tested in order: a recorded over-size failure, then cancellation or timeout, then
    // transport errors, then a reply with no status.
    if (m_failure) {
        completion(*m_failure);
    } else if (m_timedOut || error == QNetworkReply::OperationCanceledError
        || error == QNetworkReply::TimeoutError) {
        // Only the idle or the total timer cancels a transfer without recording a failure.
        completion(Failure::transport(ServiceSentence::timedOut));
    } else if (isTransportError(error) || (error != QNetworkReply::NoError && !status.isValid())) {
        completion(Failure::transport(reply->errorString()));
    } else if (!status.isValid()) {
        // Finished without a network error yet with no HTTP status: nothing usable came back.
        completion(Failure::service(ServiceSentence::emptyResponse));
    } else {
        // Any status, a 404 or 500 included, arrives as a response; the caller decides what it
        // means.
        completion(Response { status.toInt(), std::move(m_data) });
    }
}

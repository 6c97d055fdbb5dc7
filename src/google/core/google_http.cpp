// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_http.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "platform/crypto/crypto.h"

// The network manager is parented to this object. The same-origin policy is set both here and on
// each request.
GoogleHttp::GoogleHttp(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

void GoogleHttp::get(const QUrl &url, const QString &accessToken, QObject *context, Done done)
{
    QNetworkRequest prepared = request(url);
    // The access token goes only into this header and never into the URL.
    prepared.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    send(prepared, nullptr, context, std::move(done));
}

void GoogleHttp::postForm(const QUrl &url, const QByteArray &form, QObject *context, Done done)
{
    QNetworkRequest prepared = request(url);
    // `form` is passed by address, so it must stay valid only until send returns, since send hands
    // it to post at once.
    prepared.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    send(prepared, &form, context, std::move(done));
}

// Each request bypasses the cache for both loading and saving, neither sends nor stores cookies,
// follows same-origin redirects only, and is aborted after inactivityMs with no data moving.
QNetworkRequest GoogleHttp::request(const QUrl &url) const
{
    QNetworkRequest prepared(url);
    prepared.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    prepared.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    prepared.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    prepared.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    prepared.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    prepared.setTransferTimeout(m_options.inactivityMs);
    if (m_options.tls)
        prepared.setSslConfiguration(*m_options.tls);
    return prepared;
}

void GoogleHttp::send(
    const QNetworkRequest &request, const QByteArray *form, QObject *context, Done done)
{
    // Anything but https never leaves: a token must not travel in clear text.
    if (request.url().scheme() != QLatin1String("https")) {
        QMetaObject::invokeMethod(
            context, [done] { done(Failure::service(GoogleTexts::kInvalidResponse)); },
            Qt::QueuedConnection);
        return;
    }
    Crypto::prepareForTls();
    QNetworkReply *reply = form ? m_network->post(request, *form) : m_network->get(request);

    // Shared by the handlers of one reply. `verdict` keeps only the first reason for a cut, so a
    // later cut is ignored.
    struct Transfer {
        QByteArray body;
        std::optional<Failure> verdict; // set when we cut the transfer
    };
    auto transfer = std::make_shared<Transfer>();
    const qint64 maximum = m_options.maximumBody;
    // The abort makes the reply finish. The finished handler then reports the verdict instead of
    // Qt's abort error.
    auto cut = [reply, transfer](Failure why) {
        if (transfer->verdict)
            return;
        transfer->verdict = std::move(why);
        reply->abort();
    };

    // Parented to the reply, so it dies with it. It fires requestMs after the send however much
    // data is still moving.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply,
        [cut] { cut(Failure::service(GoogleTexts::kTimedOut)); });
    deadline->start(m_options.requestMs);

    // Refuse by the announced length before any of the body arrives.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cut, maximum] {
        // Example: with the default cap of 10,000,000, an announced length of 10,000,001 is cut
        // before any body arrives.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximum)
            cut(Failure::service(GoogleTexts::kInvalidResponse));
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, cut, maximum] {
        if (transfer->verdict)
            return;
        // At most one byte past the cap is read, so the body never exceeds maximum + 1. Example:
        // with a cap of 10 and 8 bytes held, up to 3 more are read, and 11 means the body is too
        // big.
        transfer->body += reply->read(maximum + 1 - transfer->body.size());
        if (transfer->body.size() > maximum)
            cut(Failure::service(GoogleTexts::kInvalidResponse));
    });

    QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, this, [reply, transfer, maximum, guard, done] {
        reply->deleteLater();
        // `done` is skipped once the caller's context has been destroyed.
        if (!guard)
            return;
        if (transfer->verdict) {
            done(*transfer->verdict);
            return;
        }
        // This collects bytes that arrived with `finished` but without a readyRead, under the same
        // cap.
        if (transfer->body.size() <= maximum)
            transfer->body += reply->read(maximum + 1 - transfer->body.size());
        // A status outside 2xx is an error to Qt but an answer to us. A failure of the
        // network, TLS or a proxy, or a broken transfer, leaves a body that must not count.
        const int error = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Qt codes 1–199 are connection, TLS and proxy errors. Those, a protocol failure, or any
        // error with no HTTP status end here. Other errors keep the reply, so check can judge it
        // by its status.
        const bool transport = (error > 0 && error < 200) || error == QNetworkReply::ProtocolFailure
            || (error != QNetworkReply::NoError && !status.isValid());
        if (transport) {
            done(Failure::service(reply->errorString()));
            return;
        }
        done(check(status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt,
            transfer->body, maximum));
    });
}

Result<QJsonObject> GoogleHttp::check(
    std::optional<int> status, const QByteArray &body, qint64 maximumBody)
{
    // Example of the order: a 401 is Reconnect before the body is even parsed, while a 400 whose
    // body has "error": "invalid_grant" is also Reconnect.
    if (body.size() > maximumBody || !status)
        return Failure::service(GoogleTexts::kInvalidResponse);
    if (*status == 401)
        return GoogleFailure::reconnect();
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that is not a JSON object becomes an empty object, so a 200 whose body is "[]" yields
    // {}.
    const QJsonObject reply = document.isObject() ? document.object() : QJsonObject();
    if (reply.value(QLatin1String("error")) == QLatin1String("invalid_grant"))
        return GoogleFailure::reconnect();
    if (*status >= 200 && *status <= 299)
        return reply;
    return Failure::service(GoogleTexts::kSyncFailed);
}

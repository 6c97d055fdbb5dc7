// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/core/service_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include "characters/core/bounded_download.h"
#include "model/outside_text.h"
#include "platform/crypto/crypto.h"

namespace
{

// The server's own words reach the status line: at most this many characters.
constexpr qsizetype kDetailMaximum = 200;

// A server's unsigned "detail" as one short line: line breaks and other control
// characters become spaces, format characters (direction overrides, invisible marks)
// go, and a long text ends in "…" without splitting a character.
QString boundedDetail(const QString &detail)
{
    QString line;
    line.reserve(detail.size());
    // Format characters are removed before classification, so they leave no space behind.
    for (const QChar c : OutsideText::withoutFormatCharacters(detail)) {
        const QChar::Category category = c.category();
        // Tabs, newlines and the Unicode line and paragraph separators each become a space.
        const bool control = category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph;
        line.append(control ? QChar(u' ') : c);
    }
    // Runs of spaces collapse to one, and the ends are trimmed.
    line = line.simplified();
    if (line.size() <= kDetailMaximum)
        return line;
    // Keeping 199 characters leaves room for the ellipsis, so 250 characters become 199 plus "…",
    // 200 in all. If the last kept unit is a high surrogate, its pair would be split, so it goes
    // too.
    qsizetype cut = kDetailMaximum - 1;
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut).trimmed() + QChar(u'…');
}

} // namespace

// The network manager is a child of the client and lives as long as it does.
ServiceClient::ServiceClient(std::optional<ServiceConfig> config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_manager(new QNetworkAccessManager(this))
{
}

ServiceClient::~ServiceClient() = default;

void ServiceClient::setSslConfiguration(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
}

void ServiceClient::setTimeouts(int idleMs, int totalMs)
{
    m_idleTimeoutMs = idleMs;
    m_totalTimeoutMs = totalMs;
}

void ServiceClient::request(const QString &path, const QString &method, const Body &body,
    bool authenticated, Completion completion)
{
    if (!m_config) {
        completion(Failure::service(ServiceSentence::notConfigured));
        return;
    }
    // The path is appended as text, so it must start with "/". An address that strict parsing
    // rejects reads as not configured.
    const QUrl url(m_config->serverURL + path, QUrl::StrictMode);
    if (!url.isValid()) {
        completion(Failure::service(ServiceSentence::notConfigured));
        return;
    }
    fetch(url, method, body, authenticated, kRequestMaximum, std::move(completion));
}

bool ServiceClient::isServiceOrigin(const QUrl &url) const
{
    if (!m_config)
        return false;
    const QUrl service(m_config->serverURL, QUrl::StrictMode);
    if (!service.isValid() || !url.isValid())
        return false;
    // An explicit default port is another origin than none, as written.
    return url.scheme() == service.scheme() && url.host() == service.host()
        && url.port() == service.port();
}

// Every address passes the origin check first, including those built by request. The
// `authenticated` flag is dropped.
void ServiceClient::fetch(const QUrl &url, const QString &method, const Body &body,
    bool /*authenticated*/, qint64 maximum, Completion completion)
{
    if (!isServiceOrigin(url)) {
        completion(Failure::service(ServiceSentence::untrustedLocation));
        return;
    }
    QNetworkRequest request(url);
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);
    QByteArray bytes;
    if (body) {
        QJsonObject object;
        // QMap iterates in key order, so the same body always serialises to the same JSON. Each
        // value is sent as a JSON string.
        for (auto it = body->cbegin(); it != body->cend(); ++it)
            object.insert(it.key(), it.value());
        bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }

    Crypto::prepareForTls();
    // The download is a child of the client. Its completion schedules deleteLater instead of
    // deleting it, since the download is still running its own callback.
    auto *download = new BoundedDownload(maximum, m_idleTimeoutMs, m_totalTimeoutMs, this);
    download->perform(*m_manager, request, method.toLatin1(), bytes,
        [download, completion = std::move(completion)](Result<BoundedDownload::Response> outcome) {
            download->deleteLater();
            if (!outcome.ok()) {
                completion(outcome.failure());
                return;
            }
            const BoundedDownload::Response &response = outcome.value();
            // Any 2xx status counts as success and hands back the raw body.
            if (response.status >= 200 && response.status <= 299) {
                completion(response.body);
                return;
            }
            const QJsonDocument document = QJsonDocument::fromJson(response.body);
            const QJsonValue detail = document.object().value(QLatin1String("detail"));
            // An error body that is a JSON object with a string "detail" supplies the message
            // after boundedDetail. Anything else gets the generic sentence, so a 503 reads
            // "Service unavailable (503).".
            if (document.isObject() && detail.isString()) {
                completion(Failure::http(response.status, boundedDetail(detail.toString())));
                return;
            }
            completion(Failure::http(
                response.status, QStringLiteral("Service unavailable (%1).").arg(response.status)));
        });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

#include "characters/core/service_config.h"
#include "characters/core/service_sentence.h"
#include "characters/core/signed_payload.h"

class QNetworkAccessManager;

// The character library's only road to the network: HTTPS to the configured service's
// own origin, every body bounded, nothing cached, no cookies, no redirects followed.
class ServiceClient : public QObject
{
    Q_OBJECT

public:
    using Body = std::optional<QMap<QString, QString>>;
    using Completion = std::function<void(Result<QByteArray>)>;

    static constexpr qint64 kRequestMaximum = 26'214'400;
    static constexpr int kIdleTimeoutMs = 25'000;
    // A transfer that keeps trickling is still stopped after this long.
    static constexpr int kTotalTimeoutMs = 10 * 60 * 1000;

    explicit ServiceClient(std::optional<ServiceConfig> config, QObject *parent = nullptr);
    ~ServiceClient() override;

    // The TLS settings of every request; tests add their own authority this way.
    void setSslConfiguration(const QSslConfiguration &configuration);
    void setTimeouts(int idleMs, int totalMs);

    // A path below the service address. `authenticated` is accepted and changes nothing.
    void request(const QString &path, const QString &method, const Body &body, bool authenticated,
        Completion completion);
    // Any address on the service's origin (scheme, host and port as written).
    void fetch(const QUrl &url, const QString &method, const Body &body, bool authenticated,
        qint64 maximum, Completion completion);

    // The envelope's content, checked with the configured key, then decoded by `decode`.
    template <typename Decode>
    auto verified(const SignedPayload &envelope, Decode decode) const
        -> decltype(decode(QByteArray()))
    {
        if (!m_config)
            return Failure::service(ServiceSentence::notConfigured);
        return PayloadSecurity::verified(envelope, m_config->licensePublicKey, decode);
    }

    // True when `url` has the service's scheme, host and port.
    bool isServiceOrigin(const QUrl &url) const;

private:
    std::optional<ServiceConfig> m_config;
    QNetworkAccessManager *m_manager;
    std::optional<QSslConfiguration> m_sslConfiguration;
    int m_idleTimeoutMs = kIdleTimeoutMs;
    int m_totalTimeoutMs = kTotalTimeoutMs;
};

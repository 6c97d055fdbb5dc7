// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

#include "google/core/google_oauth_config.h"
#include "platform/browser_opener.h"
#include "tls_test_server.h"

// Google's token endpoint and Calendar API as the client uses them, over real TLS on
// 127.0.0.1. It checks what a real server would: the token request's fields, PKCE
// (base64url(SHA-256(verifier)) against the challenge the browser carried), the bearer
// token. Every departure is recorded in `problems`.
class FakeGoogle
{
public:
    FakeGoogle();
    bool start();

    GoogleOAuthConfig config() const;
    QSslConfiguration tls() const { return server.clientConfiguration(); }

    // What the browser's visit to the authorization page leaves behind.
    void issue(const QString &code, const QString &challenge, const QString &redirect);

    int count(const QByteArray &pathPrefix) const;

    TestTls::TlsTestServer server;
    QStringList problems;

    // Token endpoint.
    QString accessToken = QStringLiteral("access-token-1");
    QString refreshToken = QStringLiteral("refresh-token-1");
    double expiresIn = 3600;
    std::optional<QString> scope; // none: the field is left out
    bool sendRefreshToken = true;
    bool invalidGrant = false;
    int issuedTokens = 0;

    // Calendar API.
    QList<QJsonObject> calendars;
    QHash<QString, QList<QJsonObject>> events; // by calendar id
    int pageSize = 250;
    QSet<QString> endlessCalendars; // every page announces another
    // A first look at every request; a reply given here is sent as it is.
    std::function<std::optional<TestTls::Reply>(const TestTls::Request &)> intercept;

private:
    struct Issued {
        QString challenge;
        QString redirect;
    };
    TestTls::Reply token(const TestTls::Request &request);
    TestTls::Reply api(const TestTls::Request &request);
    TestTls::Reply page(const QList<QJsonObject> &items, const QString &pageToken, bool endless);

    QHash<QString, Issued> m_codes;
};

// A browser that follows the authorization page at once: Google issues a code for the
// challenge and the browser sends the redirect to the loopback listener.
class FakeBrowser final : public BrowserOpener
{
public:
    explicit FakeBrowser(FakeGoogle *google = nullptr)
        : m_google(google)
    {
    }
    Result<void> open(const QUrl &url) override;

    QList<QUrl> opened;
    bool works = true;
    bool follow = true;
    bool deny = false;
    QString code = QStringLiteral("4/code+from/google");

private:
    FakeGoogle *m_google;
};

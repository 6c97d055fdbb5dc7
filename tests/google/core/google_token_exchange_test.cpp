// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "google/core/google_oauth_config.h"
#include "google/core/google_oauth_rules.h"
#include "google/core/google_token_exchange.h"

namespace
{
QJsonObject reply(const char *json)
{
    // Invalid JSON or a non-object gives an empty object, which the rules treat as a reply with no
    // fields.
    return QJsonDocument::fromJson(json).object();
}
} // namespace

TEST(GoogleTokenExchange, ReplyRules)
{
    const Instant now { 1000 };
    // The previous token has already expired (900 < 1000), yet its refresh token is still reused.
    const GoogleToken previous { QStringLiteral("old-a"), QStringLiteral("old-r"),
        Instant { 900 } };
    const QString both = GoogleOAuthRules::kScopes;
    struct Case {
        const char *name;
        QJsonObject reply;
        std::optional<GoogleToken> previous;
        Result<GoogleToken> expected;
    };
    // The expected expiry is now plus expires_in, that is 1000 + 3599.
    const auto token = [&](const char *access, const char *refresh) {
        return GoogleToken { QLatin1String(access), QLatin1String(refresh), now + 3599 };
    };
    // The scope field holds kScopes between other scopes. That must pass, while a reply granting
    // only one of them fails with kMissingScope. A reply with no scope field at all is accepted.
    QJsonObject withScopes = reply(R"({"access_token":"a","refresh_token":"r","expires_in":3599})");
    withScopes.insert(
        QStringLiteral("scope"), QStringLiteral("openid ") + both + QStringLiteral(" email"));
    // Without a previous token, a missing refresh token means reconnect. An empty refresh token
    // means reconnect even when a previous one exists, so only absence falls back to it.
    // expires_in must be a JSON number, not text.
    const std::vector<Case> cases = {
        { "full", reply(R"({"access_token":"a","refresh_token":"r","expires_in":3599})"),
            std::nullopt, token("a", "r") },
        { "both scopes and others", withScopes, std::nullopt, token("a", "r") },
        { "one scope only",
            reply(
                R"({"access_token":"a","refresh_token":"r","expires_in":3599,"scope":"https://www.googleapis.com/auth/calendar.events.readonly"})"),
            std::nullopt, Failure::service(GoogleTexts::kMissingScope) },
        { "refresh reuses the old refresh token",
            reply(R"({"access_token":"a","expires_in":3599})"), previous, token("a", "old-r") },
        { "code grant without refresh token", reply(R"({"access_token":"a","expires_in":3599})"),
            std::nullopt, GoogleFailure::reconnect() },
        { "expires_in as text",
            reply(R"({"access_token":"a","refresh_token":"r","expires_in":"3599"})"), std::nullopt,
            GoogleFailure::reconnect() },
        { "empty access token",
            reply(R"({"access_token":"","refresh_token":"r","expires_in":3599})"), std::nullopt,
            GoogleFailure::reconnect() },
        { "empty refresh token",
            reply(R"({"access_token":"a","refresh_token":"","expires_in":3599})"), previous,
            GoogleFailure::reconnect() },
        { "no access token", reply(R"({"refresh_token":"r","expires_in":3599})"), previous,
            GoogleFailure::reconnect() },
    };
    for (const Case &c : cases)
        EXPECT_TRUE(GoogleTokenExchange::read(c.reply, c.previous, now) == c.expected) << c.name;
}

TEST(GoogleToken, StoredFormRoundTripsAndGarbageIsNoToken)
{
    // A fractional expiry must survive the stored form exactly.
    const GoogleToken token { QStringLiteral("a"), QStringLiteral("r"), Instant { 812345678.25 } };
    EXPECT_EQ(GoogleToken::fromJson(token.toJson()), token);
    // Key order does not matter and unknown keys are ignored.
    EXPECT_EQ(GoogleToken::fromJson(R"({"refresh":"r","access":"a","expires":1.5,"x":1})"),
        (GoogleToken { QStringLiteral("a"), QStringLiteral("r"), Instant { 1.5 } }));
    // Empty text, invalid UTF-8, an array, a missing expiry, a text expiry or a numeric access
    // token each give no token.
    for (const char *garbage : { "", "\xff\xfe", "[]", R"({"access":"a","refresh":"r"})",
             R"({"access":"a","refresh":"r","expires":"1"})",
             R"({"access":1,"refresh":"r","expires":1})" })
        EXPECT_FALSE(GoogleToken::fromJson(garbage)) << garbage;
}

TEST(GoogleOAuthConfig, ClientIdAndHosts)
{
    const auto parsed = [](const char *json) { return GoogleOAuthConfig::parse(json); };
    // The client id must end in ".apps.googleusercontent.com", compared case-sensitively, so an
    // upper-case "COM" or a bare id is refused.
    EXPECT_EQ(parsed(R"({"clientID":"1-a.apps.googleusercontent.com","other":1})")->clientID,
        QStringLiteral("1-a.apps.googleusercontent.com"));
    // When no host keys are given, the endpoints equal the defaults.
    EXPECT_EQ(
        parsed(R"({"clientID":"1-a.apps.googleusercontent.com"})")->endpoints, GoogleEndpoints());
    EXPECT_FALSE(parsed(R"({"clientID":"1-a.apps.googleusercontent.COM"})"));
    EXPECT_FALSE(parsed(R"({"clientID":"1-a"})"));
    EXPECT_FALSE(parsed(R"({"clientID":5})"));
    EXPECT_FALSE(parsed("not json"));
    EXPECT_EQ(parsed(R"({"clientID":"a.apps.googleusercontent.com","apiHost":"127.0.0.1:8443"})")
                  ->endpoints.apiHost,
        QStringLiteral("127.0.0.1:8443"));
    // Only a host and a port: no scheme, path or credentials can be slipped in.
    for (const char *host : { "http://evil.example", "evil.example/path", "user@evil.example",
             "evil.example:0", "evil.example:70000", "", "evil.example:" })
        EXPECT_FALSE(GoogleOAuthConfig::parse(
            QByteArray(R"({"clientID":"a.apps.googleusercontent.com","tokenHost":")") + host
            + "\"}"))
            << host;
    // A host named but not given is refused too, not taken as Google's own.
    EXPECT_FALSE(parsed(R"({"clientID":"a.apps.googleusercontent.com","apiHost":null})"));
    // A host key with a non-string value fails the whole parse.
    EXPECT_FALSE(parsed(R"({"clientID":"a.apps.googleusercontent.com","apiHost":7})"));
}

// A host is the whole text: a pattern's "$" would also match before a final line break,
// which then broke every address built from the host.
TEST(GoogleOAuthConfigHosts, AHostEndsWhereItsTextEnds)
{
    const struct {
        const char *host;
        bool valid;
    } cases[] = {
        { "oauth2.example.com", true },
        { "oauth2.example.com:8443", true },
        { "oauth2.example.com\n", false },
        { "oauth2.example.com:8443\n", false },
        { "oauth2.example.com\n\n", false },
    };
    // Each case is checked through isValidHost directly, without building a config.
    for (const auto &c : cases)
        EXPECT_EQ(GoogleOAuthConfig::isValidHost(QString::fromLatin1(c.host)), c.valid) << c.host;
}

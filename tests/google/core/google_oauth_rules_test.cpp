// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMap>
#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "google/core/google_oauth_rules.h"

namespace
{

// Collapses a Result into its value, or an empty string on failure. A failed random() then shows
// up as a size of 0 instead of 43 in the checks below.
QString text(const Result<QString> &result)
{
    return result.ok() ? result.value() : QString();
}

} // namespace

TEST(GoogleOAuthRules, ChallengeMatchesRfc7636AppendixB)
{
    // S256 is the Base64URL of a 32-byte SHA-256 digest. 256 bits at 6 bits per character is
    // 42.67, so there are 43 characters once padding is dropped. That is why any verifier length
    // gives the same size.
    EXPECT_EQ(
        GoogleOAuthRules::challenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
        QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // Always 43 characters, whatever the verifier's length.
    EXPECT_EQ(GoogleOAuthRules::challenge(QString()).size(), 43);
    // A 200-character verifier shows the digest step accepts input of any length without
    // truncating it to a fixed size first.
    EXPECT_EQ(GoogleOAuthRules::challenge(QString(200, QLatin1Char('x'))).size(), 43);
}

TEST(GoogleOAuthRules, Base64URLIsUnpaddedAndUrlSafe)
{
    // Empty input must give an empty string, not a lone padding character.
    EXPECT_EQ(GoogleOAuthRules::base64URL({}), QString());
    // Every byte here is 0xF8 to 0xFF, so each begins with the bits 11111. Six-bit groups of 62
    // and 63 therefore appear, and standard Base64 writes those as + and /.
    QByteArray all(32, '\0');
    for (int i = 0; i < 32; ++i)
        all[i] = static_cast<char>(0xF8 + (i % 8)); // bytes that need "+" and "/" in Base64
    const QString encoded = GoogleOAuthRules::base64URL(all);
    // 32 bytes would be 44 characters in padded Base64, ending in one "="; unpadded it is 43.
    EXPECT_EQ(encoded.size(), 43);
    EXPECT_FALSE(encoded.contains(QLatin1Char('+')) || encoded.contains(QLatin1Char('/'))
        || encoded.contains(QLatin1Char('=')));
    // Worked example: 0xFB 0xFF is the bits 111110 111111 1111 (padded with 00 to six bits). That
    // gives 62, 63 and 60, written "-", "_" and "8" in the URL-safe alphabet, with no "=".
    EXPECT_EQ(GoogleOAuthRules::base64URL(QByteArray::fromHex("fbff")), QStringLiteral("-_8"));
}

TEST(GoogleOAuthRules, RandomValuesAre43UrlSafeCharactersAndDiffer)
{
    // Two draws are compared, so a generator that returned a constant would fail the inequality
    // check below.
    const QString first = text(GoogleOAuthRules::random());
    const QString second = text(GoogleOAuthRules::random());
    EXPECT_EQ(first.size(), 43);
    EXPECT_EQ(second.size(), 43);
    EXPECT_NE(first, second);
    // Only the first value is matched against the alphabet; the second is checked for size alone.
    static const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    EXPECT_TRUE(urlSafe.match(first).hasMatch());
}

TEST(GoogleOAuthRules, FormSortsByKeyAndEncodesEverythingOutsideUnreserved)
{
    // An empty map must give empty bytes, with no stray "=" or "&".
    EXPECT_EQ(GoogleOAuthRules::form({}), QByteArray());
    // Keys are given out of order on purpose. The output must follow byte order of the key:
    // client_id, code, code_verifier, grant_type, redirect_uri. "code" sorts before its
    // prefix-extension "code_verifier".
    const QByteArray code = GoogleOAuthRules::form({
        { QStringLiteral("redirect_uri"), QStringLiteral("http://127.0.0.1:5000/") },
        { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
        { QStringLiteral("code_verifier"), QStringLiteral("v-._~") },
        { QStringLiteral("code"), QStringLiteral("4/x y+z=&é") },
        { QStringLiteral("client_id"), QStringLiteral("id") },
    });
    // Only unreserved characters survive, as "v-._~" shows. The space becomes %20 rather than "+",
    // and "/" ":" "+" "=" "&" are all escaped even where a query would allow them. The é is
    // escaped as its two UTF-8 bytes C3 A9.
    EXPECT_EQ(code,
        "client_id=id&code=4%2Fx%20y%2Bz%3D%26%C3%A9&code_verifier=v-._~"
        "&grant_type=authorization_code&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000%2F");
    const QByteArray refresh = GoogleOAuthRules::form({
        { QStringLiteral("refresh_token"), QStringLiteral("r") },
        { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
        { QStringLiteral("client_id"), QStringLiteral("c") },
    });
    // A refresh form has nothing to escape, so it is the sorted pairs joined with "&" and "=".
    EXPECT_EQ(refresh, "client_id=c&grant_type=refresh_token&refresh_token=r");
}

TEST(GoogleOAuthRules, AuthorizationCarriesExactlyTheNineItems)
{
    // The host is passed bare. authorization() supplies the https scheme and the fixed path
    // checked below. The verifier passed last is the one from the challenge test, so the
    // code_challenge item must equal that test's result.
    const QUrl url = GoogleOAuthRules::authorization(QStringLiteral("accounts.example.com"),
        QStringLiteral("id+1 &x"), QStringLiteral("http://127.0.0.1:4242/"),
        QStringLiteral("state&=1"), QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"));
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("accounts.example.com"));
    EXPECT_EQ(url.path(), QStringLiteral("/o/oauth2/v2/auth"));
    const QByteArray encoded = url.toEncoded();
    // The raw encoded URL is checked as well as the decoded items. A "+" left unescaped in
    // client_id would be read back as a space, and the space in prompt must appear as %20.
    EXPECT_TRUE(encoded.contains("prompt=consent%20select_account")) << encoded.constData();
    EXPECT_TRUE(encoded.contains("client_id=id%2B1%20%26x")) << encoded.constData();

    // FullyDecoded gives back the exact values passed in, so they can be compared with the inputs
    // directly.
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    QMap<QString, QString> byName;
    for (const auto &[name, value] : items)
        byName.insert(name, value);
    // The item count is checked apart from the map because inserting into a QMap would hide a
    // duplicated name.
    EXPECT_EQ(items.size(), 9);
    const QMap<QString, QString> expected {
        { QStringLiteral("client_id"), QStringLiteral("id+1 &x") },
        { QStringLiteral("redirect_uri"), QStringLiteral("http://127.0.0.1:4242/") },
        { QStringLiteral("response_type"), QStringLiteral("code") },
        { QStringLiteral("scope"), GoogleOAuthRules::kScopes },
        { QStringLiteral("state"), QStringLiteral("state&=1") },
        { QStringLiteral("code_challenge"),
            QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM") },
        { QStringLiteral("code_challenge_method"), QStringLiteral("S256") },
        { QStringLiteral("access_type"), QStringLiteral("offline") },
        { QStringLiteral("prompt"), QStringLiteral("consent select_account") },
    };
    EXPECT_EQ(byName, expected);
}

TEST(GoogleOAuthRules, CallbackChecksTheRequestShape)
{
    const QString state = QStringLiteral("S");
    const quint16 port = 5123;
    const QString invalid = QStringLiteral("Invalid sign-in callback.");
    const QString mismatch = QStringLiteral("Sign-in callback did not match this request.");
    const QString noCode = QStringLiteral("Google did not return a sign-in code.");
    // Codes of 4095 and 4096 characters bracket the length limit. The longer one is refused as if
    // no code were sent.
    const QString code4095(4095, QLatin1Char('c'));
    const QString code4096(4096, QLatin1Char('c'));
    struct Case {
        const char *name;
        QString request;
        Result<QString> expected;
    };
    // Builds a well-formed request: the request line, one Host line by default, an extra header
    // and the blank line that ends the headers.
    const auto get
        = [](const QString &target, const QString &host = QStringLiteral("Host: 127.0.0.1:5123")) {
              return QStringLiteral("GET ") + target + QStringLiteral(" HTTP/1.1\r\n") + host
                  + QStringLiteral("\r\nAccept: */*\r\n\r\n");
          };
    const std::vector<Case> cases = {
        { "valid", get(QStringLiteral("/?state=S&code=C")), QStringLiteral("C") },
        { "percent-decoded code", get(QStringLiteral("/?code=4%2F0A%2Bb&state=S")),
            QStringLiteral("4/0A+b") },
        { "host in capitals",
            get(QStringLiteral("/?state=S&code=C"), QStringLiteral("HOST: 127.0.0.1:5123")),
            QStringLiteral("C") },
        { "code of 4095", get(QStringLiteral("/?state=S&code=") + code4095), code4095 },
        { "denied", get(QStringLiteral("/?error=access_denied&state=S")), GoogleFailure::denied() },
        { "denied, wrong state", get(QStringLiteral("/?error=access_denied&state=T")),
            Failure::service(mismatch) },
        { "wrong state", get(QStringLiteral("/?state=T&code=C")), Failure::service(mismatch) },
        { "two states", get(QStringLiteral("/?state=S&state=S&code=C")),
            Failure::service(mismatch) },
        { "no state", get(QStringLiteral("/?code=C")), Failure::service(mismatch) },
        { "no code", get(QStringLiteral("/?state=S")), Failure::service(noCode) },
        { "empty code", get(QStringLiteral("/?state=S&code=")), Failure::service(noCode) },
        { "two codes", get(QStringLiteral("/?state=S&code=C&code=D")), Failure::service(noCode) },
        { "code of 4096", get(QStringLiteral("/?state=S&code=") + code4096),
            Failure::service(noCode) },
        { "no query", get(QStringLiteral("/favicon.ico")), Failure::service(invalid) },
        { "other path",
            get(QStringLiteral("/x?state=S&code=C"))
                .replace(QStringLiteral("/x?"), QStringLiteral("/x/?")),
            Failure::service(invalid) },
        { "post", QStringLiteral("POST /?state=S&code=C HTTP/1.1\r\nHost: 127.0.0.1:5123\r\n\r\n"),
            Failure::service(invalid) },
        { "http/1.0",
            QStringLiteral("GET /?state=S&code=C HTTP/1.0\r\nHost: 127.0.0.1:5123\r\n\r\n"),
            Failure::service(invalid) },
        { "four pieces",
            QStringLiteral("GET /?state=S&code=C HTTP/1.1 x\r\nHost: 127.0.0.1:5123\r\n\r\n"),
            Failure::service(invalid) },
        { "localhost",
            get(QStringLiteral("/?state=S&code=C"), QStringLiteral("Host: localhost:5123")),
            Failure::service(invalid) },
        { "other port",
            get(QStringLiteral("/?state=S&code=C"), QStringLiteral("Host: 127.0.0.1:5124")),
            Failure::service(invalid) },
        { "no space after colon",
            get(QStringLiteral("/?state=S&code=C"), QStringLiteral("Host:127.0.0.1:5123")),
            Failure::service(invalid) },
        { "space after port",
            get(QStringLiteral("/?state=S&code=C"), QStringLiteral("Host: 127.0.0.1:5123 ")),
            Failure::service(invalid) },
        { "two host lines",
            get(QStringLiteral("/?state=S&code=C"),
                QStringLiteral("Host: 127.0.0.1:5123\r\nHost: 127.0.0.1:5123")),
            Failure::service(invalid) },
        { "no host line", get(QStringLiteral("/?state=S&code=C"), QStringLiteral("X-Other: 1")),
            Failure::service(invalid) },
        { "empty", QString(), Failure::service(invalid) },
    };
    for (const Case &c : cases) {
        // The request is handed over as UTF-8 bytes, the form a socket read would give.
        const auto result = GoogleOAuthRules::callback(c.request.toUtf8(), state, port);
        EXPECT_TRUE(result == c.expected) << c.name;
    }
}

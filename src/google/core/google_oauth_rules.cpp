// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_oauth_rules.h"

#include <QUrlQuery>

#include <algorithm>

#include "platform/crypto/crypto.h"

namespace GoogleOAuthRules
{

namespace
{

// The refusal texts of callback: kInvalidCallback covers every malformed request line, Host header
// or path alike, so those cases are not told apart from one another.
const QString kInvalidCallback = QStringLiteral("Invalid sign-in callback.");
const QString kMismatch = QStringLiteral("Sign-in callback did not match this request.");
const QString kNoCode = QStringLiteral("Google did not return a sign-in code.");

} // namespace

QString base64URL(const QByteArray &bytes)
{
    // The URL-safe alphabet ("-" and "_" in place of "+" and "/") without "=" padding, so 32 bytes
    // give 43 characters that can stand in a query or form unescaped.
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Result<QString> random()
{
    // When no random bytes are available the sign-in fails with a service failure; no verifier or
    // state is built any other way.
    const std::optional<QByteArray> bytes = Crypto::randomBytes(32);
    if (!bytes)
        return Failure::service(GoogleTexts::kRandomFailed);
    return base64URL(*bytes);
}

QString challenge(const QString &verifier)
{
    // The hash is taken over the verifier's UTF-8 text as sent, not over the bytes it encodes;
    // since a verifier from random() is ASCII, those are the same characters the token request
    // will carry.
    return base64URL(Crypto::sha256(verifier.toUtf8()));
}

QByteArray percentEncoded(const QString &text)
{
    // Qt leaves exactly ALPHA, DIGIT and "-._~" as they are, and writes uppercase hex.
    return text.toUtf8().toPercentEncoding();
}

// The pairs arrive by value, so sorting leaves the caller's list alone; the stable sort keeps
// pairs with an equal key in their given order, and comparing UCS-4 orders by code point rather
// than by UTF-16 unit.
QByteArray form(QList<QPair<QString, QString>> pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(),
        [](const auto &a, const auto &b) { return a.first.toUcs4() < b.first.toUcs4(); });
    // Encoding happens after sorting: {("b","1"),("a","2")} becomes "a=2&b=1".
    return query(pairs);
}

QByteArray query(const QList<QPair<QString, QString>> &items)
{
    QByteArray joined;
    for (const auto &[name, value] : items) {
        // Only the first pair goes without "&"; an empty name still writes "=value", so joined is
        // never empty after the first pair.
        if (!joined.isEmpty())
            joined += '&';
        // Both sides are escaped, so {"a b","x+y"} becomes "a%20b=x%2By" and no "+" can be read
        // back as a space.
        joined += percentEncoded(name) + '=' + percentEncoded(value);
    }
    return joined;
}

QUrl authorization(const QString &host, const QString &clientID, const QString &redirect,
    const QString &state, const QString &verifier)
{
    // The scheme is fixed to https whatever host holds; host may carry a ":port" and is placed as
    // given.
    QUrl url(QStringLiteral("https://") + host + QStringLiteral("/o/oauth2/v2/auth"));
    // The query is already fully percent-encoded, so strict parsing keeps the escapes as written:
    // the space in kScopes and in "consent select_account" stays %20 rather than "+".
    url.setQuery(QString::fromLatin1(query({
                     { QStringLiteral("client_id"), clientID },
                     { QStringLiteral("redirect_uri"), redirect },
                     { QStringLiteral("response_type"), QStringLiteral("code") },
                     { QStringLiteral("scope"), kScopes },
                     { QStringLiteral("state"), state },
                     { QStringLiteral("code_challenge"), challenge(verifier) },
                     { QStringLiteral("code_challenge_method"), QStringLiteral("S256") },
                     { QStringLiteral("access_type"), QStringLiteral("offline") },
                     { QStringLiteral("prompt"), QStringLiteral("consent select_account") },
                 })),
        QUrl::StrictMode);
    return url;
}

Result<QString> callback(const QByteArray &request, const QString &state, quint16 port)
{
    const auto invalid = Failure::service(kInvalidCallback);
    const QStringList lines = QString::fromUtf8(request).split(QStringLiteral("\r\n"));
    // Skipping empty parts tolerates repeated spaces, but the request line must still have exactly
    // three words.
    const QStringList requestLine = lines.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (requestLine.size() != 3)
        return invalid;
    const QString &target = requestLine[1];
    // Only "GET /?... HTTP/1.1" passes; a request without a query, such as "/favicon.ico", is
    // invalid.
    if (requestLine[0] != QLatin1String("GET") || requestLine[2] != QLatin1String("HTTP/1.1")
        || !target.startsWith(QLatin1String("/?")))
        return invalid;

    // The header name is matched without regard to case, and exactly one Host line is required, so
    // two Host lines are refused even when one of them matches.
    const auto hostLines = std::count_if(lines.begin(), lines.end(),
        [](const QString &line) { return line.toLower().startsWith(QLatin1String("host:")); });
    if (hostLines != 1)
        return invalid;
    const QString expectedHost = QStringLiteral("host: 127.0.0.1:") + QString::number(port);
    if (std::none_of(lines.begin(), lines.end(),
            [&](const QString &line) { return line.toLower() == expectedHost; }))
        return invalid;

    // The target is resolved against a fixed origin so only its path and query count; the path
    // must be exactly "/", so "/x?code=..." is invalid.
    const QUrl url(QStringLiteral("http://127.0.0.1") + target, QUrl::StrictMode);
    if (!url.isValid() || url.path() != QLatin1String("/"))
        return invalid;

    // Escapes are fully decoded before state and code are compared, so "%2F" in the state reads as
    // "/".
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // Every value of the name is collected, so a repeated parameter is seen and refused rather
    // than its first value taken.
    auto named = [&](QLatin1String name) {
        QStringList values;
        for (const auto &item : items)
            if (item.first == name)
                values << item.second;
        return values;
    };
    const QStringList states = named(QLatin1String("state"));
    // The state is checked before anything else, so a redirect for another sign-in is a mismatch
    // even when it carries an error or a code.
    if (states.size() != 1 || states.first() != state)
        return Failure::service(kMismatch);
    // Any "error" parameter, whatever its value, counts as Google's refusal, and it wins over a
    // code sent alongside.
    if (!named(QLatin1String("error")).isEmpty())
        return GoogleFailure::denied();
    const QStringList codes = named(QLatin1String("code"));
    // Exactly one code, non-empty and at most kMaximumCodeLength (4095) characters.
    if (codes.size() != 1 || codes.first().isEmpty() || codes.first().size() > kMaximumCodeLength)
        return Failure::service(kNoCode);
    return codes.first();
}

} // namespace GoogleOAuthRules

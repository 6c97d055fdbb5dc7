// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_token_exchange.h"

#include <QSet>

#include "google/core/google_oauth_rules.h"

namespace GoogleTokenExchange
{

namespace
{

QSet<QString> scopeSet(const QString &scopes)
{
    // Scopes are split on spaces and collected into a set, so order, repeats and extra spaces do
    // not matter.
    const QStringList pieces = scopes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(pieces.begin(), pieces.end());
}

} // namespace

Result<GoogleToken> read(
    const QJsonObject &reply, const std::optional<GoogleToken> &previous, Instant now)
{
    const QJsonValue scope = reply.value(QLatin1String("scope"));
    // The check runs only when "scope" is a string; it passes when both required scopes are among
    // the granted ones, extras allowed, and a missing scope skips it.
    if (scope.isString()
        && !scopeSet(scope.toString()).contains(scopeSet(GoogleOAuthRules::kScopes)))
        return Failure::service(GoogleTexts::kMissingScope);
    const QJsonValue access = reply.value(QLatin1String("access_token"));
    if (!access.isString())
        return GoogleFailure::reconnect();
    const QJsonValue refreshValue = reply.value(QLatin1String("refresh_token"));
    QString refresh;
    // A refresh reply may leave out "refresh_token"; the previous token's refresh is kept then,
    // and a first exchange without one means reconnect.
    if (refreshValue.isString())
        refresh = refreshValue.toString();
    else if (previous)
        refresh = previous->refresh;
    else
        return GoogleFailure::reconnect();
    const QJsonValue lifetime = reply.value(QLatin1String("expires_in"));
    // The lifetime must be a JSON number: "3600" as a string means reconnect.
    if (!lifetime.isDouble())
        return GoogleFailure::reconnect();
    // Emptiness is checked after the types, so an empty access or refresh string also means
    // reconnect.
    if (access.toString().isEmpty() || refresh.isEmpty())
        return GoogleFailure::reconnect();
    // The expiry is counted from now: a lifetime of 3599 expires 3599 s later, and with
    // kRefreshMargin a refresh is due 3539 s after now.
    return GoogleToken { access.toString(), refresh, now + lifetime.toDouble() };
}

} // namespace GoogleTokenExchange

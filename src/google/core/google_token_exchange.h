// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include <optional>

#include "google/core/google_calendar_error.h"
#include "google/core/google_token.h"
#include "model/time/instant.h"

namespace GoogleTokenExchange
{

// The token from the token endpoint's reply, read `now`: both required scopes granted
// when a scope is named, a non-empty access token, a refresh token (else the previous
// one's; none at all means reconnect) and a numeric lifetime.
Result<GoogleToken> read(
    const QJsonObject &reply, const std::optional<GoogleToken> &previous, Instant now);

// A refresh is due when the access token has less than this many seconds left.
inline constexpr double kRefreshMargin = 60;
inline bool needsRefresh(const GoogleToken &token, Instant now)
{
    return token.expires - now < kRefreshMargin;
}

} // namespace GoogleTokenExchange

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "model/time/instant.h"

// The stored sign-in: the access token, the refresh token and the access token's expiry.
// Never printed: it has no text form besides the JSON that goes into the keyring.
struct GoogleToken {
    QString access;
    QString refresh;
    Instant expires;

    // {"access": ..., "refresh": ..., "expires": seconds since 2001-01-01 UTC}.
    QByteArray toJson() const;
    // None unless a JSON object with the two strings and a number.
    static std::optional<GoogleToken> fromJson(const QByteArray &json);

    bool operator==(const GoogleToken &) const = default;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include "google/core/google_calendar_error.h"

// The stateless toolbox of the Google sign-in: an installed-application authorization
// code flow with PKCE (S256) and no client secret.
namespace GoogleOAuthRules
{

// The only scopes ever requested: read-only calendar list, read-only events.
inline const QString kScopes
    = QStringLiteral("https://www.googleapis.com/auth/calendar.calendarlist.readonly "
                     "https://www.googleapis.com/auth/calendar.events.readonly");

inline constexpr qsizetype kMaximumCodeLength = 4095;

// Unpadded base64url (RFC 4648 section 5).
QString base64URL(const QByteArray &bytes);

// 32 fresh random bytes in base64url (43 characters), for a verifier or a state.
Result<QString> random();

// The S256 challenge of a verifier (RFC 7636).
QString challenge(const QString &verifier);

// Every UTF-8 byte outside the unreserved characters of RFC 3986 as an uppercase
// percent escape: a space is %20, "+" is %2B.
QByteArray percentEncoded(const QString &text);

// The body of a token request: pairs sorted by key (code points), key=value joined by "&".
QByteArray form(QList<QPair<QString, QString>> pairs);

// A query string in the given order, every name and value fully percent-encoded.
QByteArray query(const QList<QPair<QString, QString>> &items);

// The browser's authorization address on `host` ("host" or "host:port", always https).
QUrl authorization(const QString &host, const QString &clientID, const QString &redirect,
    const QString &state, const QString &verifier);

// The authorization code from the browser's redirect request `request` (the whole
// text received), or why it is refused. `Denied` when Google reports a refusal for
// this sign-in's state.
Result<QString> callback(const QByteArray &request, const QString &state, quint16 port);

} // namespace GoogleOAuthRules

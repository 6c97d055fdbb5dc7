// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "google/core/google_calendar_error.h"

// The browser's sign-in redirect as the loopback listener reads it: pure functions over
// the bytes one connection has sent, so every rule holds without a socket.
namespace GoogleLoopbackRequest
{

struct SignIn {
    QString code;
    QString redirect; // "http://127.0.0.1:<port>/", repeated in the token request
    bool operator==(const SignIn &) const = default;
};

enum class Head {
    Incomplete, // wait for more bytes
    TooBig, // close the connection unanswered
    Complete, // answer it
};

// Where the bytes received so far on one connection stand: a head ends at the first
// empty line and must be UTF-8 within `maximumBytes`.
Head head(const QByteArray &received, qsizetype maximumBytes);

struct Answer {
    QByteArray reply; // the whole HTTP reply to write back
    // The end of the sign-in: a code, or Google's refusal; none keeps it waiting.
    std::optional<Result<SignIn>> outcome;
};

// The answer to a complete request head for the sign-in waiting with `state` on `port`.
Answer answer(
    const QByteArray &request, const QString &state, quint16 port, const QString &redirect);

} // namespace GoogleLoopbackRequest

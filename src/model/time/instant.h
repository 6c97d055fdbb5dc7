// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <compare>

// A point in time: seconds, with fraction, since 2001-01-01 00:00:00 UTC, exactly as
// the state document stores it.
struct Instant {
    double seconds = 0;

    // Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
    static constexpr double kUnixOffset = 978307200.0;
    // The date that marks "never" (year 4001).
    static constexpr double kFarFutureSeconds = 63113904000.0;

    static constexpr Instant farFuture() { return Instant { kFarFutureSeconds }; }
    static constexpr Instant fromUnixSeconds(double unix) { return Instant { unix - kUnixOffset }; }
    constexpr double unixSeconds() const { return seconds + kUnixOffset; }

    static Instant fromDateTime(const QDateTime &dateTime);
    // Invalid for instants a QDateTime cannot hold.
    QDateTime toDateTime() const;

    constexpr Instant operator+(double delta) const { return Instant { seconds + delta }; }
    constexpr Instant operator-(double delta) const { return Instant { seconds - delta }; }
    constexpr double operator-(Instant other) const { return seconds - other.seconds; }
    constexpr Instant &operator+=(double delta)
    {
        seconds += delta;
        return *this;
    }

    constexpr auto operator<=>(const Instant &) const = default;
};

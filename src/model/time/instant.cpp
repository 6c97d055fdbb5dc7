// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/time/instant.h"

#include <cmath>

#include "model/saturating.h"

Instant Instant::fromDateTime(const QDateTime &dateTime)
{
    return fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Instant::toDateTime() const
{
    const double ms = std::floor(unixSeconds() * 1000.0);
    // QDateTime holds about ±292 million years; refuse anything beyond a safe bound.
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e18)
        return {};
    return QDateTime::fromMSecsSinceEpoch(Saturating::toInt64(ms), Qt::UTC);
}

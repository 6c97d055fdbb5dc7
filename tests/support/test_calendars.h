// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <memory>

#include "model/time/calendar.h"
#include "platform/zone_source.h"

// The zone most tests use: it has summer time and weeks that start on Monday.
inline const Calendar &berlin()
{
    static const Calendar calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    return calendar;
}

// A zone by its IANA name.
inline Calendar zone(const QString &id = QStringLiteral("Europe/Berlin"))
{
    return *Calendar::forTimeZone(id);
}

// A zone source that stays on `calendar`, for what follows one (the store, the Google
// client).
inline std::shared_ptr<ZoneSource> fixedZone(const Calendar &calendar)
{
    return std::make_shared<FixedZone>(calendar);
}

// An instant written as UTC, "2026-06-01T09:30:00".
inline Instant utcInstant(const char *iso)
{
    return Instant::fromUnixSeconds(
        double(QDateTime::fromString(QString::fromLatin1(iso) + QLatin1Char('Z'), Qt::ISODate)
                   .toSecsSinceEpoch()));
}

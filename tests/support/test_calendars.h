#pragma once

#include "model/calendar.h"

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

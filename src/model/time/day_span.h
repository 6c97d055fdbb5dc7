// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "model/time/instant.h"

class Calendar;

// The local day holding an instant, as the half-open interval [start, end): a scan over
// a long history compares numbers instead of converting every date to a day.
struct DaySpan {
    Instant start;
    Instant end;

    bool contains(Instant instant) const { return instant >= start && instant < end; }

    // None for an instant outside the calendar's range.
    static std::optional<DaySpan> of(Instant instant, const Calendar &calendar);
};

// The local day a view last worked its day's values out for: tells when today has moved
// on to another day or into another zone, so the values are worked out once per day.
class CurrentDay
{
public:
    // True the first time, when `now` lies outside the day last seen or when the zone
    // changed; the day seen is then `now`'s.
    bool moveTo(Instant now, const Calendar &calendar);
    // Where the day seen begins; none for an instant outside the calendar's range.
    std::optional<Instant> start() const;

private:
    std::optional<DaySpan> m_day;
    QString m_zone;
};

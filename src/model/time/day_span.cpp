// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/time/day_span.h"

#include "model/time/calendar.h"

std::optional<DaySpan> DaySpan::of(Instant instant, const Calendar &calendar)
{
    const std::optional<Calendar::Components> day = calendar.components(instant);
    if (!day)
        return std::nullopt;
    const std::optional<Instant> start = calendar.date(day->year, day->month, day->day);
    int year = day->year, month = day->month, next = day->day + 1;
    if (next > calendar.daysInMonth(year, month)) {
        next = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    const std::optional<Instant> end = calendar.date(year, month, next);
    if (!start || !end || !(*start <= instant) || !(instant < *end))
        return std::nullopt;
    // A midnight that a clock change skips resolves to the first instant after the gap,
    // which is still where the day begins; anything else is not a plain day.
    if (!calendar.isSameDay(*start, instant) || calendar.isSameDay(*end, instant))
        return std::nullopt;
    return DaySpan { *start, *end };
}

bool CurrentDay::moveTo(Instant now, const Calendar &calendar)
{
    const QString zone = calendar.timeZoneId();
    if (m_day && m_day->contains(now) && zone == m_zone)
        return false;
    m_day = DaySpan::of(now, calendar);
    m_zone = zone;
    return true;
}

std::optional<Instant> CurrentDay::start() const
{
    return m_day ? std::optional<Instant>(m_day->start) : std::nullopt;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_month.h"

namespace CalendarMonth
{

Instant start(Instant date, const Calendar &calendar)
{
    return calendar.startOfMonth(date).value_or(date);
}

QList<Instant> days(Instant date, const Calendar &calendar)
{
    const Instant first = start(date, calendar);
    const std::optional<Calendar::Components> local = calendar.components(first);
    if (!local)
        return { first };
    const int lead = (local->weekday - calendar.firstWeekday() + 7) % 7;
    const int count = calendar.daysInMonth(local->year, local->month);
    const int cells = (lead + count + 6) / 7 * 7;
    QList<Instant> result;
    result.reserve(cells);
    for (int i = 0; i < cells; ++i) {
        if (const std::optional<Instant> day = calendar.addingDays(first, i - lead))
            result.append(*day);
    }
    if (result.isEmpty())
        result.append(first);
    return result;
}

std::optional<DayBounds> dayBounds(Instant day, const Calendar &calendar)
{
    const std::optional<Instant> dayStart = calendar.startOfDay(day);
    if (!dayStart)
        return std::nullopt;
    const std::optional<Instant> dayEnd = calendar.addingDays(*dayStart, 1);
    if (!dayEnd)
        return std::nullopt;
    return DayBounds { *dayStart, *dayEnd };
}

bool overlaps(Instant start, Instant end, Instant day, const Calendar &calendar)
{
    const std::optional<DayBounds> bounds = dayBounds(day, calendar);
    return bounds && bounds->overlaps(start, end);
}

} // namespace CalendarMonth

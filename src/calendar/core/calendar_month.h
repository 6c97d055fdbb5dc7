// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"

// Month arithmetic of the month grid, over the calendar passed in (zone and first weekday).
namespace CalendarMonth
{
// Midnight starting the 1st of the month holding `date`; `date` itself if out of range.
Instant start(Instant date, const Calendar &calendar);

// The start of every day the grid shows for the month holding `date`, in reading order:
// whole weeks from the week holding the 1st to the week holding the last day (28, 35 or
// 42 days). Never empty for a real date.
QList<Instant> days(Instant date, const Calendar &calendar);

// The calendar day holding `day`, [start, end): worked out once for many events.
struct DayBounds {
    Instant start;
    Instant end;
    bool overlaps(Instant from, Instant to) const { return from < end && to > start; }
};
std::optional<DayBounds> dayBounds(Instant day, const Calendar &calendar);

// The span [start, end) touches the calendar day holding `day`.
bool overlaps(Instant start, Instant end, Instant day, const Calendar &calendar);
} // namespace CalendarMonth

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/time/instant.h"

// Where an event stands at a moment; the agenda orders and styles its rows by it.
enum class CalendarEventPhase { upcoming, live, allDay, finished };

namespace CalendarEventPhases
{
inline CalendarEventPhase phase(Instant start, Instant end, bool allDay, Instant now)
{
    if (end <= now)
        return CalendarEventPhase::finished;
    if (allDay)
        return CalendarEventPhase::allDay;
    if (start <= now)
        return CalendarEventPhase::live;
    return CalendarEventPhase::upcoming;
}
} // namespace CalendarEventPhases

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/pauses.h"

#include <algorithm>

namespace Pauses
{

Instant forAnHour(Instant now)
{
    return now + kAnHour;
}

Instant forToday(Instant now, const Calendar &calendar)
{
    // The calendars in use can always produce it; a day later is the safe fallback.
    const auto start = calendar.startOfDay(now);
    if (!start)
        return now + 86400;
    return calendar.addingDays(*start, 1).value_or(now + 86400);
}

Instant longestFrom(Instant now, const Calendar &calendar)
{
    // Late in the evening the hour reaches further than the day.
    return std::max(forAnHour(now), forToday(now, calendar));
}

} // namespace Pauses

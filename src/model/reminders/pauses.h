// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/time/calendar.h"
#include "model/time/instant.h"

// The pauses of reminders the user can choose, and how far ahead one can end.
namespace Pauses
{

inline constexpr double kAnHour = 3600.0;

// "Pause for an hour" chosen at `now`.
Instant forAnHour(Instant now);
// "Pause for today": the start of the day of `now`, plus one calendar day (the first
// valid time when midnight is skipped).
Instant forToday(Instant now, const Calendar &calendar);
// The latest end of any pause chosen at `now`.
Instant longestFrom(Instant now, const Calendar &calendar);

} // namespace Pauses

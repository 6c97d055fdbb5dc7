// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"

struct Preferences;
struct Reminder;
struct SavedState;

// When reminders fire, whether it is quiet hours and whether reminders are paused.
// Pure functions; the calendar decides local hours, weekdays and month lengths.
namespace Schedule
{

// The reminder's next firing strictly after `after`; the far future when it can never
// fire (no valid weekday, impossible time).
Instant nextFire(const Reminder &reminder, Instant after, const Calendar &calendar);
// `after` plus max(minutes, 1) minutes.
Instant next(Instant after, qint64 minutes);
bool isQuiet(Instant date, const Preferences &preferences, const Calendar &calendar);
bool paused(const SavedState &state, Instant now);
// Whole seconds left until `end`, rounded up, never negative, saturating.
qint64 remaining(std::optional<Instant> end, Instant now);
// The time left until `end`, "MM:SS"; a damaged end far ahead shows at most "999:59".
QString countdown(std::optional<Instant> end, Instant now);

} // namespace Schedule

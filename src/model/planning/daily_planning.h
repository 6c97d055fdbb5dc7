// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "model/planning/daily_priority.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// Which stored priorities belong to a day, and how an editor's result goes back into
// the one flat list of the document.
namespace DailyPlanning
{

// The priorities editor shows at most this many of a day's priorities.
inline constexpr int kSlots = 3;

// The entries whose `day` is on the same calendar day as `on`, in stored order.
QList<DailyPriority> tasks(const QList<DailyPriority> &all, Instant on, const Calendar &calendar);

// The stored list after the editor saved `saved` for `day`, having been handed `handed`
// (the day's list as the caller gave it; the editor shows its first three). Removes only
// the entries of that day that the editor showed, so a day's fourth or later priority is
// kept, then appends `saved` in the order given.
QList<DailyPriority> replaceDay(const QList<DailyPriority> &stored, Instant day,
    const QList<DailyPriority> &handed, const QList<DailyPriority> &saved,
    const Calendar &calendar);

} // namespace DailyPlanning

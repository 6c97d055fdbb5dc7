// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

#include "model/result.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// Checks a new event's title and times and normalises all-day dates to whole days.
namespace CalendarEventDraft
{
// The (start, end) to store, or the first failed check.
Result<std::pair<Instant, Instant>> validated(
    const QString &title, Instant start, Instant end, bool allDay, const Calendar &calendar);
} // namespace CalendarEventDraft

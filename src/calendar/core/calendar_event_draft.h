#pragma once

#include <QString>

#include <utility>
#include <variant>

#include "model/time/calendar.h"
#include "model/time/instant.h"

// A failed check of a new event: the sentence shown to the user.
struct CalendarDraftError {
    QString message;
};

// Checks a new event's title and times and normalises all-day dates to whole days.
namespace CalendarEventDraft
{
// The (start, end) to store, or the first failed check.
std::variant<std::pair<Instant, Instant>, CalendarDraftError> validated(
    const QString &title, Instant start, Instant end, bool allDay, const Calendar &calendar);
} // namespace CalendarEventDraft

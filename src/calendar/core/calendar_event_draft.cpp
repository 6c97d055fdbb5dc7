// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_event_draft.h"

namespace CalendarEventDraft
{

Result<std::pair<Instant, Instant>> validated(
    const QString &title, Instant start, Instant end, bool allDay, const Calendar &calendar)
{
    if (title.trimmed().isEmpty())
        return Failure::service(QStringLiteral("Give your event a name."));
    if (allDay) {
        const Failure dayOrder
            = Failure::service(QStringLiteral("The end date must be on or after the start date."));
        const std::optional<Instant> firstDay = calendar.startOfDay(start);
        const std::optional<Instant> lastDay = calendar.startOfDay(end);
        if (!firstDay || !lastDay || *lastDay < *firstDay)
            return dayOrder;
        const std::optional<Instant> after = calendar.addingDays(*lastDay, 1);
        if (!after)
            return dayOrder;
        return std::pair { *firstDay, *after };
    }
    if (end > start)
        return std::pair { start, end };
    return Failure::service(QStringLiteral("The end time must be after the start time."));
}

} // namespace CalendarEventDraft

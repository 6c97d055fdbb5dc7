// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wellbeing/wellbeing_counts.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "model/time/calendar.h"
#include "model/time/day_span.h"
#include "model/wellbeing/wellbeing_metrics.h"

int WellbeingCounts::count(WellbeingKind kind, Instant day, const SavedState &data,
    std::uint64_t revision, const Calendar &calendar)
{
    const std::optional<DaySpan> span = DaySpan::of(day, calendar);
    // A new revision or a new zone drops every cached count, since either can change what a day
    // holds.
    if (m_revision != revision || m_zone != calendar.timeZoneId()) {
        m_counts.clear();
        m_revision = revision;
        m_zone = calendar.timeZoneId();
    }
    // The key is the day's start rather than the instant asked for, so 9:00 and 17:30 on one day
    // share one entry.
    const QPair<int, double> key { int(kind), span ? span->start.seconds : day.seconds };
    if (span) {
        if (const auto found = m_counts.constFind(key); found != m_counts.constEnd())
            return *found;
    }
    ++m_computations;
    // A count below zero reads 0, and one past int's range reads int's maximum.
    const int count = int(std::clamp<std::int64_t>(
        WellbeingMetrics::count(kind, data, day, calendar), 0, std::numeric_limits<int>::max()));
    // Without a day span the count is worked out on each call and never kept.
    if (span)
        m_counts.insert(key, count);
    return count;
}

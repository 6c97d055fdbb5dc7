// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/core/insight_windows.h"

#include <algorithm>

#include "insights/core/insight_metrics.h"
#include "model/document/saved_state.h"
#include "model/time/calendar.h"

namespace
{

double latestEnd(const SavedState &state)
{
    // Starts far in the past, so when neither list holds a span, any real `now` is at or after
    // this value.
    double latest = -Instant::kFarFutureSeconds;
    for (const auto *list : { &state.idleBreaks, &state.sleepIntervals }) {
        if (!*list)
            continue;
        for (const IdleBreak &span : **list) {
            // A span whose end is not a number never counts, whatever the time.
            if (span.ended.seconds > latest)
                latest = span.ended.seconds;
        }
    }
    return latest;
}

} // namespace

const InsightWindows::Windows &InsightWindows::get(const SavedState &state, std::uint64_t revision,
    Instant now, int period, const Calendar &calendar)
{
    // Several reads within one draw see the same clock: no calendar work at all.
    if (m_key && m_key->revision == revision && m_key->period == period && now == m_computedAt
        && m_key->zone == calendar.timeZoneId())
        return m_windows;

    const std::optional<Instant> previousEnd
        = InsightMetrics::previousEnding(now, period, calendar);
    // The key stores the start of today and of the previous window's end day rather than `now`
    // itself, so a later clock reading on the same days still matches.
    Key key { revision, period, calendar.timeZoneId(), calendar.startOfDay(now),
        previousEnd ? calendar.startOfDay(*previousEnd) : std::nullopt };
    // Both instants must be past every recorded end, because the cached figures were clipped at
    // m_computedAt. For example, with a span ending at 10:30, figures computed at 10:00 and `now`
    // at 11:00, the windows are computed again.
    const bool clockIndependent = now.seconds >= m_latestEnd && m_computedAt.seconds >= m_latestEnd;
    if (m_key && *m_key == key && clockIndependent)
        return m_windows;

    m_windows.days = InsightMetrics::days(state, now, period, calendar, now);
    m_windows.previous = previousEnd
        ? InsightMetrics::days(state, *previousEnd, period, calendar, now)
        : QList<InsightDay> {};
    // Taken from the document just used, so the next call's clock test checks the ends these
    // figures came from.
    m_latestEnd = latestEnd(state);
    m_computedAt = now;
    m_key = std::move(key);
    ++m_computations;
    return m_windows;
}

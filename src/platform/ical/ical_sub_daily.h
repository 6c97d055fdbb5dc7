// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/ical/ical_event_file_impl.h"
#include "platform/ical/ical_rules.h"
#include "platform/ical/ical_zones.h"

// The walk of the sub-daily rules the reader expands itself (see walkedHere).
namespace Ical
{
// The local fields of a sub-daily instance on its series' clock.
inline std::optional<Calendar::Components> partsOn(
    const ZonedTime &frame, Instant instant, const Calendar &local)
{
    if (!frame.zone)
        return local.components(instant);
    const icaltimetype t
        = icaltime_from_timet_with_zone(time_t(std::floor(instant.unixSeconds())), 0, frame.zone);
    return Calendar::Components { t.year, t.month, t.day, t.hour, t.minute, t.second,
        icaltime_day_of_week(t) };
}

// Whether a sub-daily rule (see walkedHere) has no filter, only finer units that expand
// each period into fixed offsets: its k-th start, and where its COUNT ends, are arithmetic.
inline bool unfilteredSubDaily(const icalrecurrencetype &rule)
{
    return !hasFilter(rule.by_month) && !hasFilter(rule.by_month_day) && !hasFilter(rule.by_day)
        && !hasFilter(rule.by_hour)
        && (rule.freq == ICAL_HOURLY_RECURRENCE || !hasFilter(rule.by_minute))
        && (rule.freq != ICAL_SECONDLY_RECURRENCE || !hasFilter(rule.by_second));
}

// Expands a sub-daily rule (see walkedHere) over [seekFrom, seekTo), giving each start to
// `take`; false when `take` refused one (the event has too many). `outOfWork` counts a step
// and says when the budget is spent.
template <typename Work, typename Take>
bool walkSubDaily(const icalrecurrencetype &rule, const Event &event,
    const IcalEventFile::Impl &impl, Instant seekFrom, Instant seekTo, std::optional<Instant> last,
    Work &outOfWork, Take &take)
{
    const int unit = rule.freq == ICAL_HOURLY_RECURRENCE ? 3600
        : rule.freq == ICAL_MINUTELY_RECURRENCE          ? 60
                                                         : 1;
    const double step = double(unit) * std::max(1, int(rule.interval));
    const double first = event.startInstant.unixSeconds();
    // The units finer than the frequency expand each period into these offsets.
    const int minute0 = event.start.time.minute;
    const int second0 = event.start.time.second;
    QList<int> offsets;
    auto eachOf = [](const short *list, int size, int fallback) {
        QList<int> values;
        for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            if (list[i] >= 0 && list[i] <= 60)
                values.append(list[i]);
        }
        return values.isEmpty() ? QList<int> { fallback } : values;
    };
    const QList<int> seconds = rule.freq == ICAL_SECONDLY_RECURRENCE
        ? QList<int> { second0 }
        : eachOf(rule.by_second, ICAL_BY_SECOND_SIZE, second0);
    const QList<int> minutes = rule.freq == ICAL_HOURLY_RECURRENCE
        ? eachOf(rule.by_minute, ICAL_BY_MINUTE_SIZE, minute0)
        : QList<int> { minute0 };
    for (const int m : minutes) {
        for (const int sec : seconds)
            offsets.append((m - minute0) * 60 + (sec - second0));
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // The coarser units only limit.
    // Offsets before the start in its own period come before DTSTART and are not counted.
    const qint64 beforeStart
        = std::count_if(offsets.begin(), offsets.end(), [](int offset) { return offset < 0; });
    const bool byMonth = hasFilter(rule.by_month);
    const bool byMonthDay = hasFilter(rule.by_month_day);
    const bool byDay = hasFilter(rule.by_day);
    const bool byHour = hasFilter(rule.by_hour);
    const bool byMinute = rule.freq != ICAL_HOURLY_RECURRENCE && hasFilter(rule.by_minute);
    const bool bySecond = rule.freq == ICAL_SECONDLY_RECURRENCE && hasFilter(rule.by_second);
    const bool filtered = !unfilteredSubDaily(rule);
    // The first hour a start may have (BYHOUR's first, else midnight), and a local hour of
    // a date on the series' clock.
    int firstHour = 24;
    for (int i = 0; i < ICAL_BY_HOUR_SIZE && rule.by_hour[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        firstHour = std::min(firstHour, int(rule.by_hour[i]));
    if (firstHour > 23)
        firstHour = 0;
    auto atLocal = [&](QDate date, int hour) -> std::optional<Instant> {
        if (!event.start.zone)
            return impl.local.date(date.year(), date.month(), date.day(), hour);
        icaltimetype t = icaltime_null_time();
        t.year = date.year();
        t.month = date.month();
        t.day = date.day();
        t.hour = hour;
        return Instant::fromUnixSeconds(double(icaltime_as_timet_with_zone(t, event.start.zone)));
    };
    // Where the next start that may fit lies, when one failed for its day or hour.
    std::optional<Instant> skipTo;
    auto fits = [&](Instant at) {
        skipTo.reset();
        const std::optional<Calendar::Components> c = partsOn(event.start, at, impl.local);
        if (!c)
            return false;
        bool dayFits = !byMonth || listed(rule.by_month, ICAL_BY_MONTH_SIZE, c->month);
        if (dayFits && byMonthDay) {
            const int length = QDate(c->year, c->month, 1).daysInMonth();
            dayFits = listed(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, c->day)
                || listed(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, c->day - length - 1);
        }
        if (dayFits && byDay) {
            dayFits = false;
            for (int d = 0; d < ICAL_BY_DAY_SIZE && rule.by_day[d] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++d)
                dayFits = dayFits
                    || int(icalrecurrencetype_day_day_of_week(rule.by_day[d])) == c->weekday;
        }
        const QDate today(c->year, c->month, c->day);
        if (!dayFits) {
            skipTo = atLocal(today.addDays(1), firstHour);
            return false;
        }
        if (byHour && !listed(rule.by_hour, ICAL_BY_HOUR_SIZE, c->hour)) {
            int later = 24;
            for (int i = 0; i < ICAL_BY_HOUR_SIZE && rule.by_hour[i] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++i) {
                if (rule.by_hour[i] > c->hour)
                    later = std::min(later, int(rule.by_hour[i]));
            }
            skipTo = later < 24 ? atLocal(today, later) : atLocal(today.addDays(1), firstHour);
            return false;
        }
        return (!byMinute || listed(rule.by_minute, ICAL_BY_MINUTE_SIZE, c->minute))
            && (!bySecond || listed(rule.by_second, ICAL_BY_SECOND_SIZE, c->second));
    };
    const bool counting = rule.count > 0;
    qint64 counted = 0;
    qint64 k = 0;
    // Without filters the k-th period is known, COUNT or not: jump to the window.
    if (!counting || !filtered) {
        const double earliest
            = seekFrom.unixSeconds() - event.durationSeconds - offsets.last() - first;
        if (earliest > 0)
            k = qint64(std::floor(earliest / step));
        counted = k > 0 ? k * offsets.size() - beforeStart : 0;
    }
    for (;;) {
        if (outOfWork())
            return true;
        const double period = first + double(k) * step;
        if (period + offsets.first() >= seekTo.unixSeconds()
            || (last && period + offsets.first() > last->unixSeconds()))
            return true;
        qint64 nextK = k + 1;
        for (const int offset : std::as_const(offsets)) {
            const Instant at = Instant::fromUnixSeconds(period + offset);
            if (at.unixSeconds() < first)
                continue;
            if (filtered && !fits(at)) {
                if (skipTo && offsets.size() == 1)
                    nextK = std::max(
                        nextK, qint64(std::ceil((skipTo->unixSeconds() - offset - first) / step)));
                continue;
            }
            if (counting && counted++ >= rule.count)
                return true;
            if (at >= seekTo || (last && at > *last))
                return true;
            if (!take(at))
                return false;
        }
        k = nextK;
    }
}
} // namespace Ical

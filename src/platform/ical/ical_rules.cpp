// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_rules.h"

#include <algorithm>
#include <cstdlib>

using namespace Ical;

namespace
{
// A weekday with an ordinal counts within a month (five at most) or, in a yearly rule
// without months, within the year (53 at most): "-6FR" in a month never comes.
bool anyWeekdayFits(const icalrecurrencetype &rule)
{
    // A yearly rule with BYMONTH splits the year into months, so its ordinals count within each
    // month, as a monthly rule's do.
    const bool withinMonth = rule.freq == ICAL_MONTHLY_RECURRENCE
        || (rule.freq == ICAL_YEARLY_RECURRENCE && hasFilter(rule.by_month));
    const int most = withinMonth ? 5 : 53;
    // The list ends at the first ICAL_RECURRENCE_ARRAY_MAX or at the array's size; an empty list
    // gives false, but expandable() only asks when BYDAY is filtered.
    for (int d = 0; d < ICAL_BY_DAY_SIZE && rule.by_day[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d) {
        // A plain weekday has position 0 and so always fits; "-2FR" has magnitude 2, within 5, and
        // fits a month.
        if (std::abs(icalrecurrencetype_day_position(rule.by_day[d])) <= most)
            return true;
    }
    return false;
}
} // namespace

namespace Ical
{
bool hasFilter(const short *list)
{
    // libical ends each BY list with ICAL_RECURRENCE_ARRAY_MAX, so that marker in the first slot
    // means the list is empty.
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

bool listed(const short *list, int size, int value)
{
    // The loop stops at `size` even without a marker, so a full list is never read past its array.
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (list[i] == value)
            return true;
    }
    return false;
}

bool expandable(const icalrecurrencetype &rule)
{
    const bool filtered = hasFilter(rule.by_second) || hasFilter(rule.by_minute)
        || hasFilter(rule.by_hour) || hasFilter(rule.by_day) || hasFilter(rule.by_month_day)
        || hasFilter(rule.by_year_day) || hasFilter(rule.by_week_no) || hasFilter(rule.by_month)
        || hasFilter(rule.by_set_pos);
    // Any filter at all on a secondly or minutely rule refuses it here, whichever filter it is.
    if (filtered
        && (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE))
        return false;
    if (hasFilter(rule.by_day) && !anyWeekdayFits(rule))
        return false;
    // Some BYMONTHDAY must fall in some listed month: BYMONTH=2;BYMONTHDAY=30 finds 30 above
    // February's 29 and no other month, so it returns false.
    if (hasFilter(rule.by_month) && hasFilter(rule.by_month_day)) {
        // February counts 29 days, so a rule for the leap day stays expandable.
        static constexpr int kLongest[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        for (int m = 0; m < ICAL_BY_MONTH_SIZE && rule.by_month[m] != ICAL_RECURRENCE_ARRAY_MAX;
             ++m) {
            const int month = icalrecurrencetype_month_month(rule.by_month[m]);
            // Months outside 1 to 12 are skipped; if every listed month is skipped, the rule is
            // refused.
            if (month < 1 || month > 12)
                continue;
            for (int d = 0;
                 d < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[d] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++d) {
                // A negative day counts from the month's end, so -31 fits January just as 31 does.
                if (std::abs(rule.by_month_day[d]) <= kLongest[month - 1])
                    return true;
            }
        }
        return false;
    }
    return true;
}

bool stepBounded(const icalrecurrencetype &rule)
{
    const bool daysFiltered = hasFilter(rule.by_month) || hasFilter(rule.by_month_day)
        || hasFilter(rule.by_year_day) || hasFilter(rule.by_week_no) || hasFilter(rule.by_day)
        || hasFilter(rule.by_set_pos)
        || (rule.freq == ICAL_HOURLY_RECURRENCE && hasFilter(rule.by_hour));
    if (!daysFiltered)
        return true; // every period matches: a step costs one period's candidates
    // The count is at least 1, so an empty list multiplies by one instead of zeroing the product.
    const auto size = [](const short *list, int most) {
        int n = 0;
        while (n < most && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
            ++n;
        return std::max(1, n);
    };
    qint64 candidates = 1;
    // DAILY with BYHOUR=9,14 and BYMINUTE=0,30 gives 2 × 2 × 1 = 4; with BYSETPOS=1,-1 that is 8,
    // within 200. Minutely and secondly rules keep 1.
    if (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE
        || rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE)
        candidates = qint64(size(rule.by_hour, ICAL_BY_HOUR_SIZE))
            * size(rule.by_minute, ICAL_BY_MINUTE_SIZE) * size(rule.by_second, ICAL_BY_SECOND_SIZE);
    else if (rule.freq == ICAL_HOURLY_RECURRENCE)
        candidates = qint64(size(rule.by_minute, ICAL_BY_MINUTE_SIZE))
            * size(rule.by_second, ICAL_BY_SECOND_SIZE);
    // Real calendars give a handful of times a day (9:00 and 14:30) and a position or two;
    // a day of a few hundred candidates, searched for 28 years, stays well inside a second.
    constexpr qint64 kMostCandidatesPerDay = 200;
    // A daily rule listing all 60 minutes and 60 seconds gives 3600 candidates and is refused.
    return candidates * size(rule.by_set_pos, ICAL_BY_SETPOS_SIZE) <= kMostCandidatesPerDay;
}

bool walkedHere(const icalrecurrencetype &rule, const ZonedTime &start)
{
    if (rule.freq != ICAL_HOURLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE
        && rule.freq != ICAL_SECONDLY_RECURRENCE)
        return false;
    // walkSubDaily tests each start only by month, month day, weekday, hour, minute and second, so
    // rules needing these other filters are not walked here.
    if (start.time.is_date || hasFilter(rule.by_year_day) || hasFilter(rule.by_week_no)
        || hasFilter(rule.by_set_pos))
        return false;
    for (int d = 0; d < ICAL_BY_DAY_SIZE && rule.by_day[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d) {
        // An ordinal weekday such as "2MO" needs counting within a month, which the walk's weekday
        // test does not do.
        if (icalrecurrencetype_day_position(rule.by_day[d]) != 0)
            return false;
    }
    return true;
}

std::optional<Instant> lastStartAllowed(
    const icaltimetype &until, const ZonedTime &start, const Calendar &local)
{
    // A null or invalid UNTIL gives no limit.
    if (icaltime_is_null_time(until) || !icaltime_is_valid_time(until))
        return std::nullopt;
    if (until.is_date || start.time.is_date) {
        icaltimetype nextDay = icaltime_null_time();
        nextDay.year = until.year;
        nextDay.month = until.month;
        // The day after may pass the month's end; normalizing rolls it over, so 31 December
        // becomes 1 January of the next year.
        nextDay.day = until.day + 1;
        nextDay = icaltime_normalize(nextDay);
        // A floating start takes the next day's start from the local calendar.
        const std::optional<Instant> end = start.zone
            ? toInstant(nextDay, start.zone, local)
            : local.date(nextDay.year, nextDay.month, nextDay.day);
        if (!end)
            return std::nullopt;
        // Just before the next day begins, so every start on the UNTIL day itself is allowed.
        return *end - 1.0;
    }
    if (icaltime_is_utc(until))
        return toInstant(until, icaltimezone_get_utc_timezone(), local);
    // bare() drops the UNTIL's own zone, so toInstant reads it on the start's clock, or the local
    // calendar's when the start has no zone.
    return toInstant(bare(until), start.zone, local);
}
} // namespace Ical

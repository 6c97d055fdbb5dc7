// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/schedule.h"

#include <algorithm>

#include "model/document/preferences.h"
#include "model/document/saved_state.h"
#include "model/reminders/reminder.h"
#include "model/saturating.h"

namespace
{
// The hour used when a reminder stores none, so a reminder without a time fires at 13:00 local.
constexpr qint64 kDefaultHour = 13;

// A stored hour or minute outside what a clock shows matches no local time.
std::optional<int> clockField(qint64 value, int max)
{
    if (value < 0 || value > max)
        return std::nullopt;
    return static_cast<int>(value);
}

// Each selected weekday is matched separately, and the earliest result is kept. For example, with
// days 2 and 5 selected, both next matches are computed and the sooner one wins. Days outside 1 to
// 7 are skipped. When no day is left, or the hour or minute is out of range, the result is the far
// future.
Instant weekdayRule(const Reminder &reminder, Instant after, const Calendar &calendar)
{
    const std::optional<int> hour = clockField(reminder.hour.value_or(kDefaultHour), 23);
    const std::optional<int> minute = clockField(reminder.minute.value_or(0), 59);
    std::optional<Instant> best;
    if (hour && minute) {
        for (qint64 weekday : reminder.selectedDays()) {
            if (weekday < 1 || weekday > 7)
                continue;
            const std::optional<Instant> candidate
                = calendar.nextMatch(after, *hour, *minute, 0, static_cast<int>(weekday));
            if (candidate && (!best || *candidate < *best))
                best = candidate;
        }
    }
    return best.value_or(Instant::farFuture());
}

Instant monthlyRule(const Reminder &reminder, Instant after, const Calendar &calendar)
{
    // The stored day is first clamped to 1 to 31 and later to the month's length. So day 31 fires
    // on the 30th in a 30-day month and on the last day of February.
    const int day = static_cast<int>(std::clamp<qint64>(reminder.monthDay.value_or(1), 1, 31));
    const std::optional<int> hour = clockField(reminder.hour.value_or(kDefaultHour), 23);
    const std::optional<int> minute = clockField(reminder.minute.value_or(0), 59);
    const std::optional<Calendar::Components> local = calendar.components(after);
    if (!hour || !minute || !local)
        return Instant::farFuture();
    // The month of `after` and the 24 after it.
    for (int k = 0; k <= 24; ++k) {
        // Counting months from January of `after`'s year carries over into the next year. For
        // example, November (month 11) with k = 3 gives index 13, which is year + 1 and month 2.
        const int monthIndex = local->month - 1 + k;
        const int year = local->year + monthIndex / 12;
        const int month = monthIndex % 12 + 1;
        const int lastDay = calendar.daysInMonth(year, month);
        const std::optional<Instant> candidate
            = calendar.date(year, month, std::min(day, lastDay), *hour, *minute, 0);
        // The date in `after`'s own month may lie at or before `after`. The strict comparison then
        // moves on to the next month.
        if (candidate && *candidate > after)
            return *candidate;
    }
    return Instant::farFuture();
}
} // namespace

Instant Schedule::nextFire(const Reminder &reminder, Instant after, const Calendar &calendar)
{
    // A monthly reminder is checked before a clock reminder. Any other reminder repeats every
    // `reminder.minutes` minutes.
    if (reminder.isMonthly())
        return monthlyRule(reminder, after, calendar);
    if (reminder.isClock())
        return weekdayRule(reminder, after, calendar);
    return next(after, reminder.minutes);
}

Instant Schedule::next(Instant after, qint64 minutes)
{
    // In double: minutes × 60 may not fit 64 bits.
    return after + static_cast<double>(std::max<qint64>(minutes, 1)) * 60.0;
}

bool Schedule::isQuiet(Instant date, const Preferences &preferences, const Calendar &calendar)
{
    // Equal start and end hours mark no quiet span at all, rather than a whole day.
    if (!preferences.quietEnabled || preferences.quietStart == preferences.quietEnd)
        return false;
    const int hour = calendar.hour(date);
    // The calendar reports a negative hour when it cannot tell one, and such an hour is never
    // quiet.
    if (hour < 0)
        return false;
    if (preferences.quietStart < preferences.quietEnd)
        return preferences.quietStart <= hour && hour < preferences.quietEnd;
    // A span that wraps midnight, such as start 22 and end 7, is quiet from 22:00 on or before
    // 07:00.
    return hour >= preferences.quietStart || hour < preferences.quietEnd;
}

bool Schedule::paused(const SavedState &state, Instant now)
{
    // Presenting pauses reminders whatever `pauseUntil` holds.
    if (state.presenting.value_or(false))
        return true;
    if (!state.pauseUntil)
        return false;
    return *state.pauseUntil > now;
}

qint64 Schedule::remaining(std::optional<Instant> end, Instant now)
{
    if (!end)
        return 0;
    // Rounding up shows a last fraction as a full second: 0.2 seconds left gives 1. An end already
    // past gives 0.
    return std::max<qint64>(Saturating::ceilToInt64(*end - now), 0);
}

QString Schedule::countdown(std::optional<Instant> end, Instant now)
{
    // Only a damaged session end lies this far ahead; its countdown keeps a bounded width.
    constexpr qint64 kLongestShown = 999 * 60 + 59;
    // For example, 125 seconds left prints "02:05", and the cap of 59,999 seconds prints "999:59".
    const qint64 left = std::min(remaining(end, now), kLongestShown);
    return QString::asprintf(
        "%02lld:%02lld", static_cast<long long>(left / 60), static_cast<long long>(left % 60));
}

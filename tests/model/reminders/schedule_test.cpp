// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "model/document/preferences.h"
#include "model/document/saved_state.h"
#include "model/reminders/reminder.h"
#include "model/reminders/schedule.h"
#include "printers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// An unknown zone id records a test failure and falls back to UTC, so the test can go on.
Calendar zone(const char *id)
{
    std::optional<Calendar> calendar = Calendar::forTimeZone(QString::fromLatin1(id));
    EXPECT_TRUE(calendar.has_value()) << id;
    return calendar ? *calendar : *Calendar::forTimeZone(QStringLiteral("UTC"));
}

// Turns a local wall time in the given calendar into an instant; a time the calendar cannot give
// records a failure and yields a default Instant.
Instant at(const Calendar &calendar, int y, int mo, int d, int h, int mi, int s = 0)
{
    const std::optional<Instant> instant = calendar.date(y, mo, d, h, mi, s);
    EXPECT_TRUE(instant.has_value());
    return instant.value_or(Instant {});
}

Instant utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return at(zone("UTC"), y, mo, d, h, mi, s);
}

// Takes the kind as a raw string, so unknown and miscased kinds can be tried; a null hour or
// minute tests the defaults, and a null weekdays differs from an empty list.
Reminder clock(std::optional<QString> kind, std::optional<qint64> hour,
    std::optional<qint64> minute, std::optional<QList<qint64>> weekdays = std::nullopt)
{
    Reminder r;
    r.title = u"r"_s;
    r.setStoredScheduleKind(std::move(kind));
    r.hour = hour;
    r.minute = minute;
    r.weekdays = std::move(weekdays);
    return r;
}

Reminder monthly(std::optional<qint64> day, qint64 hour, qint64 minute)
{
    Reminder r = clock(u"monthly"_s, hour, minute);
    r.monthDay = day;
    return r;
}
} // namespace

TEST(Schedule, IntervalRule)
{
    const Calendar berlin = zone("Europe/Berlin");
    // Half a minute before Berlin's spring jump, so the interval must still be plain elapsed
    // seconds: 30 minutes is exactly 1800 seconds later.
    const Instant after = at(berlin, 2025, 3, 30, 1, 59, 30); // just before the clocks jump
    struct Case {
        const char *name;
        std::optional<QString> kind;
        qint64 minutes;
        double expected;
    } cases[] = {
        { "30 minutes", std::nullopt, 30, 1800 },
        { "zero counts as one", std::nullopt, 0, 60 },
        { "negative counts as one", std::nullopt, -90, 60 },
        { "interval kind", u"interval"_s, 2, 120 },
        { "unknown kind", u"daily"_s, 2, 120 },
        { "clock with a capital", u"Clock"_s, 2, 120 },
        { "huge does not overflow", std::nullopt, std::numeric_limits<qint64>::max(),
            9223372036854775807.0 * 60 },
    };
    // Kinds other than the recognised lower-case names, such as "daily" or "Clock", fall back to
    // the interval rule; minutes of zero or less count as one, and the huge case expects the
    // product as a double, with no qint64 overflow.
    for (const Case &c : cases) {
        Reminder r;
        r.setStoredScheduleKind(c.kind);
        r.minutes = c.minutes;
        EXPECT_EQ(Schedule::nextFire(r, after, berlin) - after, c.expected) << c.name;
    }
    // next takes the minutes directly: 25 gives 1500 seconds and -1 is raised to one minute.
    EXPECT_EQ(Schedule::next(after, 25) - after, 1500);
    EXPECT_EQ(Schedule::next(after, -1) - after, 60);
}

TEST(Schedule, WeekdayRule)
{
    const Calendar utcCalendar = zone("UTC");
    // The cases imply 1 for Sunday through 7 for Saturday: from Tuesday 10 June at 10:00, {2, 4}
    // gives Wednesday the 11th at 09:00, {3} Tuesday the 17th and {0, 9, 5} Thursday the 12th.
    const Instant tuesday10 = utc(2025, 6, 10, 10, 0); // a Tuesday
    const Instant monday13 = utc(2025, 6, 9, 13, 0);
    struct Case {
        const char *name;
        Reminder reminder;
        Instant after;
        Instant expected;
    } cases[] = {
        { "default time is 13:00", clock(u"clock"_s, std::nullopt, std::nullopt), tuesday10,
            utc(2025, 6, 10, 13, 0) },
        { "weekdays 2 and 4 asked on Tuesday", clock(u"weekly"_s, 9, 0, QList<qint64> { 2, 4 }),
            tuesday10, utc(2025, 6, 11, 9, 0) },
        { "strictly later at the exact time", clock(u"clock"_s, 13, 0, QList<qint64> { 2, 4 }),
            monday13, utc(2025, 6, 11, 13, 0) },
        { "every day at the exact time moves a day", clock(u"clock"_s, 13, 0), monday13,
            utc(2025, 6, 10, 13, 0) },
        { "only today's weekday, time passed: next week",
            clock(u"clock"_s, 9, 30, QList<qint64> { 3 }), tuesday10, utc(2025, 6, 17, 9, 30) },
        { "out-of-range days skipped", clock(u"clock"_s, 9, 0, QList<qint64> { 0, 9, 5 }),
            tuesday10, utc(2025, 6, 12, 9, 0) },
        { "order and duplicates do not matter", clock(u"clock"_s, 9, 0, QList<qint64> { 6, 4, 4 }),
            tuesday10, utc(2025, 6, 11, 9, 0) },
        { "empty list never fires", clock(u"clock"_s, 9, 0, QList<qint64> {}), tuesday10,
            Instant::farFuture() },
        { "no valid day never fires", clock(u"weekly"_s, 9, 0, QList<qint64> { 0, 9 }), tuesday10,
            Instant::farFuture() },
        { "hour 24 never matches", clock(u"clock"_s, 24, 0), tuesday10, Instant::farFuture() },
        { "minute 60 never matches", clock(u"clock"_s, 9, 60), tuesday10, Instant::farFuture() },
    };
    // The result is always strictly after the asking instant; an empty weekday list, an hour of 24
    // or a minute of 60 yields farFuture.
    for (const Case &c : cases)
        EXPECT_EQ(Schedule::nextFire(c.reminder, c.after, utcCalendar), c.expected) << c.name;
}

TEST(Schedule, WeekdayRuleAcrossDaylightSavingChanges)
{
    const Calendar berlin = zone("Europe/Berlin");
    // 02:30 in Berlin falls in the spring gap and occurs twice in the autumn.
    const Reminder halfPastTwo = clock(u"clock"_s, 2, 30);
    // 2025-03-30: 02:00 CET jumps to 03:00 CEST; 02:30 does not exist.
    EXPECT_EQ(Schedule::nextFire(halfPastTwo, at(berlin, 2025, 3, 30, 0, 0), berlin),
        utc(2025, 3, 30, 1, 0)); // 03:00 CEST
    // 2025-10-26: 03:00 CEST falls back to 02:00 CET; 02:30 occurs twice, the first counts.
    const Instant first = utc(2025, 10, 26, 0, 30); // 02:30 CEST
    // Midnight on 26 October is still CEST, so the earlier 02:30 is found; from first + 1800 s,
    // which is 02:00 CET, the expected result is the next day's 02:30 CET, 01:30 UTC on the 27th.
    EXPECT_EQ(Schedule::nextFire(halfPastTwo, at(berlin, 2025, 10, 26, 0, 0), berlin), first);
    // Between the two occurrences the next one is tomorrow's, not the repeat.
    EXPECT_EQ(Schedule::nextFire(halfPastTwo, first + 1800, berlin), utc(2025, 10, 27, 1, 30));
    // A wall time after the change keeps its local hour.
    EXPECT_EQ(Schedule::nextFire(clock(u"clock"_s, 9, 0), at(berlin, 2025, 3, 29, 12, 0), berlin),
        utc(2025, 3, 30, 7, 0));
}

TEST(Schedule, MonthlyRule)
{
    const Calendar utcCalendar = zone("UTC");
    struct Case {
        const char *name;
        Reminder reminder;
        Instant after;
        Instant expected;
    } cases[] = {
        { "day 31 in a leap February", monthly(31, 9, 0), utc(2024, 2, 1, 0, 0),
            utc(2024, 2, 29, 9, 0) },
        { "day 31 in a common February", monthly(31, 9, 0), utc(2025, 2, 1, 0, 0),
            utc(2025, 2, 28, 9, 0) },
        { "day 31 in April", monthly(31, 9, 0), utc(2025, 4, 1, 0, 0), utc(2025, 4, 30, 9, 0) },
        { "day 0 is day 1", monthly(0, 9, 0), utc(2025, 4, 1, 0, 0), utc(2025, 4, 1, 9, 0) },
        { "day 45 is the last day", monthly(45, 9, 0), utc(2025, 4, 2, 0, 0),
            utc(2025, 4, 30, 9, 0) },
        { "absent day is day 1, default time", monthly(std::nullopt, 13, 0), utc(2025, 4, 2, 0, 0),
            utc(2025, 5, 1, 13, 0) },
        { "exact time goes to next month", monthly(15, 9, 0), utc(2025, 1, 15, 9, 0),
            utc(2025, 2, 15, 9, 0) },
        { "December rolls into next year", monthly(31, 9, 0), utc(2025, 12, 31, 10, 0),
            utc(2026, 1, 31, 9, 0) },
        { "impossible time never fires", monthly(1, 25, 0), utc(2025, 1, 1, 0, 0),
            Instant::farFuture() },
    };
    // The day is clamped into the month: 31 becomes 29 or 28 in February and 30 in April, 0
    // becomes 1 and 45 the last day; asked on 2 April, the absent day's 1 April has passed, so it
    // is 1 May.
    for (const Case &c : cases)
        EXPECT_EQ(Schedule::nextFire(c.reminder, c.after, utcCalendar), c.expected) << c.name;

    const Calendar berlin = zone("Europe/Berlin");
    // Day 30 at 02:30 lands in Berlin's spring gap and, as in the daily rule, moves to 03:00 CEST,
    // which is 01:00 UTC.
    EXPECT_EQ(Schedule::nextFire(monthly(30, 2, 30), at(berlin, 2025, 3, 1, 0, 0), berlin),
        utc(2025, 3, 30, 1, 0));
}

TEST(Schedule, QuietHours)
{
    const Calendar berlin = zone("Europe/Berlin");
    struct Case {
        bool enabled;
        qint64 start;
        qint64 end;
        int hour;
        int minute;
        bool quiet;
    } cases[] = {
        { true, 22, 8, 21, 59, false },
        { true, 22, 8, 22, 0, true },
        { true, 22, 8, 0, 30, true },
        { true, 22, 8, 7, 59, true },
        { true, 22, 8, 8, 0, false },
        { true, 9, 17, 9, 0, true },
        { true, 9, 17, 16, 59, true },
        { true, 9, 17, 17, 0, false },
        { true, 9, 17, 8, 59, false },
        { true, 8, 8, 8, 0, false },
        { true, 8, 8, 3, 0, false },
        { false, 22, 8, 23, 0, false },
    };
    // The start hour is quiet and the end hour is not; 22 to 8 wraps past midnight, 9 to 17 does
    // not, equal start and end is never quiet, and disabled is never quiet.
    for (const Case &c : cases) {
        Preferences p;
        p.quietEnabled = c.enabled;
        p.quietStart = c.start;
        p.quietEnd = c.end;
        EXPECT_EQ(Schedule::isQuiet(at(berlin, 2025, 7, 1, c.hour, c.minute), p, berlin), c.quiet)
            << c.start << "-" << c.end << " at " << c.hour << ":" << c.minute;
    }
    // The hour is local: 21:30 UTC is 23:30 in Berlin in summer.
    Preferences p;
    // The default Preferences must count 23:30 Berlin summer time as quiet but 21:30 in UTC as
    // not.
    EXPECT_TRUE(Schedule::isQuiet(utc(2025, 7, 1, 21, 30), p, berlin));
    EXPECT_FALSE(Schedule::isQuiet(utc(2025, 7, 1, 21, 30), p, zone("UTC")));
}

TEST(Schedule, Paused)
{
    const Instant now { 1000 };
    SavedState state;
    // Presenting pauses by itself; pauseUntil pauses only while it is strictly later than now, so
    // a value equal to now does not pause but one a millisecond later does.
    EXPECT_FALSE(Schedule::paused(state, now));
    state.presenting = true;
    EXPECT_TRUE(Schedule::paused(state, now));
    state.presenting = false;
    state.pauseUntil = now;
    EXPECT_FALSE(Schedule::paused(state, now));
    state.pauseUntil = now + 0.001;
    EXPECT_TRUE(Schedule::paused(state, now));
}

TEST(Schedule, Remaining)
{
    const Instant now { 1000 };
    struct Case {
        std::optional<Instant> end;
        qint64 expected;
    } cases[] = {
        { std::nullopt, 0 },
        { now - 5, 0 },
        { now, 0 },
        { now + 0.2, 1 },
        { now + 60, 60 },
        { now + 59.5, 60 },
        { Instant { 1e300 }, std::numeric_limits<qint64>::max() },
        { Instant { -1e300 }, 0 },
        { Instant { std::numeric_limits<double>::infinity() }, std::numeric_limits<qint64>::max() },
        { Instant { std::nan("") }, 0 },
    };
    // remaining rounds up to whole seconds (0.2 gives 1, 59.5 gives 60), gives 0 for absent, past,
    // equal or NaN ends, and saturates at qint64 max for huge or infinite ones.
    for (const Case &c : cases)
        EXPECT_EQ(Schedule::remaining(c.end, now), c.expected);
}

TEST(Schedule, DamagedInstantsNeverFire)
{
    const Calendar utcCalendar = zone("UTC");
    // Instants far too large, far too small or NaN make both calendar rules return farFuture and
    // are never quiet.
    for (double seconds : { 1e300, -1e300, std::nan("") }) {
        EXPECT_EQ(Schedule::nextFire(clock(u"clock"_s, 9, 0), Instant { seconds }, utcCalendar),
            Instant::farFuture());
        EXPECT_EQ(Schedule::nextFire(monthly(1, 9, 0), Instant { seconds }, utcCalendar),
            Instant::farFuture());
        EXPECT_FALSE(Schedule::isQuiet(Instant { seconds }, Preferences(), utcCalendar));
    }
}

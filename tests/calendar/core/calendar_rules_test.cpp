// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <variant>

#include "calendar/core/calendar_event_draft.h"
#include "calendar/core/calendar_event_phase.h"
#include "calendar/core/calendar_month.h"
#include "printers.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Each call parses the Berlin zone afresh and dereferences the result, so the zone must exist.
// First weekday 1 is Sunday and 2 is Monday.
Calendar berlinWeekFrom(int firstWeekday)
{
    Calendar calendar = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    calendar.setFirstWeekday(firstWeekday);
    return calendar;
}
} // namespace

// The grid is whole weeks covering the month, given any instant inside it (the 15th at 13:00).
// February 2026 starts on a Sunday and has 28 days, so with Sunday first it fills exactly four
// rows, with no leading or trailing days.
TEST(CalendarMonth, GridDaysFollowTheFirstWeekday)
{
    struct Case {
        int year, month, firstWeekday;
        int count;
        int firstMonth, firstDay, lastMonth, lastDay;
    };
    const Case cases[] = {
        { 2026, 2, 1, 28, 2, 1, 2, 28 }, // starts on the first weekday: no leading days
        { 2026, 3, 1, 35, 3, 1, 4, 4 }, { 2026, 3, 2, 42, 2, 23, 4, 5 }, // Monday first
        { 2026, 8, 1, 42, 7, 26, 9, 5 }, // 31 days, the 1st on the last weekday: 6 rows
        { 2026, 10, 2, 35, 9, 28, 11, 1 }, // across the October DST change
    };
    for (const Case &c : cases) {
        const Calendar calendar = berlinWeekFrom(c.firstWeekday);
        const QList<Instant> days
            = CalendarMonth::days(*calendar.date(c.year, c.month, 15, 13, 0), calendar);
        ASSERT_EQ(days.size(), c.count) << c.year << "-" << c.month;
        // The year is wound back only when a January grid opens in December. No case here needs
        // that.
        EXPECT_EQ(days.first(),
            *calendar.date(c.month == 1 && c.firstMonth == 12 ? c.year - 1 : c.year, c.firstMonth,
                c.firstDay));
        EXPECT_EQ(days.last(), *calendar.date(c.year, c.lastMonth, c.lastDay));
        // Each grid day must be a local midnight, including on the days either side of the October
        // clock change.
        for (const Instant day : days)
            EXPECT_EQ(calendar.components(day)->hour, 0); // local midnights across DST
    }
}

TEST(CalendarMonth, StartAndOverlaps)
{
    const Calendar calendar = berlin();
    // Any instant in March, up to the last second, maps to 1 March at 00:00.
    EXPECT_EQ(CalendarMonth::start(*calendar.date(2026, 3, 31, 23, 59, 59), calendar),
        *calendar.date(2026, 3, 1));
    const Instant day = *calendar.date(2026, 3, 10);
    const Instant next = *calendar.date(2026, 3, 11);
    struct Case {
        Instant start, end, on;
        bool overlaps;
    };
    // A day overlaps when the event's start is before the day's end and its end is after the day's
    // start, so an end at midnight doesn't reach the next day. A zero-length event counts on the
    // day that holds it, but one exactly at midnight belongs to no day.
    const Case cases[] = {
        { day + 9 * 3600, day + 10 * 3600, day + 12 * 3600, true },
        { day + 9 * 3600, day + 10 * 3600, next, false },
        { day + 22 * 3600, next, next, false }, // ends at midnight: not the next day
        { day + 22 * 3600, next, day, true },
        { day, next, day, true }, // 00:00 to 00:00: its first day only
        { day, next, next, false },
        { next, next, day, false }, // zero length at midnight: no day at all
        { next, next, next, false },
        { day + 3600, day + 3600, day, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalendarMonth::overlaps(c.start, c.end, c.on, calendar), c.overlaps)
            << c.start.seconds << " " << c.end.seconds;
}

TEST(CalendarEventPhase, PhasesAtTheirEdges)
{
    const Instant start { 1000 };
    const Instant end { 2000 };
    using P = CalendarEventPhase;
    // The start is inclusive and the end exclusive, so an event is live at its start and finished
    // at its end. An all-day event reads as all day before it starts, and finished after its end.
    // A zero-length event is finished at its own start.
    EXPECT_EQ(CalendarEventPhases::phase(start, end, false, start - 1), P::upcoming);
    EXPECT_EQ(CalendarEventPhases::phase(start, end, false, start), P::live);
    EXPECT_EQ(CalendarEventPhases::phase(start, end, false, end), P::finished);
    EXPECT_EQ(CalendarEventPhases::phase(start, end, true, start - 1), P::allDay);
    EXPECT_EQ(CalendarEventPhases::phase(start, end, true, end + 1), P::finished);
    EXPECT_EQ(CalendarEventPhases::phase(start, start, false, start), P::finished);
}

TEST(CalendarEventDraft, ChecksTitleThenDays)
{
    const Calendar calendar = berlin();
    const Instant morning = *calendar.date(2026, 3, 14, 9, 0);
    auto message = [&](const QString &title, Instant start, Instant end, bool allDay) {
        const auto result = CalendarEventDraft::validated(title, start, end, allDay, calendar);
        return result.ok() ? QString() : result.failure().reason;
    };
    // The title is checked first: a blank title is reported even though this end is before the
    // start.
    EXPECT_EQ(message(u"   "_s, morning, morning - 10, false), u"Give your event a name."_s);
    EXPECT_EQ(message(u"Lunch"_s, morning, morning, false),
        u"The end time must be after the start time."_s);
    // A timed event's end must be strictly after its start. For all-day events only the dates
    // count, so an end date equal to the start date passes.
    EXPECT_EQ(message(u"Trip"_s, morning, morning - 86400, true),
        u"The end date must be on or after the start date."_s);
    const auto day = CalendarEventDraft::validated(u"Trip"_s, morning, morning, true, calendar);
    ASSERT_TRUE(day.ok());
    // A valid all-day result is two local midnights: the start's day and the day after the end's
    // day. Here that is 14 and 15 March.
    EXPECT_EQ(day.value().first, *calendar.date(2026, 3, 14));
    EXPECT_EQ(day.value().second, *calendar.date(2026, 3, 15));
}

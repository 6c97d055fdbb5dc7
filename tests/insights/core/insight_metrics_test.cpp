// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "insights/core/insight_metrics.h"
#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Reads zone().date's result without a check, so each call here passes a wall-clock time that
// exists in the default test calendar, which the later tests treat as Berlin's.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *zone().date(year, month, day, hour, minute, second);
}

// A visit defaults to a delivered outcome with no reminder kind and no outcome time, and tests
// pass the rest only when a case needs them.
Moment visit(Instant date, QString outcome = Outcome::delivered(),
    std::optional<KelvoMessage> kind = std::nullopt,
    std::optional<Instant> outcomeDate = std::nullopt)
{
    Moment moment;
    moment.date = date;
    moment.outcome = std::move(outcome);
    moment.reminderKind = kind;
    moment.outcomeDate = outcomeDate;
    return moment;
}

IdleBreak span(Instant started, Instant ended)
{
    IdleBreak result;
    result.started = started;
    result.ended = ended;
    return result;
}

// Each priority gets the same title, so only its planned day and completion time vary between
// records.
DailyPriority priority(Instant day, std::optional<Instant> completedAt = std::nullopt)
{
    DailyPriority result;
    result.title = u"Write"_s;
    result.day = day;
    result.completedAt = completedAt;
    return result;
}

// Both ways of computing a window, which must agree; the records of the one-pass way.
QList<InsightDay> window(const SavedState &state, Instant ending, int count, Instant now,
    const Calendar &calendar = zone())
{
    const QList<InsightDay> fast = InsightMetrics::days(state, ending, count, calendar, now);
    // EXPECT_EQ rather than an assertion, so a disagreement is reported and the test still goes on
    // checking the one-pass result.
    EXPECT_EQ(fast, InsightMetrics::daysOneByOne(state, ending, count, calendar, now));
    return fast;
}

using Pair = std::pair<std::int64_t, std::int64_t>;

// Linear search by calendar day in the default zone; the first record on the same day wins.
const InsightDay &dayOf(const QList<InsightDay> &days, Instant instant)
{
    for (const InsightDay &day : days) {
        if (zone().isSameDay(day.date, instant))
            return day;
    }
    // A missing day records a non-fatal failure and returns a static empty record, so the caller's
    // reference stays valid and the remaining expectations still run.
    static const InsightDay none;
    ADD_FAILURE() << "no record for that day";
    return none;
}

} // namespace

TEST(InsightMetrics, WindowsEndTodayWithThePreviousWindowAdjacent)
{
    struct Case {
        Instant now;
        int period;
        Instant firstDay; // of the window
        Instant previousFirstDay;
    };
    // Worked example for the first case: a 7-day window ending 2 April covers 27 March to 2 April,
    // and the previous window covers 20 to 26 March, whatever the length of 29 March.
    const Case cases[] = {
        // Across the spring change (29 March 2026 has 23 hours).
        { at(2026, 4, 2, 15, 30), 7, at(2026, 3, 27), at(2026, 3, 20) },
        // Across the autumn change (25 October 2026 has 25 hours) and a new month.
        { at(2026, 11, 3, 0, 10), 14, at(2026, 10, 21), at(2026, 10, 7) },
        // Across a new year.
        { at(2027, 1, 10, 23, 59), 30, at(2026, 12, 12), at(2026, 11, 12) },
        // Early on the day of a change.
        { at(2026, 3, 29, 1, 0), 7, at(2026, 3, 23), at(2026, 3, 16) },
    };
    // An empty document, so only the dates of the records are checked.
    const SavedState empty;
    for (const Case &c : cases) {
        const QList<InsightDay> days = window(empty, c.now, c.period, c.now);
        // The previous window is asked for by its ending instant, then built with the same count
        // and the same clock reading.
        const Instant previousEnd = *InsightMetrics::previousEnding(c.now, c.period, zone());
        const QList<InsightDay> previous = window(empty, previousEnd, c.period, c.now);
        ASSERT_EQ(days.size(), c.period);
        ASSERT_EQ(previous.size(), c.period);
        EXPECT_EQ(days.front().date, c.firstDay);
        // The last record is the start of today, not now itself.
        EXPECT_EQ(days.back().date, *zone().startOfDay(c.now));
        EXPECT_EQ(previous.front().date, c.previousFirstDay);
        // Adjacent: the day after the previous window's last day is the window's first.
        EXPECT_EQ(*zone().addingDays(previous.back().date, 1), days.front().date);
        // Each record is one calendar day after the one before, which a fixed step of 86400
        // seconds would miss on the 23- and 25-hour days.
        for (qsizetype i = 1; i < days.size(); ++i)
            EXPECT_EQ(*zone().addingDays(days[i - 1].date, 1), days[i].date);
    }
}

TEST(InsightMetrics, VisitsCountOnTheirDayAndWaterOnTheDayOfItsAcknowledgement)
{
    SavedState state;
    // Delivered at 23:58, acknowledged at 00:01.
    state.activityHistory = QList<Moment> {
        visit(at(2026, 3, 10, 23, 58), Outcome::acknowledged(), KelvoMessage::water,
            at(2026, 3, 11, 0, 1)),
        visit(at(2026, 3, 10, 12, 0), u"acknowledged"_s, KelvoMessage::water),
        visit(at(2026, 3, 10, 9, 0), Outcome::acknowledged(), KelvoMessage::focus),
        visit(at(2026, 3, 11, 0, 5), Outcome::dismissed(), KelvoMessage::focus),
    };
    // The recent visits are ignored while a history exists.
    state.moments = { visit(at(2026, 3, 10, 8, 0), Outcome::acknowledged(), KelvoMessage::water) };
    WellbeingCheckIn checkIn;
    checkIn.date = at(2026, 3, 11, 7, 0);
    state.wellbeingCheckIns = QList<WellbeingCheckIn> { checkIn, checkIn }; // one id, once

    // At 18:00 on 11 March both days under test lie inside the 7-day window of 5 to 11 March.
    const Instant now = at(2026, 3, 11, 18, 0);
    const QList<InsightDay> days = window(state, now, 7, now);
    const InsightDay &first = dayOf(days, at(2026, 3, 10));
    const InsightDay &second = dayOf(days, at(2026, 3, 11));
    // The 23:58 water visit counts on the 11th, when it was acknowledged, and the noon one has a
    // lower-case outcome, so the 10th has no water.
    EXPECT_EQ(first.water, 0);
    // Delivered counts every visit dated that day, whatever its outcome; acknowledged stays on the
    // visit's own day, so the 23:58 visit is one of the two.
    EXPECT_EQ(first.delivered, 3);
    EXPECT_EQ(first.acknowledged, 2); // "acknowledged" in lower case does not count
    // Focus follows the visit's date whatever its outcome: the acknowledged 09:00 visit here and
    // the dismissed 00:05 one on the 11th.
    EXPECT_EQ(first.focus, 1);
    EXPECT_EQ(second.water, 2); // the visit acknowledged after midnight and the check-in
    EXPECT_EQ(second.delivered, 1);
    EXPECT_EQ(second.acknowledged, 0);
    EXPECT_EQ(second.focus, 1);

    // Without a history the recent visits count.
    state.activityHistory.reset();
    // Copied out because the window is a temporary list, and a reference from dayOf would outlive
    // it.
    const InsightDay fromMoments = dayOf(window(state, now, 7, now), at(2026, 3, 10));
    // Only the recent 08:00 visit counts now, and its acknowledged outcome counts once.
    EXPECT_EQ(fromMoments.delivered, 1);
    EXPECT_EQ(fromMoments.acknowledged, 1);
}

TEST(InsightMetrics, BreaksAreMinutesOfEachDayAndIdleMinutesGoToTheDayTheyEnded)
{
    SavedState state;
    // Worked numbers: the first break gives 10 minutes to the 10th and 20 to the 11th, the second
    // lies inside it, and the third runs 17:00 to 19:00 against a now of 18:00.
    state.idleBreaks = QList<IdleBreak> {
        span(at(2026, 3, 10, 23, 50), at(2026, 3, 11, 0, 20)),
        // Overlapping the first: counted once.
        span(at(2026, 3, 11, 0, 10), at(2026, 3, 11, 0, 15)),
        // Still going on after now: clipped at now.
        span(at(2026, 3, 11, 17, 0), at(2026, 3, 11, 19, 0)),
    };
    // One sleep interval from 22:00 to 07:00: 120 minutes of rest on the 10th and 420 on the 11th.
    state.sleepIntervals = QList<IdleBreak> { span(at(2026, 3, 10, 22, 0), at(2026, 3, 11, 7, 0)) };
    const Instant now = at(2026, 3, 11, 18, 0);
    const QList<InsightDay> days = window(state, now, 7, now);
    const InsightDay &first = dayOf(days, at(2026, 3, 10));
    const InsightDay &second = dayOf(days, at(2026, 3, 11));
    EXPECT_EQ(first.move, 10);
    EXPECT_EQ(first.idleMinutes, 0);
    EXPECT_EQ(first.rest, 120);
    // Move on the 11th: 20 minutes after midnight plus 60 from the clipped break; the overlap adds
    // nothing.
    EXPECT_EQ(second.move, 20 + 60);
    // Idle minutes are neither merged nor clipped: each break's full length, 30, 5 and 120, goes
    // to the day it ended.
    EXPECT_EQ(second.idleMinutes, 30 + 5 + 120);
    EXPECT_EQ(second.rest, 420);
    EXPECT_EQ(first.goals(), (std::array<bool, 4> { false, false, false, false }));
    // Only the move goal holds on the 11th: 80 minutes reaches 60, while 420 minutes of rest stays
    // under 480.
    EXPECT_EQ(second.goals(), (std::array<bool, 4> { false, false, true, false }));
}

TEST(InsightMetrics, PrioritiesCountOnTheirPlannedDayAndBlankJournalsDoNot)
{
    SavedState state;
    const Instant monday = at(2026, 3, 9, 9, 0);
    const Instant tuesday = at(2026, 3, 10, 9, 0);
    // One priority planned Monday and done Tuesday, two planned and done Tuesday, and one still
    // open on Tuesday.
    state.dailyPriorities = QList<DailyPriority> {
        priority(monday, at(2026, 3, 10, 8, 0)), // completed on Tuesday: Monday's
        priority(tuesday, tuesday),
        priority(tuesday, tuesday),
        priority(tuesday),
    };
    JournalEntry blank;
    blank.day = monday;
    // Text of only spaces, tabs and newlines, which must not count as a journal day.
    blank.text = u"  \n\t \n"_s;
    JournalEntry written;
    written.day = tuesday;
    // Newlines around real text do not stop it counting.
    written.text = u"\nA good walk.\n"_s;
    state.journalEntries = QList<JournalEntry> { blank, written };

    const Instant now = at(2026, 3, 11, 12, 0);
    const QList<InsightDay> days = window(state, now, 7, now);
    const InsightDay &mon = dayOf(days, monday);
    const InsightDay &tue = dayOf(days, tuesday);
    const InsightDay &wed = dayOf(days, now);
    // The Monday priority counts on Monday although it was completed on Tuesday morning.
    EXPECT_EQ(std::make_pair(mon.completed, mon.tasks), Pair(1, 1));
    EXPECT_TRUE(mon.goals()[0]);
    EXPECT_FALSE(mon.journal);
    EXPECT_EQ(std::make_pair(tue.completed, tue.tasks), Pair(2, 3));
    EXPECT_FALSE(tue.goals()[0]); // 2 of 3
    EXPECT_TRUE(tue.journal);
    EXPECT_EQ(wed.tasks, 0);
    EXPECT_FALSE(wed.goals()[0]); // no priorities never meets the goal
}

TEST(InsightMetrics, GoalsHoldFromTheirThresholds)
{
    struct Case {
        InsightDay day;
        std::array<bool, 4> goals;
    };
    const auto day = [](std::int64_t tasks, std::int64_t completed, std::int64_t water,
                         std::int64_t move, std::int64_t rest) {
        InsightDay d;
        d.tasks = tasks;
        d.completed = completed;
        d.water = water;
        d.move = move;
        d.rest = rest;
        return d;
    };
    // Rows sit under, exactly at and above the thresholds: the task goal needs at least one
    // priority and all of them done, then water 6, move 60 and rest 480.
    const Case cases[] = {
        { day(0, 0, 5, 59, 479), { false, false, false, false } },
        { day(3, 3, 6, 60, 480), { true, true, true, true } },
        { day(3, 2, 7, 600, 900), { false, true, true, true } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.day.goals(), c.goals);
}

TEST(InsightMetrics, DaysFollowTheCalendarInForce)
{
    SavedState state;
    state.moments = { visit(at(2026, 3, 11, 0, 5)) };
    const Instant now = at(2026, 3, 12, 12, 0);
    // 00:05 in Berlin is still the evening before in London.
    const Calendar london = zone(u"Europe/London"_s);
    // The default calendar is Berlin's; London's is passed only to the second window.
    const QList<InsightDay> inBerlin = window(state, now, 7, now);
    const QList<InsightDay> inLondon = window(state, now, 7, now, london);
    EXPECT_EQ(dayOf(inBerlin, at(2026, 3, 11)).delivered, 1);
    // Starting at -1 makes a day missing from the London window fail the checks instead of reading
    // as zero.
    qint64 londonEleventh = -1;
    qint64 londonTenth = -1;
    for (const InsightDay &d : inLondon) {
        // Day numbers are read in London's calendar, where each record's date is a London start of
        // day.
        const auto c = *london.components(d.date);
        if (c.day == 11)
            londonEleventh = d.delivered;
        if (c.day == 10)
            londonTenth = d.delivered;
    }
    EXPECT_EQ(londonEleventh, 0);
    EXPECT_EQ(londonTenth, 1);
}

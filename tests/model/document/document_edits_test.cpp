// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "model/document/document_edits.h"
#include "model/document/saved_state.h"
#include "support/test_calendars.h"

namespace
{

// Dereferences the optional that the Berlin calendar returns, so every caller must pass a date and
// time that calendar can resolve; the minute defaults to 0.
Instant at(int y, int mo, int d, int h, int mi = 0)
{
    return *berlin().date(y, mo, d, h, mi);
}

// Sets only the title and the next fire time; every other field keeps the Reminder defaults, so
// each test sets the rule fields it depends on.
Reminder named(const char *title, Instant nextFire)
{
    Reminder made;
    made.title = QString::fromLatin1(title);
    made.nextFire = nextFire;
    return made;
}

} // namespace

TEST(DocumentEdits, SwitchingAReminderMovesNextFireOnFromNow)
{
    // Disabling and re-enabling a 30-minute reminder: re-enabling at a later time restarts its
    // interval from that time rather than from the stored 9:00.
    const Calendar cal = berlin();
    SavedState data;
    Reminder r = named("water", at(2026, 3, 10, 9));
    // Thirty minutes is the 1800-second step checked after re-enabling.
    r.minutes = 30;
    data.reminders = { r };
    // Disabling a stored id must report success; the assertion stops the test here if the reminder
    // was not found.
    ASSERT_TRUE(DocumentEdits::setReminderEnabled(data, r.id, false, at(2026, 3, 10, 9), cal));
    EXPECT_FALSE(data.reminders[0].enabled);
    const Instant later = at(2026, 3, 10, 10);
    ASSERT_TRUE(DocumentEdits::setReminderEnabled(data, r.id, true, later, cal));
    EXPECT_TRUE(data.reminders[0].enabled);
    // Worked example: re-enabled at 10:00, the next fire is 10:00 plus 30 × 60 = 1800 seconds, and
    // the 9:00 value held while disabled is discarded.
    EXPECT_EQ(data.reminders[0].nextFire, later + 1800);
    // A freshly generated id matches no stored reminder, so the call returns false and changes
    // nothing.
    EXPECT_FALSE(DocumentEdits::setReminderEnabled(data, QUuid::createUuid(), true, later, cal));

    data.reminders.append(named("other", later));
    data.reminders.append(data.reminders[0]); // a duplicate id goes too
    // deleteReminder removes every reminder carrying the id, both the original and the appended
    // copy, so only "other" of the three remains.
    EXPECT_TRUE(DocumentEdits::deleteReminder(data, r.id));
    ASSERT_EQ(data.reminders.size(), 1);
    EXPECT_EQ(data.reminders.first().title, QStringLiteral("other"));
    // Nothing is left to remove, so false shows the return value reports whether anything was
    // deleted.
    EXPECT_FALSE(DocumentEdits::deleteReminder(data, r.id));
}

TEST(DocumentEdits, BreakListsKeepTheNewest500)
{
    // Starts as nullopt, so appendBreak must create the list on the first append; the ASSERT_TRUE
    // below checks that it did.
    std::optional<QList<IdleBreak>> list;
    for (int i = 0; i < 502; ++i)
        DocumentEdits::appendBreak(list,
            IdleBreak {
                QUuid::createUuid(), Instant { double(i) }, Instant { double(i) + 1 }, false });
    ASSERT_TRUE(list);
    // Trimming drops the oldest entries: 502 appended minus kKeptBreaks kept leaves two dropped,
    // the breaks that started at 0 and 1.
    ASSERT_EQ(list->size(), DocumentEdits::kKeptBreaks);
    EXPECT_EQ(list->first().started, Instant { 2.0 });
    EXPECT_EQ(list->last().started, Instant { 501.0 });
}

TEST(DocumentEdits, CompletingAPriorityNeedsItStored)
{
    // completePriority returns false both when dailyPriorities is absent and when no entry has the
    // id; only a stored id gets its completedAt set.
    SavedState data;
    const QUuid missing = QUuid::createUuid();
    // dailyPriorities is still unset in a default SavedState, so this checks the call fails on an
    // absent list.
    EXPECT_FALSE(DocumentEdits::completePriority(data, missing, at(2026, 3, 10, 9)));
    DailyPriority priority;
    data.dailyPriorities = QList<DailyPriority> { priority };
    EXPECT_FALSE(DocumentEdits::completePriority(data, missing, at(2026, 3, 10, 9)));
    // priority.id is the only stored id, so this call succeeds and the next line sees the
    // completion time written into the list.
    EXPECT_TRUE(DocumentEdits::completePriority(data, priority.id, at(2026, 3, 10, 9)));
    EXPECT_EQ(data.dailyPriorities->first().completedAt, at(2026, 3, 10, 9));
}

// What each kind of rule allows ahead of now, and what a time beyond it comes back to:
// an interval at most one interval ahead, the clock kinds at most their next matching
// time. A time within that, even overdue, stays as it is.
TEST(DocumentEdits, NextFiresBeyondWhatTheRuleAllowsFromNowComeBack)
{
    // All cases share 13:00 Berlin on a Tuesday as now, so a daily 16:00 rule's next time is later
    // the same day and a day-1 09:00 monthly rule's next time is 1 April 2026.
    const Calendar cal = berlin();
    const Instant now = at(2026, 3, 10, 13); // a Tuesday
    // A 30-minute interval: any next fire later than now + 1800 is beyond one interval and is
    // pulled back to exactly now + 1800.
    auto interval = [](Instant next) {
        Reminder r = named("Drink water", next);
        r.minutes = 30;
        return r;
    };
    auto daily = [](Instant next) {
        Reminder r = named("Stretch", next);
        r.scheduleKind = ScheduleKind::clock;
        r.hour = 16;
        r.minute = 0;
        // All seven weekdays are selected, so after 13:00 the next 16:00 match is the same day; a
        // stored 16:00 on 11 March is one day too late.
        r.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
        return r;
    };
    auto monthly = [](Instant next) {
        Reminder r = named("Rent", next);
        r.scheduleKind = ScheduleKind::monthly;
        // From 10 March the next day-1 09:00 is 1 April 2026, so a stored 1 April 2027 is a year
        // beyond it.
        r.monthDay = 1;
        r.hour = 9;
        r.minute = 0;
        return r;
    };
    auto noDay = [](Instant next) {
        Reminder r = named("Never", next);
        r.scheduleKind = ScheduleKind::weekly;
        // An empty weekday list matches no day, so the rule has no next time and a far-future
        // value is expected to stay unchanged.
        r.weekdays = QList<qint64> {};
        return r;
    };
    struct Case {
        const char *name;
        Reminder reminder;
        Instant expected;
    };
    // Worked example: interval(now + 210 × 60) is 12600 seconds ahead, more than 1800, so it
    // becomes now + 1800; now + 600 and the overdue now − 3600 lie within the limit and stay; a
    // NaN next fire is treated as beyond and becomes now + 1800.
    const Case cases[] = {
        { "interval after a three-hour step back", interval(now + 210 * 60), now + 1800 },
        { "interval ten years ahead", interval(at(2036, 3, 10, 13)), now + 1800 },
        { "interval exactly one interval ahead", interval(now + 1800), now + 1800 },
        { "interval within its interval", interval(now + 600), now + 600 },
        { "interval overdue", interval(now - 3600), now - 3600 },
        { "daily a day too late", daily(at(2026, 3, 11, 16)), at(2026, 3, 10, 16) },
        { "daily at its next time", daily(at(2026, 3, 10, 16)), at(2026, 3, 10, 16) },
        { "monthly a year ahead", monthly(at(2027, 4, 1, 9)), at(2026, 4, 1, 9) },
        { "monthly at its next time", monthly(at(2026, 4, 1, 9)), at(2026, 4, 1, 9) },
        { "no day selected", noDay(Instant::farFuture()), Instant::farFuture() },
        { "not a number", interval(Instant { std::nan("") }), now + 1800 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SavedState data;
        data.reminders = { c.reminder };
        // pullInNextFires reports whether it changed any reminder's next fire.
        const bool moved = DocumentEdits::pullInNextFires(data, now, cal);
        EXPECT_EQ(data.reminders[0].nextFire, c.expected);
        // Written as a negated ==, so a NaN input, which equals nothing, always counts as moved,
        // as its case requires.
        EXPECT_EQ(moved, !(c.reminder.nextFire == c.expected));
    }
}

// A clock set back a year leaves the pause, the session's end and a snooze a year ahead:
// each comes back to the furthest it could have been set from now, and no nearer.
TEST(DocumentEdits, APauseASessionAndSnoozesBeyondWhatCouldBeSetFromNowComeBack)
{
    const Calendar cal = berlin();
    // Every case starts from 13:00 on 10 March, so the next local midnight is 00:00 on 11 March.
    const Instant now = at(2026, 3, 10, 13);
    // The stale value each field holds in the cases that test a clock set back by a year.
    const Instant yearAhead = at(2027, 3, 10, 13);
    struct Case {
        const char *name;
        std::optional<Instant> pauseUntil;
        std::optional<Instant> focusEnd;
        std::optional<Instant> snoozeDue;
        // What each becomes.
        std::optional<Instant> pauseExpected;
        std::optional<Instant> focusExpected;
        std::optional<Instant> snoozeExpected;
    };
    // Limits under test: a pause ends no later than the next midnight, a session ends at most
    // focusMinutes (25 × 60 = 1500 s) from now, a snooze is due at most 600 s from now; a NaN
    // pause counts as beyond and ends at midnight.
    const Case cases[] = {
        { "a pause a year ahead ends with the day", yearAhead, {}, {}, at(2026, 3, 11, 0), {}, {} },
        { "a pause for today stays", at(2026, 3, 11, 0), {}, {}, at(2026, 3, 11, 0), {}, {} },
        { "a pause for an hour stays", now + 3600, {}, {}, now + 3600, {}, {} },
        { "a pause not a number ends with the day", Instant { std::nan("") }, {}, {},
            at(2026, 3, 11, 0), {}, {} },
        { "a session a year ahead runs its length from now", {}, yearAhead, {}, {}, now + 25 * 60,
            {} },
        { "a session within its length stays", {}, now + 600, {}, {}, now + 600, {} },
        { "a snooze a year ahead comes in ten minutes", {}, {}, yearAhead, {}, {}, now + 600 },
        { "a snooze within ten minutes stays", {}, {}, now + 300, {}, {}, now + 300 },
        { "all three at once", yearAhead, yearAhead, yearAhead, at(2026, 3, 11, 0), now + 25 * 60,
            now + 600 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SavedState data;
        // The session length a pulled-in focusEnd is measured from: now + 25 × 60.
        data.focusMinutes = 25;
        data.pauseUntil = c.pauseUntil;
        data.focusEnd = c.focusEnd;
        // Starts each stored session exactly 25 minutes before its end, so only the end's distance
        // from now decides whether it is pulled in.
        if (c.focusEnd)
            data.focusStarted = *c.focusEnd - 25 * 60;
        if (c.snoozeDue)
            data.snoozes = { Snooze { QUuid::createUuid(), Moment {}, *c.snoozeDue } };
        const bool moved = DocumentEdits::pullInTimes(data, now, cal);
        EXPECT_EQ(data.pauseUntil, c.pauseExpected);
        EXPECT_EQ(data.focusEnd, c.focusExpected);
        // When the session end is pulled in, its start is expected to move to now as well, keeping
        // start + 25 minutes = end.
        if (c.focusExpected && *c.focusExpected != *c.focusEnd) {
            EXPECT_EQ(data.focusStarted, now);
        }
        if (c.snoozeExpected) {
            EXPECT_EQ(data.snoozes.at(0).due, *c.snoozeExpected);
        }
        // Two optionals count as equal when both are empty or both hold equal instants; moved must
        // be true exactly when some field changed.
        const auto same = [](std::optional<Instant> a, std::optional<Instant> b) {
            return a.has_value() == b.has_value() && (!a || *a == *b);
        };
        EXPECT_EQ(moved,
            !same(c.pauseUntil, c.pauseExpected) || !same(c.focusEnd, c.focusExpected)
                || !same(c.snoozeDue, c.snoozeExpected));
    }
}

// After a change of zone a reminder set for 13:00 fires at 13:00 local in the new zone;
// an interval reminder keeps its instant, and a time already due is left to the tick.
TEST(DocumentEdits, AChangeOfZoneMovesClockRemindersToTheirLocalTime)
{
    // The reminders were scheduled under UTC and are re-evaluated under Tokyo time, where now is
    // 19:00.
    const Calendar utc = zone(QStringLiteral("UTC"));
    const Calendar tokyo = zone(QStringLiteral("Asia/Tokyo"));
    const Instant now = *utc.date(2026, 3, 10, 10, 0, 0); // 19:00 in Tokyo, a Tuesday
    // A clock-style reminder at 13:00 on every weekday and on day 12 of the month, so each kind
    // named by the stored text has a computable next Tokyo match.
    auto clock = [&](const char *kind, Instant next) {
        Reminder r = named("Lunch check-in", next);
        // The kind is set from its stored text form, as it would be read from a saved document.
        r.setStoredScheduleKind(QString::fromLatin1(kind));
        r.hour = 13;
        r.minute = 0;
        r.monthDay = 12;
        r.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
        return r;
    };
    Reminder interval = named("Drink water", now + 600);
    interval.minutes = 30;
    struct Case {
        const char *name;
        Reminder reminder;
        Instant expected;
    };
    // Worked example: 13:00 on 10 March in Tokyo has already passed at 19:00, so daily and weekly
    // move to 13:00 Tokyo on 11 March; monthly on day 12 becomes 13:00 Tokyo on 12 March; the
    // interval keeps now + 600; a clock reminder due a minute ago stays.
    const Case cases[] = {
        { "daily", clock("clock", *utc.date(2026, 3, 10, 13, 0, 0)),
            *tokyo.date(2026, 3, 11, 13, 0, 0) },
        { "weekly", clock("weekly", *utc.date(2026, 3, 10, 13, 0, 0)),
            *tokyo.date(2026, 3, 11, 13, 0, 0) },
        { "monthly", clock("monthly", *utc.date(2026, 3, 12, 13, 0, 0)),
            *tokyo.date(2026, 3, 12, 13, 0, 0) },
        { "interval", interval, now + 600 },
        { "daily already due", clock("clock", now - 60), now - 60 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SavedState data;
        data.reminders = { c.reminder };
        // followZone takes the new calendar and reports whether any next fire changed.
        const bool moved = DocumentEdits::followZone(data, now, tokyo);
        EXPECT_EQ(data.reminders[0].nextFire, c.expected);
        EXPECT_EQ(moved, c.reminder.nextFire != c.expected);
    }
}

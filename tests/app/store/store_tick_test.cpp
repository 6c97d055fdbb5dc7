// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>
#include <QSignalSpy>

#include "platform/durable_file.h"
#include "store_fixture.h"
#include "support/edit_document.h"

namespace
{

// Reads the title of a shown moment, for the checks on m_shown.
QString title(const Moment &moment)
{
    return moment.title;
}

} // namespace

// Each condition that holds delivery back, with the reminder rescheduled from the
// tick's time whether it was delivered or not.
TEST_F(StoreTest, TickDeliversOnlyWhenFreeAndAlwaysReschedules)
{
    // Each case sets one condition. Every condition except free holds delivery back.
    enum class Condition { free, paused, presenting, quiet, visitOnScreen };
    struct Case {
        const char *name;
        Condition condition;
        bool delivered;
    };
    for (const Case &c :
        { Case { "free", Condition::free, true }, Case { "paused", Condition::paused, false },
            Case { "presenting", Condition::presenting, false },
            Case { "quiet hours", Condition::quiet, false },
            Case { "visit on screen", Condition::visitOnScreen, false } }) {
        SCOPED_TRACE(c.name);
        // m_shown lives in the fixture and keeps collecting across cases, so it is emptied for
        // each one.
        m_shown.clear();
        // The quiet case starts at 23:00 local time, which these tests treat as within quiet
        // hours; the other cases start at 10:00.
        m_clock->set(c.condition == Condition::quiet ? local(2025, 6, 10, 23, 0)
                                                     : local(2025, 6, 10, 10, 0));
        SavedState state = readyDocument();
        if (c.condition == Condition::paused)
            state.pauseUntil = m_clock->now() + 600;
        if (c.condition == Condition::presenting)
            state.presenting = true;
        Store &store = storeWith(state);
        // A preview puts a visit on screen without recording a moment, so moments stays empty
        // unless the tick itself delivers.
        if (c.condition == Condition::visitOnScreen) {
            Moment preview;
            preview.title = QStringLiteral("Preview");
            store.deliver(preview, Store::Delivery::preview);
        }
        // The quarter second keeps the tick's time apart from the load time. The nextFire check
        // then shows that rescheduling counts from the tick, 1800 s after it.
        m_clock->advance(0.25);
        const Instant tickTime = m_clock->now();
        store.tick();

        const bool delivered = !store.data().moments.isEmpty();
        EXPECT_EQ(delivered, c.delivered);
        if (c.delivered) {
            EXPECT_EQ(store.data().moments.first().title, QStringLiteral("Reminder 1"));
            EXPECT_EQ(store.active()->title, QStringLiteral("Reminder 1"));
            EXPECT_EQ(store.lastDelivery(), tickTime);
        }
        // The reminder is rescheduled in every case, delivered or held back, and the new time is
        // saved to disk too.
        EXPECT_EQ(store.data().reminders.first().nextFire, tickTime + 1800);
        ASSERT_TRUE(onDisk());
        EXPECT_EQ(onDisk()->reminders.first().nextFire, tickTime + 1800);
    }
}

// The cases are 59 s after the first delivery (held back), exactly 60 s (delivered), and a clock
// moved back 3600 s. A negative gap counts as free, not as too soon.
TEST_F(StoreTest, SixtySecondsBetweenDeliveriesAndAClockSetBackCountsAsFree)
{
    struct Case {
        const char *name;
        double gap;
        bool delivered;
    };
    for (const Case &c : { Case { "59 s", 59, false }, Case { "60 s", 60, true },
             Case { "clock set back an hour", -3600, true } }) {
        SCOPED_TRACE(c.name);
        m_clock->set(local(2025, 6, 10, 10, 0));
        SavedState state = readyDocument(2);
        // The second reminder is parked at the far future, so the first tick delivers only
        // reminder 1.
        state.reminders[1].nextFire = Instant::farFuture();
        Store &store = storeWith(state);
        store.tick();
        ASSERT_EQ(store.data().moments.size(), 1);
        // Dismissing frees the screen, so only the spacing decides whether the next tick delivers.
        store.dismiss(Outcome::acknowledged());

        m_clock->advance(c.gap);
        // Reminder 2 is made due at the new time; in the set-back case that is an hour before the
        // first delivery.
        editDocument(store, [&](SavedState &s) { s.reminders[1].nextFire = m_clock->now(); });
        store.tick();
        EXPECT_EQ(store.data().moments.size(), c.delivered ? 2 : 1);
        // Whether delivered or not, the reminder moves to 1800 s after this tick.
        EXPECT_EQ(store.data().reminders[1].nextFire, m_clock->now() + 1800);
    }
}

// Daily reminders at 16:06 and 16:07, each answered at once: the ticks that find them
// due read the clock a varying moment after their second began, so they may be a little
// under a minute apart, and the second reminder is still delivered.
TEST_F(StoreTest, RemindersAMinuteApartAreBothDeliveredWhateverTheTicksLateness)
{
    // firstLate and secondLate are how many seconds past the whole minute each tick reads the
    // clock. In "most of a second" the ticks fall at 16:06:00.95 and 16:07:00.02, only 59.07 s
    // apart, yet both deliver.
    struct Case {
        const char *name;
        double firstLate;
        double secondLate;
    };
    for (const Case &c : { Case { "a few milliseconds", 0.004, 0.001 },
             Case { "on the dot", 0.0, 0.0 }, Case { "most of a second", 0.95, 0.02 } }) {
        SCOPED_TRACE(c.name);
        m_shown.clear();
        // Loading at 16:05:30 means neither reminder is due yet.
        m_clock->set(local(2025, 6, 10, 16, 5, 30));
        SavedState state = readyDocument(2);
        for (int i = 0; i < 2; ++i) {
            Reminder &reminder = state.reminders[i];
            reminder.scheduleKind = ScheduleKind::clock;
            reminder.hour = 16;
            reminder.minute = 6 + i;
            // The weekday list names all seven days, so the next fire is always the following day.
            reminder.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
            reminder.nextFire = local(2025, 6, 10, 16, 6 + i);
        }
        Store &store = storeWith(state);

        m_clock->set(local(2025, 6, 10, 16, 6) + c.firstLate);
        store.tick();
        ASSERT_EQ(m_shown.size(), 1);
        // Each visit is answered 3 s after it was shown.
        m_clock->advance(3);
        store.dismiss(Outcome::acknowledged());

        m_clock->set(local(2025, 6, 10, 16, 7) + c.secondLate);
        store.tick();
        ASSERT_EQ(m_shown.size(), 2);
        EXPECT_EQ(m_shown.last().title, QStringLiteral("Reminder 2"));
        // After delivery, a daily clock reminder moves to the same time the next day.
        EXPECT_EQ(store.data().reminders[1].nextFire, local(2025, 6, 11, 16, 7));
    }
}

// A quiet tick does not look through the reminders; the earliest time it compares with is
// worked out again when the document changes or a minute begins. An edit within the
// minute and a time coming due between two looks are both on time.
TEST_F(StoreTest, AReminderMadeDueWithinTheMinuteIsDeliveredOnTime)
{
    // The load is at 10:00:05, with reminder 1 due at 10:00:40 and reminder 2 at 11:00, so the
    // first tick finds nothing due.
    m_clock->set(local(2025, 6, 10, 10, 0, 5));
    SavedState state = readyDocument(2);
    state.reminders[0].nextFire = local(2025, 6, 10, 10, 0, 40);
    state.reminders[1].nextFire = local(2025, 6, 10, 11, 0);
    Store &store = storeWith(state);
    store.tick();
    EXPECT_TRUE(m_shown.isEmpty());

    // The edit brings reminder 2 forward to 10:00:10, within the same minute. The tick must work
    // out the earliest time again after the change, or it would keep comparing with 10:00:40.
    editDocument(store,
        [&](SavedState &data) { data.reminders[1].nextFire = local(2025, 6, 10, 10, 0, 10); });
    m_clock->set(local(2025, 6, 10, 10, 0, 10));
    store.tick();
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(m_shown.last().title, QStringLiteral("Reminder 2"));
    store.dismiss(Outcome::acknowledged());

    // Nothing changed since that tick's look; the first reminder's time still comes.
    m_clock->set(local(2025, 6, 10, 10, 0, 39));
    store.tick();
    EXPECT_EQ(m_shown.size(), 1);
    // Reminder 1 has been due since 10:00:40. At 10:01:10 it is exactly 60 s after the 10:00:10
    // delivery, so the spacing allows it.
    m_clock->set(local(2025, 6, 10, 10, 1, 10));
    store.tick();
    ASSERT_EQ(m_shown.size(), 2);
    EXPECT_EQ(m_shown.last().title, QStringLiteral("Reminder 1"));
}

TEST_F(StoreTest, TwoRemindersDueInOneTickDeliverTheFirstAndRescheduleBoth)
{
    SavedState state = readyDocument(2);
    // A copy of the first reminder, given a new id and disabled, shows that disabled reminders are
    // skipped.
    Reminder disabled = state.reminders.first();
    disabled.id = QUuid::createUuid();
    disabled.enabled = false;
    state.reminders.append(disabled);
    Store &store = storeWith(state);
    store.tick();

    ASSERT_EQ(m_shown.size(), 1);
    // Only the first due reminder in list order is shown. The second due reminder is rescheduled
    // without a visit.
    EXPECT_EQ(title(m_shown.first()), QStringLiteral("Reminder 1"));
    EXPECT_EQ(store.data().moments.size(), 1);
    EXPECT_EQ(store.data().reminders[0].nextFire, m_clock->now() + 1800);
    EXPECT_EQ(store.data().reminders[1].nextFire, m_clock->now() + 1800);
    // A disabled reminder keeps its nextFire even though it is due.
    EXPECT_EQ(store.data().reminders[2].nextFire, disabled.nextFire); // untouched
    // The focus callback has only its first report.
    EXPECT_EQ(m_focusCalls, 1);
}

TEST_F(StoreTest, FocusSessionEndingInQuietHoursIsRecordedQuietly)
{
    // At 23:30 it is quiet hours. A 25-minute focus session, started 1500 s ago, ends right now,
    // and sound is on.
    m_clock->set(local(2025, 6, 10, 23, 30));
    SavedState state = readyDocument(0);
    state.preferences.sound = true;
    state.focusStarted = m_clock->now() - 1500;
    state.focusEnd = m_clock->now();
    state.completedFocus = 4;
    Store &store = storeWith(state);
    store.tick();

    // The count goes from 4 to 5, both focus times are cleared, and the session is stopped once.
    EXPECT_EQ(store.data().completedFocus, 5);
    EXPECT_FALSE(store.data().focusEnd);
    EXPECT_FALSE(store.data().focusStarted);
    EXPECT_EQ(m_focus.stops, 1);
    ASSERT_EQ(store.data().moments.size(), 1);
    // Ending in quiet hours, the session is recorded as completedQuietly, both in the moments and
    // in the history, with nothing shown or played.
    EXPECT_EQ(store.data().moments.first().outcome, Outcome::completedQuietly());
    EXPECT_EQ(store.data().activityHistory->first().outcome, Outcome::completedQuietly());
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_FALSE(store.active());
    EXPECT_TRUE(m_audio->played().isEmpty());
    EXPECT_EQ(onDisk()->completedFocus, 5);
}

TEST_F(StoreTest, FocusCompletionReplacesTheVisitOnScreen)
{
    SavedState state = readyDocument();
    Store &store = storeWith(state);
    store.tick();
    // The default document has a reminder due, and this first tick puts it on screen.
    ASSERT_EQ(store.active()->title, QStringLiteral("Reminder 1"));
    // The focus end is set 5 s ahead, well inside the 60 s spacing after the reminder.
    editDocument(store, [&](SavedState &s) { s.focusEnd = m_clock->now() + 5; });
    m_clock->advance(5);
    store.tick();
    // Focus completion takes the screen from the reminder still showing, only 5 s after it.
    EXPECT_EQ(store.active()->title, QStringLiteral("Focus complete"));
    // Moments are newest first, so first() is the focus visit, recorded as Delivered.
    EXPECT_EQ(store.data().moments.first().outcome, Outcome::delivered());
    EXPECT_EQ(store.data().completedFocus, 1);
}

TEST_F(StoreTest, SnoozesComeBackFirstInFirstOutAndWaitOutAPause)
{
    // Two snoozes, each due 5 s ago, wait behind a pause that runs 30 s more.
    SavedState state = readyDocument(0);
    for (const char *name : { "First", "Second" }) {
        Moment moment;
        moment.title = QString::fromLatin1(name);
        moment.message = QStringLiteral("Back again");
        moment.outcome = Outcome::snoozed();
        state.snoozes.append(Snooze { QUuid::createUuid(), moment, m_clock->now() - 5 });
    }
    state.pauseUntil = m_clock->now() + 30;
    Store &store = storeWith(state);

    // While paused, both snoozes stay queued and nothing is shown.
    store.tick();
    EXPECT_EQ(store.data().snoozes.size(), 2);
    EXPECT_TRUE(m_shown.isEmpty());

    m_clock->advance(30); // the pause ends: cleared and free in the same tick
    store.tick();
    EXPECT_FALSE(store.data().pauseUntil);
    // The snooze appended first comes back first, as a new moment with its own id and the
    // Delivered outcome.
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(title(m_shown.first()), QStringLiteral("First"));
    EXPECT_EQ(store.data().moments.first().outcome, Outcome::delivered());
    EXPECT_NE(store.data().moments.first().id, state.snoozes.first().moment.id);
    ASSERT_EQ(store.data().snoozes.size(), 1);

    store.dismiss();
    m_clock->advance(30);
    store.tick();
    EXPECT_EQ(m_shown.size(), 1); // within 60 s of the first
    m_clock->advance(30);
    // Now 60 s after the first snooze, the second one comes back and the queue is empty.
    store.tick();
    ASSERT_EQ(m_shown.size(), 2);
    EXPECT_EQ(title(m_shown.last()), QStringLiteral("Second"));
    EXPECT_TRUE(store.data().snoozes.isEmpty());
}

// Before onboarding, a tick only moves now forward. There is no data change and no write, the
// overdue focus end is left alone, nothing is delivered and the meetings source is not asked.
TEST_F(StoreTest, BeforeOnboardingOnlyTheTimeMoves)
{
    SavedState state = readyDocument();
    state.onboardingComplete = false;
    state.focusEnd = m_clock->now() - 1;
    Store &store = storeWith(state);
    const QByteArray before = fileBytes();
    QSignalSpy now(&store, &Store::nowChanged);
    QSignalSpy data(&store, &Store::dataChanged);
    // A long idle time is set, and still nothing about it reaches the data.
    m_idle->set(10000);

    m_clock->advance(1);
    store.tick();
    EXPECT_EQ(now.count(), 1);
    EXPECT_EQ(store.now(), m_clock->now());
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_EQ(m_focusCalls, 0);
    EXPECT_EQ(m_focus.stops, 0);
    EXPECT_TRUE(m_meetings.asked.isEmpty());
}

TEST_F(StoreTest, MeetingHeadsUpWaitsForAFreeScreenButNotForTheSpacing)
{
    Store &store = storeWith(readyDocument());
    // A reminder is due in the default document, so this tick puts its visit on screen.
    store.tick(); // a reminder visit is on screen
    Moment meeting;
    meeting.title = QStringLiteral("Design review");
    meeting.message = QStringLiteral("Starts in five minutes.");
    m_meetings.next = meeting;

    m_clock->advance(1);
    store.tick();
    // Each query to the meetings source is logged as a time and a flag. The flag is false while
    // the reminder visit occupies the screen, and the meeting is held back.
    EXPECT_FALSE(m_meetings.asked.last().second);
    EXPECT_EQ(store.active()->title, QStringLiteral("Reminder 1"));

    store.dismiss(Outcome::acknowledged());
    // Only 10 s after the reminder, under the 60 s spacing, the heads-up is still delivered once
    // the screen is free.
    m_clock->advance(9); // ten seconds after the reminder
    store.tick();
    EXPECT_TRUE(m_meetings.asked.last().second);
    EXPECT_EQ(m_meetings.asked.last().first, m_clock->now());
    ASSERT_TRUE(store.active());
    EXPECT_EQ(store.active()->title, QStringLiteral("Design review"));
    EXPECT_EQ(store.data().moments.first().title, QStringLiteral("Design review"));
}

TEST_F(StoreTest, FinishedIdleBreakIsStoredAndTheNewest500Kept)
{
    // 500 breaks are already stored, each 1000 s long and about 25 hours old, filling the limit.
    SavedState state = readyDocument(0);
    QList<IdleBreak> breaks;
    for (int i = 0; i < 500; ++i)
        breaks.append(IdleBreak {
            QUuid::createUuid(), m_clock->now() - 90000 + i, m_clock->now() - 89000 + i, false });
    state.idleBreaks = breaks;
    Store &store = storeWith(state);

    store.tick();
    // 400 s pass with 400 s of idle time, so the idle period began at the previous tick.
    m_clock->advance(400);
    m_idle->set(400);
    store.tick();
    store.setActivitySuspended(true); // asleep: not sampled
    m_clock->advance(1);
    // Idle drops to 0.5 s, meaning the user is back, but a suspended store does not sample it.
    m_idle->set(0.5);
    store.tick();
    EXPECT_EQ(store.data().idleBreaks->size(), 500);
    store.setActivitySuspended(false);
    // The first tick after resuming sees the return. It stores the break and drops the oldest one,
    // so 500 remain.
    store.tick();

    ASSERT_EQ(store.data().idleBreaks->size(), 500);
    EXPECT_EQ(store.data().idleBreaks->first().id, breaks.at(1).id);
    const IdleBreak &newest = store.data().idleBreaks->last();
    // The break starts at t0 and ends at t0 + 401 − 0.5 = t0 + 400.5, so it is 400.5 s long.
    EXPECT_EQ(newest.ended - newest.started, 400.5);
    EXPECT_EQ(onDisk()->idleBreaks->size(), 500);
}

// With companion visits switched off a delivery is recorded but does not stay on
// screen unseen, so the next due reminder a minute later still comes.
TEST_F(StoreTest, HiddenVisitsDoNotBlockLaterDeliveries)
{
    // Companion visits are off and sound is on, with reminder 2 due 60 s after reminder 1.
    SavedState state = readyDocument(2);
    state.preferences.companionEnabled = false;
    state.preferences.sound = true;
    state.reminders[1].nextFire = m_clock->now() + 60;
    Store &store = storeWith(state);

    store.tick();
    EXPECT_FALSE(store.active());
    EXPECT_TRUE(m_shown.isEmpty());
    // The delivery plays one sound but leaves no visit shown or active.
    EXPECT_EQ(m_audio->played().size(), 1);
    m_clock->advance(60);
    store.tick();
    // Nothing stayed on screen, so reminder 2 is delivered 60 s later. Moments are newest first.
    ASSERT_EQ(store.data().moments.size(), 2);
    EXPECT_EQ(store.data().moments.first().title, QStringLiteral("Reminder 2"));
}

// The shell's panel follows a focus session and the pause: it is told when either
// changes, not on every tick.
TEST_F(StoreTest, FocusCallbackFiresOnAChangeOnly)
{
    Store &store = storeWith(readyDocument(0));
    // The first tick gives the first report; later ticks with no change give none.
    store.tick();
    EXPECT_EQ(m_focusCalls, 1); // the first report
    m_clock->advance(1);
    store.tick();
    EXPECT_EQ(m_focusCalls, 1);

    // Starting focus reports at once, with no tick needed.
    store.startFocus(25);
    EXPECT_EQ(m_focusCalls, 2);
    m_clock->advance(1);
    store.tick();
    EXPECT_EQ(m_focusCalls, 2);

    // The pause runs 2 s. The tick that finds it in force reports once more, and so does the tick
    // that finds it over.
    store.pauseReminders(m_clock->now() + 2, false);
    m_clock->advance(1);
    store.tick(); // paused now
    EXPECT_EQ(m_focusCalls, 3);
    m_clock->advance(5);
    store.tick(); // the pause ran out
    EXPECT_EQ(m_focusCalls, 4);
}

// A save writes the whole document, which can be megabytes: one tick writes it once,
// after everything the tick changed, and a visit is on disk before it is shown.
TEST_F(StoreTest, ATickWritesTheDocumentOnceWithEverythingItChanged)
{
    // writes counts whole-file writes through the folder-sync hook, and visits is the number of
    // moments expected on disk.
    struct Case {
        const char *name;
        int dueReminders;
        bool paused;
        bool focusEnds;
        int writes;
        qsizetype visits;
    };
    for (const Case &c : { Case { "nothing due", 0, false, false, 0, 0 },
             Case { "one reminder delivered", 1, false, false, 1, 1 },
             Case { "one delivered, one more rescheduled", 2, false, false, 1, 1 },
             Case { "three due, one delivered", 3, false, false, 1, 1 },
             Case { "two rescheduled while paused", 2, true, false, 1, 0 },
             Case { "focus ends, its visit skips a due reminder", 1, false, true, 1, 1 } }) {
        SCOPED_TRACE(c.name);
        m_clock->set(local(2025, 6, 10, 10, 0));
        SavedState state = readyDocument(c.dueReminders);
        if (c.paused)
            state.pauseUntil = m_clock->now() + 3600;
        if (c.focusEnds) {
            state.focusStarted = m_clock->now() - 1500;
            state.focusEnd = m_clock->now();
        }
        Store &store = storeWith(state);
        std::optional<qsizetype> onDiskWhenShown;
        // The hook records how many moments are on disk when delivered fires, which shows the
        // write came before the visit was shown.
        QObject::connect(&store, &ShellStore::delivered,
            [&](const Visit &) { onDiskWhenShown = onDisk()->moments.size(); });
        // Every whole-file write ends with the sync of its folder.
        int writes = 0;
        m_folderSync = [&](const QString &) {
            ++writes;
            return Result<void>();
        };
        store.tick();
        // The hook is cleared so that later saves in the loop do not add to this case's count.
        m_folderSync = nullptr;

        EXPECT_EQ(writes, c.writes);
        EXPECT_FALSE(store.error());
        if (c.visits > 0)
            EXPECT_EQ(onDiskWhenShown, c.visits);
        else
            EXPECT_FALSE(onDiskWhenShown);
        const std::optional<SavedState> saved = onDisk();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->moments.size(), c.visits);
        EXPECT_EQ(saved->focusEnd.has_value(), false);
        // Every reminder, delivered, held back or paused, is saved at 1800 s after the tick.
        for (const Reminder &reminder : saved->reminders)
            EXPECT_EQ(reminder.nextFire, m_clock->now() + 1800);
    }
}

// The clock jumps three hours ahead and back: reminders rescheduled while it was ahead
// come back to what their rules give from the real time, and that is what is saved.
TEST_F(StoreTest, AClockSetBackBringsRemindersBackToTheirRules)
{
    m_clock->set(local(2025, 6, 10, 10, 0));
    SavedState state = readyDocument(2);
    state.reminders[0].title = QStringLiteral("Drink water");
    // Reminder 0 repeats by interval and is due at 10:10. Reminder 1 is a daily 11:00 reminder.
    state.reminders[0].nextFire = m_clock->now() + 600;
    Reminder &daily = state.reminders[1];
    daily.title = QStringLiteral("Stretch");
    daily.scheduleKind = ScheduleKind::clock;
    daily.hour = 11;
    daily.minute = 0;
    daily.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
    daily.nextFire = local(2025, 6, 10, 11, 0);
    Store &store = storeWith(state);
    store.tick();

    // At 13:00 reminder 0 is overdue and moves to 13:30, and the daily reminder, past 11:00, moves
    // to the next day.
    m_clock->advance(3 * 3600);
    store.tick();
    EXPECT_EQ(store.data().reminders[0].nextFire, local(2025, 6, 10, 13, 30));
    EXPECT_EQ(store.data().reminders[1].nextFire, local(2025, 6, 11, 11, 0));

    // The clock goes back to 10:00:01. Reminder 0 comes back to 10:30:01, and the daily reminder
    // comes back to 11:00 today.
    m_clock->advance(-3 * 3600 + 1);
    store.tick();
    EXPECT_EQ(store.data().reminders[0].nextFire, m_clock->now() + 1800);
    EXPECT_EQ(store.data().reminders[1].nextFire, local(2025, 6, 10, 11, 0));
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->reminders[0].nextFire, m_clock->now() + 1800);
    EXPECT_EQ(onDisk()->reminders[1].nextFire, local(2025, 6, 10, 11, 0));
}

// A document saved while the clock was far ahead (or damaged) does not keep its reminders
// away for years: they come back when it loads, and the next save keeps that.
TEST_F(StoreTest, ADocumentWithNextFiresYearsAheadLoadsThemBackToTheirRules)
{
    SavedState state = readyDocument(1);
    // A nextFire ten years ahead is brought back at load to 1800 s from now.
    state.reminders[0].nextFire = m_clock->now() + 10 * 365.0 * 86400;
    Store &store = storeWith(state);
    EXPECT_EQ(store.data().reminders[0].nextFire, m_clock->now() + 1800);
    // An explicit save keeps the value worked out at load, not the ten-year one.
    store.save();
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->reminders[0].nextFire, m_clock->now() + 1800);
}

// The tick tells only listeners: whoever connects, leaves and comes back, by a handle or
// by disconnecting the signal, hears every second while connected and none while away.
TEST_F(StoreTest, TheTickReachesEveryListenerWhileConnected)
{
    Store &store = storeWith(readyDocument());
    int nowHeard = 0;
    int changedHeard = 0;
    // Each tick first moves the clock 1 s, so each one brings a new now.
    auto tickOnce = [&] {
        m_clock->advance(1);
        store.tick();
    };
    tickOnce(); // nobody listens

    QObject follower;
    // The handle lets this one connection be removed on its own later.
    QMetaObject::Connection now
        = QObject::connect(&store, &Store::nowChanged, &follower, [&] { ++nowHeard; });
    QObject::connect(&store, &StoreView::changed, &follower, [&] { ++changedHeard; });
    tickOnce();
    EXPECT_EQ(nowHeard, 1);
    EXPECT_EQ(changedHeard, 1);

    QObject::disconnect(now);
    // This disconnects by signal and receiver, removing the changed connection without a handle.
    QObject::disconnect(&store, &StoreView::changed, &follower, nullptr);
    tickOnce();
    EXPECT_EQ(nowHeard, 1);
    EXPECT_EQ(changedHeard, 1);

    {
        // passing is destroyed at the end of the block and its connection goes with it, so its
        // lambda never counts.
        QObject passing;
        QObject::connect(&store, &StoreView::changed, &passing, [&] { ++changedHeard; });
    }
    QObject::connect(&store, &Store::nowChanged, &follower, [&] { ++nowHeard; });
    // The spy shows changed is still emitted once, even though no counting lambda hears it.
    QSignalSpy changed(&store, &StoreView::changed);
    tickOnce();
    EXPECT_EQ(nowHeard, 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changedHeard, 1);
}

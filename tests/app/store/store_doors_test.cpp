// SPDX-License-Identifier: GPL-3.0-or-later
// The pages' doors on the real store, one table of actions: the answer, the document and
// its revision each gives. The page tests run on this same store; the one door fake left,
// the journal engine's `FakeJournal`, runs the journal's table beside it, so it cannot
// drift from the store unnoticed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "app/store/store.h"
#include "model/reminders/moment_factory.h"
#include "model/reminders/schedule.h"
#include "model/time/date_text.h"
#include "support/fake_journal.h"
#include "support/test_calendars.h"
#include "support/test_store.h"

namespace
{

// Every time in the table is measured from this tick in Berlin. Results built from kTick and
// results built from kClock therefore show which of the two clocks an action read.
const Instant kTick = *berlin().date(2026, 6, 10, 10, 0, 0);
// The clock runs a little ahead of the last tick, as it does between two ticks.
const Instant kClock = kTick + 7;

// Fixed ids, so the cases can name the scene's priority, entry and reminder directly.
const QUuid kPriority(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));
const QUuid kEntry(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"));
const QUuid kReminder(QStringLiteral("{00000000-0000-0000-0000-0000000000d1}"));

// The scene every case starts from: a fresh document past onboarding, its first reminder
// known by id, with a priority and a journal entry of the day.
SavedState scene()
{
    // A fresh document dated at the tick, with onboarding marked done. The first reminder gets the
    // fixed id, and there is one priority and one journal entry, both dated at the tick.
    SavedState state = SavedState::fresh(kTick, berlin());
    state.onboardingComplete = true;
    state.reminders.first().id = kReminder;
    DailyPriority priority;
    priority.id = kPriority;
    priority.title = QStringLiteral("Write the report");
    priority.day = kTick;
    state.dailyPriorities = QList<DailyPriority> { priority };
    state.journalEntries
        = QList<JournalEntry> { JournalEntry { kEntry, kTick, QStringLiteral("Calm"), {} } };
    return state;
}

// The real store over `document` at the tick, the clock a little ahead; its saves fail
// as on a full disk when asked.
std::unique_ptr<TestStore> doorsStore(const SavedState &document, bool failingSaves = false)
{
    // The order matters here. The store ticks to kTick first, the clock is then set seven seconds
    // ahead, and only after that does the edit replace the whole document, so each case sees the
    // scene and not a generated start. failSaves makes every later write fail.
    auto store = std::make_unique<TestStore>("Europe/Berlin");
    store->tickTo(kTick);
    store->setClock(kClock);
    store->edit([&](SavedState &state) { state = document; });
    store->failSaves = failingSaves;
    return store;
}

// One row of the door table. The whole store is checked the same way for each row: the action's
// answer, whether the revision moved, and anything the row asks to see afterwards.
struct DoorCase {
    const char *name;
    // The scene's change before the action, if any.
    std::function<void(SavedState &)> set;
    // The action; its answer where it gives one, else true.
    std::function<bool(PageStore &)> act;
    // The answer the action must give. Rows whose action answers nothing return true and expect
    // true.
    bool answer;
    // Whether the document counts as changed (its revision moves).
    bool changes;
    // Checks run after the action. They are left empty where the answer and the revision say
    // enough.
    std::function<void(const PageStore &)> expect;
};

// Every door shares one store, so the document read through the view is the same one each action
// changed.
const SavedState &data(const PageStore &store)
{
    return store.view.data();
}

const QList<DoorCase> &cases()
{
    // The table is built once and kept, so scene() is called while it is built and again for each
    // row that compares against it.
    static const QList<DoorCase> table {
        { "a new reminder is added, due one interval after the tick", {},
            [](PageStore &s) {
                Reminder reminder;
                reminder.id = QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000c1}"));
                reminder.title = QStringLiteral("Tea");
                reminder.minutes = 30;
                s.reminders.saveReminder(reminder);
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_EQ(data(s).reminders.last().title, QStringLiteral("Tea"));
                // The interval is 30 minutes, so the reminder is due 1800 seconds after the tick.
                // It is counted from the tick, not from the clock seven seconds later.
                EXPECT_EQ(data(s).reminders.last().nextFire, kTick + 1800);
            } },
        { "a reminder switched off", {},
            [](PageStore &s) { return s.reminders.setReminderEnabled(kReminder, false); }, true,
            true, [](const PageStore &s) { EXPECT_FALSE(data(s).reminders.first().enabled); } },
        { "switching a reminder the document does not hold", {},
            [](PageStore &s) { return s.reminders.setReminderEnabled(QUuid::createUuid(), false); },
            false, false, {} },
        { "a reminder deleted", {},
            [](PageStore &s) { return s.reminders.deleteReminder(kReminder); }, true, true,
            [](const PageStore &s) {
                EXPECT_EQ(data(s).reminders.size(), scene().reminders.size() - 1);
            } },
        { "deleting a reminder the document does not hold", {},
            [](PageStore &s) { return s.reminders.deleteReminder(QUuid::createUuid()); }, false,
            false, {} },
        { "a priority completed at the tick", {},
            [](PageStore &s) { return s.plan.completePriority(kPriority); }, true, true,
            [](const PageStore &s) {
                // Completing a priority stamps it with the tick's time. Toggling it, in the next
                // row, stamps it with the clock's time.
                EXPECT_EQ(data(s).dailyPriorities->first().completedAt, kTick);
            } },
        { "a priority ticked off at the clock's time", {},
            [](PageStore &s) { return s.plan.togglePriorityCompletion(kPriority); }, true, true,
            [](const PageStore &s) {
                EXPECT_EQ(data(s).dailyPriorities->first().completedAt, kClock);
            } },
        { "the day's priorities replaced", {},
            [](PageStore &s) {
                DailyPriority next;
                next.id = QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000a2}"));
                next.title = QStringLiteral("Call the bank");
                next.day = kTick;
                // The day's old list is passed along with the new one. The result holds only the
                // new priority.
                s.plan.saveDayPriorities(kTick, *scene().dailyPriorities, { next });
                return true;
            },
            true, true,
            [](const PageStore &s) {
                ASSERT_EQ(data(s).dailyPriorities->size(), 1);
                EXPECT_EQ(data(s).dailyPriorities->first().title, QStringLiteral("Call the bank"));
            } },
        { "a check-in logged at the tick", {},
            [](PageStore &s) {
                // Two check-ins of the same kind logged together leave a single check-in, dated at
                // the tick.
                s.plan.logWellbeing({ WellbeingKind::water, WellbeingKind::water });
                return true;
            },
            true, true,
            [](const PageStore &s) {
                ASSERT_EQ(data(s).wellbeingCheckIns.value_or(QList<WellbeingCheckIn> {}).size(), 1);
                EXPECT_EQ(data(s).wellbeingCheckIns->first().date, kTick);
            } },
        { "a focus session of 25 minutes from the clock", {},
            [](PageStore &s) {
                s.focus.startFocus(25);
                return true;
            },
            true, true,
            [](const PageStore &s) {
                // The session ends 25 minutes after the clock, but it counts as started at the
                // tick, and it adds 25 focus minutes.
                EXPECT_EQ(data(s).focusEnd, kClock + 25 * 60);
                EXPECT_EQ(data(s).focusStarted, kTick);
                EXPECT_EQ(data(s).focusMinutes, 25);
            } },
        { "a focus session stopped",
            [](SavedState &state) {
                state.focusEnd = kTick + 600;
                state.focusStarted = kTick;
            },
            [](PageStore &s) {
                s.focus.stopFocus();
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_FALSE(data(s).focusEnd);
                EXPECT_FALSE(data(s).focusStarted);
            } },
        { "reminders paused", {},
            [](PageStore &s) {
                // Pausing with false leaves presenting false. Resuming, two rows below, turns
                // presenting off even when it was on, and clears the pause.
                s.focus.pauseReminders(kClock + 3600, false);
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_EQ(data(s).pauseUntil, kClock + 3600);
                EXPECT_EQ(data(s).presenting, false);
            } },
        { "reminders resumed",
            [](SavedState &state) {
                state.presenting = true;
                state.pauseUntil = kTick + 600;
            },
            [](PageStore &s) {
                s.focus.resumeReminders();
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_FALSE(data(s).pauseUntil);
                EXPECT_EQ(data(s).presenting, false);
            } },
        { "the language set", {},
            [](PageStore &s) {
                s.settings.setLanguage(AppLanguage::malayalam);
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_EQ(data(s).preferences.language, AppLanguage::malayalam);
                EXPECT_EQ(s.settings.language(), AppLanguage::malayalam);
            } },
        { "a volume set", {},
            [](PageStore &s) {
                s.settings.setSoundVolume(0.3);
                return true;
            },
            true, true,
            [](const PageStore &s) { EXPECT_EQ(data(s).preferences.soundVolume, 0.3); } },
        { "a volume no slider gives is ignored", {},
            [](PageStore &s) {
                // A volume of 2.0 is ignored without failing. The revision stays put and the
                // volume stays unset.
                s.settings.setSoundVolume(2.0);
                return true;
            },
            true, false,
            [](const PageStore &s) { EXPECT_FALSE(data(s).preferences.soundVolume); } },
        { "onboarding finished, every reminder due from the clock",
            [](SavedState &state) { state.onboardingComplete = false; },
            [](PageStore &s) {
                s.settings.finishOnboarding();
                return true;
            },
            true, true,
            [](const PageStore &s) {
                // Each reminder's next time is worked out from the clock, not the tick, using the
                // same schedule rule in Berlin's calendar.
                EXPECT_EQ(data(s).onboardingComplete, true);
                for (const Reminder &reminder : data(s).reminders)
                    EXPECT_EQ(reminder.nextFire, Schedule::nextFire(reminder, kClock, berlin()))
                        << reminder.title.toStdString();
            } },
        { "a superpower's setting", {},
            [](PageStore &s) {
                s.powers.setPowerSetting(
                    QStringLiteral("water"), SuperpowerSetting { false, 9, 30, 50, {} });
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_FALSE(s.powers.powerSetting(QStringLiteral("water")).enabled);
                EXPECT_EQ(s.powers.powerSetting(QStringLiteral("water")).minute, 30);
            } },
        { "a reminder previewed, the document left alone", {},
            [](PageStore &s) {
                s.reminders.previewReminder(data(s).reminders.first());
                return true;
            },
            true, false, {} },
        { "a visit previewed", {},
            [](PageStore &s) {
                s.visits.previewVisit(MomentFactory::focusCompletion(kClock));
                return true;
            },
            true, false, {} },
        { "the focus completion previewed", {},
            [](PageStore &s) {
                s.focus.previewFocusCompletion();
                return true;
            },
            true, false, {} },
        { "a superpower previewed", {},
            [](PageStore &s) {
                SuperpowerDefinition water;
                water.id = QStringLiteral("water");
                water.title = QStringLiteral("Water");
                water.message = QStringLiteral("A glass of water?");
                s.powers.previewPower(water);
                return true;
            },
            true, false, {} },
        { "the sound previewed", {},
            [](PageStore &s) {
                // Without a sound device here, only what the preview leaves is looked at.
                (void)s.settings.previewAudio();
                return true;
            },
            true, false, {} },
        { "a superpower without a setting reads as its defaults", {},
            [](PageStore &s) {
                // A superpower with no saved setting reads as the default setting that an empty
                // superpower state gives for the same id.
                return s.powers.powerSetting(QStringLiteral("water"))
                    == SuperpowerState {}.setting(QStringLiteral("water"));
            },
            true, false, {} },
        { "a focus session's time left",
            [](SavedState &state) {
                state.focusEnd = kTick + 25 * 60 + 30;
                state.focusStarted = kTick;
            },
            [](PageStore &s) {
                // The countdown is measured from the tick: 25 minutes 30 seconds remain, even
                // though the clock is seven seconds further on.
                return s.focus.focusText() == Schedule::countdown(kTick + 25 * 60 + 30, kTick);
            },
            true, false, [](const PageStore &s) { EXPECT_FALSE(s.focus.focusText().isEmpty()); } },
        { "a language the program does not offer reads as English",
            [](SavedState &state) { state.preferences.language = AppLanguage::tamil; },
            [](PageStore &s) { return s.settings.language() == AppLanguage::english; }, true, false,
            {} },
        { "the check-ins of the day counted",
            [](SavedState &state) {
                // One check-in a minute before the tick and one a day before it. Only the first
                // falls on the tick's day, so the count is 1.
                state.wellbeingCheckIns = QList<WellbeingCheckIn> {
                    { QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000e1}")), kTick - 60,
                        WellbeingKind::water, {} },
                    { QUuid(QStringLiteral("{00000000-0000-0000-0000-0000000000e2}")),
                        kTick - 86400, WellbeingKind::water, {} },
                };
            },
            [](PageStore &s) { return s.plan.wellbeingCount(WellbeingKind::water, kTick) == 1; },
            true, false, {} },
        { "no idle span in progress", {},
            [](PageStore &s) { return !s.plan.ongoingIdleBreak().has_value(); }, true, false, {} },
        { "the tick's time and the clock's", {},
            [](PageStore &s) { return s.view.now() == kTick && s.view.clockNow() == kClock; }, true,
            false, {} },
        { "the status line while paused",
            [](SavedState &state) { state.pauseUntil = kTick + 3600; },
            [](PageStore &s) {
                // The status text builds its time with the same short-time format in Berlin, so it
                // matches the pause's end exactly.
                return s.view.status()
                    == QStringLiteral("Paused until ")
                    + DateText::shortTime(kTick + 3600, berlin());
            },
            true, false, {} },
        { "the status line in quiet hours",
            [](SavedState &state) {
                // Quiet hours from 9 to 12 include the 10:00 tick, so the status reports resting.
                state.preferences.quietEnabled = true;
                state.preferences.quietStart = 9;
                state.preferences.quietEnd = 12;
            },
            [](PageStore &s) {
                return s.view.status() == QStringLiteral("Quiet hours · reminders resting");
            },
            true, false, {} },
        { "a save tried again is not a change", {},
            [](PageStore &s) {
                // Retrying when no save has failed leaves the save healthy and the revision where
                // it was.
                s.view.retrySave();
                return !s.view.saveFailed();
            },
            true, false, {} },
        { "a name set", {},
            [](PageStore &s) {
                s.settings.setName(QStringLiteral("Asha"));
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_EQ(data(s).preferences.name, QStringLiteral("Asha"));
            } },
        { "the companion switched off", {},
            [](PageStore &s) {
                s.settings.setCompanionEnabled(false);
                return true;
            },
            true, true,
            [](const PageStore &s) { EXPECT_EQ(data(s).preferences.companionEnabled, false); } },
        { "the figure held still", {},
            [](PageStore &s) {
                s.settings.setAnimateCharacter(false);
                return true;
            },
            true, true,
            [](const PageStore &s) { EXPECT_EQ(data(s).preferences.animateCharacter, false); } },
        { "the notification sound mode", {},
            [](PageStore &s) {
                s.settings.setAudioMode(QStringLiteral("notification"));
                return true;
            },
            true, true, {} },
        { "a sound mode the settings do not offer is ignored", {},
            [](PageStore &s) {
                // A mode the settings do not offer is ignored: no change, and no failure.
                s.settings.setAudioMode(QStringLiteral("loud"));
                return true;
            },
            true, false, {} },
        { "the sound switched off", {},
            [](PageStore &s) {
                s.settings.setSound(false);
                return true;
            },
            true, true, [](const PageStore &s) { EXPECT_EQ(data(s).preferences.sound, false); } },
        { "a notification sound picked", {},
            [](PageStore &s) {
                s.settings.setNotificationSound(QStringLiteral("Glass"));
                return true;
            },
            true, true, {} },
        { "quiet hours from 21 to 7, then switched off", {},
            [](PageStore &s) {
                // Switching quiet hours off keeps the start and end that were just set, so turning
                // them back on restores 21 to 7.
                s.settings.setQuietStart(21);
                s.settings.setQuietEnd(7);
                s.settings.setQuietEnabled(false);
                return true;
            },
            true, true,
            [](const PageStore &s) {
                EXPECT_EQ(data(s).preferences.quietEnabled, false);
                EXPECT_EQ(data(s).preferences.quietStart, 21);
                EXPECT_EQ(data(s).preferences.quietEnd, 7);
            } },
        { "the page shown is not the document", {},
            [](PageStore &s) {
                // The page and the banner live on the view, not in the document, so setting them
                // moves no revision.
                s.view.setPage(Page::journal);
                return true;
            },
            true, false, [](const PageStore &s) { EXPECT_EQ(s.view.page(), Page::journal); } },
        { "the banner is not the document", {},
            [](PageStore &s) {
                s.view.setError(QStringLiteral("Something"));
                return true;
            },
            true, false,
            [](const PageStore &s) { EXPECT_EQ(s.view.error(), QStringLiteral("Something")); } },
    };
    return table;
}

TEST(StoreDoorsTest, EachActionChangesTheDocumentAsItSays)
{
    // Each row gets a new store built from the scene plus the row's own change. A row that claims
    // no change must also leave the encoded bytes equal, not just the revision number.
    for (const DoorCase &c : cases()) {
        SCOPED_TRACE(c.name);
        SavedState document = scene();
        if (c.set)
            c.set(document);
        const std::unique_ptr<TestStore> doors = doorsStore(document);
        PageStore store = doors->pageStore();
        const std::uint64_t revision = store.view.dataRevision();
        const QByteArray before = *data(store).encode();
        EXPECT_EQ(c.act(store), c.answer);
        EXPECT_EQ(store.view.dataRevision() != revision, c.changes);
        if (!c.changes) {
            EXPECT_EQ(*data(store).encode(), before);
        }
        if (c.expect)
            c.expect(store);
    }
}

// The journal's door: on the store, and on the fake the journal engine's tests use.
struct JournalCase {
    // One journal row, run both on the store and on the fake the journal engine's tests use. The
    // two must agree on the answer, the texts left and the banner.
    const char *name;
    // The writes fail as on a full disk.
    bool failing;
    // The action; its answer where it gives one, else true.
    std::function<bool(JournalBook &)> act;
    bool answer;
    // The entries afterwards, by their text.
    QStringList texts;
};

const QList<JournalCase> &journalCases()
{
    // Rows that fail keep the journal as the user sees it. A failed save still shows the new text,
    // and a failed deletion puts the entry back. A deletion of an unknown id answers true and
    // changes nothing.
    static const QList<JournalCase> table {
        { "an entry saved for the day", false,
            [](JournalBook &j) { return j.saveJournalEntry(kTick, QStringLiteral("Rested")).ok(); },
            true, { QStringLiteral("Rested") } },
        { "an entry saved for the day before", false,
            [](JournalBook &j) {
                return j.saveJournalEntry(kTick - 86400, QStringLiteral("Busy")).ok();
            },
            true, { QStringLiteral("Busy"), QStringLiteral("Calm") } },
        { "an entry deleted", false,
            [](JournalBook &j) { return j.deleteJournalEntry(kEntry).ok(); }, true, {} },
        { "deleting an entry the journal does not hold", false,
            [](JournalBook &j) { return j.deleteJournalEntry(QUuid::createUuid()).ok(); }, true,
            { QStringLiteral("Calm") } },
        { "a save that fails keeps the text", true,
            [](JournalBook &j) { return j.saveJournalEntry(kTick, QStringLiteral("Rested")).ok(); },
            false, { QStringLiteral("Rested") } },
        { "a deletion that fails puts the entry back", true,
            [](JournalBook &j) { return j.deleteJournalEntry(kEntry).ok(); }, false,
            { QStringLiteral("Calm") } },
        { "the unsaved texts kept", false,
            [](JournalBook &j) {
                const QMap<Instant, QString> drafts { { kTick, QStringLiteral("Half a thought") } };
                j.keepJournalDrafts(drafts);
                return j.journalDrafts() == drafts;
            },
            true, { QStringLiteral("Calm") } },
    };
    return table;
}

enum class JournalKind { store, fake };

class JournalDoorTest : public testing::TestWithParam<JournalKind>
{
};

// The entries are sorted by day, so both journals compare equal however they store their entries.
// "Busy", the day before, comes before "Calm".
QStringList journalTexts(const JournalBook &journal)
{
    QList<JournalEntry> entries = journal.journalEntries();
    std::sort(entries.begin(), entries.end(),
        [](const JournalEntry &a, const JournalEntry &b) { return a.day < b.day; });
    QStringList result;
    for (const JournalEntry &entry : entries)
        result << entry.text;
    return result;
}

TEST_P(JournalDoorTest, EachActionAsTheStoreDoes)
{
    for (const JournalCase &c : journalCases()) {
        SCOPED_TRACE(c.name);
        // The store and the fake start from the same entries and fail the same way, so any
        // difference comes from the journal itself.
        const std::unique_ptr<TestStore> store = doorsStore(scene(), c.failing);
        FakeJournal fake;
        fake.entries() = scene().journalEntries.value();
        fake.failWrites = c.failing;
        const bool onStore = GetParam() == JournalKind::store;
        PageStore doors = store->pageStore();
        JournalBook &journal = onStore ? doors.journal : fake;
        EXPECT_EQ(c.act(journal), c.answer);
        EXPECT_EQ(journalTexts(journal), c.texts);
        // A failed write is on the banner, as the store says it.
        EXPECT_EQ(onStore ? doors.view.error().has_value() : fake.error.has_value(), c.failing);
    }
}

// The test runs once against the store and once against the fake, named so that a failure shows
// which one broke.
INSTANTIATE_TEST_SUITE_P(StoreAndFake, JournalDoorTest,
    testing::Values(JournalKind::store, JournalKind::fake),
    [](const testing::TestParamInfo<JournalKind> &kind) {
        return kind.param == JournalKind::store ? std::string("Store") : std::string("Fake");
    });

} // namespace

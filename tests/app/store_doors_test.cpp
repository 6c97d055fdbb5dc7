// The pages' doors run on the real store and on the view tests' fakes from one table:
// the same document, tick and clock, the same action, the same result. A fake that
// drifts from the store fails here, not in a page test that trusted it.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/store.h"
#include "model/reminders/schedule.h"
#include "support/fake_clock.h"
#include "support/fake_store.h"
#include "support/test_calendars.h"

namespace
{

// Ten in the morning, Berlin time. The cases expect either kTick or kClock, which tells apart
// actions that stamp the last tick from those that read the running clock.
const Instant kTick = *berlin().date(2026, 6, 10, 10, 0, 0);
// The clock runs a little ahead of the last tick, as it does between two ticks.
const Instant kClock = kTick + 7;

// Fixed ids let the cases name the scene's priority, journal entry and first reminder in both
// kinds of doors. A QUuid::createUuid() in a case stands for an id the document does not hold.
const QUuid kPriority(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));
const QUuid kEntry(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"));
const QUuid kReminder(QStringLiteral("{00000000-0000-0000-0000-0000000000d1}"));

// The scene every case starts from: a fresh document past onboarding, its first reminder
// known by id, with a priority and a journal entry of the day.
SavedState scene()
{
    // The next line calls first(), so the scene relies on fresh giving at least one reminder.
    SavedState state = SavedState::fresh(kTick, berlin());
    state.onboardingComplete = true;
    state.reminders.first().id = kReminder;
    DailyPriority priority;
    priority.id = kPriority;
    priority.title = QStringLiteral("Write the report");
    priority.day = kTick;
    // dailyPriorities is optional and is read with -> in the cases. Here it holds one priority for
    // the day of the tick.
    state.dailyPriorities = QList<DailyPriority> { priority };
    // The day's single entry, "Calm". Saving for the same day leaves one entry, "Rested", and
    // deleting kEntry leaves none.
    state.journalEntries
        = QList<JournalEntry> { JournalEntry { kEntry, kTick, QStringLiteral("Calm"), {} } };
    return state;
}

// The doors over one document, the real store's or the fakes'.
class Doors
{
public:
    // The virtual destructor lets a unique_ptr<Doors> tear down the whole concrete object,
    // including RealDoors' temporary folder and store.
    virtual ~Doors() = default;
    // Actions made through the returned PageStore show up later through data(s), so the Doors
    // object must outlive every PageStore it hands out.
    virtual PageStore doors() = 0;
};

class RealDoors final : public Doors
{
public:
    explicit RealDoors(const SavedState &document)
    {
        // The clock stands at kTick while the document is loaded. It then moves on to kClock, as
        // between two ticks.
        m_clock->set(kTick);
        Store::Services services(m_clock, fixedZone(berlin()));
        // With no timer running, nothing ticks in the middle of a case.
        services.startTimer = false;
        m_store = std::make_unique<Store>(
            std::move(services), QDir(m_dir.path()).filePath(QStringLiteral("state.json")));
        m_store->setData(document);
        m_clock->set(kClock);
    }
    PageStore doors() override { return m_store->pageStore(); }

private:
    QTemporaryDir m_dir;
    // The clock is shared with the store's services, so it can still be moved after the store is
    // built. Members are destroyed in reverse order, so the store goes before the clock and the
    // temporary folder.
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::unique_ptr<Store> m_store;
};

class FakeDoors final : public Doors
{
public:
    explicit FakeDoors(const SavedState &document)
    {
        // nowValue is the fake's last tick and clock is its running time, set to the same instants
        // RealDoors uses.
        m_store.state = document;
        m_store.nowValue = kTick;
        m_store.clock = kClock;
    }
    PageStore doors() override { return m_store.pageStore(); }

private:
    // The zone is named by its id so the fake agrees with berlin().
    FakeStore m_store { "Europe/Berlin" };
};

struct DoorCase {
    const char *name;
    // The scene's change before the action, if any.
    std::function<void(SavedState &)> set;
    // The action; its answer where it gives one, else true.
    std::function<bool(PageStore &)> act;
    // The expected return value of act. Cases whose action gives no answer return true and expect
    // true.
    bool answer;
    // Whether the document counts as changed (its revision moves).
    bool changes;
    // Empty for cases that check only the answer and the revision.
    std::function<void(const PageStore &)> expect;
};

// Both kinds of doors read the document through the view door, so each expectation is written only
// once.
const SavedState &data(const PageStore &store)
{
    return store.view.data();
}

const QList<DoorCase> &cases()
{
    // A function-local static is built on first use, during a test, after kTick and the ids at
    // namespace scope already hold their values.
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
                // 30 minutes from the tick: kTick + 1800 and not kClock + 1800, which would be 7
                // seconds later.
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
                // Only the reminder with kReminder goes; the rest of the scene's reminders stay.
                EXPECT_EQ(data(s).reminders.size(), scene().reminders.size() - 1);
            } },
        { "deleting a reminder the document does not hold", {},
            [](PageStore &s) { return s.reminders.deleteReminder(QUuid::createUuid()); }, false,
            false, {} },
        { "a priority completed at the tick", {},
            [](PageStore &s) { return s.plan.completePriority(kPriority); }, true, true,
            [](const PageStore &s) {
                // completePriority stamps the tick.
                EXPECT_EQ(data(s).dailyPriorities->first().completedAt, kTick);
            } },
        { "a priority ticked off at the clock's time", {},
            [](PageStore &s) { return s.plan.togglePriorityCompletion(kPriority); }, true, true,
            [](const PageStore &s) {
                // togglePriorityCompletion stamps the clock instead: kClock, which is kTick + 7.
                EXPECT_EQ(data(s).dailyPriorities->first().completedAt, kClock);
            } },
        { "the day's priorities replaced", {},
            [](PageStore &s) {
                DailyPriority next;
                next.title = QStringLiteral("Call the bank");
                next.day = kTick;
                // The day, the priorities it had and the ones that replace them. Afterwards the
                // document holds only the new one.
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
                // Two water kinds in one call make a single check-in, dated at the tick.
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
                // The end is 25 * 60 = 1500 seconds after the clock, while the recorded start is
                // the tick.
                EXPECT_EQ(data(s).focusEnd, kClock + 25 * 60);
                EXPECT_EQ(data(s).focusStarted, kTick);
                EXPECT_EQ(data(s).focusMinutes, 25);
            } },
        { "a focus session stopped",
            [](SavedState &state) {
                // A session running until ten minutes after the tick, so there is something to
                // stop.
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
                // A pause until one hour after the clock. The second argument shows up as
                // presenting.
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
                // The reminders are paused and presenting before the resume, and both are cleared
                // after it.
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
                // The language is read back both from the document and through the settings door.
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
                // 2.0 is outside what a slider gives. The call still returns true, but the
                // revision stays put and soundVolume stays empty.
                s.settings.setSoundVolume(2.0);
                return true;
            },
            true, false,
            [](const PageStore &s) { EXPECT_FALSE(data(s).preferences.soundVolume); } },
        { "onboarding finished, every reminder due from the clock",
            [](SavedState &state) { state.onboardingComplete = false; },
            [](PageStore &s) {
                // After this, every reminder's nextFire equals Schedule::nextFire from kClock in
                // Berlin, not from the tick.
                s.settings.finishOnboarding();
                return true;
            },
            true, true,
            [](const PageStore &s) {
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
        { "a journal entry saved for the day", {},
            [](PageStore &s) {
                // Saving for the tick's day replaces the existing "Calm" entry, so one entry
                // remains.
                return s.journal.saveJournalEntry(kTick, QStringLiteral("Rested"));
            },
            true, true,
            [](const PageStore &s) {
                ASSERT_EQ(s.journal.journalEntries().size(), 1);
                EXPECT_EQ(s.journal.journalEntries().first().text, QStringLiteral("Rested"));
            } },
        { "a journal entry deleted", {},
            [](PageStore &s) { return s.journal.deleteJournalEntry(kEntry); }, true, true,
            [](const PageStore &s) { EXPECT_TRUE(s.journal.journalEntries().isEmpty()); } },
        { "the page shown is not the document", {},
            [](PageStore &s) {
                // The page shown and the error banner are view state: the action takes effect, but
                // the revision does not move.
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

// Chooses which doors make() builds for one run of the suite.
enum class Kind { store, fakes };

class StoreDoorsTest : public testing::TestWithParam<Kind>
{
protected:
    // Builds new doors for each case, so no case ever sees another case's changes.
    std::unique_ptr<Doors> make(const SavedState &document) const
    {
        if (GetParam() == Kind::store)
            return std::make_unique<RealDoors>(document);
        return std::make_unique<FakeDoors>(document);
    }
};

TEST_P(StoreDoorsTest, EachActionChangesTheDocumentAsTheStoreDoes)
{
    // SCOPED_TRACE adds the case's name to every failure reported inside this iteration.
    for (const DoorCase &c : cases()) {
        SCOPED_TRACE(c.name);
        SavedState document = scene();
        if (c.set)
            c.set(document);
        const std::unique_ptr<Doors> doors = make(document);
        PageStore store = doors->doors();
        // The revision is read before the action, so a change made by setData does not count.
        const std::uint64_t revision = store.view.dataRevision();
        EXPECT_EQ(c.act(store), c.answer);
        // The revision must move exactly when the case says the document changes.
        EXPECT_EQ(store.view.dataRevision() != revision, c.changes);
        if (c.expect)
            c.expect(store);
    }
}

// Runs the whole table twice, and the name generator gives the runs the suffixes Store and Fakes.
INSTANTIATE_TEST_SUITE_P(StoreAndFakes, StoreDoorsTest, testing::Values(Kind::store, Kind::fakes),
    [](const testing::TestParamInfo<Kind> &kind) {
        return kind.param == Kind::store ? std::string("Store") : std::string("Fakes");
    });

} // namespace

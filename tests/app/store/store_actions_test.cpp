// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include "model/reminders/schedule.h"
#include "store_fixture.h"
#include "support/edit_document.h"
#include "support/test_calendars.h"

// Pausing, resuming and leaving presentation through the one toggle, each change checked both in
// memory and in the file.
TEST_F(StoreTest, TogglePauseEndsTheVisitOrResumes)
{
    Store &store = storeWith(readyDocument());
    store.tick();
    ASSERT_TRUE(store.active());
    // Moving the clock on 3 s makes the expected pause end differ from an hour after the store's
    // earlier now, so it shows that the hour is counted from the fresh time of the call.
    m_clock->advance(3);
    store.togglePause(); // not paused: an hour from the moment of the call
    EXPECT_EQ(store.data().pauseUntil, m_clock->now() + 3600);
    EXPECT_EQ(store.data().presenting, false);
    EXPECT_FALSE(store.active());
    EXPECT_EQ(store.data().moments.first().outcome, Outcome::dismissed());
    EXPECT_TRUE(Schedule::paused(store.data(), store.now()));
    // The file already holds the pause, so the toggle is saved at once, not at a later tick.
    EXPECT_EQ(onDisk()->pauseUntil, m_clock->now() + 3600);

    // A second toggle while paused clears the pause entirely rather than extending it.
    store.togglePause();
    EXPECT_FALSE(store.data().pauseUntil);
    EXPECT_FALSE(Schedule::paused(store.data(), store.now()));

    // While presenting: resumes and leaves the visit on screen alone.
    Moment preview;
    preview.title = QStringLiteral("On screen");
    // Presenting with no end time; the status below confirms both halves of that state before the
    // toggle.
    store.pauseReminders(std::nullopt, true);
    store.deliver(preview, Store::Delivery::preview);
    EXPECT_EQ(store.status(), QStringLiteral("Presenting · reminders paused"));
    // Here the toggle resumes and ends presenting, yet the preview on screen stays active instead
    // of being dismissed as in the first half.
    store.togglePause();
    EXPECT_EQ(store.data().presenting, false);
    EXPECT_TRUE(store.active());
}

// A request for 0 minutes still runs one minute: the end is 60 s after the fresh clock, while
// focusStarted takes the store's own now, 0.5 s earlier, and focusMinutes keeps the 0 that was
// asked for.
TEST_F(StoreTest, FocusSessionsStartAtLeastAMinuteAndStopWithoutCounting)
{
    Store &store = storeWith(readyDocument(0));
    m_clock->advance(0.5); // the fresh time, later than the store's now
    store.startFocus(0);
    EXPECT_EQ(store.data().focusMinutes, 0);
    EXPECT_EQ(store.data().focusStarted, store.now());
    EXPECT_EQ(store.data().focusEnd, m_clock->now() + 60);
    ASSERT_EQ(m_focus.starts.size(), 1);
    EXPECT_EQ(m_focus.starts.first(), m_clock->now() + 60);
    EXPECT_EQ(m_focusCalls, 1);
    EXPECT_EQ(onDisk()->focusEnd, m_clock->now() + 60);

    // Stopping clears both times, counts no completed session, tells the focus sink once more (2
    // calls in all) and shows nothing.
    store.stopFocus();
    EXPECT_FALSE(store.data().focusEnd);
    EXPECT_FALSE(store.data().focusStarted);
    EXPECT_EQ(store.data().completedFocus, 0);
    EXPECT_EQ(m_focus.stops, 1);
    EXPECT_EQ(m_focusCalls, 2);
    EXPECT_TRUE(m_shown.isEmpty());
}

// The shell's panel hears of a pause and a resume as they happen, not at the next tick: a
// session's timer leaves the panel with the pause and comes back with the resume.
TEST_F(StoreTest, PausingAndResumingAreToldAtOnce)
{
    Store &store = storeWith(readyDocument(0));
    store.startFocus(25);
    const int started = m_focusCalls;
    store.pauseReminders(m_clock->now() + 3600, false);
    // Each change reaches the focus sink at once: one more call for the pause, one for the resume.
    EXPECT_EQ(m_focusCalls, started + 1);
    store.resumeReminders();
    EXPECT_EQ(m_focusCalls, started + 2);
    store.resumeReminders();
    // Resuming when nothing is paused changes nothing, so nothing is told.
    EXPECT_EQ(m_focusCalls, started + 2) << "nothing changed";
}

// Seconds are rounded up and minutes are not wrapped at 60: 59.2 s shows 01:00 with 60 remaining,
// 0.2 s shows 00:01, 3665 s shows 61:05, 200 minutes show 200:00, and a past end shows 00:00 with
// 0 remaining.
TEST_F(StoreTest, FocusCountdownTexts)
{
    struct Case {
        double left;
        const char *text;
        qint64 remaining;
    };
    Store &store = storeWith(readyDocument(0));
    // With no focus end set at all, the countdown reads zero.
    EXPECT_EQ(store.focusText(), QStringLiteral("00:00"));
    for (const Case &c :
        { Case { 61 * 60 + 5, "61:05", 3665 }, Case { 59.2, "01:00", 60 }, Case { 0.2, "00:01", 1 },
            Case { -5, "00:00", 0 }, Case { 200 * 60, "200:00", 12000 } }) {
        // The end is moved in the document under the store, as another program's edit would move
        // it.
        editDocument(store, [&](SavedState &s) { s.focusEnd = store.now() + c.left; });
        EXPECT_EQ(store.focusText(), QString::fromUtf8(c.text)) << c.left;
        EXPECT_EQ(store.focusRemaining(), c.remaining) << c.left;
    }
}

// An end 1000 minutes, 1e12 s or 1e300 s away is capped at 999:59, so a damaged value never widens
// or overflows the text.
TEST_F(StoreTest, ADamagedFocusEndShowsABoundedCountdown)
{
    Store &store = storeWith(readyDocument(0));
    for (const double left : { 1000.0 * 60, 1e12, 1e300 }) {
        editDocument(store, [&](SavedState &s) { s.focusEnd = store.now() + left; });
        EXPECT_EQ(store.focusText(), QStringLiteral("999:59")) << left;
    }
}

// Saving a reminder whose id is already there replaces it in its slot, keeping the count at 2; the
// stale firing of 0 is replaced by one worked out from now.
TEST_F(StoreTest, UpsertReplacesOrAppendsAndRecomputesTheNextFiring)
{
    Store &store = storeWith(readyDocument(2));
    Reminder edited = store.data().reminders.at(1);
    edited.nextFire = Instant { 0 };
    store.saveReminder(edited);
    ASSERT_EQ(store.data().reminders.size(), 2);
    EXPECT_EQ(store.data().reminders.at(1).id, edited.id);
    EXPECT_EQ(store.data().reminders.at(1).nextFire, store.now() + 1800);

    Reminder added;
    added.title = QStringLiteral("Call home");
    added.message = QStringLiteral("Ring them.");
    added.scheduleKind = ScheduleKind::clock;
    added.hour = 18;
    added.minute = 30;
    // A reminder that matches none is appended; on the clock kind its firing lands at 18:30 local
    // on the fixture's day, and the file holds all three.
    store.saveReminder(added);
    ASSERT_EQ(store.data().reminders.size(), 3);
    EXPECT_EQ(store.data().reminders.last().nextFire, local(2025, 6, 10, 18, 30));
    EXPECT_EQ(onDisk()->reminders.size(), 3);
}

// A language that can be chosen is kept, and the visit on screen is rendered again in it, while
// history keeps the text it was shown with.
TEST_F(StoreTest, LanguagesThatCannotBeChosenAreStoredAsEnglish)
{
    Store &store = storeWith(readyDocument(0));
    Moment moment;
    moment.title = QStringLiteral("Lunch");
    moment.messageKey = KelvoMessage::lunch;
    store.deliver(moment);
    const QString english = store.active()->message;

    store.setLanguage(AppLanguage::malayalam);
    EXPECT_EQ(store.data().preferences.language, AppLanguage::malayalam);
    EXPECT_NE(store.active()->message, english); // the visit on screen re-renders
    EXPECT_EQ(store.data().moments.first().message, english); // history keeps its text

    // Each of these is stored, saved and reported as English.
    for (AppLanguage language : { AppLanguage::tamil, AppLanguage::telugu, AppLanguage::hindi }) {
        store.setLanguage(language);
        EXPECT_EQ(store.data().preferences.language, AppLanguage::english);
        EXPECT_EQ(onDisk()->preferences.language, AppLanguage::english);
        EXPECT_EQ(store.language(), AppLanguage::english);
    }
}

// With no document given, the default reminders are there; after 90 s, onboarding schedules them
// from the clock's time, not from the store's older now.
TEST_F(StoreTest, FinishOnboardingSchedulesEveryReminderFromAFreshTime)
{
    Store &store = makeStore();
    m_clock->advance(90);
    store.finishOnboarding();
    EXPECT_EQ(store.data().onboardingComplete, true);
    EXPECT_EQ(store.data().reminders.first().nextFire, m_clock->now() + 1800); // water
    EXPECT_EQ(onDisk()->reminders.first().nextFire, m_clock->now() + 1800);
}

TEST_F(StoreTest, WellbeingCheckInsOncePerKindAndOncePerBreak)
{
    SavedState state = readyDocument(0);
    const IdleBreak away { QUuid::createUuid(), m_clock->now() - 900, m_clock->now() - 300, false };
    state.idleBreaks = QList<IdleBreak> { away };
    Store &store = storeWith(state);

    // The same kind twice in one call is logged once.
    store.logWellbeing({ WellbeingKind::water, WellbeingKind::water });
    ASSERT_EQ(store.data().wellbeingCheckIns->size(), 1);
    EXPECT_EQ(onDisk()->wellbeingCheckIns->size(), 1);

    // With a break's id, each kind is logged against that break, and the break is marked reviewed.
    store.logWellbeing({ WellbeingKind::move, WellbeingKind::rest }, away.id);
    EXPECT_EQ(store.data().wellbeingCheckIns->size(), 3);
    EXPECT_TRUE(store.data().idleBreaks->first().reviewed);
    EXPECT_EQ(store.data().wellbeingCheckIns->last().idleBreakID, away.id);

    // An already reviewed break or an unknown id logs nothing, and the unchanged file bytes show
    // that no save happened.
    const QByteArray before = fileBytes();
    store.logWellbeing({ WellbeingKind::water }, away.id); // already reviewed
    store.logWellbeing({ WellbeingKind::water }, QUuid::createUuid()); // unknown break
    EXPECT_EQ(store.data().wellbeingCheckIns->size(), 3);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(StoreTest, SuperpowerSettingsAreSavedAndPreviewed)
{
    Store &store = storeWith(readyDocument(0));
    // An id with no stored setting gives the default one.
    EXPECT_EQ(store.powerSetting(QStringLiteral("lunch")), SuperpowerSetting {});

    SuperpowerSetting setting;
    setting.hour = 12;
    store.setPowerSetting(QStringLiteral("lunch"), setting);
    EXPECT_EQ(store.powerSetting(QStringLiteral("lunch")).hour, 12);
    store.setPowerSetting(QStringLiteral("break"), setting);
    EXPECT_EQ(onDisk()->superpowers->settings.size(), 2);

    // The kind passed last chooses the face: battery gives annoyed and meal gives caring.
    const Moment battery = store.powerMoment(QStringLiteral("battery"), QStringLiteral("Low"),
        QStringLiteral("Plug in."), QStringLiteral("battery"));
    EXPECT_EQ(battery.emotion, Emotion::annoyed);
    EXPECT_EQ(battery.superpowerID, QStringLiteral("battery"));
    // A preview is shown without sound and is kept out of history.
    store.previewPower(QStringLiteral("meal"), QStringLiteral("Lunch"), QStringLiteral("Eat."),
        QStringLiteral("meal"));
    EXPECT_TRUE(store.previewing());
    EXPECT_EQ(store.active()->emotion, Emotion::caring);
    EXPECT_TRUE(m_audio->played().isEmpty());
    EXPECT_TRUE(store.data().moments.isEmpty());
}

// Status for each state: presenting wins over quiet hours at 23:00, a pause reads "Paused until",
// 23:00 alone is quiet hours, and 10:00 with nothing set is ready.
TEST_F(StoreTest, StatusLine)
{
    struct Case {
        const char *name;
        int hour;
        std::optional<bool> presenting;
        std::optional<double> pausedFor;
        const char *status;
    };
    for (const Case &c : { Case { "presenting in quiet hours", 23, true, std::nullopt,
                               "Presenting · reminders paused" },
             Case { "paused", 10, std::nullopt, 3600.0, "Paused until " },
             Case {
                 "quiet hours", 23, std::nullopt, std::nullopt, "Quiet hours · reminders resting" },
             Case { "ready", 10, false, std::nullopt, "Ready when you need a nudge" } }) {
        SCOPED_TRACE(c.name);
        // The clock is set before each store is built, so every case starts from its own hour.
        m_clock->set(local(2025, 6, 10, c.hour, 0));
        SavedState state = readyDocument(0);
        state.presenting = c.presenting;
        if (c.pausedFor)
            state.pauseUntil = m_clock->now() + *c.pausedFor;
        Store &store = storeWith(state);
        const std::string status = store.status().toStdString();
        EXPECT_TRUE(store.status().startsWith(QString::fromUtf8(c.status))) << status;
        if (c.pausedFor) { // the time of day in the store's zone
            // The clock is at 10:00, and a 3600 s pause ends at 11 in the store's zone.
            EXPECT_TRUE(store.status().contains(QStringLiteral("11"))) << status;
        }
    }
}

TEST_F(StoreTest, NextReminderIsTheEarliestEnabledOne)
{
    SavedState state = readyDocument(3);
    // The disabled reminder due soonest, at +50, is skipped; the earliest enabled one, at +100, is
    // chosen over the one at +300.
    state.reminders[0].nextFire = m_clock->now() + 50;
    state.reminders[0].enabled = false;
    state.reminders[1].nextFire = m_clock->now() + 300;
    state.reminders[2].nextFire = m_clock->now() + 100;
    Store &store = storeWith(state);
    ASSERT_TRUE(store.nextReminder());
    EXPECT_EQ(store.nextReminder()->id, state.reminders[2].id);
}

TEST_F(StoreTest, TheTickFollowsItsZoneSource)
{
    Store &store = storeWith(readyDocument(0));
    EXPECT_EQ(store.calendar().timeZoneId(), QStringLiteral("Europe/Berlin"));
    m_zone->now = zone(QStringLiteral("Asia/Kolkata"));
    // The store reads its zone source only on a tick, so the change shows only after it.
    EXPECT_EQ(store.calendar().timeZoneId(), QStringLiteral("Europe/Berlin")); // until the tick
    store.tick();
    EXPECT_EQ(store.calendar().timeZoneId(), QStringLiteral("Asia/Kolkata"));
}

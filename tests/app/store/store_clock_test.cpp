// SPDX-License-Identifier: GPL-3.0-or-later
// The engine when the clock or the zone moves under it.
#include "store_fixture.h"

namespace
{

constexpr double kYear = 365.0 * 86400;

} // namespace

// A pause, a session and a snooze chosen while the clock ran a year ahead: when it comes
// back, at the next launch or at the next tick, each ends as far from now as it could
// have been set (the longest pause, the session's length, a snooze's ten minutes).
TEST_F(StoreTest, AClockSetBackBringsThePauseTheSessionAndTheSnoozeBack)
{
    enum class Seen { atLoad, byATick };
    const Instant real = local(2025, 6, 10, 10, 0);
    for (Seen seen : { Seen::atLoad, Seen::byATick }) {
        SCOPED_TRACE(seen == Seen::atLoad ? "at load" : "by a tick");
        m_focus.starts.clear();
        m_clock->set(real + kYear);
        Store *store = &storeWith(readyDocument(0));
        Moment visit;
        visit.title = QStringLiteral("Stretch");
        store->deliver(visit);
        store->snooze();
        store->startFocus(25);
        store->togglePause();
        ASSERT_EQ(store->data().pauseUntil, real + kYear + 3600);

        m_clock->set(real);
        if (seen == Seen::atLoad) {
            m_store.reset();
            store = &makeStore();
        } else {
            store->tick();
        }
        const SavedState &data = store->data();
        EXPECT_EQ(data.pauseUntil, local(2025, 6, 11, 0, 0));
        EXPECT_EQ(data.focusEnd, real + 25 * 60);
        EXPECT_EQ(data.focusStarted, real);
        ASSERT_EQ(data.snoozes.size(), 1);
        EXPECT_EQ(data.snoozes.first().due, real + 600);
        if (seen == Seen::byATick) {
            // Do Not Disturb follows the session's new end, and the tick saved it all.
            ASSERT_FALSE(m_focus.starts.isEmpty());
            EXPECT_EQ(m_focus.starts.last(), real + 25 * 60);
            ASSERT_TRUE(onDisk());
            EXPECT_EQ(onDisk()->pauseUntil, data.pauseUntil);
            EXPECT_EQ(onDisk()->snoozes.first().due, real + 600);
        }
        m_store.reset();
        QFile::remove(m_file);
    }
}

// The lunch check-in at 13:00 in London: after a move to Tokyo it fires at 13:00 there,
// while the interval reminder keeps its instant.
TEST_F(StoreTest, AChangeOfZoneMovesClockRemindersToTheNewZonesWallClock)
{
    const Calendar london = zone(QStringLiteral("Europe/London"));
    const Calendar tokyo = zone(QStringLiteral("Asia/Tokyo"));
    m_zone->now = london;
    m_clock->set(*london.date(2026, 6, 10, 10, 0, 0));
    SavedState state = readyDocument(1);
    state.reminders[0].nextFire = m_clock->now() + 600;
    Reminder lunch;
    lunch.title = QStringLiteral("Lunch check-in");
    lunch.scheduleKind = ScheduleKind::clock;
    lunch.hour = 13;
    lunch.minute = 0;
    lunch.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
    lunch.nextFire = *london.date(2026, 6, 10, 13, 0, 0);
    state.reminders.append(lunch);
    Store &store = storeWith(state);
    store.tick();
    EXPECT_EQ(store.data().reminders[1].nextFire, lunch.nextFire);

    m_zone->now = tokyo; // 18:00 there
    store.tick();
    const Instant tokyoLunch = *tokyo.date(2026, 6, 11, 13, 0, 0);
    EXPECT_EQ(store.data().reminders[0].nextFire, state.reminders[0].nextFire);
    EXPECT_EQ(store.data().reminders[1].nextFire, tokyoLunch);
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->reminders[1].nextFire, tokyoLunch);

    m_clock->set(tokyoLunch);
    store.tick();
    EXPECT_EQ(store.data().reminders[1].nextFire, *tokyo.date(2026, 6, 12, 13, 0, 0));
}

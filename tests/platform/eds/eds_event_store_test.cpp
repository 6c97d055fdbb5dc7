#include <QTest>

#include <gtest/gtest.h>

#include "calendar/core/printers.h"
#include "calendar/core/store_fixture.h"
#include "platform/desktop_services/calendar_service_bus.h"
#include "platform/desktop_services/module_event_store.h"
#include "platform/eds/eds_event_store.h"
#include "platform/glib_event_loop.h"
#include "support/desktop_module.h"
#include "support/session_bus_killer.h"

using namespace Qt::Literals::StringLiterals;

// The desktop's calendar service on the private bus of tools/with_eds.sh.
class EdsStore : public testing::Test
{
protected:
    Calendar m_local = *Calendar::forTimeZone(u"Europe/Berlin"_s);
};

TEST_F(EdsStore, TheServiceCountsAsReachableOnlyWhileItRuns)
{
    EXPECT_FALSE(desktopCalendarServiceAvailable()); // this bus starts nothing by itself
    EXPECT_TRUE(eventLoopRunsGlib());
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    EXPECT_TRUE(desktopCalendarServiceAvailable());
    fixture->setAccess(false);
    EXPECT_FALSE(desktopCalendarServiceAvailable());
    EXPECT_TRUE(fixture->store().calendars().isEmpty());
}

// GLib ends a process whose shared bus connection closes, unless told not to.
TEST_F(EdsStore, LosingTheBusTurnsAccessOffAndLeavesTheProcessRunning)
{
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    fixture->addCalendar(u"team"_s, u"Team"_s);
    ASSERT_TRUE(fixture->store().accessGranted());
    {
        SharedBusClose close;
        ASSERT_TRUE(killSessionBus());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fixture->store().accessGranted(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return close.handled(); }, 30000));
    }
    EXPECT_TRUE(fixture->store().calendars().isEmpty());
    EXPECT_FALSE(desktopCalendarServiceAvailable());
}

TEST_F(EdsStore, CalendarsCarryTheServiceNamesColoursAndAccess)
{
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    fixture->addCalendar(u"team"_s, u"Team"_s, true, u"#ff8000"_s);
    fixture->addCalendar(u"birthdays-copy"_s, u"Birthdays"_s, false);
    const QList<StoreCalendar> calendars = fixture->store().calendars();
    ASSERT_EQ(calendars.size(), 2);
    EXPECT_EQ(calendars[0].id, u"birthdays-copy"_s);
    EXPECT_FALSE(calendars[0].writable);
    EXPECT_EQ(calendars[1].id, u"team"_s);
    EXPECT_EQ(calendars[1].title, u"Team"_s);
    EXPECT_FALSE(calendars[1].source.isEmpty()); // the account: "On This Computer"
    EXPECT_EQ(calendars[1].color, 0xffff8000u);
    EXPECT_TRUE(calendars[1].writable);
}

// The program makes the store through the desktop services module, in the user's zone,
// only once access is asked for.
TEST_F(EdsStore, TheModuleReadsTheServiceInTheUsersZoneOnceAskedTo)
{
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    const QString team = fixture->addCalendar(u"team"_s, u"Team"_s);
    EventSpec holiday;
    holiday.uid = u"holiday"_s;
    holiday.title = u"Holiday"_s;
    holiday.start = *m_local.date(2026, 3, 10);
    holiday.end = *m_local.date(2026, 3, 11);
    holiday.allDay = true;
    fixture->addEvent(team, holiday);

    ModuleEventStore store(builtDesktopServices(), { m_local.timeZoneId(), false });
    int changes = 0;
    store.setChangedHandler([&] { ++changes; });
    std::optional<EventStore::AccessAnswer> answer;
    store.requestAccess([&](EventStore::AccessAnswer given) { answer = given; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    ASSERT_TRUE(answer->ok()) << answer->failure().reason.toStdString();
    EXPECT_TRUE(answer->value());
    ASSERT_EQ(store.calendars().size(), 1);
    EXPECT_EQ(store.calendars()[0].title, u"Team"_s);
    QList<StoreOccurrence> found;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            found
                = store.occurrences(*m_local.date(2026, 3, 1), *m_local.date(2026, 4, 1), { team });
            return !found.isEmpty();
        },
        20000));
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].allDay);
    EXPECT_EQ(found[0].start, holiday.start); // Berlin's midnight, not UTC's
    // The engine hears of what the store learns, though it listened before the module came.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
}

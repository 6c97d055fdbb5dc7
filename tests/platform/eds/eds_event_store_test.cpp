#include <QTest>

#include <gtest/gtest.h>

#include "calendar/core/printers.h"
#include "calendar/core/store_fixture.h"
#include "platform/eds/eds_event_store.h"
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
    EXPECT_FALSE(EdsEventStore::serviceAvailable()); // this bus starts nothing by itself
    EXPECT_TRUE(EdsEventStore::eventLoopRunsGlib());
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    EXPECT_TRUE(EdsEventStore::serviceAvailable());
    fixture->setAccess(false);
    EXPECT_FALSE(EdsEventStore::serviceAvailable());
    EXPECT_TRUE(fixture->store().calendars().isEmpty());
}

// GLib ends a process whose shared bus connection closes, unless told not to.
TEST_F(EdsStore, LosingTheBusTurnsAccessOffAndLeavesTheProcessRunning)
{
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    fixture->addCalendar(u"team"_s, u"Team"_s);
    ASSERT_TRUE(fixture->store().accessGranted());
    ASSERT_TRUE(killSessionBus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fixture->store().accessGranted(); }, 10000));
    QTest::qWait(1000); // time for a SIGTERM to arrive
    EXPECT_TRUE(fixture->store().calendars().isEmpty());
    EXPECT_FALSE(EdsEventStore::serviceAvailable());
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

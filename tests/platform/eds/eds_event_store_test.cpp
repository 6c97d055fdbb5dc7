// SPDX-License-Identifier: GPL-3.0-or-later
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

// Exchange names a zone by its offset alone and sends no definition: the time is in that
// offset, not the user's zone, and the occurrence says so for the Calendar page.
TEST_F(EdsStore, ATimeInAZoneNamedOnlyByItsOffsetIsReadInThatOffset)
{
    const struct {
        const char *tzid; // as written, quoted where the name needs it
        int minutesEast;
        const char *utcStart; // of 10:00 on 6 July 2026 in that offset
    } cases[] = {
        { "UTC+01", 60, "2026-07-06T09:00:00Z" },
        { "\"(GMT -05:00)\"", -300, "2026-07-06T15:00:00Z" },
        { "GMT+0530", 330, "2026-07-06T04:30:00Z" },
    };
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvo tests//EN\r\n";
    for (const auto &c : cases)
        text += "BEGIN:VEVENT\r\nUID:" + QByteArray(c.tzid) + "\r\nDTSTAMP:20250101T000000Z\r\n"
            + "SUMMARY:Call\r\nDTSTART;TZID=" + c.tzid + ":20260706T100000\r\nDTEND;TZID=" + c.tzid
            + ":20260706T110000\r\nEND:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    const QString team = fixture->addCalendarHolding(u"team"_s, text);
    const QList<StoreOccurrence> found = fixture->store().occurrences(
        *m_local.date(2026, 7, 1), *m_local.date(2026, 8, 1), { team });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tzid);
        const auto event = std::find_if(found.begin(), found.end(),
            [&](const StoreOccurrence &o) { return o.eventId == QLatin1String(c.tzid); });
        ASSERT_NE(event, found.end());
        const Instant start = Instant::fromDateTime(
            QDateTime::fromString(QString::fromLatin1(c.utcStart), Qt::ISODate));
        EXPECT_EQ(event->start, start);
        EXPECT_EQ(event->end, start + 3600);
        EXPECT_EQ(event->fixedOffset, c.minutesEast);
    }
}

// A calendar may define a zone under such a name, with daylight saving: its own definition
// wins once the service hands it over.
TEST_F(EdsStore, AnOffsetNameTheCalendarDefinesIsReadAsDefined)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvo tests//EN\r\n"
                            "BEGIN:VTIMEZONE\r\nTZID:UTC+01\r\n"
                            "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                            "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
                            "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
                            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
                            "END:VTIMEZONE\r\n"
                            "BEGIN:VEVENT\r\nUID:call\r\nDTSTAMP:20250101T000000Z\r\n"
                            "SUMMARY:Call\r\nDTSTART;TZID=UTC+01:20260706T100000\r\n"
                            "DTEND;TZID=UTC+01:20260706T110000\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";
    std::unique_ptr<StoreFixture> fixture = makeDesktopFixture(m_local);
    const QString team = fixture->addCalendarHolding(u"team"_s, text);
    const Instant summer
        = Instant::fromDateTime(QDateTime::fromString(u"2026-07-06T08:00:00Z"_s, Qt::ISODate));
    QList<StoreOccurrence> found;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            found = fixture->store().occurrences(
                *m_local.date(2026, 7, 1), *m_local.date(2026, 8, 1), { team });
            return found.size() == 1 && found[0].start == summer;
        },
        10000));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].start, summer);
    EXPECT_EQ(found[0].fixedOffset, std::nullopt);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_fixture.h"

using namespace Qt::Literals::StringLiterals;

// Adds nothing to EngineTest, so fixture(), connectedEngine() and local() come from there; the
// instantiation below runs each test once per store kind.
class EventCreation : public EngineTest
{
};

// Each TEST_P of this suite runs three times, once against the fake store, once against the folder
// store and once against the desktop store, with storeKindName naming the runs.
INSTANTIATE_TEST_SUITE_P(Stores, EventCreation,
    testing::Values(StoreKind::fake, StoreKind::vdir, StoreKind::desktop), storeKindName);

// Each case breaks the field under test and also every field checked after it, so the message that
// comes back shows which check runs first. For example, "unknown calendar before title" pairs the
// calendar "nope" with an empty title and still expects the calendar message, so the calendar is
// checked before the title.
TEST_P(EventCreation, ChecksRunInTheirOrder)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant start = local(2026, 3, 12, 10, 0);
    struct Case {
        const char *what;
        QString calendar, title;
        // Seconds added to start to get the end: 0 makes end equal start and a negative value puts
        // it before start, and both are refused.
        double length;
        QString expected;
    };
    const QString noCalendar = u"Connect an editable calendar first."_s;
    const Case cases[] = {
        { "unknown calendar before title", u"nope"_s, u""_s, 3600, noCalendar },
        { "empty calendar", u""_s, u"Lunch"_s, 3600, noCalendar },
        { "title before times", cal, u" \n "_s, -60, u"Enter an event name."_s },
        { "end equal to start", cal, u"Lunch"_s, 0, u"The event must end after it starts."_s },
        { "end before start", cal, u"Lunch"_s, -1, u"The event must end after it starts."_s },
    };
    CalendarCompanion &engine = connectedEngine();
    for (const Case &c : cases) {
        // The message is compared exactly, so the engine must report these failures as service
        // failures with this wording.
        EXPECT_EQ(engine.createEvent(c.title, c.calendar, start, start + c.length, false, {}),
            Failure::service(c.expected))
            << c.what;
    }
    // None of the refused calls may have written anything, even the ones whose calendar existed.
    EXPECT_TRUE(fixture().savedEvents(cal).isEmpty());

    // A one-second event is the shortest one accepted. The location holds a comma and a semicolon,
    // which iCalendar text must escape, and it has to come back unchanged.
    EXPECT_EQ(engine.createEvent(
                  u"  Lunch \n"_s, cal, start, start + 1, false, u"Café, 2nd floor; east"_s),
        Result<void>());
    const QList<EventSpec> saved = fixture().savedEvents(cal);
    ASSERT_EQ(saved.size(), 1);
    // The title is stored trimmed: "  Lunch \n" loses its spaces and newline and becomes "Lunch".
    EXPECT_EQ(saved[0].title, u"Lunch"_s);
    EXPECT_EQ(saved[0].start, start);
    EXPECT_EQ(saved[0].end, start + 1);
    EXPECT_EQ(saved[0].location, u"Café, 2nd floor; east"_s);
    // Refreshed at once: inside the shown month and a chosen calendar.
    ASSERT_EQ(engine.events().size(), 1);
    EXPECT_EQ(engine.events()[0].title, u"Lunch"_s);
}

// The title and location carry newlines followed by text shaped like iCalendar property lines.
// Both must be saved and listed exactly as given, as one plain occurrence.
TEST_P(EventCreation, HostileTextStaysInsideItsProperty)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    CalendarCompanion &engine = connectedEngine();
    const QString title
        = u"Lunch\nRRULE:FREQ=SECONDLY\nATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\nEND:VEVENT"_s;
    const QString location = u"Room 1\nSTATUS:CANCELLED"_s;
    const Instant start = local(2026, 3, 12, 12, 0);
    // ASSERT rather than EXPECT, so the indexing into saved below never runs on a failed save.
    ASSERT_EQ(engine.createEvent(title, cal, start, start + 3600, false, location), Result<void>());
    const QList<EventSpec> saved = fixture().savedEvents(cal);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].title, title);
    EXPECT_EQ(saved[0].location, location);
    // One occurrence, neither cancelled nor declined.
    ASSERT_EQ(engine.events().size(), 1);
    EXPECT_EQ(engine.events()[0].title, title);
    EXPECT_EQ(engine.events()[0].location, location);
}

// All-day events are widened to whole local days, with the end at the midnight after the last day.
// For example, a start at 15:30 on day 14 and an end at 09:00 on day 16 are saved as midnight of
// day 14 to midnight of day 17.
TEST_P(EventCreation, AllDayEventsCoverWholeDays)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    CalendarCompanion &engine = connectedEngine();
    EXPECT_EQ(engine.createEvent(
                  u"Trip"_s, cal, local(2026, 3, 14, 15, 30), local(2026, 3, 16, 9, 0), true, {}),
        Result<void>());
    // The end is earlier than the start, yet an all-day event is not refused: it is saved as the
    // one whole day the start falls on.
    EXPECT_EQ(engine.createEvent(
                  u"Day"_s, cal, local(2026, 3, 28, 15, 30), local(2026, 3, 27, 9, 0), true, {}),
        Result<void>());
    // Across the spring-forward night of 29 March: a 23-hour day still ends at midnight.
    EXPECT_EQ(engine.createEvent(
                  u"Short"_s, cal, local(2026, 3, 29, 12, 0), local(2026, 3, 29, 12, 0), true, {}),
        Result<void>());
    // The order of savedEvents follows the store (for the folder store, the files in a folder), so
    // the list is sorted by start before the fixed indexes are checked.
    QList<EventSpec> saved = fixture().savedEvents(cal);
    std::sort(saved.begin(), saved.end(),
        [](const EventSpec &a, const EventSpec &b) { return a.start < b.start; });
    ASSERT_EQ(saved.size(), 3);
    EXPECT_TRUE(saved[0].allDay);
    EXPECT_EQ(saved[0].start, local(2026, 3, 14));
    EXPECT_EQ(saved[0].end, local(2026, 3, 17));
    EXPECT_EQ(saved[1].start, local(2026, 3, 28));
    EXPECT_EQ(saved[1].end, local(2026, 3, 29));
    EXPECT_EQ(saved[2].start, local(2026, 3, 29));
    EXPECT_EQ(saved[2].end, local(2026, 3, 30));
}

// A calendar switched off with toggleCalendar still accepts new events; only the engine's list of
// events leaves them out.
TEST_P(EventCreation, AnUnchosenCalendarReceivesTheEventButDoesNotListIt)
{
    const QString shown = fixture().addCalendar(u"shown"_s, u"Shown"_s);
    const QString hidden = fixture().addCalendar(u"hidden"_s, u"Hidden"_s);
    CalendarCompanion &engine = connectedEngine();
    engine.toggleCalendar(hidden, false);
    const Instant start = local(2026, 3, 12, 10, 0);
    EXPECT_EQ(
        engine.createEvent(u"Secret"_s, hidden, start, start + 600, false, {}), Result<void>());
    EXPECT_EQ(fixture().savedEvents(hidden).size(), 1);
    EXPECT_TRUE(engine.events().isEmpty());
    (void)shown;
}

TEST_P(EventCreation, ReadOnlyCalendarsAreRefused)
{
    // The folder store reports no read-only support when the process runs as root, because folder
    // permissions then have no effect.
    if (!fixture().supportsReadOnly())
        GTEST_SKIP() << "running as root: folder permissions do not apply";
    const QString cal = fixture().addCalendar(u"ro"_s, u"Read only"_s, false);
    CalendarCompanion &engine = connectedEngine();
    // A read-only calendar is still listed, but it is not offered for writing. Creating in it
    // gives the same message as having no calendar at all.
    ASSERT_EQ(engine.calendars().size(), 1);
    EXPECT_TRUE(engine.writableCalendars().isEmpty());
    const Instant start = local(2026, 3, 12, 10, 0);
    EXPECT_EQ(engine.createEvent(u"Lunch"_s, cal, start, start + 600, false, {}),
        Failure::service(u"Connect an editable calendar first."_s));
}

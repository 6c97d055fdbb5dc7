// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSet>

#include "calendar/core/calendar_alert_rule.h"
#include "engine_fixture.h"
#include "platform/settings.h"
#include "support/fake_event_store.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

// An empty subclass of EngineTest that gives the parameterized suite its own name; each TEST_P
// below runs once for every store kind listed in the instantiation.
class CalendarEngine : public EngineTest
{
};

// Each test runs against the fake store, the vdir folder store and the desktop store, with
// storeKindName naming each instance; tests that depend on recurrence support skip themselves per
// store.
INSTANTIATE_TEST_SUITE_P(Stores, CalendarEngine,
    testing::Values(StoreKind::fake, StoreKind::vdir, StoreKind::desktop), storeKindName);

// Checks that the first connected read selects every calendar, and that an empty selection made
// later is kept as empty across restarts rather than read as "never chosen".
TEST_P(CalendarEngine, FirstGrantSelectsEveryCalendarAndAnEmptyChoiceSurvivesARestart)
{
    const QString work = fixture().addCalendar(u"work"_s, u"Work"_s);
    const QString home = fixture().addCalendar(u"home"_s, u"Home"_s);
    fixture().addEvent(work, meeting(u"w1"_s, local(2026, 3, 10, 14, 0)));
    fixture().addEvent(home, meeting(u"h1"_s, local(2026, 3, 11, 14, 0)));

    // A refresh while not connected does not use up the first selection.
    CalendarCompanion &before = makeEngine();
    // An engine made before connecting lists nothing and writes no selection, so the later connect
    // can still choose every calendar.
    EXPECT_FALSE(before.connected());
    EXPECT_TRUE(before.events().isEmpty());
    EXPECT_FALSE(stored(Settings::calendarSelected).isValid());

    CalendarCompanion &engine = connectedEngine();
    EXPECT_TRUE(engine.connected());
    EXPECT_TRUE(engine.authorized());
    // With no stored choice, the first connected read takes both calendars.
    EXPECT_EQ(engine.selected(), (QSet<QString> { work, home }));
    EXPECT_EQ(engine.events().size(), 2);
    EXPECT_EQ(stored(Settings::calendarConnected).toString(), u"true"_s);

    engine.toggleCalendar(work, false);
    // Only h1 in Home remains; it carries the helper's default title "Standup".
    EXPECT_EQ(titles(engine.events()), QStringList { u"Standup"_s });
    engine.toggleCalendar(home, false);
    EXPECT_TRUE(engine.events().isEmpty());
    // Deselecting the last calendar leaves the engine connected and refreshed; it only lists
    // nothing.
    EXPECT_TRUE(engine.refreshed().has_value());

    // A fresh engine over the same settings reads the stored empty selection and keeps it empty
    // instead of selecting every calendar again.
    CalendarCompanion &restarted = makeEngine();
    EXPECT_TRUE(restarted.connected());
    EXPECT_TRUE(restarted.selected().isEmpty());
    EXPECT_TRUE(restarted.events().isEmpty());
    restarted.toggleCalendar(home, true);
    // Turning Home back on is written at once, so a third engine reads exactly { home }.
    CalendarCompanion &again = makeEngine();
    EXPECT_EQ(again.selected(), QSet<QString> { home });
}

TEST_P(CalendarEngine, ListsEachOccurrenceOnceAndDropsCancelledAndDeclined)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant soon = local(2026, 3, 11, 10, 0); // in the month grid and the next 7 days
    fixture().addEvent(cal, meeting(u"both"_s, soon));
    EventSpec cancelled = meeting(u"cancelled"_s, soon + 3600);
    cancelled.cancelled = true;
    fixture().addEvent(cal, cancelled);
    EventSpec declined = meeting(u"declined"_s, soon + 7200, 30, u"Declined"_s);
    // The only attendee declines under an upper-case address; the event is still dropped.
    declined.attendees = { { u"ME@example.org"_s, u"DECLINED"_s } };
    fixture().addEvent(cal, declined);
    EventSpec otherDeclined = meeting(u"other"_s, soon + 7200, 30, u"Someone else declined"_s);
    // Here a different attendee declines, so the event stays listed.
    otherDeclined.attendees
        = { { u"me@example.org"_s, u"ACCEPTED"_s }, { u"bob@example.org"_s, u"DECLINED"_s } };
    fixture().addEvent(cal, otherDeclined);
    EventSpec unanswered = meeting(u"open"_s, soon + 9000, 30, u"Unanswered"_s);
    unanswered.attendees = { { u"me@example.org"_s, u"NEEDS-ACTION"_s } };
    fixture().addEvent(cal, unanswered);
    EventSpec untitled = meeting(u"untitled"_s, soon + 10800, 30, std::nullopt);
    fixture().addEvent(cal, untitled);

    CalendarCompanion &engine = connectedEngine();
    // Listed in start order: both (soon), other (+2 h), open (+2.5 h), untitled (+3 h); cancelled
    // (+1 h) and declined (+2 h) are gone, and a missing title reads "Meeting".
    EXPECT_EQ(titles(engine.events()),
        (QStringList { u"Standup"_s, u"Someone else declined"_s, u"Unanswered"_s, u"Meeting"_s }));
    const CalendarMeeting &first = engine.events().first();
    // The identifier is the calendar id, the UID and the start's Unix seconds joined by bars, as
    // CalendarAlertRule::occurrenceId builds it.
    EXPECT_EQ(first.id, CalendarAlertRule::occurrenceId(cal, u"both"_s, soon));
    EXPECT_EQ(first.location, QString());
    EXPECT_EQ(first.calendarName, u"Cal"_s);
    // With no colour from the store, the fixture reports the colour the engine falls back to.
    EXPECT_EQ(first.color, fixture().colourWhenNoneGiven()); // green unless the store has one
}

// A title of nothing visible is no title: such an event is listed as "Meeting", as one
// without a title is.
TEST_P(CalendarEngine, ATitleOfNothingVisibleIsListedAsMeeting)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant soon = local(2026, 3, 11, 10, 0);
    // The first three render as nothing (zero-width characters repeated, plain spaces, a blank
    // filler character); the fourth has a visible x and is kept as written.
    const QString titles[]
        = { u"\u200B\u200D\u200C\u2060"_s.repeated(400), u"   "_s, u"\u3164"_s, u"\u200B x"_s };
    for (int i = 0; i < 4; ++i)
        fixture().addEvent(cal, meeting(u"e%1"_s.arg(i), soon + 3600.0 * i, 30, titles[i]));
    CalendarCompanion &engine = connectedEngine();
    // this-> reaches the fixture's titles helper, which the local array of the same name hides.
    EXPECT_EQ(this->titles(engine.events()),
        (QStringList { u"Meeting"_s, u"Meeting"_s, u"Meeting"_s, u"\u200B x"_s }));
}

// The occurrences of an hourly event whose UID is far longer than any calendar program
// writes: every one is listed, each under an identifier of bounded length.
TEST_P(CalendarEngine, AnAbsurdlyLongUidCostsEachOccurrenceABoundedIdentifier)
{
    // Stores that expand recurrences are skipped: by the message, they keep one file per UID, so
    // 48 events with one UID could not stand side by side.
    if (fixture().supportsRecurrence())
        GTEST_SKIP() << "this store keeps an event in a file named after its UID";
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    EventSpec hourly = meeting(QString(20'000, u'U'), local(2026, 3, 10, 0, 0), 10);
    // Adds 48 separate events under one 20,000-character UID, one each hour from midnight on March
    // 10.
    for (int hour = 0; hour < 48; ++hour) {
        fixture().addEvent(cal, hourly);
        hourly.start = hourly.start + 3600.0;
        hourly.end = hourly.end + 3600.0;
    }
    CalendarCompanion &engine = connectedEngine();
    ASSERT_EQ(engine.events().size(), 48);
    QSet<QString> ids;
    for (const CalendarMeeting &m : engine.events()) {
        // The digest form is "sha256:" plus 64 hex digits plus bars and the start text, far below
        // the 20,000 characters of the raw UID.
        EXPECT_LT(m.id.size(), cal.size() + 100);
        // hourly.uid never changes in the loop, so it rebuilds each expected identifier from the
        // occurrence's own start.
        EXPECT_EQ(m.id, CalendarAlertRule::occurrenceId(cal, hourly.uid, m.start));
        EXPECT_TRUE(m.id.contains(u"|sha256:"_s));
        ids.insert(m.id);
    }
    // All 48 identifiers share one digest but differ by start, so none collide.
    EXPECT_EQ(ids.size(), 48);
}

TEST_P(CalendarEngine, CalendarsSortByTitleAndEqualTitlesKeepTheStoreOrder)
{
    fixture().addCalendar(u"a"_s, u"work"_s);
    fixture().addCalendar(u"b"_s, u"beta"_s);
    fixture().addCalendar(u"c"_s, u"Work"_s);
    fixture().addCalendar(u"d"_s, u"Alpha"_s);
    CalendarCompanion &engine = connectedEngine();
    QStringList order;
    for (const StoreCalendar &c : engine.calendars())
        order.append(c.id);
    // Titles compare without case, so "beta" comes before "work"; "work" (a) and "Work" (c) tie
    // and keep the store's order.
    EXPECT_EQ(order, (QStringList { u"d"_s, u"b"_s, u"a"_s, u"c"_s }));
}

TEST_P(CalendarEngine, AnotherMonthKeepsTheNextSevenDays)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    fixture().addEvent(cal, meeting(u"soon"_s, local(2026, 3, 12, 10, 0)));
    fixture().addEvent(cal, meeting(u"june"_s, local(2026, 6, 15, 10, 0), 30, u"June"_s));
    fixture().addEvent(cal, meeting(u"april"_s, local(2026, 4, 20, 10, 0), 30, u"April"_s));
    CalendarCompanion &engine = connectedEngine();
    // The clock's March month and the next seven days hold only the March 12 event; April and June
    // lie outside both.
    EXPECT_EQ(titles(engine.events()), QStringList { u"Standup"_s });
    engine.showMonth(local(2026, 6, 20, 15, 0));
    // The month is kept as its first day at midnight, whichever moment inside it is shown.
    EXPECT_EQ(engine.displayedMonth(), local(2026, 6, 1));
    // June joins while the seven days from now stay listed; April is in neither window and is
    // still left out.
    EXPECT_EQ(titles(engine.events()), (QStringList { u"Standup"_s, u"June"_s }));
}

TEST_P(CalendarEngine, RecurrencesWithExceptionsGiveDistinctIdentifiers)
{
    if (!fixture().supportsRecurrence())
        GTEST_SKIP() << "this store takes occurrences as given";
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    EventSpec daily = meeting(u"daily"_s, local(2026, 3, 9, 10, 0));
    // COUNT=6 gives March 9 through 14 at 10:00.
    daily.rrule = u"FREQ=DAILY;COUNT=6"_s; // 9th ... 14th
    // The exception date removes the March 11 occurrence.
    daily.exdates = { local(2026, 3, 11, 10, 0) };
    // March 12 moves to 15:00 under the title "Moved"; March 13's override has its last field set
    // and drops out, leaving 9, 10, 12 at 15:00, and 14.
    daily.overrides = {
        { local(2026, 3, 12, 10, 0), local(2026, 3, 12, 15, 0), local(2026, 3, 12, 15, 30),
            u"Moved"_s, false },
        { local(2026, 3, 13, 10, 0), local(2026, 3, 13, 10, 0), local(2026, 3, 13, 10, 30),
            std::nullopt, true },
    };
    fixture().addEvent(cal, daily);
    CalendarCompanion &engine = connectedEngine();
    QStringList ids;
    QList<Instant> starts;
    for (const CalendarMeeting &m : engine.events()) {
        ids.append(m.id);
        starts.append(m.start);
    }
    EXPECT_EQ(starts,
        (QList<Instant> { local(2026, 3, 9, 10, 0), local(2026, 3, 10, 10, 0),
            local(2026, 3, 12, 15, 0), local(2026, 3, 14, 10, 0) }));
    EXPECT_EQ(titles(engine.events()),
        (QStringList { u"Standup"_s, u"Standup"_s, u"Moved"_s, u"Standup"_s }));
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 4);
    // The moved occurrence is identified by its new start at 15:00, not by the 10:00 slot it
    // replaced.
    EXPECT_EQ(ids[2], CalendarAlertRule::occurrenceId(cal, u"daily"_s, local(2026, 3, 12, 15, 0)));
}

TEST_P(CalendarEngine, WithdrawnAccessEmptiesTheListsButKeepsTheConnection)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    fixture().addEvent(cal, meeting(u"m"_s, local(2026, 3, 10, 14, 0)));
    CalendarCompanion &engine = connectedEngine();
    ASSERT_EQ(engine.events().size(), 1);
    fixture().setAccess(false);
    // Becoming active makes the engine check access again; the answer arrives asynchronously,
    // hence the wait.
    engine.applicationBecameActive();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.authorized(); }, 20000));
    EXPECT_TRUE(engine.connected());
    EXPECT_TRUE(engine.events().isEmpty());
    EXPECT_TRUE(engine.calendars().isEmpty());
    // Creating an event fails with this service message while access is withdrawn, even though the
    // calendar id is known.
    EXPECT_EQ(engine.createEvent(
                  u"Lunch"_s, cal, local(2026, 3, 10, 12, 0), local(2026, 3, 10, 13, 0), false, {}),
        Failure::service(u"Connect an editable calendar first."_s));
    fixture().setAccess(true);
    // After access returns, one refresh brings the event back: the selection survived the
    // withdrawal.
    engine.refresh(m_clock->now());
    EXPECT_EQ(engine.events().size(), 1);
}

TEST_P(CalendarEngine, RefusedAccessSaysWhereToFixItAndDisconnectKeepsTheChoice)
{
    fixture().setAccess(false);
    CalendarCompanion &engine = connectedEngine();
    EXPECT_FALSE(engine.connected());
    ASSERT_TRUE(engine.error().has_value());
    EXPECT_TRUE(engine.error()->startsWith(u"Calendar access is off."_s));
    // The refusal message must not include the phrase "System Settings".
    EXPECT_FALSE(engine.error()->contains(u"System Settings"_s));
    engine.disconnect();
    // Disconnecting leaves the error in place; only the next connect() clears it.
    EXPECT_TRUE(engine.error().has_value()); // only the next connect() clears it

    fixture().setAccess(true);
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    engine.connect();
    // connect() clears the error at once, before its request has answered.
    EXPECT_FALSE(engine.error().has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.requesting(); }, 20000));
    EXPECT_TRUE(engine.connected());
    engine.disconnect();
    EXPECT_FALSE(engine.connected());
    // Disconnecting drops the last refresh time but keeps the selection and writes "false".
    EXPECT_FALSE(engine.refreshed().has_value());
    EXPECT_EQ(engine.selected(), QSet<QString> { cal });
    EXPECT_EQ(stored(Settings::calendarConnected).toString(), u"false"_s);
}

TEST_P(CalendarEngine, DeliveredMemoryIsPrunedAfterExactlySevenDays)
{
    fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const double now = m_clock->now().unixSeconds();
    store(Settings::calendarConnected, true);
    // 604800 s is exactly seven days: the entry that age is pruned, one a second younger is kept.
    store(Settings::calendarDelivered,
        QVariantMap { { u"old"_s, now - 604800 }, { u"kept"_s, now - 604799 } });
    // Pruning happens when the engine is built; the engine itself is otherwise unused.
    CalendarCompanion &engine = makeEngine();
    EXPECT_EQ(stored(Settings::calendarDelivered).toMap().keys(), QStringList { u"kept"_s });
    (void)engine;
}

TEST_P(CalendarEngine, NoPruningWhileNoCalendarIsChosen)
{
    fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const double now = m_clock->now().unixSeconds();
    store(Settings::calendarConnected, true);
    store(Settings::calendarSelected, QStringList {});
    // An explicitly empty selection stops pruning, even for an entry 700000 s old, which is past
    // seven days.
    store(Settings::calendarDelivered, QVariantMap { { u"old"_s, now - 700000 } });
    makeEngine();
    EXPECT_EQ(stored(Settings::calendarDelivered).toMap().keys(), QStringList { u"old"_s });
}

TEST_P(CalendarEngine, UnreadableSettingsFallBackToDefaults)
{
    // "maybe" is not a boolean, so the engine starts disconnected; 7 for reminders falls back to
    // on.
    store(Settings::calendarConnected, u"maybe"_s);
    store(Settings::calendarReminders, 7);
    store(Settings::calendarDelivered, QVariantMap { { u"a"_s, u"text"_s }, { u"b"_s, 1.0 } });
    CalendarCompanion &engine = makeEngine();
    EXPECT_FALSE(engine.connected());
    EXPECT_TRUE(engine.remindersEnabled());
    engine.setReminders(false);
    EXPECT_EQ(stored(Settings::calendarReminders).toString(), u"false"_s);
    // setReminders writes the text "false", and a new engine reads it back as off.
    EXPECT_FALSE(makeEngine().remindersEnabled());
}

TEST_P(CalendarEngine, StoreChangesAreReadOnALaterTurn)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    CalendarCompanion &engine = connectedEngine();
    ASSERT_TRUE(engine.events().isEmpty());
    fixture().addEvent(cal, meeting(u"new"_s, local(2026, 3, 10, 16, 0)));
    // The fake store only reports a change when told; the folder and desktop stores notice the new
    // event themselves.
    if (GetParam() == StoreKind::fake)
        static_cast<FakeEventStore &>(fixture().store()).announceChange();
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.events().size() == 1; }, 20000));
}

// A store that has not listed its calendars yet (one reading in the background) does not
// use up the first choice: every calendar is chosen once they are there.
TEST(CalendarEngineFirstChoice, WaitsForCalendarsToChooseFrom)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarConnected, true);
    // The store starts with no calendars, as one still reading in the background would.
    FakeEventStore store;
    auto clock = std::make_shared<FakeClock>(Instant::fromUnixSeconds(1773132000));
    CalendarCompanion::Services services(store, clock, defaults, berlin());
    CalendarCompanion engine(std::move(services));
    EXPECT_TRUE(engine.selected().isEmpty());
    EXPECT_FALSE(defaults.holds(Settings::calendarSelected));

    store.calendarList = { { u"work"_s, u"Work"_s, u"local"_s, true, 0 },
        { u"home"_s, u"Home"_s, u"local"_s, true, 0 } };
    // Once calendars appear, the next refresh selects both and stores their two ids.
    engine.refresh(clock->now());
    EXPECT_EQ(engine.selected(), (QSet<QString> { u"work"_s, u"home"_s }));
    EXPECT_EQ(defaults.readRaw(Settings::calendarSelected).toStringList().size(), 2);
}

// A chosen calendar that went missing while Kelvo was closed is named at the next start,
// by the title it last had, until the user chooses again; the other store's choice is
// never named by this one.
TEST(CalendarEngineMissing, IsNamedAfterARestartUntilChosenAgain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"defaults.ini"_s);
    auto clock = std::make_shared<FakeClock>(Instant::fromUnixSeconds(1773132000));
    FakeEventStore folder;
    const StoreCalendar work { u"work"_s, u"Work"_s, u"local"_s, true, 0 };
    const StoreCalendar home { u"home"_s, u"Home"_s, u"local"_s, true, 0 };
    folder.calendarList = { work, home };
    FakeEventStore desktop;
    desktop.storeWording = PlatformTexts::CalendarWording::desktop;
    // Each start reads the file afresh, as a new run does.
    const auto start = [&](FakeEventStore &store, const auto &check) {
        UserDefaults defaults(file);
        defaults.write(Settings::calendarConnected, true);
        CalendarCompanion engine(CalendarCompanion::Services(store, clock, defaults, berlin()));
        check(engine);
    };

    start(folder, [](CalendarCompanion &engine) { EXPECT_EQ(engine.selected().size(), 2); });
    folder.calendarList = { home };
    // With work gone, it is named by its last title and stays in the selection.
    start(folder, [](CalendarCompanion &engine) {
        EXPECT_EQ(engine.missingCalendars(), QStringList { u"Work"_s });
        EXPECT_TRUE(engine.selected().contains(u"work"_s));
    });
    // The desktop store's engine names nothing missing: choices are kept per store.
    start(desktop,
        [](CalendarCompanion &engine) { EXPECT_TRUE(engine.missingCalendars().isEmpty()); });
    // Back under its old name, it is read as before; gone again, it is named again.
    folder.calendarList = { work, home };
    start(folder,
        [](CalendarCompanion &engine) { EXPECT_TRUE(engine.missingCalendars().isEmpty()); });
    folder.calendarList = { home };
    start(folder, [](CalendarCompanion &engine) {
        EXPECT_EQ(engine.missingCalendars(), QStringList { u"Work"_s });
        // Any new choice clears the missing list and is stored, so the next start with Work still
        // gone names nothing.
        engine.toggleCalendar(u"home"_s, true);
        EXPECT_TRUE(engine.missingCalendars().isEmpty());
    });
    start(folder,
        [](CalendarCompanion &engine) { EXPECT_TRUE(engine.missingCalendars().isEmpty()); });
}

// Events read at a fixed offset from UTC are named by calendar and offset where the user's
// zone has another offset at their time: not where the clocks agree, nor for events the
// page does not show.
TEST(CalendarEngineFixedOffsets, AreNamedWhereTheUsersZoneDiffersAtTheirTime)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarConnected, true);
    auto clock = std::make_shared<FakeClock>(utcInstant("2026-03-10T08:40:00"));
    FakeEventStore store;
    store.calendarList = { { u"work"_s, u"Work"_s, u"local"_s, true, 0 },
        { u"home"_s, u"Home"_s, u"local"_s, true, 0 } };
    const auto add = [&](const QString &calendar, const char *start, std::optional<int> offset,
                         bool cancelled = false) {
        StoreOccurrence occurrence;
        occurrence.calendarId = calendar;
        occurrence.eventId = QString::fromLatin1(start);
        occurrence.start = utcInstant(start);
        occurrence.end = occurrence.start + 1800;
        occurrence.fixedOffset = offset;
        occurrence.cancelled = cancelled;
        store.occurrenceList << occurrence;
    };
    // 60 minutes equals Berlin's winter offset on March 11, so this event is not named.
    add(u"work"_s, "2026-03-11T09:00:00", 60); // Berlin's own offset in winter
    add(u"work"_s, "2026-03-12T09:00:00", -300);
    add(u"work"_s, "2026-03-12T10:00:00", 330, true); // cancelled: not shown
    add(u"work"_s, "2026-03-12T11:00:00", std::nullopt);
    // By March 30 Berlin is at +120, so a +60 event differs and is named.
    add(u"home"_s, "2026-03-30T09:00:00", 60); // Berlin is on summer time by then
    // May is outside the shown month and the next seven days, so its offset is not named.
    add(u"home"_s, "2026-05-04T09:00:00", -300); // another month
    CalendarCompanion engine(CalendarCompanion::Services(store, clock, defaults, berlin()));
    // Calendars are listed by title, Home before Work.
    EXPECT_EQ(engine.fixedOffsets(),
        (QList<FixedOffsetCalendar> { { u"Home"_s, { 60 } }, { u"Work"_s, { -300 } } }));

    // New York is on summer time from March 8: every one differs.
    engine.followZone(zone(u"America/New_York"_s));
    // New York is at -240 on these dates, so both of Work's offsets differ; -300 is listed before
    // 60 although the 60 event is earlier.
    EXPECT_EQ(engine.fixedOffsets(),
        (QList<FixedOffsetCalendar> { { u"Home"_s, { 60 } }, { u"Work"_s, { -300, 60 } } }));

    engine.toggleCalendar(u"work"_s, false);
    // Deselecting Work removes its entry; disconnecting then empties the list.
    EXPECT_EQ(engine.fixedOffsets(), (QList<FixedOffsetCalendar> { { u"Home"_s, { 60 } } }));
    engine.disconnect();
    EXPECT_TRUE(engine.fixedOffsets().isEmpty());
}

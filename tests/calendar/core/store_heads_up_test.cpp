// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/store/store.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "engine_fixture.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/idle_time.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "printers.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "support/fake_idle_time.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

// The store's one-second tick over the real engine and a real calendar store.
class StoreHeadsUp : public testing::TestWithParam<StoreKind>
{
protected:
    // The calendar is marked connected in the defaults before any engine exists. The store fixture
    // is made per parameter, so each run has its own folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
        m_document = m_dir.filePath(u"Quorvel/state.json"_s);
        m_defaults->write(Settings::calendarConnected, true);
        m_clock->set(*m_local.date(2026, 3, 10, 14, 0)); // outside quiet hours
        m_folder = makeStoreFixture(GetParam(), m_local);
    }

    // A new engine and store, as after a restart.
    Store &start()
    {
        // Drops the running Store first, because it holds the adapter as a raw pointer and the
        // adapter is replaced below.
        m_store.reset();
        // The lambda captures this, so each engine it builds reads the fixture's current folder
        // store, clock, defaults and calendar.
        m_holder = std::make_unique<CalendarEngineHolder>([this] {
            CalendarCompanion::Services services(m_folder->store(), m_clock, *m_defaults, m_local);
            return std::make_unique<CalendarCompanion>(std::move(services));
        });
        m_adapter = std::make_unique<CalendarHeadsUpAdapter>(*m_holder);
        // The Store gets the same clock as the engine, so both see the same moments when the test
        // moves it.
        Store::Services services(m_clock, fixedZone(m_local));
        services.idle = std::make_shared<FakeIdleTime>();
        services.audio = m_audio;
        services.meetings = m_adapter.get();
        // No timer: the test drives every tick() itself.
        services.startTimer = false;
        m_store = std::make_unique<Store>(std::move(services), m_document);
        // m_shown belongs to the fixture and outlives each Store, so it counts deliveries across
        // restarts.
        QObject::connect(m_store.get(), &ShellStore::delivered,
            [this](const Visit &visit) { m_shown.append(visit); });
        return *m_store;
    }

    // One calendar file in calendar folder `cal`, its body wrapped in a VCALENDAR.
    void writeEvents(const QString &cal, const QString &name, const QByteArray &body)
    {
        // The file goes under the store's location, inside the calendar's folder, as cal/name.ics.
        QFile file(QDir(m_folder->store().location()).filePath(cal + u'/' + name + u".ics"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body
            + "END:VCALENDAR\r\n");
    }

    // The heads-ups a started store gives from five minutes before `at` (ISO) over 90
    // seconds, with no reminder of its own; a shown one is dismissed.
    qsizetype headsUpsAround(const char *at)
    {
        // The clock starts 300 s before `at`. One tick plus 90 more, a second apart, cover 300
        // down to 210 s before the start. For example, `at` 09:00:00Z ticks from 08:55:00Z to
        // 08:56:30Z.
        m_clock->set(
            Instant::fromDateTime(QDateTime::fromString(QString::fromLatin1(at), Qt::ISODate))
            - 300);
        // A new Store and engine for each call. The document and defaults files stay the same, so
        // delivery records from earlier calls are still there.
        Store &store = start();
        SavedState state = store.data();
        state.onboardingComplete = true;
        // With no reminders of its own and quiet hours off, the meeting heads-up is the only visit
        // left to deliver.
        state.reminders.clear();
        state.preferences.quietEnabled = false;
        store.setData(state);
        const qsizetype before = m_shown.size();
        store.tick();
        for (int second = 0; second < 90; ++second) {
            m_clock->advance(1);
            store.tick();
        }
        const qsizetype shown = m_shown.size() - before;
        // A shown visit is dismissed, so the next call's Store does not start with one still on
        // show.
        if (shown > 0)
            store.dismiss();
        return shown;
    }

    // The user's zone. One test changes it, and each new engine and fixture after that reads the
    // new value.
    Calendar m_local = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    QString m_document;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeAudioPlayer> m_audio = std::make_shared<FakeAudioPlayer>();
    // Declared before the holder, adapter and Store, so those are destroyed first and the engine
    // is gone before the folder store it reads.
    std::unique_ptr<StoreFixture> m_folder;
    std::unique_ptr<CalendarEngineHolder> m_holder;
    std::unique_ptr<CalendarHeadsUpAdapter> m_adapter;
    std::unique_ptr<Store> m_store;
    QList<Moment> m_shown;
};

// Only the folder store and the desktop store, which keep real files and state, take part.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreHeadsUp, testing::Values(StoreKind::vdir, StoreKind::desktop), storeKindName);

// The meeting starts exactly 300 s after the first tick, so the first tick delivers it. It is
// saved among the moments and plays its sound. After a dismissal, a restart and two more ticks, it
// still has not come again.
TEST_P(StoreHeadsUp, AMeetingFiveMinutesAheadComesOutOnceAcrossARestart)
{
    const QString cal = m_folder->addCalendar(u"work"_s, u"Work"_s);
    EventSpec event;
    event.uid = u"review"_s;
    event.title = u"Design review"_s;
    event.start = m_clock->now() + 300;
    event.end = event.start + 1800;
    m_folder->addEvent(cal, event);

    Store &store = start();
    SavedState state = store.data();
    state.onboardingComplete = true;
    state.reminders.clear();
    state.preferences.quietEnabled = false;
    state.preferences.sound = true;
    store.setData(state);
    // Written to the document, so the Store that start() builds later from the same file begins
    // with these settings.
    store.save();

    store.tick();
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(m_shown[0].title, u"Design review"_s);
    EXPECT_EQ(m_shown[0].reactionID, u"work-meeting"_s);
    EXPECT_EQ(m_shown[0].soundID, u"Glass"_s);
    ASSERT_FALSE(store.data().moments.isEmpty());
    EXPECT_EQ(store.data().moments.first().title, u"Design review"_s);
    EXPECT_FALSE(m_audio->played().isEmpty());

    store.dismiss();
    m_clock->advance(30);
    // A restart 30 s after delivery: a fresh Store and engine tick once, and the held m_store
    // ticks again 30 s later.
    start().tick();
    m_clock->advance(30);
    m_store->tick();
    EXPECT_EQ(m_shown.size(), 1);
}

// Files as calendar programs write them, in the folder store: each meeting of the table
// comes out once five minutes ahead, and a series that has ended never does.
TEST_P(StoreHeadsUp, ShapesCalendarProgramsWriteComeOutOnceOrNever)
{
    // The cases are raw folder-store files, so the desktop run is skipped.
    if (GetParam() != StoreKind::vdir)
        GTEST_SKIP() << "the files are the folder store's own";
    const QString cal = m_folder->addCalendar(u"work"_s, u"Work"_s);
    // Each case is one file, the UTC start to test around, and how many heads-ups must come in
    // that window.
    const struct {
        const char *name;
        QByteArray body;
        const char *at; // UTC, the meeting's start
        int headsUps;
    } cases[] = {
        { "the last meeting of a zoned series",
            "BEGIN:VEVENT\r\nUID:daily\r\nSUMMARY:Daily\r\n"
            "DTSTART;TZID=Europe/Berlin:20260105T100000\r\n"
            "DTEND;TZID=Europe/Berlin:20260105T103000\r\n"
            "RRULE:FREQ=DAILY;UNTIL=20260109T090000Z\r\nEND:VEVENT\r\n",
            "2026-01-09T09:00:00Z", 1 },
        { "the old half of a split series",
            "BEGIN:VEVENT\r\nUID:old\r\nSUMMARY:Old planning\r\n"
            "DTSTART;TZID=America/New_York:20260112T100000\r\n"
            "DTEND;TZID=America/New_York:20260112T110000\r\n"
            "RRULE:FREQ=DAILY;UNTIL=20260114T145959Z\r\nEND:VEVENT\r\n",
            "2026-01-14T15:00:00Z", 0 },
        { "an extra date given as a period",
            "BEGIN:VEVENT\r\nUID:clinic\r\nSUMMARY:Clinic\r\n"
            "DTSTART;TZID=Europe/Berlin:20260105T080000\r\n"
            "DTEND;TZID=Europe/Berlin:20260105T083000\r\n"
            "RDATE;VALUE=PERIOD:20260120T130000Z/PT45M\r\nEND:VEVENT\r\n",
            "2026-01-20T13:00:00Z", 1 },
        { "an event in a zone whose rules give the hour",
            "BEGIN:VTIMEZONE\r\nTZID:Exchange Berlin\r\nBEGIN:STANDARD\r\n"
            "DTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;BYHOUR=3;BYMINUTE=0\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\n"
            "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=2;BYMINUTE=0\r\n"
            "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
            "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\n"
            "DTSTART;TZID=Exchange Berlin:20260127T150000\r\nEND:VEVENT\r\n",
            "2026-01-27T14:00:00Z", 1 },
        { "an instance the newest series excludes, moved by an older edit",
            "BEGIN:VEVENT\r\nUID:sync\r\nSUMMARY:Sync\r\nSEQUENCE:2\r\n"
            "DTSTART;TZID=Europe/Berlin:20260202T100000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=5\r\nEXDATE;TZID=Europe/Berlin:20260204T100000\r\n"
            "END:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:sync\r\nSUMMARY:Moved sync\r\nSEQUENCE:1\r\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260204T100000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260204T150000\r\nDURATION:PT30M\r\nEND:VEVENT\r\n",
            "2026-02-04T14:00:00Z", 0 },
        { "a day a date excludes from a timed series",
            "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\n"
            "DTSTART;TZID=Europe/Berlin:20260210T100000\r\nDURATION:PT15M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE;VALUE=DATE:20260211\r\nEND:VEVENT\r\n",
            "2026-02-11T09:00:00Z", 0 },
    };
    // All files are written before any Store starts, so every case runs with the whole table
    // present and the cases must not disturb one another. A name's spaces become hyphens in the
    // file name.
    for (const auto &c : cases)
        ASSERT_NO_FATAL_FAILURE(
            writeEvents(cal, QString::fromLatin1(c.name).replace(u' ', u'-'), c.body));
    // The zoned series ends on an UNTIL equal to its last start (10:00 in Berlin is 09:00Z in
    // winter), which is included. The New York series at 10:00, which is 15:00Z, falls one second
    // after its UNTIL and is left out. The exclusion in the higher-SEQUENCE master wins over the
    // older override. A date-only EXDATE removes the timed instance at 09:00Z on that day.
    for (const auto &c : cases)
        EXPECT_EQ(headsUpsAround(c.at), c.headsUps) << c.name;
}

// A moved instance comes out at its new time and not at its old one, however its override
// is numbered or zoned or wherever a series written twice puts it, and a zone named by its offset
// is that offset, for a user in Berlin and one in New York.
TEST_P(StoreHeadsUp, MovedMeetingsAndOffsetZonesComeOutAtTheirOwnTime)
{
    // These files are folder-store files, so the desktop run is skipped.
    if (GetParam() != StoreKind::vdir)
        GTEST_SKIP() << "the files are the folder store's own";
    // Every file sits in the same calendar at once, and each case below concerns only its own
    // file's times.
    const struct {
        const char *file;
        QByteArray body;
    } files[] = {
        { "lower-sequence",
            "BEGIN:VEVENT\r\nUID:sync\r\nSUMMARY:Sync\r\nSEQUENCE:2\r\n"
            "DTSTART;TZID=Europe/Berlin:20260316T100000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:sync\r\nSUMMARY:Moved sync\r\nSEQUENCE:1\r\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260317T100000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260317T150000\r\nDURATION:PT30M\r\nEND:VEVENT\r\n" },
        { "exchange",
            "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Weekly\r\n"
            "DTSTART;TZID=W. Europe Standard Time:20260302T110000\r\n"
            "DTEND;TZID=W. Europe Standard Time:20260302T120000\r\n"
            "RRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Weekly moved\r\n"
            "RECURRENCE-ID;TZID=UTC+01:20260309T110000\r\n"
            "DTSTART;TZID=UTC+01:20260310T160000\r\nDTEND;TZID=UTC+01:20260310T170000\r\n"
            "END:VEVENT\r\n" },
        // A series written twice, its override wherever the sync tool put it.
        { "stale-copy-between",
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:A\r\nSEQUENCE:2\r\n"
            "DTSTART;TZID=Europe/Berlin:20260323T100000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:A\r\nSEQUENCE:1\r\n"
            "DTSTART;TZID=Europe/Berlin:20260323T100000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:A moved\r\nSEQUENCE:2\r\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260324T100000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260324T150000\r\nDURATION:PT30M\r\nEND:VEVENT\r\n" },
        { "override-first",
            "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:B moved\r\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260324T110000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260324T160000\r\nDURATION:PT30M\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:B\r\n"
            "DTSTART;TZID=Europe/Berlin:20260323T110000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:B\r\n"
            "DTSTART;TZID=Europe/Berlin:20260323T110000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n" },
        { "master-again",
            "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:C\r\n"
            "DTSTART;TZID=Europe/Berlin:20260323T120000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:C moved\r\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260324T120000\r\n"
            "DTSTART;TZID=Europe/Berlin:20260324T170000\r\nDURATION:PT30M\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:C\r\n"
            "DTSTART;TZID=Europe/Berlin:20260323T120000\r\nDURATION:PT30M\r\n"
            "RRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n" },
        { "offset",
            "BEGIN:VEVENT\r\nUID:call\r\nSUMMARY:Call\r\n"
            "DTSTART;TZID=\"UTC-05:00\":20260319T090000\r\nDURATION:PT30M\r\nEND:VEVENT\r\n" },
    };
    // Times are in UTC. For example, the override moved from 10:00 to 15:00 in Berlin, at UTC+1,
    // is expected at 14:00Z and not at 09:00Z. The offset-zone override moves 11:00 at UTC+01
    // (10:00Z) to 16:00 (15:00Z). A start of 09:00 at UTC-05:00 is 14:00Z.
    const struct {
        const char *name;
        const char *at; // UTC
        int headsUps;
    } cases[] = {
        { "moved by an override below the series' SEQUENCE, at its new time",
            "2026-03-17T14:00:00Z", 1 },
        { "the same, at its old time", "2026-03-17T09:00:00Z", 0 },
        { "moved by an override in an offset zone, at its new time", "2026-03-10T15:00:00Z", 1 },
        { "the same, at its old time", "2026-03-09T10:00:00Z", 0 },
        { "the rest of that series", "2026-03-16T10:00:00Z", 1 },
        { "a meeting in a zone named by its offset", "2026-03-19T14:00:00Z", 1 },
        { "written twice, a stale copy between: at its new time", "2026-03-24T14:00:00Z", 1 },
        { "the same, at its old time", "2026-03-24T09:00:00Z", 0 },
        { "written twice, the override first: at its new time", "2026-03-24T15:00:00Z", 1 },
        { "the same, at its old time", "2026-03-24T10:00:00Z", 0 },
        { "written twice around the override: at its new time", "2026-03-24T16:00:00Z", 1 },
        { "the same, at its old time", "2026-03-24T11:00:00Z", 0 },
    };
    // The cases are UTC instants, so the same counts must hold whichever zone the user is in.
    for (const char *zone : { "Europe/Berlin", "America/New_York" }) {
        m_local = *Calendar::forTimeZone(QString::fromLatin1(zone));
        // The engine goes before the folder store it reads.
        m_store.reset();
        // The adapter refers to the holder, so it goes before the holder does.
        m_adapter.reset();
        m_holder.reset();
        // A new fixture brings a new temporary folder, so the files are written again below.
        m_folder = makeStoreFixture(GetParam(), m_local);
        // A user of its own: what the other was told is not remembered here.
        const QString user = QString::fromLatin1(zone).replace(u'/', u'-');
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(user + u".ini"_s));
        m_defaults->write(Settings::calendarConnected, true);
        // The document also moves to a folder per zone, so moments saved in the first pass do not
        // carry over.
        m_document = m_dir.filePath(user + u"/state.json"_s);
        const QString cal = m_folder->addCalendar(u"work"_s, u"Work"_s);
        for (const auto &f : files)
            ASSERT_NO_FATAL_FAILURE(writeEvents(cal, QString::fromLatin1(f.file), f.body));
        for (const auto &c : cases)
            EXPECT_EQ(headsUpsAround(c.at), c.headsUps) << c.name << " in " << zone;
    }
}

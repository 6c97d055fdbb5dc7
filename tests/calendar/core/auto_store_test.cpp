// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "shell/calendar_services.h"
#include "shell/composition_root.h"
#include "store_fixture.h"
#include "support/desktop_module.h"
#include "support/fake_clock.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// A meeting six minutes after `now`.
EventSpec meetingAt(const QString &uid, const QString &title, Instant now)
{
    EventSpec meeting;
    meeting.uid = uid;
    meeting.title = title;
    meeting.start = now + 6 * 60;
    meeting.end = meeting.start + 1800;
    return meeting;
}

// A calendar synced into the folder `root`, holding `meeting`.
void fillFolder(const QString &root, const EventSpec &meeting, const Calendar &local)
{
    ASSERT_TRUE(QDir(root).mkpath(u"work"_s));
    QFile file(QDir(root).filePath(u"work/"_s + meeting.uid + u".ics"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(icalText(meeting, local));
}

bool lists(CalendarCompanion &engine, const QString &title)
{
    const QList<CalendarMeeting> &events = engine.events();
    return std::any_of(events.begin(), events.end(),
        [&](const CalendarMeeting &event) { return event.title == title; });
}

// Connects the engine, as "Connect calendars" does, and waits for the answer.
bool connectAndWait(CalendarCompanion &engine)
{
    engine.connect();
    return QTest::qWaitFor([&] { return !engine.requesting(); }, 10000) && engine.connected()
        && engine.authorized();
}

// Kelvo's settings and its calendar folder, and a start of the calendar services over
// them as the composition root makes them.
struct Starts {
    explicit Starts(const Calendar &calendar)
        : local(calendar)
    {
        EXPECT_TRUE(dir.isValid());
        EXPECT_TRUE(QDir().mkpath(root()));
        defaults.write(Settings::calendarRoot, root());
    }

    QString root() const { return dir.filePath(u"calendars"_s); }

    std::shared_ptr<CalendarServices> start()
    {
        auto stores = [this](CalendarServices::StoreKind kind) {
            return CompositionRoot::calendarStore(kind, defaults, clock, local, desktop);
        };
        return std::make_shared<CalendarServices>(
            CompositionRoot::calendarStore(defaults, clock, local, desktop), clock, defaults,
            fixedZone(local), CalendarServices::GoogleClientFactory {}, stores);
    }

    QTemporaryDir dir;
    Calendar local;
    UserDefaults defaults { dir.filePath(u"defaults.ini"_s) };
    std::shared_ptr<FakeClock> clock
        = std::make_shared<FakeClock>(*local.date(2026, 3, 10) + 9 * 3600);
    std::shared_ptr<DesktopServices> desktop = builtDesktopServices();
};

} // namespace

// "auto" with the desktop's calendar service answering on the bus, before any store is
// connected: a calendar folder the user's sync tool filled wins, its meetings get their
// heads-up, and once connected it is the store of later starts.
TEST(AutoCalendarStore, AFilledCalendarFolderWinsOverTheDesktopServiceBeforeAConnection)
{
    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    const std::unique_ptr<StoreFixture> desktop = makeDesktopFixture(utc);
    ASSERT_TRUE(desktop->store().accessGranted());
    Starts starts(utc);
    const Instant now = starts.clock->now();

    // An empty folder: the service answers, so "auto" reads it; nothing is kept yet.
    EXPECT_EQ(starts.start()->engine().engine().wording(), PlatformTexts::CalendarWording::desktop);
    EXPECT_FALSE(starts.defaults.holds(Settings::calendarStore));

    const EventSpec meeting = meetingAt(u"review"_s, u"Design review"_s, now);
    fillFolder(starts.root(), meeting, utc);
    const std::shared_ptr<CalendarServices> folder = starts.start();
    CalendarCompanion &engine = folder->engine().engine();
    EXPECT_EQ(engine.wording(), PlatformTexts::CalendarWording::folder);
    ASSERT_TRUE(connectAndWait(engine));
    EXPECT_EQ(starts.defaults.readRaw(Settings::calendarStore).toString(), u"folder"_s);
    EXPECT_FALSE(folder->headsUp().tick(now, true, AppLanguage::english, utc));
    // The folder is read in the background; its meeting comes in with the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.events().size() == 1; }, 5000));
    starts.clock->set(meeting.start - 300);
    const std::optional<Moment> visit
        = folder->headsUp().tick(starts.clock->now(), true, AppLanguage::english, utc);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->title, u"Design review"_s);
}

// Connected to the desktop's calendar service, Kelvo keeps reading it when a calendar
// folder is filled later; only the user's switch changes the store, for later starts
// too.
TEST(AutoCalendarStore, TheConnectedDesktopServiceStaysWhenAFolderIsFilledLater)
{
    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    const std::unique_ptr<StoreFixture> desktop = makeDesktopFixture(utc);
    ASSERT_TRUE(desktop->store().accessGranted());
    Starts starts(utc);
    const Instant now = starts.clock->now();
    desktop->addEvent(
        desktop->addCalendar(u"work"_s, u"Work"_s), meetingAt(u"standup"_s, u"Stand-up"_s, now));

    {
        const std::shared_ptr<CalendarServices> first = starts.start();
        CalendarCompanion &engine = first->engine().engine();
        ASSERT_EQ(engine.wording(), PlatformTexts::CalendarWording::desktop);
        ASSERT_TRUE(connectAndWait(engine));
        EXPECT_EQ(starts.defaults.readRaw(Settings::calendarStore).toString(), u"desktop"_s);
    }

    fillFolder(starts.root(), meetingAt(u"review"_s, u"Design review"_s, now), utc);
    const std::shared_ptr<CalendarServices> next = starts.start();
    CalendarCompanion &engine = next->engine().engine();
    EXPECT_EQ(engine.wording(), PlatformTexts::CalendarWording::desktop);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            engine.refresh(starts.clock->now());
            return lists(engine, u"Stand-up"_s);
        },
        10000));

    engine.switchStore();
    EXPECT_EQ(engine.wording(), PlatformTexts::CalendarWording::folder);
    EXPECT_EQ(starts.defaults.readRaw(Settings::calendarStore).toString(), u"folder"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lists(engine, u"Design review"_s); }, 10000));
    EXPECT_TRUE(engine.connected());
    EXPECT_EQ(starts.start()->engine().engine().wording(), PlatformTexts::CalendarWording::folder);
}

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "shell/calendar_services.h"
#include "shell/composition_root.h"
#include "store_fixture.h"
#include "support/fake_clock.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

// "auto" with the desktop's calendar service answering on the bus: a calendar folder the
// user's sync tool filled still wins, and its meetings get their heads-up.
TEST(AutoCalendarStore, AFilledCalendarFolderWinsOverTheDesktopService)
{
    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    const std::unique_ptr<StoreFixture> desktop = makeDesktopFixture(utc);
    ASSERT_TRUE(desktop->store().accessGranted());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    const QString root = dir.filePath(u"calendars"_s);
    ASSERT_TRUE(QDir().mkpath(root));
    defaults.setValue(u"calendar.root"_s, root);
    defaults.setValue(u"calendar.connected"_s, true);
    const Instant now = *utc.date(2026, 3, 10) + 9 * 3600;
    auto clock = std::make_shared<FakeClock>(now);
    const auto services = [&] {
        return std::make_shared<CalendarServices>(
            CompositionRoot::calendarStore(defaults, clock, utc), clock, defaults, fixedZone(utc));
    };

    // An empty folder: the service answers, so "auto" reads it.
    EXPECT_EQ(services()->engine().engine().wording(), PlatformTexts::CalendarWording::desktop);

    EventSpec meeting;
    meeting.uid = u"review"_s;
    meeting.title = u"Design review"_s;
    meeting.start = now + 6 * 60;
    meeting.end = meeting.start + 1800;
    ASSERT_TRUE(QDir(root).mkpath(u"work"_s));
    QFile file(QDir(root).filePath(u"work/review.ics"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(icalText(meeting, utc));
    file.close();

    const std::shared_ptr<CalendarServices> folder = services();
    EXPECT_EQ(folder->engine().engine().wording(), PlatformTexts::CalendarWording::folder);
    EXPECT_FALSE(folder->headsUp().tick(now, true, AppLanguage::english, utc));
    // The folder is read in the background; its meeting comes in with the event loop.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return folder->engine().engine().events().size() == 1; }, 5000));
    clock->set(meeting.start - 300);
    const std::optional<Moment> visit
        = folder->headsUp().tick(clock->now(), true, AppLanguage::english, utc);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->title, u"Design review"_s);
}

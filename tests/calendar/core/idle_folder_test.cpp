// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "calendar/core/calendar_companion.h"
#include "model/app_language.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "printers.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Real time goes on while the engine works: each look at this clock finds it a
// millisecond later.
class CreepingClock final : public Clock
{
public:
    explicit CreepingClock(Instant start)
        : m_now(start)
    {
    }
    Instant now() const override
    {
        m_now += 0.001;
        return m_now;
    }
    void advance(double seconds) { m_now += seconds; }

private:
    mutable Instant m_now;
};

int g_slowWarnings = 0;

void countSlowWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.contains(u"skipped for now"_s))
        ++g_slowWarnings;
}

void writeEvent(const QString &path, const QByteArray &uid, const QByteArray &body)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20250101T000000Z\r\n" + body + "END:VEVENT\r\nEND:VCALENDAR\r\n");
}
} // namespace

// An idle minute, the window open, a meeting three days ahead and a file too slow to work
// out: the folder is read once per refresh period, not in a loop of refreshes that each
// ask for a week ending a little later, and the slow file is worked out and logged once.
TEST(IdleFolder, AMeetingThisWeekIsReadOncePerRefreshPeriod)
{
    const Calendar &local = berlin();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(u"calendars"_s);
    QDir().mkpath(root + u"/personal"_s);
    writeEvent(root + u"/personal/meeting.ics"_s, "meeting",
        "SUMMARY:Review\r\nDTSTART:20260313T090000Z\r\nDTEND:20260313T100000Z\r\n");
    // A week of an hourly series takes more than the 100 steps the file is given.
    writeEvent(root + u"/personal/slow.ics"_s, "slow",
        "SUMMARY:Slow\r\nDTSTART:20260301T090000Z\r\nRRULE:FREQ=HOURLY\r\n");
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarConnected, true);
    auto clock = std::make_shared<CreepingClock>(*local.date(2026, 3, 10, 14, 0));
    VdirEventStore::Config config(clock, local);
    config.root = root;
    config.limits.stepsPerFile = 100;
    VdirEventStore store(config);
    g_slowWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countSlowWarnings);
    CalendarCompanion engine(CalendarCompanion::Services(store, clock, defaults, local));
    // Runs the reads asked for and the refreshes they bring, as the event loop would;
    // bounded, since a loop of refreshes never ends on its own.
    auto idle = [&] {
        for (int round = 0; round < 50; ++round) {
            store.settle();
            QCoreApplication::processEvents();
            if (!store.reading())
                break;
        }
    };
    idle();
    ASSERT_EQ(engine.events().size(), 1);
    const int reads = store.readCount();
    const int listings = store.listCount();
    for (int second = 0; second < 60; ++second) {
        clock->advance(1);
        engine.tick(clock->now(), true, AppLanguage::english);
        idle();
    }
    qInstallMessageHandler(previous);
    // One refresh period went by, and nothing changed.
    EXPECT_LE(store.readCount() - reads, 1);
    EXPECT_LE(store.listCount() - listings, 1);
    ASSERT_EQ(engine.events().size(), 1);
    EXPECT_EQ(engine.events().first().title, u"Review"_s);
    EXPECT_EQ(engine.skippedFiles().value(u"personal"_s),
        (QList<SkippedFile> { { u"slow.ics"_s, SkippedFile::Reason::tooComplex } }));
    EXPECT_EQ(g_slowWarnings, 1);
}

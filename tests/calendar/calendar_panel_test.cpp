#include "support/fake_window_store.h"
#include "calendar/agenda_view.h"
#include "calendar/calendar_panel.h"
#include "calendar/core/calendar_companion.h"
#include "calendar/month_grid.h"
#include "platform/clock.h"
#include "platform/ical/vdir_event_store.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The page over a fake window store, the real engine and a calendar folder.
class CalendarPage : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(u"calendars"_s);
        QDir().mkpath(m_root + u"/work"_s);
        write(u"work/displayname"_s, "Work");
        m_settings = m_dir.filePath(u"Kelvo.ini"_s);
        QSettings(m_settings, QSettings::IniFormat).setValue(u"calendar.connected"_s, true);
        m_store.clock = m_store.nowValue = *m_local.date(2026, 3, 10, 10, 40);
        m_clock->set(m_store.clock);
    }

    void write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(m_root + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    CalendarPanel &open()
    {
        VdirEventStore::Config config;
        config.root = m_root;
        config.local = m_local;
        m_folder = std::make_unique<VdirEventStore>(config);
        CalendarCompanion::Services services;
        services.store = m_folder.get();
        services.clock = m_clock;
        services.calendar = m_local;
        services.settingsFile = m_settings;
        m_engine = std::make_unique<CalendarCompanion>(std::move(services));
        m_panel = std::make_unique<CalendarPanel>(m_store, *m_engine);
        m_panel->resize(1000, 1200);
        m_panel->show();
        return *m_panel;
    }

    DayCellButton *cell(int day, bool inMonth = true)
    {
        for (DayCellButton *c : m_panel->monthGrid()->cells())
            if (c->isVisible() && c->cell().number == day && c->cell().inMonth == inMonth)
                return c;
        return nullptr;
    }

    Calendar m_local = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    QTemporaryDir m_dir;
    QString m_root;
    QString m_settings;
    FakeWindowStore m_store { "Europe/Berlin" };
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::unique_ptr<VdirEventStore> m_folder;
    std::unique_ptr<CalendarCompanion> m_engine;
    std::unique_ptr<CalendarPanel> m_panel;
};

TEST_F(CalendarPage, HeadsUpsOffSaysSoAndNewEventStaysEnabled)
{
    CalendarPanel &page = open();
    EXPECT_TRUE(page.newEventButton()->isEnabled());
    EXPECT_EQ(
        page.statusLabel()->text(), u"Kelvo will remind you 5 minutes before timed events."_s);
    m_engine->setReminders(false);
    EXPECT_EQ(page.statusLabel()->text(),
        u"Meeting heads-ups are off. Turn them on in Manage calendars."_s);
    EXPECT_TRUE(page.newEventButton()->isEnabled());
    m_engine->disconnect();
    EXPECT_EQ(page.statusLabel()->text(), u"Connect calendar access to show your synced events."_s);
    EXPECT_FALSE(page.newEventButton()->isEnabled());
}

TEST_F(CalendarPage, DayCellsSelectAndNeighbouringDaysMoveTheMonth)
{
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Dentist\r\nDTSTART:20260312T080000Z\r\n"
        "DTEND:20260312T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    CalendarPanel &page = open();
    DayCellButton *twelfth = cell(12);
    ASSERT_TRUE(twelfth);
    EXPECT_EQ(twelfth->accessibleName(),
        QLocale().toString(QDate(2026, 3, 12), QLocale::LongFormat) + u", 1 events"_s);
    QTest::mouseClick(twelfth, Qt::LeftButton);
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 12));
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 3, 1));
    EXPECT_EQ(page.agenda()->rows().size(), 1);
    EXPECT_EQ(page.tasksTitle()->text(), u"Tasks for this day"_s);

    DayCellButton *april = cell(2, false); // a trailing day of April
    ASSERT_TRUE(april);
    QTest::mouseClick(april, Qt::LeftButton);
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 4, 1));
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 4, 2));

    m_engine->showMonth(*m_local.date(2026, 1, 15));
    QTest::mouseClick(page.monthGrid()->previousButton(), Qt::LeftButton);
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2025, 12, 1));
    EXPECT_EQ(page.selectedDay(), *m_local.date(2025, 12, 1));
    QTest::mouseClick(page.monthGrid()->todayButton(), Qt::LeftButton);
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 10));
    EXPECT_EQ(page.tasksTitle()->text(), u"Today’s tasks"_s);
}

TEST_F(CalendarPage, TheCheckButtonStampsAndClearsCompletion)
{
    DailyPriority task { QUuid::createUuid(), u"Book the train"_s, {}, m_store.clock, std::nullopt,
        std::nullopt };
    m_store.state.dailyPriorities = QList<DailyPriority> { task };
    CalendarPanel &page = open();
    auto find = [&](const QString &name) -> QPushButton * {
        for (QPushButton *b : page.findChildren<QPushButton *>())
            if (b->accessibleName() == name)
                return b;
        return nullptr;
    };
    QPushButton *complete = find(u"Complete Book the train"_s);
    ASSERT_TRUE(complete);
    QTest::mouseClick(complete, Qt::LeftButton);
    ASSERT_TRUE(m_store.state.dailyPriorities->first().completedAt);
    EXPECT_EQ(*m_store.state.dailyPriorities->first().completedAt, m_store.clock);
    QPushButton *undo = find(u"Mark incomplete Book the train"_s);
    ASSERT_TRUE(undo);
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_FALSE(m_store.state.dailyPriorities->first().completedAt);
    EXPECT_EQ(page.planButton()->text(), u"Add task"_s);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "calendar/core/calendar_companion.h"
#include "calendar/manage_calendars_sheet.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_event_store.h"
#include "support/find_named.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The applications folder the desktop's entries are looked up in, for one test.
class ApplicationsFolder
{
public:
    ApplicationsFolder()
        : m_dirs(qgetenv("XDG_DATA_DIRS"))
        , m_home(qgetenv("XDG_DATA_HOME"))
    {
        QDir().mkpath(m_dir.filePath(u"share/applications"_s));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.filePath(u"share"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"home"_s)));
    }
    ~ApplicationsFolder()
    {
        qputenv("XDG_DATA_DIRS", m_dirs);
        qputenv("XDG_DATA_HOME", m_home);
    }
    void add(const QString &id, const QByteArray &text)
    {
        QFile file(m_dir.filePath(u"share/applications/"_s + id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
    QByteArray m_dirs;
    QByteArray m_home;
    QTemporaryDir m_dir;
};

template <typename T> T *shown(QWidget *parent, const std::function<bool(T *)> &match)
{
    for (T *widget : parent->findChildren<T *>())
        if (widget->isVisibleTo(parent) && match(widget))
            return widget;
    return nullptr;
}
} // namespace

// The desktop's calendar service not answering: the sheet offers the desktop's calendar
// program where one is installed, else says what to start.
TEST(ManageCalendars, ASilentCalendarServiceGetsAWayForward)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarConnected, true);
    auto clock = std::make_shared<FakeClock>();
    clock->set(*berlin().date(2026, 3, 10, 10, 7));
    FakeEventStore store;
    store.granted = false;
    store.storeWording = PlatformTexts::CalendarWording::desktop;
    CalendarCompanion engine(CalendarCompanion::Services(store, clock, defaults, berlin()));
    const QString hint = u"Start your desktop’s calendar service (Evolution Data Server), or "
                         u"install a calendar app such as GNOME Calendar to set up your "
                         u"calendars, then choose Refresh at the foot of the Calendar page."_s;
    const auto hintShown = [&](QWidget *sheet) {
        return shown<QLabel>(sheet, [&](QLabel *label) { return label->text() == hint; });
    };

    for (const bool installed : { false, true }) {
        SCOPED_TRACE(installed);
        ApplicationsFolder applications;
        if (installed) {
            applications.add(u"org.gnome.Calendar.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=Calendar\n"
                "Exec=gnome-calendar --gapplication-service %U\n"
                "[Desktop Action new]\nExec=gnome-calendar --new\n");
            applications.add(u"korganizer.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=KOrganizer\nExec=korganizer\n");
        }
        FakeBrowserOpener browser;
        ManageCalendarsSheet sheet(engine, browser, [] {});
        sheet.show();
        QAbstractButton *open = shown<QAbstractButton>(
            &sheet, [](QAbstractButton *b) { return b->text() == u"Open Calendar"_s; });
        EXPECT_EQ(open != nullptr, installed);
        EXPECT_EQ(hintShown(&sheet) != nullptr, !installed);
        if (!open)
            continue;
        QTest::mouseClick(open, Qt::LeftButton);
        const QStringList command { u"gnome-calendar"_s, u"--gapplication-service"_s };
        EXPECT_EQ(browser.launched, QList<QStringList> { command });
    }
}

// The sheet says which store Kelvo reads and offers the other: a click reads the other
// store, connected as the first was, with its calendars chosen, and offers the first back.
TEST(ManageCalendars, TheStoreInUseIsNamedAndTheOtherOffered)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarConnected, true);
    auto clock = std::make_shared<FakeClock>();
    clock->set(*berlin().date(2026, 3, 10, 10, 7));
    FakeEventStore desktop;
    desktop.storeWording = PlatformTexts::CalendarWording::desktop;
    desktop.calendarList = { StoreCalendar { u"eds:work"_s, u"Work"_s, u"Online"_s, true, 0 } };
    FakeEventStore folder;
    folder.calendarList
        = { StoreCalendar { u"vdir:home"_s, u"Home"_s, u"~/.calendars"_s, true, 0 } };
    QList<PlatformTexts::CalendarWording> asked;
    CalendarCompanion::Services services(desktop, clock, defaults, berlin());
    services.switchStore = [&](PlatformTexts::CalendarWording wanted) -> EventStore & {
        asked.append(wanted);
        return wanted == PlatformTexts::CalendarWording::desktop ? desktop : folder;
    };
    CalendarCompanion engine(std::move(services));
    FakeBrowserOpener browser;
    ManageCalendarsSheet sheet(engine, browser, [] {});
    sheet.show();
    const auto says = [&](const QString &text) {
        return shown<QLabel>(&sheet, [&](QLabel *label) { return label->text().startsWith(text); })
            != nullptr;
    };
    const auto row = [&](const QString &title) {
        return shown<QAbstractButton>(
            &sheet, [&](QAbstractButton *b) { return b->text() == title; });
    };
    EXPECT_TRUE(says(u"Kelvo reads your calendars from your desktop’s calendar service"_s));
    ASSERT_TRUE(row(u"Work"_s));

    QAbstractButton *toFolder
        = findNamed<QAbstractButton>(sheet, u"Use the calendar folder instead"_s, Among::shown);
    ASSERT_TRUE(toFolder);
    QTest::mouseClick(toFolder, Qt::LeftButton);
    EXPECT_EQ(asked, QList { PlatformTexts::CalendarWording::folder });
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(u"Home"_s) != nullptr; }));
    EXPECT_TRUE(row(u"Home"_s)->isChecked());
    EXPECT_FALSE(row(u"Work"_s));
    EXPECT_TRUE(engine.connected());
    EXPECT_TRUE(says(u"Kelvo reads your calendars from its calendar folder."_s));
    EXPECT_FALSE(findNamed(sheet, u"Use the calendar folder instead"_s, Among::shown));

    QAbstractButton *back = findNamed<QAbstractButton>(
        sheet, u"Use your desktop’s calendar service instead"_s, Among::shown);
    ASSERT_TRUE(back);
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(u"Work"_s) != nullptr; }));
    EXPECT_TRUE(row(u"Work"_s)->isChecked());
    EXPECT_EQ(engine.wording(), PlatformTexts::CalendarWording::desktop);
}

// The calendar folder's button with no file manager to open it: the sheet says so and
// names the folder, instead of doing nothing.
TEST(ManageCalendars, AFolderNothingCouldOpenIsSaidInTheSheet)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    auto clock = std::make_shared<FakeClock>();
    clock->set(*berlin().date(2026, 3, 10, 10, 7));
    FakeEventStore store;
    store.granted = false;
    store.storeFolder = dir.path();
    CalendarCompanion engine(CalendarCompanion::Services(store, clock, defaults, berlin()));
    const QString sentence = u"No file manager could open the folder “%1”. Open it yourself."_s.arg(
        QDir::toNativeSeparators(dir.path()));
    const auto said = [&](QWidget *sheet) {
        return shown<QLabel>(sheet, [&](QLabel *label) { return label->text() == sentence; });
    };

    for (const bool works : { true, false }) {
        SCOPED_TRACE(works);
        FakeBrowserOpener browser;
        browser.works = works;
        ManageCalendarsSheet sheet(engine, browser, [] {});
        sheet.show();
        QAbstractButton *open = shown<QAbstractButton>(
            &sheet, [](QAbstractButton *b) { return b->text() == u"Open calendar folder"_s; });
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
        EXPECT_EQ(browser.opened, QList<QUrl> { QUrl::fromLocalFile(dir.path()) });
        EXPECT_EQ(said(&sheet) != nullptr, !works);
    }
}

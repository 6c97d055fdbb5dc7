// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "calendar/agenda_view.h"
#include "calendar/calendar_event_editor.h"
#include "calendar/calendar_panel.h"
#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "calendar/month_grid.h"
#include "model/time/date_text.h"
#include "named_control.h"
#include "platform/clock.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_frame_tickers.h"
#include "support/find_named.h"
#include "support/flush_paints.h"
#include "support/listed.h"
#include "support/qt_printers.h"
#include "support/reading_order.h"
#include "support/shown_main_view.h"
#include "support/shown_tool_tip.h"
#include "support/test_calendars.h"
#include "support/test_store.h"
#include "today/daily_priority_editor.h"
#include "ui/theme/readable_color.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/time_field.h"
#include "ui/window/sheet.h"
#include "ui/window/view_state.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// The day's tasks button reads what it does for the tasks there are.
ShapeButton *planButton(const QWidget &page)
{
    if (auto *add = findNamed<ShapeButton>(page, u"Add task"_s))
        return add;
    return named(page, u"Edit tasks"_s);
}
// What the agenda says, a line a person reads.
bool says(const QWidget *agenda, const QString &text)
{
    return findNamed<QLabel>(agenda, text, Among::shown) != nullptr;
}

// The events an agenda lists, top to bottom.
QList<AgendaRow *> rows(const QWidget *agenda)
{
    QList<AgendaRow *> shown;
    for (AgendaRow *row : agenda->findChildren<AgendaRow *>())
        if (listedUnder(row, agenda))
            shown << row;
    std::stable_sort(shown.begin(), shown.end(),
        [](const AgendaRow *a, const AgendaRow *b) { return a->y() < b->y(); });
    return shown;
}

// The lines the status line takes: whether it says `status` and none of the others.
bool statusSays(const QWidget &page, const QString &status)
{
    const QString lines[] = { u"Kelvo will remind you 5 minutes before timed events."_s,
        u"Meeting heads-ups are off. Turn them on in Manage calendars."_s,
        u"Connect calendar access to show your synced events."_s };
    for (const QString &line : lines)
        if (line != status && says(&page, line))
            return false;
    return says(&page, status);
}

} // namespace

// The page over a real store, the real engine and a calendar folder.
class CalendarPage : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(u"calendars"_s);
        QDir().mkpath(m_root + u"/work"_s);
        write(u"work/displayname"_s, "Work");
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
        m_defaults->write(Settings::calendarConnected, true);
        m_store.setClock(*m_local.date(2026, 3, 10, 10, 40));
        m_store.tickTo(m_store.clock->now());
        m_clock->set(m_store.clock->now());
    }

    void write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(m_root + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Opens the page and, unless told otherwise, waits until it shows what the folder holds.
    CalendarPanel &open(bool readFirst = true)
    {
        makeEngine();
        m_panel = std::make_unique<CalendarPanel>(
            m_store.view, m_store.plan, m_ui, *m_engine, m_browser, m_tickers);
        m_page = m_panel.get();
        // As the window shell does: every publication of the store redraws the page.
        QObject::connect(
            &m_store.view, &StoreView::changed, m_panel.get(), &CalendarPanel::refresh);
        m_panel->resize(1000, 1200);
        m_panel->show();
        if (readFirst)
            settle();
        return *m_panel;
    }

    // The page in the window's view, which opens what the page asks the window for (the
    // day's priorities sheet).
    CalendarPanel &openInWindow()
    {
        makeEngine();
        m_store.testServices.services.calendar = m_holder.get();
        m_store.view.setPage(Page::calendar);
        m_window = std::make_unique<ShownMainView>(m_store);
        m_page = qobject_cast<CalendarPanel *>(m_window->view.currentPage());
        EXPECT_TRUE(m_page);
        settle();
        return *m_page;
    }

    // The sheet on screen: the page's own, or the one the window opened for it.
    QDialog *shownSheet() const
    {
        for (QDialog *sheet : m_page->window()->findChildren<QDialog *>())
            if (sheet->isVisible())
                return sheet;
        return nullptr;
    }

    // The sheet on screen named `title`.
    QDialog *sheet(const QString &title) const
    {
        return findNamed<QDialog>(m_page->window(), title, Among::shown);
    }

    // The page's agenda; the full day's is in its sheet.
    AgendaView *agenda() const { return m_page->findChild<AgendaView *>(); }

    // "Manage calendars" at the page's foot; the empty agenda offers one of its own.
    ShapeButton *manageButton() const
    {
        for (ShapeButton *button : m_page->findChildren<ShapeButton *>())
            if (spokenName(button) == u"Manage calendars"_s && button->isVisibleTo(m_page)
                && !agenda()->isAncestorOf(button))
                return button;
        return nullptr;
    }
    ShapeButton *agendaManageButton() const
    {
        return findNamed<ShapeButton>(agenda(), u"Manage calendars"_s, Among::shown);
    }

    // Waits for the folder's reading and lets the engine and the page take in what it found,
    // until neither asks for more.
    void settle()
    {
        do {
            m_folder->settle();
            QCoreApplication::processEvents();
        } while (m_folder->reading());
    }

    void makeEngine()
    {
        VdirEventStore::Config config(m_clock, m_local);
        config.root = m_root;
        m_folder = std::make_unique<VdirEventStore>(config);
        m_holder = std::make_unique<CalendarEngineHolder>([this] {
            CalendarCompanion::Services services(*m_folder, m_clock, *m_defaults, m_local);
            return std::make_unique<CalendarCompanion>(std::move(services));
        });
        m_engine = &m_holder->engine();
    }

    template <typename T> QVariant setting(const Setting<T> &setting) const
    {
        return m_defaults->readRaw(setting);
    }

    // The first visible widget of `T` under `parent` whose `text` matches.
    template <typename T> static T *findIn(QWidget *parent, const std::function<bool(T *)> &match)
    {
        for (T *widget : parent->findChildren<T *>())
            if (widget->isVisibleTo(parent) && match(widget))
                return widget;
        return nullptr;
    }

    // Presses or toggles a control as assistive technology does.
    static void press(QWidget *control, const QString &action)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(action);
    }

    DayCellButton *cell(int day, bool inMonth = true)
    {
        for (DayCellButton *c : m_page->findChildren<DayCellButton *>())
            if (c->isVisible() && c->cell().number == day && c->cell().inMonth == inMonth)
                return c;
        return nullptr;
    }

    Calendar m_local = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    QTemporaryDir m_dir;
    QString m_root;
    std::unique_ptr<UserDefaults> m_defaults;
    TestStore m_store { "Europe/Berlin" };
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    FakeFrameTickers m_tickers { *m_clock };
    std::unique_ptr<VdirEventStore> m_folder;
    std::unique_ptr<CalendarEngineHolder> m_holder;
    CalendarCompanion *m_engine = nullptr;
    FakeBrowserOpener m_browser;
    ViewState m_ui;
    std::unique_ptr<CalendarPanel> m_panel;
    std::unique_ptr<ShownMainView> m_window;
    CalendarPanel *m_page = nullptr; // the one opened, alone or in the window
};

TEST_F(CalendarPage, HeadsUpsOffSaysSoAndNewEventStaysEnabled)
{
    CalendarPanel &page = open();
    EXPECT_TRUE(named(page, u"New event"_s)->isEnabled());
    EXPECT_TRUE(statusSays(page, u"Kelvo will remind you 5 minutes before timed events."_s));
    m_engine->setReminders(false);
    EXPECT_TRUE(
        statusSays(page, u"Meeting heads-ups are off. Turn them on in Manage calendars."_s));
    EXPECT_TRUE(named(page, u"New event"_s)->isEnabled());
    m_engine->disconnect();
    EXPECT_TRUE(statusSays(page, u"Connect calendar access to show your synced events."_s));
    EXPECT_FALSE(named(page, u"New event"_s)->isEnabled());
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
        DateText::longDate(*m_local.date(2026, 3, 12), m_local) + u", 1 event"_s);
    QTest::mouseClick(twelfth, Qt::LeftButton);
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 12));
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 3, 1));
    EXPECT_EQ(rows(agenda()).size(), 1);
    EXPECT_TRUE(says(&page, u"Tasks for this day"_s));
    EXPECT_FALSE(says(&page, u"Today’s tasks"_s));

    DayCellButton *april = cell(2, false); // a trailing day of April
    ASSERT_TRUE(april);
    QTest::mouseClick(april, Qt::LeftButton);
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 4, 1));
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 4, 2));

    m_engine->showMonth(*m_local.date(2026, 1, 15));
    QTest::mouseClick(named<QPushButton>(page, u"Previous month"_s), Qt::LeftButton);
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2025, 12, 1));
    EXPECT_EQ(page.selectedDay(), *m_local.date(2025, 12, 1));
    QTest::mouseClick(named<QPushButton>(page, u"Today"_s), Qt::LeftButton);
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 10));
    EXPECT_TRUE(says(&page, u"Today’s tasks"_s));
    EXPECT_FALSE(says(&page, u"Tasks for this day"_s));
}

TEST_F(CalendarPage, TheCheckButtonStampsAndClearsCompletion)
{
    DailyPriority task { QUuid::createUuid(), u"Book the train"_s, {}, m_store.clock->now(),
        std::nullopt, std::nullopt };
    m_store.edit([&](SavedState &state) { state.dailyPriorities = QList<DailyPriority> { task }; });
    CalendarPanel &page = openInWindow();
    auto find = [&](const QString &name) { return findNamed<QPushButton>(page, name); };
    QPushButton *complete = find(u"Complete Book the train"_s);
    ASSERT_TRUE(complete);
    QTest::mouseClick(complete, Qt::LeftButton);
    ASSERT_TRUE(m_store.data().dailyPriorities->first().completedAt);
    EXPECT_EQ(*m_store.data().dailyPriorities->first().completedAt, m_store.clock->now());
    QPushButton *undo = find(u"Mark incomplete Book the train"_s);
    ASSERT_TRUE(undo);
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_FALSE(m_store.data().dailyPriorities->first().completedAt);
    EXPECT_EQ(planButton(page)->text(), u"Add task"_s);

    QPushButton *edit = find(u"Edit Book the train"_s);
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    auto *editor = qobject_cast<DailyPriorityEditor *>(shownSheet());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->day(), page.selectedDay());
    EXPECT_EQ(editor->draft().tasks.first().title, u"Book the train"_s);
}

TEST_F(CalendarPage, ALongTaskTitleEndsInAnEllipsisInsideItsRow)
{
    const QString longTitle = u"Call the insurance about the windscreen claim and ask for the "
                              "reference number they promised last week 👩‍💻"_s;
    m_store.edit([&](SavedState &state) {
        state.dailyPriorities = QList<DailyPriority> { DailyPriority { QUuid::createUuid(),
            longTitle, {}, m_store.clock->now(), std::nullopt, std::nullopt } };
    });
    CalendarPanel &page = open();
    page.resize(640, 1200);
    QApplication::processEvents();
    ElidedLine *title
        = findIn<ElidedLine>(&page, [&](ElidedLine *l) { return l->text() == longTitle; });
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->shownText().endsWith(u'…'));
    EXPECT_TRUE(title->shownText().startsWith(u"Call the"_s));
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->shownText()), title->width());
    EXPECT_LE(title->mapTo(&page, QPoint(title->width(), 0)).x(), page.width());
    EXPECT_EQ(shownToolTip(title), longTitle);
}

// A task's title from the document, however long or turned, names its buttons as much as
// its row shows and following no override; its tooltip shows a few lines of it.
TEST_F(CalendarPage, ATaskTitleOfAnyLengthNamesItsButtonsAsItsRowShowsIt)
{
    const struct {
        QString title;
        QString shown;
    } cases[] = {
        { QString(1'000'000, u'W'), QString(1999, u'W') + u'…' },
        { u"\u202Egnp.exe\u202C"_s, u"gnp.exe"_s },
    };
    m_store.edit([&](SavedState &state) {
        QList<DailyPriority> tasks;
        for (const auto &c : cases)
            tasks.append({ QUuid::createUuid(), c.title, {}, m_store.clock->now(), std::nullopt,
                std::nullopt });
        state.dailyPriorities = tasks;
    });
    CalendarPanel &page = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.size());
        EXPECT_TRUE(findNamed<QPushButton>(page, u"Complete "_s + c.shown));
        EXPECT_TRUE(findNamed<QPushButton>(page, u"Edit "_s + c.shown));
        ElidedLine *title
            = findIn<ElidedLine>(&page, [&](ElidedLine *l) { return l->text() == c.title; });
        ASSERT_TRUE(title);
        EXPECT_EQ(title->accessibleName(), c.shown);
        EXPECT_EQ(shownToolTip(title), Ui::toolTipShown(c.shown));
    }
}

TEST_F(CalendarPage, ManageSheetSwitchesWriteTheirKeysAndTheStatusLineFollows)
{
    QDir().mkpath(m_root + u"/home"_s);
    write(u"home/displayname"_s, "Home");
    CalendarPanel &page = open();
    ASSERT_EQ(m_engine->calendars().size(), 2);
    QString homeId;
    for (const StoreCalendar &calendar : m_engine->calendars())
        if (calendar.title == u"Home"_s)
            homeId = calendar.id;

    QTest::mouseClick(manageButton(), Qt::LeftButton);
    QDialog *sheet = this->sheet(u"Manage calendars"_s);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->windowTitle(), u"Manage calendars"_s);
    auto reminders = [&] {
        return findIn<QAbstractButton>(sheet, [](QAbstractButton *control) {
            return control->accessibleName() == u"Remind me 5 minutes before events"_s;
        });
    };
    auto row = [&](const QString &title) {
        QCoreApplication::processEvents(); // rows rebuilt after a change show on the next turn
        return findIn<QCheckBox>(sheet, [&](QCheckBox *box) { return box->toolTip() == title; });
    };
    ASSERT_TRUE(reminders());
    EXPECT_TRUE(reminders()->isChecked());
    ASSERT_TRUE(row(u"Home"_s));
    EXPECT_TRUE(row(u"Home"_s)->isChecked());

    press(reminders(), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(setting(Settings::calendarReminders), QVariant(false));
    EXPECT_FALSE(m_engine->remindersEnabled());
    EXPECT_TRUE(
        statusSays(page, u"Meeting heads-ups are off. Turn them on in Manage calendars."_s));
    EXPECT_TRUE(named(page, u"New event"_s)->isEnabled());

    press(row(u"Home"_s), QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(setting(Settings::calendarSelected).toStringList().contains(homeId));
    EXPECT_FALSE(m_engine->selected().contains(homeId));
    ASSERT_TRUE(row(u"Home"_s));
    EXPECT_FALSE(row(u"Home"_s)->isChecked());
    EXPECT_TRUE(row(u"Work"_s)->isChecked());

    press(row(u"Home"_s), QAccessibleActionInterface::toggleAction());
    press(reminders(), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(setting(Settings::calendarSelected).toStringList().contains(homeId));
    EXPECT_EQ(setting(Settings::calendarReminders), QVariant(true));
    EXPECT_TRUE(statusSays(page, u"Kelvo will remind you 5 minutes before timed events."_s));
}

// Space on a calendar row toggles it and leaves the focus there: the row is updated in
// place, so a second Space toggles it back instead of reaching "Done".
TEST_F(CalendarPage, SpaceOnACalendarRowKeepsTheFocusOnIt)
{
    QDir().mkpath(m_root + u"/home"_s);
    write(u"home/displayname"_s, "Home");
    open();
    QTest::mouseClick(manageButton(), Qt::LeftButton);
    QDialog *sheet = this->sheet(u"Manage calendars"_s);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QCheckBox *home
        = findIn<QCheckBox>(sheet, [](QCheckBox *box) { return box->toolTip() == u"Home"_s; });
    ASSERT_TRUE(home);
    QApplication::setActiveWindow(sheet);
    home->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(home->hasFocus());
    for (const bool on : { false, true }) {
        QTest::keyClick(home, Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_EQ(home->isChecked(), on);
        EXPECT_EQ(m_engine->selected().size(), on ? 2 : 1);
        EXPECT_TRUE(home->hasFocus());
        EXPECT_TRUE(home->isVisible());
        EXPECT_TRUE(sheet->isVisible());
    }
}

TEST_F(CalendarPage, ASuccessfulConnectBringsTheManageSheetBack)
{
    m_defaults->write(Settings::calendarConnected, false);
    CalendarPanel &page = open();
    EXPECT_FALSE(named(page, u"New event"_s)->isEnabled());
    EXPECT_TRUE(says(agenda(), u"Your events will appear here."_s));
    ASSERT_TRUE(agendaManageButton());
    QTest::mouseClick(agendaManageButton(), Qt::LeftButton);
    QDialog *sheet = this->sheet(u"Manage calendars"_s);
    ASSERT_TRUE(sheet);
    QAbstractButton *connect = findIn<QAbstractButton>(
        sheet, [](QAbstractButton *b) { return b->text() == u"Connect calendars"_s; });
    QAbstractButton *done
        = findIn<QAbstractButton>(sheet, [](QAbstractButton *b) { return b->text() == u"Done"_s; });
    ASSERT_TRUE(connect && done);
    // The answer comes on a later turn: the sheet is closed before it arrives.
    QTest::mouseClick(connect, Qt::LeftButton);
    EXPECT_EQ(connect->text(), u"Connecting…"_s);
    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return this->sheet(u"Manage calendars"_s); }, 20000));
    EXPECT_TRUE(findIn<QAbstractButton>(this->sheet(u"Manage calendars"_s),
        [](QAbstractButton *b) { return b->text() == u"Disconnect"_s; }));
    EXPECT_TRUE(named(page, u"New event"_s)->isEnabled());
    EXPECT_EQ(setting(Settings::calendarConnected), QVariant(true));
    EXPECT_TRUE(says(agenda(), u"Your day is clear."_s));
    EXPECT_FALSE(agendaManageButton());
}

TEST_F(CalendarPage, BeforeConnectingTheManageSheetSaysWhichFolderIsReadAndWhatItHolds)
{
    m_defaults->write(Settings::calendarConnected, false);
    open();
    QTest::mouseClick(agendaManageButton(), Qt::LeftButton);
    QDialog *sheet = this->sheet(u"Manage calendars"_s);
    ASSERT_TRUE(sheet);
    const QString before = u"Kelvo reads your calendars from the folder "_s
        + QDir::cleanPath(m_root)
        + u". It holds 1 calendar. Choose “Connect calendars” above to use them."_s;
    EXPECT_TRUE(findIn<QLabel>(sheet, [&](QLabel *label) { return label->text() == before; }))
        << qPrintable(before);

    QAbstractButton *connect = findIn<QAbstractButton>(
        sheet, [](QAbstractButton *b) { return b->text() == u"Connect calendars"_s; });
    ASSERT_TRUE(connect);
    QTest::mouseClick(connect, Qt::LeftButton);
    // The row names the calendar and where it comes from, not the root's own ".calendars".
    QCheckBox *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QDialog *shown = this->sheet(u"Manage calendars"_s);
            row = shown ? findIn<QCheckBox>(
                      shown, [](QCheckBox *box) { return box->toolTip() == u"Work"_s; })
                        : nullptr;
            return row != nullptr;
        },
        3000));
    // The title in the body font, the source beside it in the caption font, secondary.
    EXPECT_EQ(row->text(), u"Work"_s);
    EXPECT_EQ(row->font().pointSizeF(), Theme::body().pointSizeF());
    ElidedLine *source = findIn<ElidedLine>(
        row->parentWidget(), [](ElidedLine *line) { return line->text() == u"Calendar folder"_s; });
    ASSERT_TRUE(source);
    EXPECT_EQ(source->font().pointSizeF(), Theme::caption().pointSizeF());
    EXPECT_EQ(source->palette().color(QPalette::WindowText), Theme::secondary());
}

TEST_F(CalendarPage, ASavedEventSelectsItsDayAndKeepsTheMonth)
{
    CalendarPanel &page = open();
    const struct {
        QDate day;
        bool inMonth;
    } cases[] = { { QDate(2026, 3, 20), true }, { QDate(2026, 4, 2), false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        QTest::mouseClick(named(page, u"New event"_s), Qt::LeftButton);
        auto *editor = qobject_cast<CalendarEventEditor *>(sheet(u"New event"_s));
        ASSERT_TRUE(editor);
        named<QDateTimeEdit>(*editor, u"Starts"_s)->setDateTime(QDateTime(c.day, QTime(9, 0)));
        QTest::keyClicks(named<QLineEdit>(*editor, u"Event name"_s), u"Offsite"_s);
        QTest::mouseClick(named(*editor, u"Save event"_s), Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
        settle();
        EXPECT_EQ(page.selectedDay(), *m_local.date(c.day.year(), c.day.month(), c.day.day()));
        EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 3, 1));
        ASSERT_EQ(rows(agenda()).size(), 1);
        EXPECT_TRUE(rows(agenda())[0]->accessibleName().startsWith(u"Offsite, "_s));
        DayCellButton *day = cell(c.day.day(), c.inMonth);
        ASSERT_TRUE(day);
        EXPECT_TRUE(day->accessibleName().endsWith(u", 1 event"_s));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CalendarPage, AgendaRowsCarryTheirCalendarAndPlaceInTheirTooltip)
{
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Review\r\nLOCATION:Room 4\r\n"
        "DTSTART:20260310T120000Z\r\nDTEND:20260310T130000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Lunch\r\n"
        "DTSTART:20260310T140000Z\r\nDTEND:20260310T150000Z\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    open();
    ASSERT_EQ(rows(agenda()).size(), 2);
    EXPECT_EQ(rows(agenda())[0]->toolTip(), u"Work · Room 4"_s);
    EXPECT_EQ(rows(agenda())[1]->toolTip(), u"Work"_s);
    EXPECT_TRUE(rows(agenda())[0]->accessibleName().startsWith(u"Review, "_s));
    DayCellButton *tenth = cell(10);
    ASSERT_TRUE(tenth);
    EXPECT_EQ(tenth->accessibleName(),
        DateText::longDate(*m_local.date(2026, 3, 10), m_local) + u", 2 events"_s);
}

// Counts the paints of one widget and everything inside it.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *root)
        : m_root(root)
    {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_root || m_root->isAncestorOf(static_cast<QWidget *>(watched)))) {
            ++paints;
        }
        return false;
    }

private:
    QWidget *m_root;
};

TEST_F(CalendarPage, OffScreenTheAgendaTimerStopsAndChangesWaitForTheReturn)
{
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Stand-up\r\nDTSTART:20260310T093000Z\r\n"
        "DTEND:20260310T094500Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    CalendarPanel &page = open();
    page.shown();
    ASSERT_EQ(rows(agenda()).size(), 1);
    AgendaRow *row = rows(agenda())[0];
    EXPECT_TRUE(says(row, u"LIVE NOW"_s));
    EXPECT_TRUE(page.agendaTimer()->isActive());
    EXPECT_EQ(page.agendaTimer()->remainingTime(), 15000);

    // Nothing changes: the ticks draw nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    flushPaints();
    {
        PaintCounter counter(&page);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m_tickers.step(), 1);
            flushPaints();
        }
        EXPECT_EQ(counter.paints, 0);
    }
    EXPECT_TRUE(says(row, u"LIVE NOW"_s));

    // The timer alone moves the row on as time passes: the store's clock moves first, and
    // the row follows at the next tick.
    m_store.setClock(m_clock->now() + 300); // 10:45: the stand-up is over
    EXPECT_TRUE(says(row, u"LIVE NOW"_s));
    m_tickers.advance(15);
    EXPECT_TRUE(says(row, u"FINISHED"_s));

    // Off screen: no tick, and a change of the engine is not drawn.
    page.hidden();
    EXPECT_FALSE(page.agendaTimer()->isActive());
    flushPaints(); // the last tick's
    {
        PaintCounter counter(&page);
        const int ticks = m_tickers.ticks();
        m_store.setClock(m_clock->now() + 3600);
        m_tickers.advance(3600);
        EXPECT_EQ(m_tickers.ticks(), ticks);
        m_engine->setReminders(false);
        flushPaints();
        EXPECT_EQ(counter.paints, 0);
    }
    EXPECT_TRUE(statusSays(page, u"Kelvo will remind you 5 minutes before timed events."_s));

    // Back on screen: one redraw catches up, and the timer runs again.
    page.shown();
    EXPECT_TRUE(page.agendaTimer()->isActive());
    EXPECT_TRUE(
        statusSays(page, u"Meeting heads-ups are off. Turn them on in Manage calendars."_s));
}

TEST_F(CalendarPage, LongTitlesAndNarrowWidthsNeverWidenThePage)
{
    const QByteArray title = QByteArray("Quarterly planning ").repeated(16).left(300);
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:"
            + title
            + "\r\nDTSTART:20260310T120000Z\r\nDTEND:20260310T130000Z\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:"
            + QByteArray("Supercalifragilisticexpialidocious").repeated(6)
            + "\r\nDTSTART:20260310T140000Z\r\nDTEND:20260310T150000Z\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n");
    CalendarPanel &page = open();
    const struct {
        int width;
        bool sideBySide;
    } cases[] = { { 1000, true }, { 788, true }, { 787, false }, { 360, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        page.resize(c.width, 1200);
        QCoreApplication::processEvents();
        EXPECT_EQ(page.sideBySide(), c.sideBySide);
        EXPECT_LE(page.minimumSizeHint().width(), c.width);
        ASSERT_EQ(rows(agenda()).size(), 2);
        for (QWidget *card :
            { page.findChild<MonthGrid *>()->parentWidget(), agenda()->parentWidget() })
            EXPECT_LE(card->geometry().right(), c.width - 1);
    }
}

// A calendar file is outside text: a title of any length, with no space to wrap at, shows
// its start on two lines that fit the row at every width, and a direction override in
// it is not followed; the row's name, and its tooltip and description of calendar and
// location, hold as much as a title shows and follow no override either.
TEST_F(CalendarPage, AnOutsideTitleOfAnyLengthShowsItsStartOnTwoLines)
{
    const struct {
        QByteArray summary;
        QString start;
        bool cut;
    } cases[] = {
        { QByteArray(10'000, 'W'), QString(20, u'W'), true },
        { QByteArray(1'000'000, 'W'), QString(20, u'W'), true },
        { QByteArray("Plan the week ").repeated(1000), u"Plan the week"_s, true },
        { u"\u202Egnp.exe\u202C"_s.toUtf8(), u"gnp.exe"_s, false },
    };
    QByteArray events;
    for (int i = 0; i < 4; ++i)
        events += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(i)
            + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + cases[i].summary + "\r\nLOCATION:"
            + cases[i].summary + "\r\nDTSTART:20260310T1" + QByteArray::number(2 + i)
            + "0000Z\r\nDTEND:20260310T1" + QByteArray::number(2 + i) + "3000Z\r\nEND:VEVENT\r\n";
    write(u"work/long.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + events + "END:VCALENDAR\r\n");
    write(u"work/displayname"_s, u"Team \u202Egnp.exe\u202C"_s.toUtf8());
    CalendarPanel &page = open();
    EXPECT_EQ(rows(agenda()).size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].summary.size());
        AgendaRow *row = rows(agenda()).at(i);
        const QString help = shownToolTip(row);
        EXPECT_TRUE(help.startsWith(u"Team gnp.exe · "_s + cases[i].start));
        EXPECT_EQ(help.endsWith(QChar(u'…')), cases[i].cut);
        EXPECT_LE(help.size(), 2000);
        EXPECT_EQ(row->accessibleDescription(), help);
        EXPECT_FALSE(row->accessibleName().contains(QChar(0x202E)));
    }
    QTest::mouseClick(named(page, u"View full day"_s), Qt::LeftButton);
    QDialog *fullDay = sheet(u"Your full day"_s);
    ASSERT_TRUE(fullDay);
    auto *full = fullDay->findChild<AgendaView *>();
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(rows(full).size(), 4);
    for (const int width : { 700, 420 }) {
        fullDay->resize(width, 900);
        QCoreApplication::processEvents();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << width << " " << cases[i].summary.size());
            AgendaRow *row = rows(full).at(i);
            QLabel *title = row->findChildren<QLabel *>().value(0);
            ASSERT_NE(title, nullptr);
            const QStringList lines = title->text().split(u'\n');
            ASSERT_LE(lines.size(), 2);
            EXPECT_TRUE(lines.first().startsWith(cases[i].start));
            EXPECT_EQ(lines.last().endsWith(QChar(u'…')), cases[i].cut);
            for (const QString &line : lines)
                EXPECT_LE(title->fontMetrics().horizontalAdvance(line), title->width());
            EXPECT_LE(row->geometry().right(), fullDay->width());
            EXPECT_TRUE(row->accessibleName().startsWith(cases[i].start));
            EXPECT_LT(row->accessibleName().size(), 2100);
        }
    }
}

TEST_F(CalendarPage, TheFullDaySheetListsEveryEventAndFollowsChanges)
{
    auto events = [](int first, int count) {
        QByteArray bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n";
        for (int hour = first; hour < first + count; ++hour)
            bytes += "BEGIN:VEVENT\r\nUID:e" + QByteArray::number(hour)
                + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Event\r\nDTSTART:20260310T"
                + QByteArray::number(hour) + "0000Z\r\nDTEND:20260310T" + QByteArray::number(hour)
                + "3000Z\r\nEND:VEVENT\r\n";
        return bytes + "END:VCALENDAR\r\n";
    };
    write(u"work/five.ics"_s, events(11, 5));
    CalendarPanel &page = open();
    EXPECT_EQ(rows(agenda()).size(), 3);
    EXPECT_TRUE(says(agenda(), u"5 events · 0 open tasks"_s));
    QTest::mouseClick(named(page, u"View full day"_s), Qt::LeftButton);
    QDialog *fullDay = sheet(u"Your full day"_s);
    ASSERT_TRUE(fullDay);
    auto *full = fullDay->findChild<AgendaView *>();
    ASSERT_TRUE(full);
    EXPECT_EQ(rows(full).size(), 5);
    EXPECT_FALSE(findNamed<ShapeButton>(full, u"View full day"_s));

    write(u"work/more.ics"_s, events(17, 1));
    m_engine->refresh(m_clock->now());
    settle();
    EXPECT_EQ(rows(full).size(), 6);
    EXPECT_TRUE(says(agenda(), u"6 events · 0 open tasks"_s));
}

// The agenda's line and the tasks' heading count the same open tasks, and the full day
// lists the tasks its line counts.
TEST_F(CalendarPage, TheCountsAgreeAndTheFullDayListsWhatItCounts)
{
    const Instant now = m_clock->now();
    QList<DailyPriority> tasks;
    for (const QString &title : { u"Book the train"_s, u"Call Mia"_s, u"Water the plants"_s })
        tasks.append({ QUuid::createUuid(), title, {}, now, std::nullopt, std::nullopt });
    tasks[2].completedAt = now;
    m_store.edit([&](SavedState &state) { state.dailyPriorities = tasks; });
    CalendarPanel &page = open();
    EXPECT_TRUE(says(agenda(), u"0 events · 2 open tasks"_s));
    EXPECT_TRUE(findIn<QLabel>(&page, [](QLabel *l) { return l->text() == u"2 open · 1 done"_s; }));
    QTest::mouseClick(named(page, u"View full day"_s), Qt::LeftButton);
    QDialog *fullDay = sheet(u"Your full day"_s);
    ASSERT_TRUE(fullDay);
    QStringList listed;
    for (QLabel *label : fullDay->findChildren<QLabel *>())
        if (label->text().startsWith(u"Any time · "_s))
            listed << label->text();
    EXPECT_EQ(listed, (QStringList { u"Any time · Book the train"_s, u"Any time · Call Mia"_s }));
}

// Tab goes through the page as it is seen: the task rows, rebuilt after the rest of the
// page, come before the page's foot (Refresh, Manage calendars) below them.
TEST_F(CalendarPage, TabFollowsTheScreen)
{
    QList<DailyPriority> tasks;
    for (const QString &title : { u"Book the train"_s, u"Call Mia"_s })
        tasks.append(
            { QUuid::createUuid(), title, {}, m_clock->now(), std::nullopt, std::nullopt });
    m_store.edit([&](SavedState &state) { state.dailyPriorities = tasks; });
    CalendarPanel &page = open();
    QApplication::setActiveWindow(&page);
    const QList<QWidget *> walked
        = tabWalk(named(page, u"New event"_s), [&](QWidget *w) { return page.isAncestorOf(w); });
    ASSERT_FALSE(walked.isEmpty());
    const QString against = againstReadingOrder(walked, &page);
    EXPECT_TRUE(against.isEmpty()) << against.toStdString();
    EXPECT_TRUE(std::any_of(walked.begin(), walked.end(),
        [](QWidget *w) { return w->accessibleName() == u"Complete Call Mia"_s; }));
}

TEST_F(CalendarPage, ThePrioritiesEditorSaysTodayOnlyForToday)
{
    CalendarPanel &page = openInWindow();
    auto heading = [&](DayCellButton *day) -> QString {
        QTest::mouseClick(day, Qt::LeftButton);
        QTest::mouseClick(planButton(page), Qt::LeftButton);
        auto *editor = qobject_cast<DailyPriorityEditor *>(shownSheet());
        if (!editor)
            return {};
        const QLabel *label = findIn<QLabel>(
            editor, [](QLabel *l) { return l->text().startsWith(u"Your top 3 for"_s); });
        const QString text = label ? label->text() : QString();
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return text;
    };
    EXPECT_EQ(heading(cell(12)), u"Your top 3 for this day"_s);
    EXPECT_EQ(heading(cell(9)), u"Your top 3 for this day"_s);
    EXPECT_EQ(heading(cell(10)), u"Your top 3 for today"_s);
}

// The darkest grey level inside `area` of what `widget` draws.
static int darkest(QWidget *widget, QRect area)
{
    const QImage image = widget->grab(area).toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST_F(CalendarPage, AFinishedRowFadesAsAWholeTextIncluded)
{
    // At 10:40: the 09:00 meeting is over, the 11:00 one still to come.
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Early\r\nDTSTART:20260310T080000Z\r\n"
        "DTEND:20260310T090000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Later\r\nDTSTART:20260310T100000Z\r\n"
        "DTEND:20260310T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    CalendarPanel &page = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_EQ(rows(agenda()).size(), 2);
    AgendaRow *later = rows(agenda())[0];
    AgendaRow *early = rows(agenda())[1];
    ASSERT_TRUE(says(early, u"FINISHED"_s));
    // The title's line, right of the dot, as the agenda draws it.
    auto titleInk = [&](AgendaRow *row) {
        const QRect title(row->x() + 45, row->y() + 14, row->width() - 70, 20);
        return darkest(agenda(), title);
    };
    const int full = titleInk(later);
    const int faded = titleInk(early);
    EXPECT_LT(full, 80);
    // Ink at 0.45 over the light card stays far lighter than the full-strength title.
    EXPECT_GT(faded, full + 60);
}

// A calendar's light colour (the desktop's "Personal" blue-grey) still gives a tag that
// reads on its row: its text at 4.5:1 or more, as drawn.
TEST_F(CalendarPage, ATagInALightCalendarColourStaysReadable)
{
    write(u"work/color"_s, "#becedd");
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:b\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Later\r\nDTSTART:20260310T100000Z\r\n"
        "DTEND:20260310T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    CalendarPanel &page = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QLabel *tag = findNamed<QLabel>(page, u"UPCOMING"_s, Among::shown);
    ASSERT_TRUE(tag);
    const QImage image = page.grab().toImage();
    const QPoint origin = tag->mapTo(&page, QPoint());
    // The row's own ground just left of the tag, and the tag's darkest pixel.
    const QColor ground = image.pixelColor(origin + QPoint(-2, tag->height() / 2));
    QColor ink = ground;
    for (int y = 0; y < tag->height(); ++y)
        for (int x = 0; x < tag->width(); ++x)
            if (qGray(image.pixel(origin + QPoint(x, y))) < qGray(ink.rgb()))
                ink = image.pixelColor(origin + QPoint(x, y));
    EXPECT_GE(Theme::contrast(ink, ground), 4.5);
    // Still the calendar's hue, not a grey.
    EXPECT_NEAR(ink.hue(), QColor(u"#becedd"_s).hue(), 15);
}

TEST_F(CalendarPage, AChangeOfZoneMovesDaysAndTimesWithTheStore)
{
    // 23:30 UTC on the 12th: the 13th in Berlin, still the 12th in New York.
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Late call\r\nDTSTART:20260312T233000Z\r\n"
        "DTEND:20260313T000000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const Instant call = utcInstant("2026-03-12T23:30:00");
    // Planned for the 12th in New York: in Berlin it lies on the 13th.
    DailyPriority task { QUuid::createUuid(), u"Send the notes"_s, {}, call, std::nullopt,
        std::nullopt };
    m_store.edit([&](SavedState &state) { state.dailyPriorities = QList<DailyPriority> { task }; });
    CalendarPanel &page = open();
    QTest::mouseClick(cell(12), Qt::LeftButton);
    EXPECT_TRUE(rows(agenda()).isEmpty());
    EXPECT_TRUE(says(agenda(), u"0 events · 0 open tasks"_s));

    m_store.travelTo("America/New_York");
    settle(); // the days of the zone are read anew
    const Calendar newYork = *Calendar::forTimeZone(u"America/New_York"_s);
    EXPECT_EQ(m_engine->calendar().timeZoneId(), u"America/New_York"_s);
    EXPECT_EQ(page.selectedDay(), *newYork.date(2026, 3, 12));
    EXPECT_EQ(m_engine->displayedMonth(), *newYork.date(2026, 3, 1));
    ASSERT_EQ(rows(agenda()).size(), 1);
    EXPECT_TRUE(rows(agenda())[0]->accessibleName().contains(DateText::shortTime(call, newYork)));
    EXPECT_TRUE(says(agenda(), u"1 event · 1 open task"_s));
    EXPECT_TRUE(cell(12)->accessibleName().endsWith(u", 1 event"_s));
    QCoreApplication::processEvents(); // rebuilt rows show on the next turn
    EXPECT_TRUE(
        findIn<ElidedLine>(&page, [](ElidedLine *l) { return l->text() == u"Send the notes"_s; }));
}

TEST_F(CalendarPage, DayCellsAreButtonsAndOnlyTheChosenOneIsSelected)
{
    CalendarPanel &page = open();
    auto state = [](DayCellButton *day) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(day);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        const QAccessible::State s = accessible->state();
        EXPECT_FALSE(s.checkable);
        EXPECT_FALSE(s.checked);
        return bool(s.selected);
    };
    EXPECT_TRUE(state(cell(10)));
    EXPECT_FALSE(state(cell(12)));
    press(cell(12), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 12));
    EXPECT_TRUE(state(cell(12)));
    EXPECT_FALSE(state(cell(10)));
    // A second press keeps the day chosen.
    QTest::mouseClick(cell(12), Qt::LeftButton);
    EXPECT_TRUE(state(cell(12)));
}

// An arrow from one day to the next shows where the keyboard is, on the chosen (filled)
// day as on any other: a ring inside the cell's edge.
TEST_F(CalendarPage, ArrowsShowWhichDayHasTheFocus)
{
    open();
    QApplication::setActiveWindow(m_panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_panel.get()));
    // Pixels a few px inside the middle of the top edge, where a ring lies and no number.
    const auto edge = [](DayCellButton *day) {
        const QImage image = day->grab().toImage();
        QList<QRgb> pixels;
        for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x)
            pixels << image.pixel(x, 2);
        return pixels;
    };
    for (const int day : { 10, 11 }) { // the chosen day, then an ordinary one
        DayCellButton *before = cell(day - 1);
        DayCellButton *target = cell(day);
        ASSERT_TRUE(before && target);
        const QList<QRgb> unfocused = edge(target);
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Right);
        ASSERT_TRUE(target->hasFocus()) << day;
        EXPECT_TRUE(edge(target) != unfocused) << day;
    }
}

// The month is one Tab stop; the arrows, Page Up and Down and Home and End move inside it
// without choosing, and Return or Space chooses.
TEST_F(CalendarPage, TheMonthIsOneTabStopWalkedByTheArrows)
{
    CalendarPanel &page = open();
    QApplication::setActiveWindow(m_panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_panel.get()));
    const auto focusedDay = [&]() -> QDate {
        auto *day = qobject_cast<DayCellButton *>(QApplication::focusWidget());
        if (!day)
            return {};
        const std::optional<Calendar::Components> c = m_local.components(day->cell().day);
        return QDate(c->year, c->month, c->day);
    };
    // Tab from the month's last button reaches the chosen day, and the next Tab leaves.
    named<QPushButton>(page, u"Next month"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(named<QPushButton>(page, u"Next month"_s), Qt::Key_Tab);
    EXPECT_EQ(focusedDay(), QDate(2026, 3, 10));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(qobject_cast<DayCellButton *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusedDay(), QDate(2026, 3, 10));

    const struct {
        Qt::Key key;
        QDate lands;
    } walk[] = {
        { Qt::Key_Down, QDate(2026, 3, 17) },
        { Qt::Key_Right, QDate(2026, 3, 18) },
        { Qt::Key_Up, QDate(2026, 3, 11) },
        { Qt::Key_Left, QDate(2026, 3, 10) },
        { Qt::Key_Home, QDate(2026, 3, 8) }, // Sunday starts the week here
        { Qt::Key_End, QDate(2026, 3, 14) },
        { Qt::Key_PageDown, QDate(2026, 4, 14) },
        { Qt::Key_Down, QDate(2026, 4, 21) },
        { Qt::Key_PageUp, QDate(2026, 3, 21) },
    };
    for (const auto &step : walk) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(focusedDay(), step.lands) << step.key;
        EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 10)) << step.key; // not chosen
    }
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 3, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 21));
    EXPECT_EQ(focusedDay(), QDate(2026, 3, 21));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(focusedDay(), QDate(2026, 3, 20));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 20));
    EXPECT_EQ(focusedDay(), QDate(2026, 3, 20));
    // Walking past the month's end brings the next month along.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(focusedDay(), QDate(2026, 5, 20));
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 5, 1));
    EXPECT_EQ(page.selectedDay(), *m_local.date(2026, 3, 20));
}

TEST_F(CalendarPage, TheMonthTitleIsInTheLocalesOwnForm)
{
    const QLocale before;
    QLocale::setDefault(QLocale(u"ja_JP"_s));
    CalendarPanel &page = open();
    QLocale::setDefault(before);
    EXPECT_TRUE(says(&page, u"2026年3月"_s));
}

TEST_F(CalendarPage, ActionButtonsWearTheAccentLookAndTheArrowIsASymbol)
{
    CalendarPanel &page = open();
    auto *newEvent = qobject_cast<ShapeButton *>(named(page, u"New event"_s));
    ASSERT_TRUE(newEvent);
    EXPECT_EQ(newEvent->text(), u"New event"_s);
    EXPECT_EQ(newEvent->symbol(), u"plus"_s);
    EXPECT_EQ(newEvent->look().foreground, Theme::accent());
    EXPECT_EQ(newEvent->look().fill, Theme::withAlpha(Theme::accent(), 0.07));
    EXPECT_EQ(newEvent->look().stroke, Theme::withAlpha(Theme::accent(), 0.15));
    EXPECT_EQ(newEvent->look().radius, 15);

    auto *plan = qobject_cast<ShapeButton *>(planButton(page));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->text(), u"Add task"_s);
    EXPECT_EQ(plan->look().foreground, Theme::accent());

    auto *fullDay = qobject_cast<ShapeButton *>(named(page, u"View full day"_s));
    ASSERT_TRUE(fullDay);
    EXPECT_EQ(fullDay->text(), u"View full day"_s);
    QTest::mouseClick(fullDay, Qt::LeftButton);
    EXPECT_TRUE(sheet(u"Your full day"_s));
}

// Each sheet the page opens wears the kit's frame and buttons, as every other sheet does:
// none of them is a bare dialog with stock push buttons.
TEST_F(CalendarPage, EverySheetIsBuiltFromTheKit)
{
    CalendarPanel &page = openInWindow();
    auto planThisDay = [&]() -> QAbstractButton * {
        return findIn<QAbstractButton>(
            &page, [](QAbstractButton *b) { return b->text() == u"Plan this day"_s; });
    };
    ASSERT_TRUE(planThisDay());
    EXPECT_TRUE(qobject_cast<ShapeButton *>(planThisDay()));
    struct Case {
        const char *name;
        std::function<QAbstractButton *()> opener;
        QString title;
    };
    const Case cases[] = {
        { "new event", [&] { return named(page, u"New event"_s); }, u"New event"_s },
        { "manage", [&] { return manageButton(); }, u"Manage calendars"_s },
        { "plan this day", planThisDay, u"Your top 3"_s },
    };
    for (const Case &c : cases) {
        QAbstractButton *opener = c.opener();
        ASSERT_TRUE(opener) << c.name;
        QTest::mouseClick(opener, Qt::LeftButton);
        QPointer<QDialog> sheet = shownSheet();
        ASSERT_TRUE(sheet) << c.name;
        EXPECT_EQ(sheet->windowTitle(), c.title) << c.name;
        EXPECT_TRUE(qobject_cast<Sheet *>(sheet.data())) << c.name;
        const QList<QPushButton *> stock = sheet->findChildren<QPushButton *>();
        EXPECT_TRUE(std::none_of(stock.begin(), stock.end(), [&](QPushButton *b) {
            return b->isVisibleTo(sheet);
        })) << c.name;
        sheet->close();
        sheet->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Files the folder could not read are counted on the page and under their calendar, and
// named on request from the keyboard; a Latin-1 file reads as such.
TEST_F(CalendarPage, TheManageSheetSaysWhichFilesWereSkippedAndWhy)
{
    write(u"work/lunch.ics"_s,
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:lunch\r\nSUMMARY:Caf\xe9 M\xfcller\r\n"
        "DTSTART:20260310T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    write(u"work/broken.ics"_s, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:2026");
    write(u"work/empty.ics"_s, "");
    CalendarPanel &page = open();
    ASSERT_EQ(m_engine->events().size(), 1);
    EXPECT_EQ(m_engine->events().first().title, u"Café Müller"_s);
    // The page itself says so, and where to look.
    EXPECT_TRUE(
        says(&page, u"2 files skipped: 1 malformed, 1 empty. Manage calendars names them."_s));

    QTest::mouseClick(manageButton(), Qt::LeftButton);
    QDialog *sheet = this->sheet(u"Manage calendars"_s);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QLabel *summary
        = findIn<QLabel>(sheet, [](QLabel *label) { return label->text().contains(u"skipped"_s); });
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), u"2 files skipped: 1 malformed, 1 empty."_s);
    EXPECT_FALSE(findIn<QLabel>(
        sheet, [](QLabel *label) { return label->text().contains(u"broken.ics"_s); }));

    // Tab from the calendar's row reaches "Show files"; Space opens the list.
    QCheckBox *work
        = findIn<QCheckBox>(sheet, [](QCheckBox *box) { return box->toolTip() == u"Work"_s; });
    ASSERT_TRUE(work);
    QApplication::setActiveWindow(sheet);
    work->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *show = qobject_cast<QPushButton *>(QApplication::focusWidget());
    ASSERT_TRUE(show);
    EXPECT_EQ(show->text(), u"Show files"_s);
    QTest::keyClick(show, Qt::Key_Space);
    QLabel *list = findIn<QLabel>(
        sheet, [](QLabel *label) { return label->text().contains(u"broken.ics"_s); });
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text(), u"broken.ics: malformed\nempty.ics: empty"_s);
    EXPECT_EQ(show->text(), u"Hide files"_s);
    QTest::keyClick(show, Qt::Key_Space);
    EXPECT_FALSE(list->isVisibleTo(sheet));
}

// Opening the page and moving a month never wait for the folder: the page shows what has
// been read so far and fills in once the reading is done.
TEST_F(CalendarPage, ThePageShowsWhatIsReadAndFillsInOnceTheFolderIsRead)
{
    write(u"work/a.ics"_s,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Dentist\r\nDTSTART:20260312T080000Z\r\n"
        "DTEND:20260312T090000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Check-up\r\nDTSTART:20260414T080000Z\r\n"
        "DTEND:20260414T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    CalendarPanel &page = open(false);
    auto events = [&](int day) {
        DayCellButton *shown = cell(day);
        return shown ? shown->accessibleName().section(u", "_s, -1) : QString();
    };
    EXPECT_EQ(events(12), u"0 events"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events(12) == u"1 event"_s; }, 5000));

    QTest::mouseClick(named<QPushButton>(page, u"Next month"_s), Qt::LeftButton);
    EXPECT_EQ(m_engine->displayedMonth(), *m_local.date(2026, 4, 1));
    EXPECT_EQ(events(14), u"0 events"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events(14) == u"1 event"_s; }, 5000));

    // A month read before shows at once.
    QTest::mouseClick(named<QPushButton>(page, u"Previous month"_s), Qt::LeftButton);
    EXPECT_EQ(events(12), u"1 event"_s);
}

// Connecting disables the button while the folder is read: the keyboard focus waits for
// it instead of moving on to the heads-up switch, where the next Return would turn the
// heads-ups off.
TEST_F(CalendarPage, TheFocusStaysOnConnectWhileItWorks)
{
    m_defaults->write(Settings::calendarConnected, false);
    open();
    QTest::mouseClick(agendaManageButton(), Qt::LeftButton);
    QDialog *sheet = this->sheet(u"Manage calendars"_s);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QApplication::setActiveWindow(sheet);
    QAbstractButton *connect = findIn<QAbstractButton>(
        sheet, [](QAbstractButton *b) { return b->text() == u"Connect calendars"_s; });
    ASSERT_TRUE(connect);
    connect->setFocus(Qt::TabFocusReason);
    QTest::keyClick(connect, Qt::Key_Space);
    EXPECT_EQ(connect->text(), u"Connecting…"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return connect->text() == u"Disconnect"_s; }, 20000));
    ASSERT_TRUE(sheet->isVisible());

    QWidget *focused = QApplication::focusWidget();
    EXPECT_EQ(focused, connect);
    QTest::keyClick(focused ? focused : sheet, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_engine->remindersEnabled());
    EXPECT_NE(setting(Settings::calendarReminders), QVariant(false));
}

// A chosen calendar whose folder is renamed is said missing, by name, on the page and in
// Manage calendars, until the user chooses again; one that comes back under its old name
// is read again.
TEST_F(CalendarPage, AChosenCalendarThatDisappearsIsSaidUntilChosenAgain)
{
    write(u"work/review.ics"_s,
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Design review\r\n"
        "DTSTART:20260310T110000Z\r\nDTEND:20260310T113000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    CalendarPanel &page = open();
    ASSERT_EQ(rows(agenda()).size(), 1);
    const QString onPage
        = u"The calendar “Work” you chose is no longer there. Choose again in Manage calendars."_s;
    auto renameTo = [&](const QString &from, const QString &to) {
        ASSERT_TRUE(QDir(m_root).rename(from, to));
        QTest::mouseClick(named<ShapeButton>(page, u"Refresh"_s), Qt::LeftButton);
        settle();
    };

    renameTo(u"work"_s, u"work-old"_s);
    EXPECT_TRUE(says(&page, onPage));
    EXPECT_TRUE(rows(agenda()).isEmpty());

    // Back under its old name, it is chosen as before.
    renameTo(u"work-old"_s, u"work"_s);
    EXPECT_FALSE(says(&page, onPage));
    EXPECT_EQ(rows(agenda()).size(), 1);

    renameTo(u"work"_s, u"archive"_s);
    EXPECT_TRUE(says(&page, onPage));
    QTest::mouseClick(manageButton(), Qt::LeftButton);
    QDialog *sheet = this->sheet(u"Manage calendars"_s);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const QString inSheet
        = u"The calendar “Work” you chose is no longer there. Choose again below."_s;
    EXPECT_TRUE(findNamed<QLabel>(sheet, inSheet, Among::shown));
    // The folder under its new name is a calendar nobody chose yet: choosing it is the answer.
    QCheckBox *renamed
        = findIn<QCheckBox>(sheet, [](QCheckBox *box) { return box->toolTip() == u"Work"_s; });
    ASSERT_TRUE(renamed);
    EXPECT_FALSE(renamed->isChecked());
    QTest::mouseClick(renamed, Qt::LeftButton);
    settle();
    EXPECT_TRUE(renamed->isChecked());
    EXPECT_FALSE(findNamed<QLabel>(sheet, inSheet, Among::shown));
    sheet->close();
    EXPECT_FALSE(says(&page, onPage));
    EXPECT_EQ(rows(agenda()).size(), 1);
}

// A chosen calendar whose folder was renamed while Kelvo was closed is named at the next
// start; back under its old name, it is read again.
TEST_F(CalendarPage, AChosenCalendarGoneWhileClosedIsSaidAtTheNextStart)
{
    write(u"work/review.ics"_s,
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Design review\r\n"
        "DTSTART:20260310T110000Z\r\nDTEND:20260310T113000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    open();
    ASSERT_EQ(rows(agenda()).size(), 1);
    // Quit: the page, the engine, the store and the settings file's reader go.
    m_panel.reset();
    m_holder.reset();
    m_folder.reset();
    m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
    ASSERT_TRUE(QDir(m_root).rename(u"work"_s, u"archive"_s));

    CalendarPanel &page = open();
    const QString onPage
        = u"The calendar “Work” you chose is no longer there. Choose again in Manage calendars."_s;
    EXPECT_TRUE(says(&page, onPage));
    EXPECT_TRUE(rows(agenda()).isEmpty());

    ASSERT_TRUE(QDir(m_root).rename(u"archive"_s, u"work"_s));
    QTest::mouseClick(named<ShapeButton>(page, u"Refresh"_s), Qt::LeftButton);
    settle();
    EXPECT_FALSE(says(&page, onPage));
    EXPECT_EQ(rows(agenda()).size(), 1);
}

// Events written in a zone named only by its offset from UTC keep that offset all year: the
// page says so where the user's clock has another offset at their time, and only there.
TEST_F(CalendarPage, EventsAtAFixedOffsetOtherThanTheUsersAreSaid)
{
    write(u"work/exchange.ics"_s,
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\n"
        "DTSTART;TZID=UTC+01:20260310T150000\r\nDTEND;TZID=UTC+01:20260310T153000\r\n"
        "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:planning\r\nSUMMARY:Planning\r\n"
        "DTSTART;TZID=UTC+01:20260414T150000\r\nDTEND;TZID=UTC+01:20260414T160000\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n");
    CalendarPanel &page = open();
    const QString notice = u"Some events in “Work” name a fixed offset (UTC+01:00) instead of "
                           u"a time zone; their times follow that offset, not daylight saving."_s;
    const auto anyNotice = [&] {
        return findIn<QLabel>(
            &page, [](QLabel *label) { return label->text().contains(u"fixed offset"_s); });
    };
    // Berlin in winter keeps the same offset.
    ASSERT_EQ(rows(agenda()).size(), 1);
    EXPECT_FALSE(anyNotice());

    m_store.travelTo("America/New_York");
    settle();
    EXPECT_TRUE(says(&page, notice));
    ASSERT_EQ(rows(agenda()).size(), 1);
    EXPECT_TRUE(rows(agenda())[0]->accessibleName().contains(
        DateText::shortTime(utcInstant("2026-03-10T14:00:00"), zone(u"America/New_York"_s))));

    m_store.travelTo("Europe/Berlin");
    settle();
    EXPECT_FALSE(anyNotice());
    // April is summer time in Berlin: the April meeting keeps UTC+01:00 all the same.
    QTest::mouseClick(named<QPushButton>(page, u"Next month"_s), Qt::LeftButton);
    settle();
    EXPECT_TRUE(says(&page, notice));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "calendar/calendar_event_editor.h"
#include "calendar/core/calendar_companion.h"
#include "named_control.h"
#include "platform/clock.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_clock.h"
#include "support/fake_event_store.h"
#include "support/find_named.h"
#include "support/time_typing.h"
#include "ui/input/accessible_controls.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/time_field.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Each helper finds one editor control of the given type by its name through named<T>, so a
// renamed or retyped control makes the tests that use these helpers fail.
QLineEdit *titleField(const QWidget &editor)
{
    return named<QLineEdit>(editor, u"Event name"_s);
}
QComboBox *calendarPicker(const QWidget &editor)
{
    return named<QComboBox>(editor, u"Calendar"_s);
}
QAbstractButton *allDaySwitch(const QWidget &editor)
{
    return named<QAbstractButton>(editor, u"All-day event"_s);
}
QDateTimeEdit *startField(const QWidget &editor)
{
    return named<QDateTimeEdit>(editor, u"Starts"_s);
}
QDateTimeEdit *endField(const QWidget &editor)
{
    return named<QDateTimeEdit>(editor, u"Ends"_s);
}
ShapeButton *saveButton(const QWidget &editor)
{
    return named<ShapeButton>(editor, u"Save event"_s);
}

} // namespace

// The editor over the real engine and a calendar folder in a temporary directory.
class EventEditor : public testing::Test
{
protected:
    // Builds a calendar folder named "work" whose displayname file holds "Work", the text the
    // picker later shows as "Work · Calendar folder", and marks calendars as connected in the
    // defaults.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.filePath(u"calendars"_s);
        QDir().mkpath(m_root + u"/work"_s);
        QFile name(m_root + u"/work/displayname"_s);
        ASSERT_TRUE(name.open(QIODevice::WriteOnly));
        name.write("Work");
        name.close();
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
        m_defaults->write(Settings::calendarConnected, true);
        m_clock->set(*m_local.date(2026, 3, 10, 10, 7));
        VdirEventStore::Config config(m_clock, m_local);
        config.root = m_root;
        m_store = std::make_unique<VdirEventStore>(config);
        CalendarCompanion::Services services(*m_store, m_clock, *m_defaults, m_local);
        m_engine = std::make_unique<CalendarCompanion>(std::move(services));
        settle();
    }

    // Waits for the folder's reading and lets the engine take in what it found, until it
    // asks for no more.
    void settle()
    {
        // The do-while settles the store and processes posted events at least once, even when no
        // reading is under way.
        do {
            m_store->settle();
            QCoreApplication::processEvents();
        } while (m_store->reading());
    }

    CalendarEventEditor &open(Instant day)
    {
        // The cancel callback counts into m_cancels and the save callback records each saved start
        // in m_saved. Assigning a new editor destroys the one opened before, so tests that loop
        // can open one per case.
        m_editor = std::make_unique<CalendarEventEditor>(
            *m_engine, day, m_clock->now(), [this] { ++m_cancels; },
            [this](Instant start) { m_saved.append(start); });
        // The editor is shown so that clicks, key presses and visibility checks act on a real
        // window.
        m_editor->show();
        return *m_editor;
    }

    Calendar m_local = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    QTemporaryDir m_dir;
    QString m_root;
    // Shared by the store config and the engine services, so setting it in SetUp moves the time
    // for both.
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<VdirEventStore> m_store;
    std::unique_ptr<CalendarCompanion> m_engine;
    std::unique_ptr<CalendarEventEditor> m_editor;
    int m_cancels = 0;
    QList<Instant> m_saved;
};

TEST_F(EventEditor, ProposesAndSavesIntoTheFolderAfterAFailedTry)
{
    CalendarEventEditor &editor = open(*m_local.date(2026, 3, 10));
    EXPECT_EQ(editor.draft().start(), *m_local.date(2026, 3, 10, 10, 30));
    EXPECT_EQ(startField(editor)->dateTime().time(), QTime(10, 30));
    EXPECT_EQ(endField(editor)->dateTime().time(), QTime(11, 30));
    EXPECT_EQ(calendarPicker(editor)->currentText(), u"Work · Calendar folder"_s);
    EXPECT_FALSE(saveButton(editor)->isEnabled());

    // Spaces alone do not count as a title, so Save stays disabled, and Return on the field saves
    // nothing.
    QTest::keyClicks(titleField(editor), u"   "_s);
    EXPECT_FALSE(saveButton(editor)->isEnabled());
    QTest::keyClick(titleField(editor), Qt::Key_Return); // disabled: nothing happens
    EXPECT_TRUE(m_saved.isEmpty());
    QTest::keyClicks(titleField(editor), u"Review"_s);
    ASSERT_TRUE(saveButton(editor)->isEnabled());

    // An end equal to the start keeps Save enabled, but the engine refuses the save. The refusal
    // shows as a label and leaves m_saved empty.
    endField(editor)->setDateTime(startField(editor)->dateTime());
    QTest::mouseClick(saveButton(editor), Qt::LeftButton);
    EXPECT_TRUE(m_saved.isEmpty());
    const QString failure = u"Couldn’t save your event: The event must end after it starts."_s;
    EXPECT_TRUE(findNamed<QLabel>(&editor, failure, Among::shown));

    // 1800 seconds gives a 30-minute event, which the engine accepts; a successful save also hides
    // the earlier failure label.
    endField(editor)->setDateTime(startField(editor)->dateTime().addSecs(1800));
    QTest::keyClick(titleField(editor), Qt::Key_Return);
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved[0], *m_local.date(2026, 3, 10, 10, 30));
    EXPECT_FALSE(findNamed<QLabel>(&editor, failure, Among::shown));
    const QStringList files = QDir(m_root + u"/work"_s).entryList({ u"*.ics"_s });
    ASSERT_EQ(files.size(), 1);
    QFile file(m_root + u"/work/"_s + files[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("SUMMARY:Review")); // the engine trims
    // 10:30 in Berlin on 10 March is UTC+1, so the file holds 09:30Z.
    EXPECT_TRUE(bytes.contains("DTSTART:20260310T093000Z"));
    // The engine reads the newly written file back before it lists one event.
    settle();
    ASSERT_EQ(m_engine->events().size(), 1);
}

TEST_F(EventEditor, AllDaySwitchAndEscape)
{
    CalendarEventEditor &editor = open(*m_local.date(2026, 3, 12));
    EXPECT_EQ(startField(editor)->dateTime(), QDateTime(QDate(2026, 3, 12), QTime(9, 0)));
    QTest::mouseClick(
        allDaySwitch(editor), Qt::LeftButton, {}, QPoint(8, allDaySwitch(editor)->height() / 2));
    EXPECT_TRUE(editor.draft().allDay());
    // While all-day is on, the draft's end equals its start.
    EXPECT_EQ(editor.draft().end(), editor.draft().start());
    QTest::mouseClick(
        allDaySwitch(editor), Qt::LeftButton, {}, QPoint(8, allDaySwitch(editor)->height() / 2));
    // Turning all-day off restores a one-hour event: the end is 3600 seconds after the start.
    EXPECT_EQ(editor.draft().end(), editor.draft().start() + 3600);
    startField(editor)->setDateTime(QDateTime(QDate(2026, 3, 12), QTime(12, 0)));
    // Moving the start to 12:00 carries the end to 13:00, which keeps the one-hour length.
    EXPECT_EQ(endField(editor)->dateTime(), QDateTime(QDate(2026, 3, 12), QTime(13, 0)));
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_EQ(m_cancels, 1);
    EXPECT_TRUE(editor.isVisible()); // never closes itself
}

TEST_F(EventEditor, ThePickerFollowsTheCalendarsThatComeAndGo)
{
    CalendarEventEditor &editor = open(*m_local.date(2026, 3, 10));
    QTest::keyClicks(titleField(editor), u"Review"_s);
    ASSERT_EQ(calendarPicker(editor)->count(), 1);

    QDir().mkpath(m_root + u"/home"_s);
    QFile name(m_root + u"/home/displayname"_s);
    ASSERT_TRUE(name.open(QIODevice::WriteOnly));
    name.write("Home");
    name.close();
    // Refresh followed by settle lets the engine and the picker see the new "home" folder.
    m_engine->refresh(m_clock->now());
    settle();
    ASSERT_EQ(calendarPicker(editor)->count(), 2);
    // The new calendar comes first in the list, but the selection stays on Work, so the typed
    // title can still be saved.
    EXPECT_EQ(calendarPicker(editor)->itemText(0), u"Home · Calendar folder"_s);
    EXPECT_EQ(calendarPicker(editor)->currentText(), u"Work · Calendar folder"_s);
    EXPECT_TRUE(saveButton(editor)->isEnabled());

    // The chosen calendar goes: nothing is chosen and nothing can be saved into it.
    ASSERT_TRUE(QDir(m_root + u"/work"_s).removeRecursively());
    m_engine->refresh(m_clock->now());
    settle();
    ASSERT_EQ(calendarPicker(editor)->count(), 1);
    // Once the chosen folder is removed, the picker selects nothing (index -1) rather than jumping
    // to the remaining calendar.
    EXPECT_EQ(calendarPicker(editor)->currentIndex(), -1);
    EXPECT_FALSE(saveButton(editor)->isEnabled());
    calendarPicker(editor)->setCurrentIndex(0);
    EXPECT_TRUE(saveButton(editor)->isEnabled());
}

TEST(EventEditorSaving, TheButtonShowsSavingOnScreenWhileTheStoreWorks)
{
    // Uses a fake store instead of a folder, so the save can be watched from inside the store's
    // call.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarConnected, true);
    const Calendar local = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    auto clock = std::make_shared<FakeClock>();
    clock->set(*local.date(2026, 3, 10, 10, 7));
    FakeEventStore store;
    store.calendarList = { { u"w"_s, u"Work"_s, u"Desk"_s, true, 0 } };
    CalendarCompanion::Services services(store, clock, defaults, local);
    CalendarCompanion engine(std::move(services));
    CalendarEventEditor editor(
        engine, *local.date(2026, 3, 10), clock->now(), [] {}, [](Instant) {});
    editor.show();
    // Waits until the window is exposed, so the button gets real paint events for the filter to
    // record.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(titleField(editor), u"Review"_s);

    // What the button last drew, seen from inside the store's save.
    struct Painted : QObject {
        QString text;
        // Records the button's text at each paint; returning false lets the paint go ahead.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                text = static_cast<QAbstractButton *>(watched)->text();
            return false;
        }
    } painted;
    QAbstractButton *save = saveButton(editor);
    save->installEventFilter(&painted);
    QString drawnWhileSaving;
    bool enabledWhileSaving = true;
    // Runs inside the store's save, so the values captured show the button as it was drawn and
    // enabled during the save.
    store.whileSaving = [&](const NewStoreEvent &) {
        drawnWhileSaving = painted.text;
        enabledWhileSaving = save->isEnabled();
    };
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(store.saved.size(), 1);
    // "Saving…" was painted before the store was called, and the button was disabled; after the
    // save its text returns to "Save event".
    EXPECT_EQ(drawnWhileSaving, u"Saving…"_s);
    EXPECT_FALSE(enabledWhileSaving);
    EXPECT_EQ(save->text(), u"Save event"_s);
}

TEST_F(EventEditor, TheCalendarPickerIsLabelled)
{
    AccessibleControls::install(); // as the application does when it starts
    CalendarEventEditor &editor = open(*m_local.date(2026, 3, 12));
    const auto relations = QAccessible::queryAccessibleInterface(calendarPicker(editor))
                               ->relations(QAccessible::Label);
    // The picker has exactly one label relation, and that label's name is "Calendar".
    ASSERT_EQ(relations.size(), 1);
    EXPECT_EQ(relations.first().first->text(QAccessible::Name), u"Calendar"_s);
    // Named by its label, its choice as the value.
    QAccessibleInterface *picker = QAccessible::queryAccessibleInterface(calendarPicker(editor));
    EXPECT_EQ(picker->text(QAccessible::Name), u"Calendar"_s);
    EXPECT_FALSE(calendarPicker(editor)->currentText().isEmpty());
    EXPECT_EQ(picker->text(QAccessible::Value), calendarPicker(editor)->currentText());
}

// Keys typed into the date fields stay in the section being edited; the end follows the
// start, keeping the length, until it is set by hand; an end before the start is not saved.
TEST_F(EventEditor, TypedDatesStayInTheirSectionAndTheEndFollowsTheStart)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); // dd/MM/yyyy HH:mm
    CalendarEventEditor &editor = open(*m_local.date(2026, 12, 16));
    EXPECT_EQ(editor.focusWidget(), titleField(editor));
    QTest::keyClicks(titleField(editor), u"Review"_s);
    QDateTimeEdit *start = startField(editor);
    QDateTimeEdit *end = endField(editor);
    ASSERT_EQ(start->dateTime(), QDateTime(QDate(2026, 12, 16), QTime(9, 0)));

    // With dd/MM/yyyy HH:mm, End moves the cursor to the minutes. Up, Up, Down takes 9:00 to 9:01,
    // and typing "04" then gives 9:04.
    QTest::keyClick(start, Qt::Key_End); // the minutes
    QTest::keyClick(start, Qt::Key_Up);
    QTest::keyClick(start, Qt::Key_Up);
    QTest::keyClick(start, Qt::Key_Down);
    QTest::keyClicks(start, u"04"_s);
    EXPECT_EQ(start->dateTime(), QDateTime(QDate(2026, 12, 16), QTime(9, 4)));
    EXPECT_EQ(editor.draft().start(), *m_local.date(2026, 12, 16, 9, 4));
    // The end has not been set by hand, so it follows the start at the same one-hour length:
    // 10:04.
    EXPECT_EQ(end->dateTime(), QDateTime(QDate(2026, 12, 16), QTime(10, 4)));
    EXPECT_EQ(editor.draft().end(), *m_local.date(2026, 12, 16, 10, 4));

    // Set by hand, the end stays where it was put.
    QTest::keyClick(end, Qt::Key_End);
    // Setting the end by hand to 10:05 pins it: the start's later move to 9:05 leaves the end at
    // 10:05.
    QTest::keyClick(end, Qt::Key_Up);
    EXPECT_EQ(editor.draft().end(), *m_local.date(2026, 12, 16, 10, 5));
    QTest::keyClick(start, Qt::Key_Up);
    EXPECT_EQ(editor.draft().start(), *m_local.date(2026, 12, 16, 9, 5));
    EXPECT_EQ(editor.draft().end(), *m_local.date(2026, 12, 16, 10, 5));
    EXPECT_TRUE(saveButton(editor)->isEnabled());

    // A start moved past the end: the button says why and saves nothing.
    QTest::keyClick(start, Qt::Key_Home); // the day
    // The day moves to the 17th, which puts the start after the end. Save is disabled, with a
    // tooltip and a shown label giving the reason, and Return on the title saves nothing.
    QTest::keyClick(start, Qt::Key_Up);
    EXPECT_EQ(start->dateTime(), QDateTime(QDate(2026, 12, 17), QTime(9, 5)));
    EXPECT_FALSE(saveButton(editor)->isEnabled());
    EXPECT_EQ(saveButton(editor)->toolTip(), u"The end is before the start."_s);
    EXPECT_TRUE(findNamed<QLabel>(&editor, u"The end is before the start."_s, Among::shown));
    QTest::keyClick(titleField(editor), Qt::Key_Return);
    EXPECT_TRUE(m_saved.isEmpty());

    // The day goes back to the 16th at 9:05, which re-enables Save.
    QTest::keyClick(start, Qt::Key_Down);
    ASSERT_TRUE(saveButton(editor)->isEnabled());
    QTest::mouseClick(saveButton(editor), Qt::LeftButton);
    ASSERT_EQ(m_saved.size(), 1);
    const QStringList files = QDir(m_root + u"/work"_s).entryList({ u"*.ics"_s });
    ASSERT_EQ(files.size(), 1);
    QFile file(m_root + u"/work/"_s + files[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // In December Berlin is UTC+1, so 09:05 and 10:05 local are stored as 08:05Z and 09:05Z. Each
    // check prints the file when it fails.
    EXPECT_TRUE(bytes.contains("DTSTART:20261216T080500Z")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("DTEND:20261216T090500Z")) << bytes.constData();
    QLocale::setDefault(before);
}

// Starts and Ends take digits after one click on their hours or minutes, or after Ctrl+A
// (which starts again at the day).
TEST_F(EventEditor, TheTimesTakeDigitsTypedAfterOneClick)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); // dd/MM/yyyy HH:mm
    const QDate day(2026, 12, 16);
    const struct {
        bool end;
        TimeReach reach;
        QString typed;
        QDateTime expected;
    } cases[] = {
        { false, TimeReach::clickHours, u"10"_s, QDateTime(day, QTime(10, 0)) },
        { false, TimeReach::clickMinutes, u"45"_s, QDateTime(day, QTime(9, 45)) },
        { false, TimeReach::selectAll, u"17122026"_s, QDateTime(day.addDays(1), QTime(9, 0)) },
        { true, TimeReach::clickHours, u"11"_s, QDateTime(day, QTime(11, 0)) },
        { true, TimeReach::clickMinutes, u"30"_s, QDateTime(day, QTime(10, 30)) },
    };
    for (const auto &c : cases) {
        // Labels each failure with the field, the digits typed and how the field was reached.
        SCOPED_TRACE(std::string(c.end ? "Ends, " : "Starts, ") + c.typed.toStdString() + " after "
            + reachName(c.reach));
        // Each case opens a fresh editor, which replaces the previous one, so no typing carries
        // over between cases.
        CalendarEventEditor &editor = open(*m_local.date(2026, 12, 16));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        // Makes the editor the active window so the simulated clicks and keys reach the field.
        QApplication::setActiveWindow(&editor);
        QDateTimeEdit *field = c.end ? endField(editor) : startField(editor);
        typeTime(field, c.reach, c.typed);
        EXPECT_EQ(field->dateTime(), c.expected);
    }
    QLocale::setDefault(before);
}

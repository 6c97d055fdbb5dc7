// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include "support/find_named.h"
#include "support/test_calendars.h"
#include "support/time_typing.h"
#include "today/daily_priority_editor.h"
#include "ui/widgets/shape_button.h"

namespace
{

// A UTC calendar from the shared test helper, so these dates do not depend on the machine's zone.
Calendar utc()
{
    return zone(QStringLiteral("UTC"));
}

// The title field of a slot (0 to 2) as a screen reader finds it: by its placeholder while
// it is empty, by its number once filled.
QLineEdit *titleField(const QWidget &editor, int slot)
{
    // Placeholders by slot; slot must be 0 to 2 to index them.
    static const char *const empty[]
        = { "Add your first task…", "Add your second task…", "Add your third task…" };
    // The filled name is tried first, then the empty one. If neither is found, the EXPECT marks
    // the test failed without stopping it and the caller gets null.
    auto *field = findNamed<QLineEdit>(editor, QStringLiteral("Task %1").arg(slot + 1));
    if (!field)
        field = findNamed<QLineEdit>(editor, QString::fromUtf8(empty[slot]));
    EXPECT_TRUE(field) << slot;
    return field;
}

// Whether `text` is a line the editor shows, as a reader finds it.
bool shows(const QWidget &editor, const QString &text)
{
    // Among::shown limits the search to visible labels, so a hidden label with the same text does
    // not count.
    return findNamed<QLabel>(editor, text, Among::shown) != nullptr;
}

TEST(DailyPriorityEditorTest, OpensEmptyAndSavesTheStartOfTheDay)
{
    std::optional<Instant> savedDay;
    std::optional<QList<DailyPriority>> savedList;
    // Opened half an hour before midnight, so that setNow below can cross into June 2.
    const Instant opened = utcInstant("2026-06-01T23:30:00");
    DailyPriorityEditor editor(
        opened, {},
        [&](Instant day, const QList<DailyPriority> &list) {
            savedDay = day;
            savedList = list;
        },
        utc());
    editor.show();
    QApplication::processEvents();
    // The editor opens at a fixed 620 by 560.
    EXPECT_EQ(editor.size(), QSize(620, 560));
    EXPECT_TRUE(shows(editor, QStringLiteral("Your top 3 for today")));
    EXPECT_TRUE(shows(editor, QStringLiteral("0 of 3 priorities")));
    EXPECT_TRUE(
        findNamed<ShapeButton>(editor, QStringLiteral("Add another priority"))->isEnabled());
    // On open, focus goes to the first blank title.
    EXPECT_TRUE(titleField(editor, 0)->hasFocus());
    EXPECT_EQ(titleField(editor, 1)->placeholderText(), QStringLiteral("Add your second task…"));
    // The draft's first task carries the opening instant itself, not the start of its day.
    EXPECT_EQ(editor.draft().tasks[0].day, opened);

    // Once the clock passes midnight, the edited day is no longer today and the heading says so.
    editor.setNow(utcInstant("2026-06-02T00:00:01"));
    EXPECT_TRUE(shows(editor, QStringLiteral("Your top 3 for this day")));
    EXPECT_FALSE(shows(editor, QStringLiteral("Your top 3 for today")));

    // save hands over the start of the opened day, 00:00 on June 1, and an empty list since no
    // title was typed. Then the editor closes.
    editor.save();
    ASSERT_TRUE(savedDay);
    EXPECT_EQ(*savedDay, utcInstant("2026-06-01T00:00:00"));
    EXPECT_TRUE(savedList->isEmpty());
    EXPECT_FALSE(editor.isVisible());
}

// A field is named by what shows: its placeholder while empty, its number once filled (the
// placeholder is gone then).
TEST(DailyPriorityEditorTest, ATaskFieldIsNamedByWhatItShows)
{
    DailyPriorityEditor editor(utcInstant("2026-06-01T09:00:00"), {}, {}, utc());
    editor.show();
    QApplication::processEvents();
    // Found by its placeholder while still empty.
    auto *first = findNamed<QLineEdit>(editor, QStringLiteral("Add your first task…"));
    ASSERT_TRUE(first);
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("Walk"));
    EXPECT_EQ(findNamed<QLineEdit>(editor, QStringLiteral("Task 1")), first);
    EXPECT_FALSE(findNamed<QLineEdit>(editor, QStringLiteral("Add your first task…")));
    // Ctrl+A then Backspace empties the field, which gives the same widget its placeholder name
    // again.
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(findNamed<QLineEdit>(editor, QStringLiteral("Add your first task…")), first);
}

TEST(DailyPriorityEditorTest, TypingCountsAndAddAnotherFocusesTheFirstBlank)
{
    DailyPriorityEditor editor(utcInstant("2026-06-01T09:00:00"), {}, {}, utc());
    editor.show();
    QApplication::processEvents();
    // Fill the first and third slots, leaving the second one blank.
    for (int slot : { 0, 2 }) {
        titleField(editor, slot)->setFocus();
        // insert puts text at the cursor without key events; the count updates all the same.
        titleField(editor, slot)->insert(QStringLiteral("Task"));
    }
    EXPECT_TRUE(shows(editor, QStringLiteral("2 of 3 priorities")));
    // The only blank slot is the second, so it takes the focus.
    findNamed<ShapeButton>(editor, QStringLiteral("Add another priority"))->click();
    EXPECT_TRUE(titleField(editor, 1)->hasFocus());
    titleField(editor, 1)->insert(QStringLiteral("Third"));
    EXPECT_TRUE(shows(editor, QStringLiteral("3 of 3 priorities")));
    EXPECT_FALSE(shows(editor, QStringLiteral("2 of 3 priorities")));
    // With all three slots filled, there is nothing left to add and the button is disabled.
    EXPECT_FALSE(
        findNamed<ShapeButton>(editor, QStringLiteral("Add another priority"))->isEnabled());
}

TEST(DailyPriorityEditorTest, LongTitlesOpenShowingTheirStart)
{
    const QString longTitle = QStringLiteral("Write the quarterly report for the board with the "
                                             "figures from every region and a summary at the end");
    // Both tasks share the long title. The ids are drawn again after the copy so the two tasks are
    // distinct.
    DailyPriority first { QUuid::createUuid(), longTitle, {}, utcInstant("2026-06-01T09:00:00"),
        std::nullopt, std::nullopt };
    DailyPriority second = first;
    second.id = QUuid::createUuid();
    first.id = QUuid::createUuid();
    DailyPriorityEditor editor(utcInstant("2026-06-01T09:00:00"), { first, second }, {}, utc());
    editor.show();
    QApplication::processEvents();
    for (int slot : { 0, 1 }) {
        QLineEdit *field = titleField(editor, slot);
        ASSERT_EQ(field->text(), longTitle);
        // The title is wider than its field, so which end shows depends on the cursor position.
        ASSERT_GT(field->fontMetrics().horizontalAdvance(longTitle), field->width());
        EXPECT_EQ(field->cursorPosition(), 0) << slot;
    }
    // Leaving a field after reading its end shows its start again.
    QTest::keyClick(titleField(editor, 0), Qt::Key_End);
    // Tab moves the focus away after End put the cursor at the title's end.
    QTest::keyClick(titleField(editor, 0), Qt::Key_Tab);
    EXPECT_FALSE(titleField(editor, 0)->hasFocus());
    EXPECT_EQ(titleField(editor, 0)->cursorPosition(), 0);
    // Tabbing into a field selects it all and still shows its start.
    titleField(editor, 1)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(titleField(editor, 1)->selectedText(), longTitle);
    EXPECT_EQ(titleField(editor, 1)->cursorPosition(), 0);
}

} // namespace

// The task's time reads as the user's clock does: 12-hour where the locale says so.
TEST(DailyPriorityEditorTest, TheTimeFieldFollowsTheLocalesClock)
{
    // The default locale is saved so that later tests get it back after the loop.
    const QLocale before;
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        bool twelveHours;
    } cases[] = {
        { QLocale::English, QLocale::UnitedStates, true },
        { QLocale::English, QLocale::UnitedKingdom, false },
        { QLocale::German, QLocale::Germany, false },
    };
    for (const Case &c : cases) {
        const QLocale locale(c.language, c.territory);
        SCOPED_TRACE(locale.name().toStdString());
        // Set before the editor is built, so its time field takes up this locale.
        QLocale::setDefault(locale);
        DailyPriority task { QUuid::createUuid(), QStringLiteral("Call the garage"), {},
            utcInstant("2026-06-01T00:00:00"), std::nullopt, std::nullopt };
        // 14:30 is past noon, so a 12-hour clock cannot show "14".
        task.plannedTime = utcInstant("2026-06-01T14:30:00");
        DailyPriorityEditor editor(utcInstant("2026-06-01T09:00:00"), { task }, {}, utc());
        editor.show();
        QApplication::processEvents();
        QDateTimeEdit *field = nullptr;
        // Takes the first time field with that accessible name.
        for (QDateTimeEdit *each : editor.findChildren<QDateTimeEdit *>())
            if (each->accessibleName() == QStringLiteral("Task time") && !field)
                field = each;
        ASSERT_NE(field, nullptr);
        // The text must match the locale's own short time format exactly.
        EXPECT_EQ(field->text(), locale.toString(QTime(14, 30), QLocale::ShortFormat));
        EXPECT_EQ(field->text().contains(QStringLiteral("14")), !c.twelveHours);
    }
    QLocale::setDefault(before);
}

// The task's time takes digits after one click on its hours or minutes, or after Ctrl+A,
// in either clock.
TEST(DailyPriorityEditorTest, TheTimeTakesDigitsTypedAfterOneClick)
{
    // The default locale is saved and restored as in the test above.
    const QLocale before;
    const struct {
        QLocale::Territory territory;
        TimeReach reach;
        const char *typed;
        QTime expected;
    } cases[] = {
        { QLocale::UnitedKingdom, TimeReach::clickHours, "16", QTime(16, 30) },
        { QLocale::UnitedKingdom, TimeReach::clickMinutes, "05", QTime(14, 5) },
        { QLocale::UnitedKingdom, TimeReach::selectAll, "0915", QTime(9, 15) },
        { QLocale::UnitedStates, TimeReach::clickHours, "3", QTime(15, 30) },
        { QLocale::UnitedStates, TimeReach::clickMinutes, "45", QTime(14, 45) },
    };
    // In the 24-hour UK field, 16 typed over the hours gives 16:30, and 0915 after Ctrl+A replaces
    // the whole time. In the 12-hour US field, 3 typed over the hours keeps PM, giving 15:30.
    for (const auto &c : cases) {
        const QLocale locale(QLocale::English, c.territory);
        SCOPED_TRACE(locale.name().toStdString() + ", " + c.typed + " after " + reachName(c.reach));
        QLocale::setDefault(locale);
        DailyPriority task { QUuid::createUuid(), QStringLiteral("Call the garage"), {},
            utcInstant("2026-06-01T00:00:00"), std::nullopt, std::nullopt };
        task.plannedTime = utcInstant("2026-06-01T14:30:00");
        QList<DailyPriority> saved;
        DailyPriorityEditor editor(
            utcInstant("2026-06-01T09:00:00"), { task },
            [&saved](Instant, const QList<DailyPriority> &tasks) { saved = tasks; }, utc());
        editor.show();
        // The window must be exposed and active for the synthetic click and key presses to reach
        // the field.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        QApplication::setActiveWindow(&editor);
        auto *field = findNamed<QDateTimeEdit>(&editor, QStringLiteral("Task time"));
        ASSERT_TRUE(field);
        // A field at least 36 pixels tall, so the click at mid-height lands in its text.
        EXPECT_GE(field->height(), 36);
        // typeTime clicks a digit of the last colon-split part of the field's text, or clicks and
        // presses Ctrl+A, and then types the digits.
        typeTime(field, c.reach, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->time(), c.expected);
    }
    QLocale::setDefault(before);
}

/*
 * Tests for the planning helpers that pick and replace one day's priorities, for the draft of up
 * to three priority slots, and for the editor dialog built on that draft. Every case uses a UTC
 * calendar, so days start at midnight in the literal timestamps. The helpers at, utc, priority and
 * titles build fixtures from ISO strings and compare lists by title. The editor hands its cleaned
 * list and the day's start to its save callback. The locale test changes the process-wide default
 * locale and puts it back at the end.
 */
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <QUuid>

#include <gtest/gtest.h>

#include "model/planning/daily_planning.h"
#include "model/planning/priority_draft.h"
#include "ui/daily_priority_editor.h"
#include "ui/widgets/shape_button.h"

namespace
{

// Appends Z so the string is read as UTC, then passes whole seconds since the epoch to Instant.
Instant at(const char *isoUtc)
{
    return Instant::fromUnixSeconds(
        double(QDateTime::fromString(QString::fromLatin1(isoUtc) + QLatin1Char('Z'), Qt::ISODate)
                   .toSecsSinceEpoch()));
}

Calendar utc()
{
    return *Calendar::forTimeZone(QStringLiteral("UTC"));
}

// Only title and day are set; every other field keeps the DailyPriority default, so tests that
// need distinct ids set them.
DailyPriority priority(const char *title, const char *day)
{
    DailyPriority p;
    p.title = QString::fromUtf8(title);
    p.day = at(day);
    return p;
}

QStringList titles(const QList<DailyPriority> &list)
{
    QStringList result;
    for (const auto &p : list)
        result << p.title;
    return result;
}

// For an instant on 1 June the four priorities dated 00:00:00 to 23:59:59 that day are kept, in
// the order they were stored rather than by time. 00:00:00 on 2 June already belongs to the next
// day.
TEST(DailyPlanningTest, TasksSelectTheCalendarDayInStoredOrder)
{
    const QList<DailyPriority> all { priority("late", "2026-06-01T23:59:59"),
        priority("next", "2026-06-02T00:00:00"), priority("b", "2026-06-01T14:37:00"),
        priority("c", "2026-06-01T00:00:00"), priority("d", "2026-06-01T09:00:00") };
    EXPECT_EQ(titles(DailyPlanning::tasks(all, at("2026-06-01T08:00:00"), utc())),
        (QStringList { "late", "b", "c", "d" }));
    // An empty input gives an empty result.
    EXPECT_TRUE(DailyPlanning::tasks({}, at("2026-06-01T08:00:00"), utc()).isEmpty());
}

TEST(DailyPlanningTest, SavingKeepsOtherDaysAndUnseenPriorities)
{
    // Four priorities today (the editor shows three) and one yesterday.
    QList<DailyPriority> stored { priority("t1", "2026-06-01T09:00:00"),
        priority("y1", "2026-05-31T09:00:00"), priority("t2", "2026-06-01T10:00:00"),
        priority("t3", "2026-06-01T11:00:00"), priority("t4", "2026-06-01T12:00:00") };
    const Instant day = at("2026-06-01T00:00:00");
    // Handed mirrors what the editor was given: all four of today's priorities, t4 included,
    // although the editor shows only three.
    const auto handed = DailyPlanning::tasks(stored, day, utc());
    ASSERT_EQ(handed.size(), 4);

    // The editor returns its first three with t1 renamed and t2 removed, so the list to save is
    // "t1 edited", "t3".
    auto renamed = handed.mid(0, 3);
    renamed[0].title = QStringLiteral("t1 edited");
    renamed.removeAt(1); // t2 cleared in the editor
    // Trace: the shown t1, t2 and t3 are taken out of stored, which leaves y1 and t4 in place, and
    // the saved list is appended after them.
    const auto result = DailyPlanning::replaceDay(stored, day, handed, renamed, utc());
    // The fourth priority, never shown, stays where it was; the saved list goes last.
    EXPECT_EQ(titles(result), (QStringList { "y1", "t4", "t1 edited", "t3" }));

    // Saving an empty list removes the shown ones only.
    EXPECT_EQ(titles(DailyPlanning::replaceDay(stored, day, handed, {}, utc())),
        (QStringList { "y1", "t4" }));
    // Nothing handed: nothing removed.
    EXPECT_EQ(DailyPlanning::replaceDay(stored, day, {}, {}, utc()).size(), 5);
}

// One given priority is padded to three slots, and each padding slot takes the opening instant as
// its day.
TEST(PriorityDraftTest, PadsTrimsAndClears)
{
    const Instant opened = at("2026-06-01T23:30:00");
    const Instant start = at("2026-06-01T00:00:00");
    QList<DailyPriority> given { priority("  Write the report \n", "2026-06-01T09:00:00") };
    given[0].detail = QStringLiteral(" note ");
    given[0].completedAt = at("2026-06-01T10:00:00");
    PriorityDraft draft(given, opened);
    ASSERT_EQ(draft.tasks.size(), 3);
    EXPECT_EQ(draft.tasks[1].day, opened);
    // Only the given title counts as filled, so firstBlank is 1, the first empty slot.
    EXPECT_EQ(draft.filledCount(), 1);
    EXPECT_EQ(draft.firstBlank(), 1);
    // A title of spaces only is still blank, so the count stays at 1.
    draft.tasks[2].title = QStringLiteral("   ");
    EXPECT_EQ(draft.filledCount(), 1);

    // Cleaning drops blank slots and trims title and detail. The priority's id and completion time
    // are carried over unchanged.
    const auto cleaned = draft.cleaned();
    ASSERT_EQ(cleaned.size(), 1);
    EXPECT_EQ(cleaned[0].title, QStringLiteral("Write the report"));
    EXPECT_EQ(cleaned[0].detail, QStringLiteral("note"));
    EXPECT_EQ(cleaned[0].completedAt, given[0].completedAt);
    EXPECT_EQ(cleaned[0].id, given[0].id);

    draft.markIncomplete(0);
    EXPECT_FALSE(draft.tasks[0].completedAt);

    // Enabling a time on a task with none gives 09:00 on the day starting at start here. setTime
    // then sets the hour and minute on that day, and disabling clears the time again.
    draft.setTimeEnabled(0, true, start, utc());
    EXPECT_EQ(draft.tasks[0].plannedTime, at("2026-06-01T09:00:00"));
    draft.setTime(0, 14, 45, start, utc());
    EXPECT_EQ(draft.tasks[0].plannedTime, at("2026-06-01T14:45:00"));
    draft.setTimeEnabled(0, false, start, utc());
    EXPECT_FALSE(draft.tasks[0].plannedTime);

    // Opens slot 0's details, so that clearing can be seen to empty draft.details.
    draft.toggleDetails(0);
    const QUuid oldId = draft.tasks[0].id;
    // Clearing puts a blank task under a new id in slot 0, dated start, which leaves no filled
    // slot to clean.
    draft.clearTask(0, start);
    EXPECT_NE(draft.tasks[0].id, oldId);
    EXPECT_TRUE(draft.tasks[0].title.isEmpty());
    EXPECT_EQ(draft.tasks[0].day, start);
    EXPECT_TRUE(draft.details.isEmpty());
    EXPECT_TRUE(draft.cleaned().isEmpty());
}

// Four given, only the first three are kept, in their given order.
TEST(PriorityDraftTest, KeepsOnlyTheFirstThree)
{
    QList<DailyPriority> four;
    for (const char *t : { "a", "b", "c", "d" })
        four << priority(t, "2026-06-01T09:00:00");
    PriorityDraft draft(four, at("2026-06-01T09:00:00"));
    EXPECT_EQ(titles(draft.tasks), (QStringList { "a", "b", "c" }));
}

// Opened at 23:30 on 1 June with nothing given, the editor starts empty with the keyboard in the
// first field.
TEST(DailyPriorityEditorTest, OpensEmptyAndSavesTheStartOfTheDay)
{
    std::optional<Instant> savedDay;
    std::optional<QList<DailyPriority>> savedList;
    const Instant opened = at("2026-06-01T23:30:00");
    DailyPriorityEditor editor(
        opened, {},
        [&](Instant day, const QList<DailyPriority> &list) {
            savedDay = day;
            savedList = list;
        },
        utc());
    editor.show();
    QApplication::processEvents();
    EXPECT_EQ(editor.size(), QSize(620, 560));
    EXPECT_EQ(editor.heading(), QStringLiteral("Your top 3 for today"));
    EXPECT_EQ(editor.counterText(), QStringLiteral("0 of 3 priorities"));
    EXPECT_TRUE(editor.addAnotherButton()->isEnabled());
    EXPECT_TRUE(editor.titleField(0)->hasFocus());
    EXPECT_EQ(editor.titleField(1)->placeholderText(), QStringLiteral("Add your second task…"));
    EXPECT_EQ(editor.draft().tasks[0].day, opened);

    // One second past midnight UTC, the opened day lies in the past, so the heading stops saying
    // "today".
    editor.setNow(at("2026-06-02T00:00:01"));
    EXPECT_EQ(editor.heading(), QStringLiteral("Your top 3 for this day"));

    // Save still reports 00:00 on 1 June, the start of the day the editor was opened for, with the
    // empty list, and then hides the editor.
    editor.save();
    ASSERT_TRUE(savedDay);
    EXPECT_EQ(*savedDay, at("2026-06-01T00:00:00"));
    EXPECT_TRUE(savedList->isEmpty());
    EXPECT_FALSE(editor.isVisible());
}

// Filling slots 0 and 2 counts two. "Add another" then moves the keyboard to slot 1, the first
// blank, and is disabled once all three are filled.
TEST(DailyPriorityEditorTest, TypingCountsAndAddAnotherFocusesTheFirstBlank)
{
    DailyPriorityEditor editor(at("2026-06-01T09:00:00"), {}, {}, utc());
    editor.show();
    QApplication::processEvents();
    for (int slot : { 0, 2 }) {
        editor.titleField(slot)->setFocus();
        editor.titleField(slot)->insert(QStringLiteral("Task"));
    }
    EXPECT_EQ(editor.counterText(), QStringLiteral("2 of 3 priorities"));
    editor.addAnotherButton()->click();
    EXPECT_TRUE(editor.titleField(1)->hasFocus());
    editor.titleField(1)->insert(QStringLiteral("Third"));
    EXPECT_EQ(editor.counterText(), QStringLiteral("3 of 3 priorities"));
    EXPECT_FALSE(editor.addAnotherButton()->isEnabled());
}

// Two copies of a title too long for its field, each under its own id so they stay separate
// priorities.
TEST(DailyPriorityEditorTest, LongTitlesOpenShowingTheirStart)
{
    const QString longTitle = QStringLiteral("Write the quarterly report for the board with the "
                                             "figures from every region and a summary at the end");
    DailyPriority first = priority("", "2026-06-01T09:00:00");
    first.title = longTitle;
    DailyPriority second = first;
    second.id = QUuid::createUuid();
    first.id = QUuid::createUuid();
    DailyPriorityEditor editor(at("2026-06-01T09:00:00"), { first, second }, {}, utc());
    editor.show();
    QApplication::processEvents();
    for (int slot : { 0, 1 }) {
        QLineEdit *field = editor.titleField(slot);
        ASSERT_EQ(field->text(), longTitle);
        // The title is wider than the field, so a cursor left at the end would hide its start.
        ASSERT_GT(field->fontMetrics().horizontalAdvance(longTitle), field->width());
        EXPECT_EQ(field->cursorPosition(), 0) << slot;
    }
    // Leaving a field after reading its end shows its start again.
    QTest::keyClick(editor.titleField(0), Qt::Key_End);
    // Tab moves focus on, and the field returns its cursor to position 0.
    QTest::keyClick(editor.titleField(0), Qt::Key_Tab);
    EXPECT_FALSE(editor.titleField(0)->hasFocus());
    EXPECT_EQ(editor.titleField(0)->cursorPosition(), 0);
    // Tabbing into a field selects it all and still shows its start.
    editor.titleField(1)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Focus given with TabFocusReason selects the whole title, yet the cursor stays at 0 so the
    // start stays in view.
    EXPECT_EQ(editor.titleField(1)->selectedText(), longTitle);
    EXPECT_EQ(editor.titleField(1)->cursorPosition(), 0);
}

} // namespace

// The task's time reads as the user's clock does: 12-hour where the locale says so.
TEST(DailyPriorityEditorTest, TheTimeFieldFollowsTheLocalesClock)
{
    // Kept so the process-wide default locale can be restored once the loop has changed it.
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
        QLocale::setDefault(locale);
        DailyPriority task = priority("Call the garage", "2026-06-01T00:00:00");
        task.id = QUuid::createUuid();
        task.plannedTime = at("2026-06-01T14:30:00");
        DailyPriorityEditor editor(at("2026-06-01T09:00:00"), { task }, {}, utc());
        editor.show();
        QApplication::processEvents();
        QTimeEdit *field = nullptr;
        // Takes the first time edit named "Task time"; the one given task has a planned time of
        // 14:30.
        for (QTimeEdit *each : editor.findChildren<QTimeEdit *>())
            if (each->accessibleName() == QStringLiteral("Task time") && !field)
                field = each;
        ASSERT_NE(field, nullptr);
        // The field must match the locale's short time format: the United States reads without
        // "14", the United Kingdom and Germany keep it.
        EXPECT_EQ(field->text(), locale.toString(QTime(14, 30), QLocale::ShortFormat));
        EXPECT_EQ(field->text().contains(QStringLiteral("14")), !c.twelveHours);
    }
    // Restores the default so later tests see the locale they started with.
    QLocale::setDefault(before);
}

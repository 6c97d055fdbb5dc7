// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QUuid>

#include <gtest/gtest.h>

#include "model/planning/daily_planning.h"
#include "model/planning/priority_draft.h"

namespace
{

// Reads an ISO date-time without a zone as UTC by appending 'Z', then hands whole seconds since
// the epoch to Instant, so fractional seconds in the text are lost.
Instant planAt(const char *isoUtc)
{
    return Instant::fromUnixSeconds(
        double(QDateTime::fromString(QString::fromLatin1(isoUtc) + QLatin1Char('Z'), Qt::ISODate)
                   .toSecsSinceEpoch()));
}

Calendar planUtc()
{
    // Dereferences without a check, so every test here relies on the "UTC" zone being found.
    return *Calendar::forTimeZone(QStringLiteral("UTC"));
}

DailyPriority planned(const char *title, const char *day)
{
    DailyPriority p;
    p.title = QString::fromUtf8(title);
    p.day = planAt(day);
    return p;
}

QStringList titlesOf(const QList<DailyPriority> &list)
{
    QStringList result;
    for (const auto &p : list)
        result << p.title;
    return result;
}

TEST(DailyPlanningTest, TasksSelectTheCalendarDayInStoredOrder)
{
    // "late" is the day's last second and "next" the following midnight, the first instant outside
    // it; the titles are out of time order, so the expectation also shows that no sorting happens.
    const QList<DailyPriority> all { planned("late", "2026-06-01T23:59:59"),
        planned("next", "2026-06-02T00:00:00"), planned("b", "2026-06-01T14:37:00"),
        planned("c", "2026-06-01T00:00:00"), planned("d", "2026-06-01T09:00:00") };
    // The asking instant is 08:00, not midnight, so tasks must find the day that contains it; the
    // four 1 June entries come back in stored order: late, b, c, d.
    EXPECT_EQ(titlesOf(DailyPlanning::tasks(all, planAt("2026-06-01T08:00:00"), planUtc())),
        (QStringList { "late", "b", "c", "d" }));
    EXPECT_TRUE(DailyPlanning::tasks({}, planAt("2026-06-01T08:00:00"), planUtc()).isEmpty());
}

TEST(DailyPlanningTest, SavingKeepsOtherDaysAndUnseenPriorities)
{
    // Four priorities today (the editor shows three) and one yesterday.
    QList<DailyPriority> stored { planned("t1", "2026-06-01T09:00:00"),
        planned("y1", "2026-05-31T09:00:00"), planned("t2", "2026-06-01T10:00:00"),
        planned("t3", "2026-06-01T11:00:00"), planned("t4", "2026-06-01T12:00:00") };
    const Instant day = planAt("2026-06-01T00:00:00");
    const auto handed = DailyPlanning::tasks(stored, day, planUtc());
    ASSERT_EQ(handed.size(), 4);

    // Saves as the editor would: the first three are taken, t1 is renamed and t2 is dropped, so
    // the saved list is "t1 edited", "t3", while t4 was handed but never shown.
    auto renamed = handed.mid(0, 3);
    renamed[0].title = QStringLiteral("t1 edited");
    renamed.removeAt(1); // t2 cleared in the editor
    const auto result = DailyPlanning::replaceDay(stored, day, handed, renamed, planUtc());
    // The fourth priority, never shown, stays where it was; the saved list goes last.
    EXPECT_EQ(titlesOf(result), (QStringList { "y1", "t4", "t1 edited", "t3" }));

    // Saving an empty list removes the shown ones only.
    EXPECT_EQ(titlesOf(DailyPlanning::replaceDay(stored, day, handed, {}, planUtc())),
        (QStringList { "y1", "t4" }));
    // Nothing handed: nothing removed.
    EXPECT_EQ(DailyPlanning::replaceDay(stored, day, {}, {}, planUtc()).size(), 5);
}

TEST(PriorityDraftTest, PadsTrimsAndClears)
{
    // The draft is opened at 23:30 while start is that day's midnight: the padded slot takes the
    // opened instant as its day, whereas clearTask below uses start.
    const Instant opened = planAt("2026-06-01T23:30:00");
    const Instant start = planAt("2026-06-01T00:00:00");
    QList<DailyPriority> given { planned("  Write the report \n", "2026-06-01T09:00:00") };
    given[0].detail = QStringLiteral(" note ");
    given[0].completedAt = planAt("2026-06-01T10:00:00");
    PriorityDraft draft(given, opened);
    ASSERT_EQ(draft.tasks.size(), 3);
    EXPECT_EQ(draft.tasks[1].day, opened);
    EXPECT_EQ(draft.filledCount(), 1);
    EXPECT_EQ(draft.firstBlank(), 1);
    // A whitespace-only title still counts as blank, so filledCount stays at 1.
    draft.tasks[2].title = QStringLiteral("   ");
    EXPECT_EQ(draft.filledCount(), 1);

    // cleaned drops the blank slots and trims whitespace around title and detail, keeping the id
    // and completedAt of the given priority.
    const auto cleaned = draft.cleaned();
    ASSERT_EQ(cleaned.size(), 1);
    EXPECT_EQ(cleaned[0].title, QStringLiteral("Write the report"));
    EXPECT_EQ(cleaned[0].detail, QStringLiteral("note"));
    EXPECT_EQ(cleaned[0].completedAt, given[0].completedAt);
    EXPECT_EQ(cleaned[0].id, given[0].id);

    draft.markIncomplete(0);
    EXPECT_FALSE(draft.tasks[0].completedAt);

    // With start at midnight, enabling the time gives 09:00 and setTime(14, 45) places it at 14:45
    // that day in the UTC calendar; disabling clears it.
    draft.setTimeEnabled(0, true, start, planUtc());
    EXPECT_EQ(draft.tasks[0].plannedTime, planAt("2026-06-01T09:00:00"));
    draft.setTime(0, 14, 45, start, planUtc());
    EXPECT_EQ(draft.tasks[0].plannedTime, planAt("2026-06-01T14:45:00"));
    draft.setTimeEnabled(0, false, start, planUtc());
    EXPECT_FALSE(draft.tasks[0].plannedTime);

    // Details are opened for slot 0 first, so the clear can be seen to empty the details set as
    // well as give a fresh id, an empty title and start as the day.
    draft.toggleDetails(0);
    const QUuid oldId = draft.tasks[0].id;
    draft.clearTask(0, start);
    EXPECT_NE(draft.tasks[0].id, oldId);
    EXPECT_TRUE(draft.tasks[0].title.isEmpty());
    EXPECT_EQ(draft.tasks[0].day, start);
    EXPECT_TRUE(draft.details.isEmpty());
    EXPECT_TRUE(draft.cleaned().isEmpty());
}

TEST(PriorityDraftTest, KeepsOnlyTheFirstThree)
{
    // Four are given; the draft keeps the first three in given order and drops "d".
    QList<DailyPriority> four;
    for (const char *t : { "a", "b", "c", "d" })
        four << planned(t, "2026-06-01T09:00:00");
    PriorityDraft draft(four, planAt("2026-06-01T09:00:00"));
    EXPECT_EQ(titlesOf(draft.tasks), (QStringList { "a", "b", "c" }));
}

} // namespace

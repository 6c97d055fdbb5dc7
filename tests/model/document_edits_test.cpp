/*
 * Checks the DocumentEdits helpers against a hand-built SavedState: switching a reminder off and
 * on, deleting it, capping the list of idle breaks, and marking a daily priority done. Each test
 * calls one edit and reads back the fields it should have changed. The boolean an edit returns
 * tells whether a record with the given id was found.
 */
#include <gtest/gtest.h>

#include "model/document_edits.h"
#include "model/saved_state.h"
#include "support/test_calendars.h"

namespace
{

Instant at(int y, int mo, int d, int h, int mi = 0)
{
    // The optional is dereferenced unchecked, so every date asked for here must be one the test
    // calendar can give.
    return *berlin().date(y, mo, d, h, mi);
}

Reminder named(const char *title, Instant nextFire)
{
    Reminder made;
    made.title = QString::fromLatin1(title);
    made.nextFire = nextFire;
    return made;
}

} // namespace

TEST(DocumentEdits, SwitchingAReminderMovesNextFireOnFromNow)
{
    const Calendar cal = berlin();
    SavedState data;
    Reminder r = named("water", at(2026, 3, 10, 9));
    r.minutes = 30;
    data.reminders = { r };
    ASSERT_TRUE(DocumentEdits::setReminderEnabled(data, r.id, false, at(2026, 3, 10, 9), cal));
    EXPECT_FALSE(data.reminders[0].enabled);
    const Instant later = at(2026, 3, 10, 10);
    // Switching back on at 10:00 with minutes set to 30 puts the next fire at 10:00 plus 1800
    // seconds (30 × 60), counted from the moment of switching rather than from the old 9:00 fire
    // time.
    ASSERT_TRUE(DocumentEdits::setReminderEnabled(data, r.id, true, later, cal));
    EXPECT_TRUE(data.reminders[0].enabled);
    EXPECT_EQ(data.reminders[0].nextFire, later + 1800);
    EXPECT_FALSE(DocumentEdits::setReminderEnabled(data, QUuid::createUuid(), true, later, cal));

    data.reminders.append(named("other", later));
    data.reminders.append(data.reminders[0]); // a duplicate id goes too
    // Deleting removes every record with the id, so both copies go and only "other" is left. A
    // second delete then finds nothing and returns false.
    EXPECT_TRUE(DocumentEdits::deleteReminder(data, r.id));
    ASSERT_EQ(data.reminders.size(), 1);
    EXPECT_EQ(data.reminders.first().title, QStringLiteral("other"));
    EXPECT_FALSE(DocumentEdits::deleteReminder(data, r.id));
}

TEST(DocumentEdits, BreakListsKeepTheNewest500)
{
    std::optional<QList<IdleBreak>> list;
    // The list starts empty, and the first append creates it. After 502 appends with starts 0 to
    // 501, the two oldest (0 and 1) are dropped, so the kept list runs from start 2 to start 501.
    for (int i = 0; i < 502; ++i)
        DocumentEdits::appendBreak(list,
            IdleBreak {
                QUuid::createUuid(), Instant { double(i) }, Instant { double(i) + 1 }, false });
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), DocumentEdits::kKeptBreaks);
    EXPECT_EQ(list->first().started, Instant { 2.0 });
    EXPECT_EQ(list->last().started, Instant { 501.0 });
}

TEST(DocumentEdits, CompletingAPriorityNeedsItStored)
{
    SavedState data;
    const QUuid missing = QUuid::createUuid();
    EXPECT_FALSE(DocumentEdits::completePriority(data, missing, at(2026, 3, 10, 9)));
    DailyPriority priority;
    data.dailyPriorities = QList<DailyPriority> { priority };
    // A stored list that lacks the id still fails; only the stored priority's own id succeeds and
    // sets its completion time.
    EXPECT_FALSE(DocumentEdits::completePriority(data, missing, at(2026, 3, 10, 9)));
    EXPECT_TRUE(DocumentEdits::completePriority(data, priority.id, at(2026, 3, 10, 9)));
    EXPECT_EQ(data.dailyPriorities->first().completedAt, at(2026, 3, 10, 9));
}

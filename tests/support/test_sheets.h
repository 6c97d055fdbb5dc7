#pragma once

#include "insights/details_sheet.h"
#include "reminders/reminder_editor.h"
#include "support/fake_store.h"
#include "today/daily_priority_editor.h"

// The sheets the window's tests walk, over a fake store and saving nothing: the reminder
// editor on a reminder "Stretch", the day's priorities and the insights' details.
struct TestSheets {
    explicit TestSheets(FakeStore &store)
        : editor(stretch(), store, store.visits, [](const Reminder &) {})
        , planning(
              store.nowValue, {}, [](Instant, const QList<DailyPriority> &) {}, store.calendar())
    {
    }
    static Reminder stretch()
    {
        Reminder reminder;
        reminder.title = QStringLiteral("Stretch");
        return reminder;
    }

    ReminderEditor editor;
    DailyPriorityEditor planning;
    DetailsSheet details;
};

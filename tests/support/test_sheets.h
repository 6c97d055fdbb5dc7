// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "insights/details_sheet.h"
#include "reminders/reminder_editor.h"
#include "support/test_store.h"
#include "today/daily_priority_editor.h"

// The sheets the window's tests walk, over a test's store and saving nothing: the reminder
// editor on a reminder "Stretch", the day's priorities and the insights' details.
struct TestSheets {
    explicit TestSheets(TestStore &store)
        : editor(stretch(), store.view, store.visits, [](const Reminder &) {})
        , planning(
              store.now(), {}, [](Instant, const QList<DailyPriority> &) {}, store.store.calendar())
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

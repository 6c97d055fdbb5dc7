#pragma once

#include "app/day_plan.h"
#include "app/focus_control.h"
#include "app/journal_book.h"
#include "app/power_settings.h"
#include "app/reminder_book.h"
#include "app/store_view.h"
#include "app/user_settings.h"
#include "app/visit_preview.h"

// The one store as the main window's pages reach it: what they read and one door per
// concern for what they change. The application hands the real `Store` for every door
// (`Store::pageStore`); view tests hand small fakes.
struct PageStore {
    StoreView &view;
    ReminderBook &reminders;
    DayPlan &plan;
    JournalBook &journal;
    UserSettings &settings;
    PowerSettings &powers;
    FocusControl &focus;
    VisitPreview &visits;
};

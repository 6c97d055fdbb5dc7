// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/store/day_plan.h"
#include "app/store/focus_control.h"
#include "app/store/journal_book.h"
#include "app/store/power_settings.h"
#include "app/store/reminder_book.h"
#include "app/store/store_view.h"
#include "app/store/user_settings.h"
#include "app/store/visit_preview.h"

// The one store as the main window's pages reach it: what they read and one door per
// concern for what they change. The application hands the real `Store` for every door
// (`Store::pageStore`), and so do the view tests (`TestStore`); the journal door alone has
// a fake, for the journal engine's tests, which need no store.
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

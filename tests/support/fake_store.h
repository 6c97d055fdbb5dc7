#pragma once

#include "app/page_store.h"
#include "support/fake_day_plan.h"
#include "support/fake_focus_control.h"
#include "support/fake_journal.h"
#include "support/fake_power_settings.h"
#include "support/fake_reminder_book.h"
#include "support/fake_store_view.h"
#include "support/fake_user_settings.h"
#include "support/fake_visit_preview.h"
#include "support/test_page_services.h"

// Every door of the pages over one fake document, for view tests of whole pages and the
// window. A test of one widget may take the one fake it needs instead.
class FakeStore final : public FakeStoreView
{
public:
    using FakeStoreView::FakeStoreView;

    FakeReminderBook reminders { *this };
    FakeDayPlan plan { *this };
    FakeJournal journal { *this };
    FakeUserSettings settings { *this };
    FakePowerSettings powers { *this };
    FakeFocusControl focus { *this };
    FakeVisitPreview visits { *this };

    PageStore pageStore()
    {
        return { *this, reminders, plan, journal, settings, powers, focus, visits };
    }
    operator PageStore() { return pageStore(); }

    TestPageServices testServices;
    const PageServices &services = testServices.services;
};

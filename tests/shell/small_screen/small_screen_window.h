// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QTemporaryDir>

#include <memory>

#include "calendar/core/calendar_companion.h"
#include "model/time/calendar.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/user_defaults.h"
#include "shell/dashboard_window.h"

class FakeClock;
class TestStore;
class MainView;
class QScrollArea;
class RootView;
class SidebarRow;

// The main window over `store`, placed on the small screen as a run places it.
class SmallScreenWindow
{
public:
    explicit SmallScreenWindow(TestStore &store);

    // Shown and waited for until exposed; `activate` waits until it has the focus too.
    [[nodiscard]] bool show();
    [[nodiscard]] bool activate();
    // Shown, then narrowed as far as the window goes.
    [[nodiscard]] bool narrow();

    DashboardWindow &window() { return m_window; }
    RootView *root() const { return m_root; }
    // The window shell once onboarding is done; null before.
    MainView *main() const;
    QList<SidebarRow *> rows() const;
    // The scroll area that holds the page (the sidebar has its own).
    QScrollArea *pageArea() const;

    // A click on `row`, then the layouts settled over a few passes: the page's, then the
    // scroll area's.
    static void open(SidebarRow *row);

private:
    QTemporaryDir m_dir;
    UserDefaults m_defaults;
    DashboardWindow m_window;
    RootView *m_root = nullptr;
};

// A calendar engine over an empty folder calendar "work", connected, for the event sheet.
struct FolderCalendar {
    FolderCalendar(const Calendar &local, Instant now);
    ~FolderCalendar();
    // Waits for the folder's reads, so the calendar picker lists what it holds.
    void settle();

    QTemporaryDir dir;
    UserDefaults defaults;
    std::shared_ptr<FakeClock> clock;
    VdirEventStore folder;
    CalendarCompanion engine;
};

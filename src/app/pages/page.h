// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page table: every page of the main window once, in sidebar order. A row is
//   PAGE(id, title, symbol, subtitle, factory, placement)
// `title` is also the page's id. `factory` is the page's `QWidget *factory(PageContext &)`
// in its own folder (a page not built yet returns the "coming soon" placeholder from
// it). `placement` says whether the sidebar lists the page and whether the window draws
// the title and subtitle above it. The `Page` values, the sidebar and the window's pages
// all come from these rows, so a new page is its folder and one row.
#define KELVO_PAGE_TABLE(PAGE)                                                                     \
    PAGE(today, "Today", "house.fill", "A little care, woven into your day.", createTodayPage,     \
        kInSidebar)                                                                                \
    PAGE(reminders, "Reminders", "bell", "Small habits. A gentler rhythm.", createRemindersPage,   \
        kInSidebar | kWithHeader)                                                                  \
    PAGE(focus, "Focus", "target", "One thing at a time is enough.", createFocusPage, kWithHeader) \
    PAGE(character, "Character", "face.smiling", "A familiar face for every kind of day.",         \
        createCharacterPage, kInSidebar | kWithHeader)                                             \
    PAGE(calendar, "Calendar", "calendar", "Your day, with a little heads-up.",                    \
        createCalendarPage, kInSidebar)                                                            \
    PAGE(journal, "Journal", "book.closed", "A little room for your thoughts.", createJournalPage, \
        kInSidebar)                                                                                \
    PAGE(insights, "Insights", "chart.bar.fill", "Notice your rhythm, gently.",                    \
        createInsightsPage, kInSidebar)                                                            \
    PAGE(settings, "Settings", "gearshape.fill", "Make space for the way you work.",               \
        createSettingsPage, kInSidebar)

// Where the window shows a page: the flags of the table's `placement` column, which
// make the sidebar's list and the header's pages.
enum PagePlacement : unsigned {
    kInSidebar = 1,
    kWithHeader = 2,
};

// The pages of the main window, in sidebar order. The store publishes the one shown.
enum class Page {
#define KELVO_PAGE_ID(id, title, symbol, subtitle, factory, placement) id,
    KELVO_PAGE_TABLE(KELVO_PAGE_ID)
#undef KELVO_PAGE_ID
};

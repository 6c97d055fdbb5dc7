#include "mainwindow/page_table.h"

#include "calendar/calendar_panel.h"
#include "characters/character_dashboard.h"
#include "insights/insights_panel.h"
#include "journal/journal_panel.h"
#include "mainwindow/focus_page.h"
#include "mainwindow/today_page.h"
#include "reminders/reminders_dashboard.h"
#include "settings/settings_page.h"
#include "ui/page_view.h"

namespace Pages
{

namespace
{

struct Info {
    Page page;
    const char *title;
    const char *icon;
    const char *subtitle;
    PageFactory create; // none yet: the page shows the placeholder
};

// The page table: one row per page, in sidebar order. A new page is its own folder's
// `QWidget *createXPage(PageContext &)` named here, and nothing else.
constexpr Info kInfo[] = {
    { Page::today, "Today", "house.fill", "A little care, woven into your day.", createTodayPage },
    { Page::reminders, "Reminders", "bell", "Small habits. A gentler rhythm.",
        createRemindersPage },
    { Page::focus, "Focus", "target", "One thing at a time is enough.", createFocusPage },
    { Page::character, "Character", "face.smiling", "A familiar face for every kind of day.",
        createCharacterPage },
    { Page::calendar, "Calendar", "calendar", "Your day, with a little heads-up.",
        createCalendarPage },
    { Page::journal, "Journal", "book.closed", "A little room for your thoughts.",
        createJournalPage },
    { Page::insights, "Insights", "chart.bar.fill", "Notice your rhythm, gently.",
        createInsightsPage },
    { Page::settings, "Settings", "gearshape.fill", "Make space for the way you work.",
        createSettingsPage },
};

const Info &info(Page page)
{
    for (const Info &entry : kInfo)
        if (entry.page == page)
            return entry;
    return kInfo[0];
}

} // namespace

QString title(Page page)
{
    return QString::fromUtf8(info(page).title);
}
QString icon(Page page)
{
    return QString::fromUtf8(info(page).icon);
}
QString subtitle(Page page)
{
    return QString::fromUtf8(info(page).subtitle);
}

std::optional<Page> fromTitle(const QString &text)
{
    for (const Info &entry : kInfo)
        if (text == QLatin1String(entry.title))
            return entry.page;
    return std::nullopt;
}

QList<Page> allCases()
{
    QList<Page> result;
    for (const Info &entry : kInfo)
        result.append(entry.page);
    return result;
}

QList<Page> navigation()
{
    return { Page::today, Page::reminders, Page::character, Page::calendar, Page::journal,
        Page::insights, Page::settings };
}

QWidget *create(Page page, PageContext &context)
{
    if (const PageFactory factory = info(page).create)
        return factory(context);
    return new ComingSoonPage(title(page), ComingSoonPage::detailText(), icon(page));
}

bool hasHeader(Page page)
{
    return page == Page::reminders || page == Page::focus || page == Page::character;
}

} // namespace Pages

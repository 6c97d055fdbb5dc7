// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/page_table.h"

// Each page's factory, declared here from its row so the window needs no page's header.
#define KELVO_PAGE_FACTORY(id, title, symbol, subtitle, factory, placement)                        \
    QWidget *factory(PageContext &context);
KELVO_PAGE_TABLE(KELVO_PAGE_FACTORY)
#undef KELVO_PAGE_FACTORY

namespace Pages
{

namespace
{

// One table row: the page, its UTF-8 strings, its factory and its placement bit flags.
struct Info {
    Page page;
    const char *title;
    const char *icon;
    const char *subtitle;
    PageFactory create;
    unsigned placement;
};

// Filled from the same table macro as the factory declarations, so each factory named here is one
// declared above.
constexpr Info kInfo[] = {
#define KELVO_PAGE_INFO(id, title, symbol, subtitle, factory, placement)                           \
    { Page::id, title, symbol, subtitle, factory, placement },
    KELVO_PAGE_TABLE(KELVO_PAGE_INFO)
#undef KELVO_PAGE_INFO
};

// The rows are in `Page` order, so a page is its own index.
const Info &info(Page page)
{
    // The page must be one of the table's values; there is no bounds check.
    return kInfo[static_cast<int>(page)];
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
    // Linear scan in table order: the first exact, case-sensitive match wins, and no match gives
    // nullopt.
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
    QList<Page> result;
    // Keeps the rows whose placement has the kInSidebar bit, in table order.
    for (const Info &entry : kInfo)
        if (entry.placement & kInSidebar)
            result.append(entry.page);
    return result;
}

QWidget *create(Page page, PageContext &context)
{
    // Each call runs the row's factory afresh.
    return info(page).create(context);
}

bool hasHeader(Page page)
{
    // Tests the kWithHeader bit of the row's placement flags.
    return info(page).placement & kWithHeader;
}

} // namespace Pages

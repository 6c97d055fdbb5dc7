// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

#include <algorithm>

#include "app/pages/page.h"
#include "mainwindow/page_table.h"
#include "mainwindow/sidebar.h"
#include "support/find_named.h"

// The sidebar's page tabs under `root`, top to bottom, as a screen reader lists them.
inline QList<SidebarRow *> pageTabs(const QWidget *root)
{
    QList<SidebarRow *> tabs;
    for (SidebarRow *tab : root->findChildren<SidebarRow *>())
        if (tab->isVisibleTo(root))
            tabs << tab;
    std::stable_sort(tabs.begin(), tabs.end(), [root](SidebarRow *a, SidebarRow *b) {
        return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
    });
    return tabs;
}

// The tab of `page`, by the name it reads: the page's title.
inline SidebarRow *pageTab(const QWidget *root, Page page)
{
    return findNamed<SidebarRow>(root, Pages::title(page), Among::shown);
}

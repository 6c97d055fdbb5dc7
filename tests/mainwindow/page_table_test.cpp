// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSet>

#include <gtest/gtest.h>

#include "mainwindow/page_table.h"
#include "support/qt_printers.h"
#include "ui/theme/symbols.h"

// Each row of the page table names a symbol the build carries (an unknown name would be
// drawn as the bell) and a title of its own, since the title is also the page's id.
TEST(PageTableTest, EveryRowHasASymbolAndATitleOfItsOwn)
{
    QSet<QString> titles;
    for (Page page : Pages::allCases()) {
        const QString title = Pages::title(page);
        SCOPED_TRACE(title.toStdString());
        EXPECT_TRUE(Symbols::has(Pages::icon(page))) << Pages::icon(page).toStdString();
        EXPECT_FALSE(title.isEmpty());
        EXPECT_FALSE(Pages::subtitle(page).isEmpty());
        EXPECT_FALSE(titles.contains(title));
        titles.insert(title);
        EXPECT_EQ(Pages::fromTitle(title), page);
    }
    EXPECT_FALSE(Pages::navigation().isEmpty());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/pages/page.h"
#include "ui/window/page_context.h"

class QWidget;

// The page table's rows (app/pages/page.h) read by page: title, symbol, subtitle, factory and
// where the window shows the page.
namespace Pages
{

QString title(Page page); // also the page's id
QString icon(Page page);
QString subtitle(Page page);
// The page whose title is exactly `title`.
std::optional<Page> fromTitle(const QString &title);
QList<Page> allCases();
// The pages the sidebar lists, in table order.
QList<Page> navigation();
// The page built by its factory.
QWidget *create(Page page, PageContext &context);
// Whether the window shows the page's title and subtitle above its content.
bool hasHeader(Page page);

} // namespace Pages

#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/page.h"
#include "ui/page_context.h"

class QWidget;

// Title, symbol, subtitle and factory of each page, and the sidebar's list.
namespace Pages
{

QString title(Page page); // also the page's id
QString icon(Page page);
QString subtitle(Page page);
// The page whose title is exactly `title`.
std::optional<Page> fromTitle(const QString &title);
QList<Page> allCases();
// The sidebar's seven pages: every page but Focus.
QList<Page> navigation();
// The page built by its factory in the table, or the placeholder when it has none.
QWidget *create(Page page, PageContext &context);
// Reminders, Focus and Character show a title and subtitle above their content.
bool hasHeader(Page page);

} // namespace Pages

#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/page.h"

// Title, symbol and subtitle of each page, and the sidebar's list.
namespace Pages {

QString title(Page page); // also the page's id
QString icon(Page page);
QString subtitle(Page page);
// The page whose title is exactly `title`.
std::optional<Page> fromTitle(const QString &title);
QList<Page> allCases();
// The sidebar's seven pages: every page but Focus.
QList<Page> navigation();
// Reminders, Focus and Character show a title and subtitle above their content.
bool hasHeader(Page page);

} // namespace Pages

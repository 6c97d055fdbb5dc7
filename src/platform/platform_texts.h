// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The one table of texts that name another desktop platform or its products, each
// paired with the wording used here. Every other text is shown exactly as written.
namespace PlatformTexts
{

// The local wording of `text`, or `text` itself when it names nothing to adapt.
QString adapted(const QString &text);

// Which calendar store the calendar texts speak of: the calendar folder or the desktop's
// calendar service.
enum class CalendarWording { folder, desktop };
// As above, with the calendar texts worded for the given store.
QString adapted(const QString &text, CalendarWording calendars);
// The calendar texts worded for the desktop's calendar service.
const QList<QPair<QString, QString>> &desktopCalendarTable();

// Every pair (original, local wording), for tests and translators.
const QList<QPair<QString, QString>> &table();

} // namespace PlatformTexts

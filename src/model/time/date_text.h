// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include "model/time/calendar.h"
#include "model/time/instant.h"

// The one way dates and times become text: in the calendar's zone, in the locale's
// own order. Short times never show seconds.
namespace DateText
{

// Hour and minute in the locale's short style ("9:30 AM", "09:30"), seconds dropped
// even where the locale's short style has them (C among them).
QString shortTime(Instant instant, const Calendar &calendar, const QLocale &locale = QLocale());

// The pattern `shortTime` formats with: the locale's short time without seconds, so a
// time field shows the locale's 12- or 24-hour form ("h:mm AP", "HH:mm").
QString shortTimeFormat(const QLocale &locale = QLocale());

// Abbreviated month and day in the locale's order ("Dec 14", "14 Dec").
QString dayAndMonth(Instant instant, const Calendar &calendar, const QLocale &locale = QLocale());

// The whole date, weekday and year included ("Tuesday, December 15, 2026"): every page
// writes a full date this one way.
QString longDate(Instant instant, const Calendar &calendar, const QLocale &locale = QLocale());
// The same without the year ("Tuesday, December 15").
QString longDay(Instant instant, const Calendar &calendar, const QLocale &locale = QLocale());

// An ICU date pattern from a skeleton ("yMMMMEEEEd": the complete date).
QString fromSkeleton(
    Instant instant, const Calendar &calendar, const QString &localeName, const QString &skeleton);

// Lets go of this thread's formats kept by `fromSkeleton` (tens of kilobytes each); they
// are made again when next asked for.
void releaseFormats();

} // namespace DateText

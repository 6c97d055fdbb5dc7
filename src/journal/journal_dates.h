// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"

// How the journal writes its days, in the user's locale and the calendar's zone.
namespace JournalDates
{

// The calendar day of `instant` in the calendar's zone.
QDate date(Instant instant, const Calendar &calendar);
// The first moment of `date` in the calendar's zone.
std::optional<Instant> startOf(QDate date, const Calendar &calendar);

// Weekday, day, month and year, without a time.
QString complete(Instant instant, const Calendar &calendar);
// The day of the month without a leading zero ("5").
QString dayOfMonth(Instant instant, const Calendar &calendar);
// The abbreviated month name in capitals ("MAY").
QString monthAbbreviation(Instant instant, const Calendar &calendar);

} // namespace JournalDates

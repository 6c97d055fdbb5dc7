// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_dates.h"

#include <QLocale>

#include "model/time/date_text.h"

namespace JournalDates
{

QDate date(Instant instant, const Calendar &calendar)
{
    // A day the calendar cannot break into fields comes back as an invalid QDate.
    const auto fields = calendar.components(instant);
    return fields ? QDate(fields->year, fields->month, fields->day) : QDate();
}

std::optional<Instant> startOf(QDate date, const Calendar &calendar)
{
    if (!date.isValid())
        return std::nullopt;
    // The day is reached through its noon, a moment inside it; startOfDay then gives its first
    // moment. An invalid date, or a noon the calendar cannot build, yields nullopt.
    const auto noon = calendar.date(date.year(), date.month(), date.day(), 12);
    return noon ? calendar.startOfDay(*noon) : std::nullopt;
}

QString complete(Instant instant, const Calendar &calendar)
{
    return DateText::longDate(instant, calendar);
}

QString dayOfMonth(Instant instant, const Calendar &calendar)
{
    // The skeleton "d" is turned into the current locale's own day-of-month pattern.
    return DateText::fromSkeleton(instant, calendar, QLocale().name(), QStringLiteral("d"));
}

QString monthAbbreviation(Instant instant, const Calendar &calendar)
{
    // Capitals are made with the locale's case rules, not Latin-only ones.
    return QLocale().toUpper(
        DateText::fromSkeleton(instant, calendar, QLocale().name(), QStringLiteral("MMM")));
}

} // namespace JournalDates

#pragma once

#include <QString>

#include "model/time/instant.h"

// How a meeting occurrence is identified and when its five-minute heads-up is due.
namespace CalendarAlertRule
{
// Seconds before the start at which the heads-up becomes due.
inline constexpr double kLeadSeconds = 300;

// "<calendar>|<event>|<start>", the key under which deliveries are remembered across
// restarts, so its form must never change: the parts are joined unescaped and the start
// is Unix seconds in plain decimal, the shortest digits that read back as the same
// double, always with a fractional part ("90.0", "90.25", never an exponent).
QString occurrenceId(const QString &calendarId, const QString &eventId, Instant start);

// The number form of the identifier's last part.
QString unixSecondsText(double unixSeconds);

// Timed, not yet delivered, and now within [start - 300 s, start).
bool isDue(Instant start, bool allDay, Instant now, bool delivered);
} // namespace CalendarAlertRule

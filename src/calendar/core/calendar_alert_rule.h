// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/time/instant.h"

// How a meeting occurrence is identified and when its five-minute heads-up is due.
namespace CalendarAlertRule
{
// Seconds before the start at which the heads-up becomes due.
inline constexpr double kLeadSeconds = 300;

// The longest event identifier kept as written. Calendar programs write a UUID (36
// characters), "<id>@google.com" with a recurrence suffix (under 100) or Exchange's
// hex-encoded global object id (about 200); a thousand is five times the longest, and
// bounds what each occurrence's identifier costs when a file carries a megabyte of UID.
inline constexpr qsizetype kEventIdMaximum = 1000;

// The event part of an occurrence identifier: `eventId` unchanged up to kEventIdMaximum
// characters, else "sha256:" and the hex digest of its UTF-8, the same at every read.
// A digest is far shorter than the bound, so the key of a key is itself.
QString eventKey(const QString &eventId);

// "<calendar>|<event>|<start>", the key under which deliveries are remembered across
// restarts, so its form must never change: the parts are joined unescaped and the start
// is Unix seconds in plain decimal, the shortest digits that read back as the same
// double, always with a fractional part ("90.0", "90.25", never an exponent).
// The event part is eventKey(eventId).
QString occurrenceId(const QString &calendarId, const QString &eventId, Instant start);

// The number form of the identifier's last part.
QString unixSecondsText(double unixSeconds);

// Timed, not yet delivered, and now within [start - 300 s, start).
bool isDue(Instant start, bool allDay, Instant now, bool delivered);
} // namespace CalendarAlertRule

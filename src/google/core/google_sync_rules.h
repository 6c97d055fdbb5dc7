// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

#include "calendar/core/calendar_meeting.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// One calendar of the user's Google calendar list.
struct GoogleCalendarChoice {
    QString id;
    QString title; // "Google Calendar" when the list gives none
    quint32 color = 0; // always the system blue
    QString timezone; // reads all-day dates; the current zone when the list gives none

    bool operator==(const GoogleCalendarChoice &) const = default;
};

// How Google's calendar list and events become choices and meetings.
namespace GoogleSyncRules
{

inline constexpr quint32 kSystemBlue = 0xFF007AFF;
// Occurrence identifiers carry this before the calendar id, so they never equal a
// local calendar's.
inline const QString kCalendarPrefix = QStringLiteral("google:");

// None for a deleted entry or one without a string "id".
std::optional<GoogleCalendarChoice> choice(const QJsonObject &entry, const QString &currentZone);

// An event time: "dateTime" (RFC 3339, with or without fractional seconds) decides
// alone when it is a string; else "date" (yyyy-MM-dd) is the start of that day in
// `timezone`, or in `fallback`'s zone when no zone has that name.
std::optional<Instant> date(
    const QJsonObject &time, const QString &timezone, const Calendar &fallback);

// The meeting of one event, or none when it is cancelled, malformed, over at `now`, or
// declined by the user.
std::optional<CalendarMeeting> meeting(const QJsonValue &event,
    const GoogleCalendarChoice &calendar, Instant now, const Calendar &fallback);

// From the start of `now`'s day to seven calendar days from now.
struct Window {
    Instant start;
    Instant end;
};
std::optional<Window> window(Instant now, const Calendar &calendar);

// "yyyy-MM-ddTHH:mm:ssZ" in UTC, whole seconds.
QString internetDateTime(Instant instant);

// "/calendars/<id, every byte outside the unreserved set escaped>/events".
QByteArray eventsPath(const QString &calendarId);

} // namespace GoogleSyncRules

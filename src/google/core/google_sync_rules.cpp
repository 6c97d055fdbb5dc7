// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_sync_rules.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

#include "calendar/core/calendar_alert_rule.h"
#include "google/core/google_oauth_rules.h"

namespace GoogleSyncRules
{

namespace
{

// Reads an RFC 3339 date-time into an Instant without going through Qt's time zones, so the offset
// written in the text alone decides the result.
std::optional<Instant> internetDateTime(const QString &text)
{
    // The form requires an uppercase "T" and "Z", 1 to 9 fractional digits and an offset of
    // ±hh:mm; the ranges of the numbers are checked below.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d{1,9})?(Z|([+-])(\d{2}):(\d{2}))\z)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(
        match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const int second = match.captured(6).toInt();
    // QDate rejects days such as February 30; a second of 60 is refused too.
    if (!day.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int offset = 0;
    if (match.captured(8) != QLatin1String("Z")) {
        const int offsetHours = match.captured(10).toInt();
        const int offsetMinutes = match.captured(11).toInt();
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // Local time minus offset is UTC: "-05:00" gives -18000, so 10:00-05:00 becomes 15:00 UTC.
        offset = (offsetHours * 3600 + offsetMinutes * 60)
            * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    // Julian day numbers give the days since 1970-01-01 with no zone involved: 1970-01-02 gives 1.
    const qint64 unixDays = day.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    // The captured ".5" gets a leading "0" and reads as 0.5; with no fraction it is 0.
    const double fraction
        = match.capturedLength(7) > 0 ? (QLatin1Char('0') + match.captured(7)).toDouble() : 0;
    // For 1970-01-02T00:00:01+01:00: 1 × 86400 + 1 − 3600 = 82801 Unix seconds.
    const double unix = double(unixDays * 86400 + hour * 3600 + minute * 60 + second - offset);
    return Instant::fromUnixSeconds(unix + fraction);
}

} // namespace

std::optional<GoogleCalendarChoice> choice(const QJsonObject &entry, const QString &currentZone)
{
    const QJsonValue id = entry.value(QLatin1String("id"));
    // Only an explicit "deleted": true drops the entry; a missing or false flag keeps it.
    if (!id.isString() || entry.value(QLatin1String("deleted")) == QJsonValue(true))
        return std::nullopt;
    const QJsonValue summary = entry.value(QLatin1String("summary"));
    const QJsonValue zone = entry.value(QLatin1String("timeZone"));
    // The colour is always kSystemBlue, whatever the list gives; a missing summary or zone takes
    // the stated defaults.
    return GoogleCalendarChoice {
        id.toString(),
        summary.isString() ? summary.toString() : QStringLiteral("Google Calendar"),
        kSystemBlue,
        zone.isString() ? zone.toString() : currentZone,
    };
}

std::optional<Instant> date(
    const QJsonObject &time, const QString &timezone, const Calendar &fallback)
{
    const QJsonValue dateTime = time.value(QLatin1String("dateTime"));
    // A string "dateTime" decides alone: if it does not parse, the time is none rather than
    // falling back to "date".
    if (dateTime.isString())
        return internetDateTime(dateTime.toString());
    const QJsonValue day = time.value(QLatin1String("date"));
    if (!day.isString())
        return std::nullopt;
    // Only the yyyy-MM-dd shape is checked here; whether the day exists is left to calendar.date.
    static const QRegularExpression form(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})\z)"));
    const QRegularExpressionMatch match = form.match(day.toString());
    if (!match.hasMatch())
        return std::nullopt;
    // An unknown zone name falls back to the given calendar instead of failing.
    const std::optional<Calendar> zone = Calendar::forTimeZone(timezone);
    const Calendar &calendar = zone ? *zone : fallback;
    return calendar.date(
        match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

std::optional<CalendarMeeting> meeting(const QJsonValue &value,
    const GoogleCalendarChoice &calendar, Instant now, const Calendar &fallback)
{
    const QJsonObject event = value.toObject();
    if (event.value(QLatin1String("status")) == QLatin1String("cancelled"))
        return std::nullopt;
    const QJsonValue id = event.value(QLatin1String("id"));
    const QJsonValue startValue = event.value(QLatin1String("start"));
    const QJsonValue endValue = event.value(QLatin1String("end"));
    if (!id.isString() || !startValue.isObject() || !endValue.isObject())
        return std::nullopt;
    const std::optional<Instant> start = date(startValue.toObject(), calendar.timezone, fallback);
    const std::optional<Instant> end = date(endValue.toObject(), calendar.timezone, fallback);
    // An event is dropped once its end is at or before now; one that has started but not ended is
    // kept.
    if (!start || !end || *end <= now)
        return std::nullopt;
    const QJsonValue attendees = event.value(QLatin1String("attendees"));
    if (attendees.isArray()) {
        // Only the attendee marked "self" counts; entries that are not objects read as empty and
        // are skipped.
        for (const QJsonValue &attendee : attendees.toArray()) {
            const QJsonObject person = attendee.toObject();
            if (person.value(QLatin1String("self")) == QJsonValue(true)
                && person.value(QLatin1String("responseStatus")) == QLatin1String("declined"))
                return std::nullopt;
        }
    }
    const QJsonValue summary = event.value(QLatin1String("summary"));
    const QJsonValue location = event.value(QLatin1String("location"));
    // The occurrence id joins the prefixed calendar id, the event id and the start, so two starts
    // of the same event give two ids; the event is all-day when its start has a "date" key.
    return CalendarMeeting {
        CalendarAlertRule::occurrenceId(kCalendarPrefix + calendar.id, id.toString(), *start),
        summary.isString() ? summary.toString() : QStringLiteral("Meeting"),
        *start,
        *end,
        startValue.toObject().contains(QLatin1String("date")),
        calendar.id,
        calendar.title,
        location.isString() ? location.toString() : QString(),
        calendar.color,
    };
}

std::optional<Window> window(Instant now, const Calendar &calendar)
{
    // From midnight of now's day in calendar to the same clock time seven days on: Tuesday 15:00
    // gives Tuesday 00:00 to the next Tuesday 15:00.
    const std::optional<Instant> start = calendar.startOfDay(now);
    const std::optional<Instant> end = calendar.addingDays(now, 7);
    if (!start || !end)
        return std::nullopt;
    return Window { *start, *end };
}

QString internetDateTime(Instant instant)
{
    // Flooring drops the fraction toward the earlier second: 12.9 s gives 12 s, and −0.5 s gives
    // −1 s.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(
        qint64(std::floor(instant.unixSeconds())), QTimeZone::utc());
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QByteArray eventsPath(const QString &calendarId)
{
    // Every byte outside the unreserved set is escaped, so "a/b@x" becomes "a%2Fb%40x" and the id
    // stays one path segment.
    return "/calendars/" + GoogleOAuthRules::percentEncoded(calendarId) + "/events";
}

} // namespace GoogleSyncRules

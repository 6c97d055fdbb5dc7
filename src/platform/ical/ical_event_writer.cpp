// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_event_writer.h"

#include <libical/ical.h>

#include <cmath>
#include <cstdlib>

namespace
{
// floor drops fractional seconds toward the past: 12.7 becomes 12 and -0.5 becomes -1.
icaltimetype utcTime(Instant instant)
{
    return icaltime_from_timet_with_zone(
        time_t(std::floor(instant.unixSeconds())), 0, icaltimezone_get_utc_timezone());
}

icaltimetype localDate(Instant instant, const Calendar &local)
{
    icaltimetype date = icaltime_null_date();
    // If the calendar cannot split the instant into components, the null date comes back
    // unchanged.
    if (const std::optional<Calendar::Components> c = local.components(instant)) {
        date.year = c->year;
        date.month = c->month;
        date.day = c->day;
    }
    return date;
}
} // namespace

namespace
{
// iCalendar text keeps line feeds only; a carriage return would be lost on reading.
QByteArray textValue(QString text)
{
    // CRLF is replaced first, so a pair becomes one line feed instead of two: "a\r\nb" becomes
    // "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.toUtf8();
}
} // namespace

QByteArray composeIcalEvent(
    const NewStoreEvent &event, const QString &uid, Instant stamp, const Calendar &local)
{
    icalcomponent *calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Kelvo//Kelvo//EN"));
    icalcomponent *vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(utcTime(stamp)));
    icalcomponent_add_property(
        vevent, icalproperty_new_summary(textValue(event.title).constData()));
    if (!event.location.isEmpty())
        icalcomponent_add_property(
            vevent, icalproperty_new_location(textValue(event.location).constData()));
    // All-day events are written as the local dates of start and end; timed events are written as
    // UTC times.
    if (event.allDay) {
        icalcomponent_add_property(vevent, icalproperty_new_dtstart(localDate(event.start, local)));
        icalcomponent_add_property(vevent, icalproperty_new_dtend(localDate(event.end, local)));
    } else {
        icalcomponent_add_property(vevent, icalproperty_new_dtstart(utcTime(event.start)));
        icalcomponent_add_property(vevent, icalproperty_new_dtend(utcTime(event.end)));
    }
    icalcomponent_add_component(calendar, vevent);
    // The returned string belongs to the caller: it is copied into the QByteArray before free.
    // Freeing the calendar also frees the VEVENT added to it. A null string gives empty bytes.
    char *text = icalcomponent_as_ical_string_r(calendar);
    const QByteArray bytes(text ? text : "");
    std::free(text);
    icalcomponent_free(calendar);
    return bytes;
}

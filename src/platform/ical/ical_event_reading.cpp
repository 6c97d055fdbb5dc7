// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_event_reading.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Ical;

namespace
{
// A null C string becomes a null QString instead of being dereferenced.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// True as soon as any attendee matching one of ownAddresses has PARTSTAT=DECLINED; other matching
// attendees do not end the search. Addresses are trimmed, lose a case-insensitive "mailto:" prefix
// and are lowercased before lookup, so ownAddresses must hold lowercase entries.
bool declinedBy(icalcomponent *component, const QSet<QString> &ownAddresses)
{
    if (ownAddresses.isEmpty())
        return false;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY)) {
        QString address = text(icalproperty_get_attendee(p)).trimmed();
        // "mailto:" is seven characters, so mid(7) keeps what follows it.
        if (address.startsWith(u"mailto:", Qt::CaseInsensitive))
            address = address.mid(7);
        if (!ownAddresses.contains(address.toLower()))
            continue;
        icalparameter *status = icalproperty_get_first_parameter(p, ICAL_PARTSTAT_PARAMETER);
        if (status && icalparameter_get_partstat(status) == ICAL_PARTSTAT_DECLINED)
            return true;
    }
    return false;
}

ZonedTime readTime(icalcomponent *calendar, icalproperty *property)
{
    return readValue(calendar, property).time;
}

// The day an overridden or excluded instance falls on, as its value is written: a date,
// a wall-clock time in its own zone, or for a UTC time the nearest midnight (any zone
// within twelve hours of UTC begins its day within twelve hours of it).
QDate writtenDate(const ZonedTime &value)
{
    // For example, 23:30 UTC on the 1st plus twelve hours is 11:30 on the 2nd, so the day is the
    // 2nd; 05:00 UTC stays on the 1st.
    icaltimetype time = value.time;
    if (icaltime_is_utc(time) && !time.is_date)
        time = icaltime_add(time, icaldurationtype_from_int(12 * 3600));
    return QDate(time.year, time.month, time.day);
}

// An event may last for years and is one occurrence however long; its end is worked out
// by the day count, at the same cost for any length. Only a length no calendar means
// (DURATION:P999999999999999999W) is bounded, to a hundred years: zone lookups of a time
// far past that cost the window's thread milliseconds each wherever the end is shown.
constexpr double kLongestEventDays = 36525;

// 36525 days is 3,155,760,000 seconds.
constexpr double kLongestEventSeconds = kLongestEventDays * 86400;
} // namespace

namespace Ical
{
// Null property, value or time gives an empty result. A period's length is end minus start, or
// else its DURATION, with a negative length clamped to zero. The zone is looked up only when a
// time was found.
ZonedValue readValue(icalcomponent *calendar, icalproperty *property)
{
    ZonedValue result;
    if (!property)
        return result;
    icalvalue *value = icalproperty_get_value(property);
    if (!value)
        return result;
    const icalvalue_kind kind = icalvalue_isa(value);
    if (kind == ICAL_DATETIME_VALUE || kind == ICAL_DATE_VALUE) {
        result.time.time = icalvalue_get_datetime(value);
    } else if (kind == ICAL_DATETIMEPERIOD_VALUE || kind == ICAL_PERIOD_VALUE) {
        const icaldatetimeperiodtype either = kind == ICAL_PERIOD_VALUE
            ? icaldatetimeperiodtype { icaltime_null_time(), icalvalue_get_period(value) }
            : icalvalue_get_datetimeperiod(value);
        if (!icaltime_is_null_time(either.time)) {
            result.time.time = either.time;
        } else if (!icalperiodtype_is_null_period(either.period)) {
            const icalperiodtype &period = either.period;
            result.time.time = period.start;
            if (!icaltime_is_null_time(period.end)) {
                // The end is in the start's zone.
                icaltimetype start = period.start;
                icaltimetype end = period.end;
                // With both zones cleared, icaltime_as_timet reads the two times on one clock, so
                // for example 10:00/12:30 gives 9000 seconds whatever zone either named.
                start.zone = end.zone = nullptr;
                result.seconds = icaltime_as_timet(end) - icaltime_as_timet(start);
            } else {
                result.seconds = icaldurationtype_as_int(period.duration);
            }
            if (*result.seconds < 0)
                result.seconds = 0;
        }
    }
    if (!icaltime_is_null_time(result.time.time))
        result.time.zone = zoneFor(calendar, property, result.time.time, result.time.unknownZone);
    return result;
}

// A start that cannot become an instant drops the whole event. The length comes from DTEND first,
// then DURATION, then one day for an all-day event. All-day day counts are turned back into
// seconds on the local calendar.
std::optional<Event> readEvent(
    icalcomponent *calendar, icalcomponent *component, const IcalReadContext &context)
{
    Event event;
    event.component = component;
    event.calendar = calendar;
    event.uid = text(icalcomponent_get_uid(component));
    if (icalproperty *summary = icalcomponent_get_first_property(component, ICAL_SUMMARY_PROPERTY))
        event.title = text(icalproperty_get_summary(summary));
    event.location = text(icalcomponent_get_location(component));
    event.start
        = readTime(calendar, icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY));
    const std::optional<Instant> start
        = toInstant(event.start.time, event.start.zone, context.local);
    if (!start)
        return std::nullopt;
    event.startInstant = *start;
    event.fixedOffset = fixedOffsetOf(event.start.zone);
    event.allDay = event.start.time.is_date;
    event.unknownZone = event.start.unknownZone;

    if (icalproperty *dtend = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        const ZonedTime end = readTime(calendar, dtend);
        event.unknownZone = event.unknownZone || end.unknownZone;
        const std::optional<Instant> endInstant = toInstant(end.time, end.zone, context.local);
        if (endInstant) {
            // Capped above only; an end before the start still gives a negative length here.
            event.durationSeconds = std::min(*endInstant - *start, kLongestEventSeconds);
            // Whole local days, whatever a DST change did to their length.
            if (event.allDay && end.time.is_date)
                event.durationDays = int(std::lround(event.durationSeconds / 86400.0));
        }
    } else if (icalproperty *duration
        = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        // Summed wide: libical's own sum overflows for a week count no calendar means.
        const icaldurationtype d = icalproperty_get_duration(duration);
        // For example, P2W3D gives 17 days, and P1DT2H gives 1 day with 7200 seconds of rest.
        const double days = std::min(double(d.days) + 7.0 * d.weeks, kLongestEventDays);
        const double rest = double(d.hours) * 3600 + double(d.minutes) * 60 + d.seconds;
        event.durationSeconds
            = (d.is_neg ? -1 : 1) * std::min(days * 86400 + rest, kLongestEventSeconds);
        // An all-day event gets a whole day count only when the duration has no hours, minutes or
        // seconds.
        if (event.allDay && !d.is_neg && rest == 0)
            event.durationDays = int(days);
        // Days and weeks are nominal: a day across a DST change is 23 or 25 hours.
        if (!event.allDay && !d.is_neg && days > 0) {
            event.nominalDays = int(days);
            // Capping the rest keeps nominal days plus rest within the hundred-year bound.
            event.restSeconds = std::min(rest, kLongestEventSeconds - days * 86400);
        }
    } else if (event.allDay) {
        event.durationDays = 1;
        event.durationSeconds = 86400;
    }
    // The length becomes the real span of that many local days. If the calendar cannot add them,
    // 86400 seconds per day is used instead.
    if (event.allDay && event.durationDays > 0)
        event.durationSeconds = context.local.addingDays(*start, event.durationDays)
                                    .value_or(*start + event.durationDays * 86400.0)
            - *start;
    // A non-finite length becomes zero so that end times computed from it stay finite.
    if (!std::isfinite(event.durationSeconds))
        event.durationSeconds = 0;

    event.cancelled = icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
    event.declined = declinedBy(component, context.ownAddresses);
    if (icalproperty *sequence
        = icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY))
        event.sequence = icalproperty_get_sequence(sequence);
    if (icalproperty *stamp = icalcomponent_get_first_property(component, ICAL_DTSTAMP_PROPERTY)) {
        const icaltimetype at = icalproperty_get_dtstamp(stamp);
        // An invalid or null DTSTAMP leaves stamp unchanged, and the same holds for LAST-MODIFIED
        // below.
        if (icaltime_is_valid_time(at) && !icaltime_is_null_time(at))
            event.stamp = double(icaltime_as_timet(bare(at)));
    }
    if (icalproperty *modified
        = icalcomponent_get_first_property(component, ICAL_LASTMODIFIED_PROPERTY)) {
        const icaltimetype at = icalproperty_get_lastmodified(modified);
        if (icaltime_is_valid_time(at) && !icaltime_is_null_time(at))
            event.lastModified = double(icaltime_as_timet(bare(at)));
    }

    if (icalproperty *rid
        = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        const ZonedTime original = readTime(calendar, rid);
        event.unknownZone = event.unknownZone || original.unknownZone;
        event.recurrenceId = toInstant(original.time, original.zone, context.local);
        // An override whose RECURRENCE-ID cannot become an instant names no instance, so the event
        // is dropped.
        if (!event.recurrenceId)
            return std::nullopt;
        event.recurrenceDate = writtenDate(original);
        icalparameter *range = icalproperty_get_first_parameter(rid, ICAL_RANGE_PARAMETER);
        event.thisAndFuture = range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
    } else {
        // Only RRULE or RDATE make a series; EXDATE alone does not.
        event.recurs = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
            const ZonedTime excluded = readTime(calendar, p);
            event.unknownZone = event.unknownZone || excluded.unknownZone;
            // A date excludes that day of a timed series, on the series' own clock.
            if (excluded.time.is_date && !event.allDay && !excluded.isNull()) {
                event.excludedDays.append(
                    QDate(excluded.time.year, excluded.time.month, excluded.time.day));
                continue;
            }
            if (const std::optional<Instant> at
                = toInstant(excluded.time, excluded.zone, context.local)) {
                // exdates and exdateDates are appended together, so the same index in each refers
                // to one EXDATE.
                event.exdates.append(*at);
                event.exdateDates.append(writtenDate(excluded));
            }
        }
        // RDATEs are read here only for the unknown-zone flag; their values are read again when
        // the series is expanded.
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY))
            event.unknownZone = event.unknownZone || readTime(calendar, p).unknownZone;
    }
    return event;
}
} // namespace Ical

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/eds/eds_occurrences.h"

#include <cmath>

#include "platform/eds/eds_fixed_zones.h"

namespace
{
// The zone named by a time property's TZID parameter; none for UTC, dates and floating.
ICalTimezone *propertyZone(
    ICalComponent *component, ICalPropertyKind kind, const EdsExpansion &expansion)
{
    // Each libical-glib getter here hands back its own reference, which adoptRef takes over. Only
    // the first property of the kind counts, so a second DTSTART is never looked at.
    GRef<ICalProperty> property = adoptRef(i_cal_component_get_first_property(component, kind));
    if (!property)
        return nullptr;
    GRef<ICalParameter> tzid
        = adoptRef(i_cal_property_get_first_parameter(property.get(), I_CAL_TZID_PARAMETER));
    // A property without a TZID parameter is UTC, a date or floating, so it yields no zone, as
    // does an expansion that cannot resolve names.
    if (!tzid || !i_cal_parameter_get_tzid(tzid.get()) || !expansion.zone)
        return nullptr;
    return expansion.zone(i_cal_parameter_get_tzid(tzid.get()));
}

// The order of the checks matters. A date is taken as local midnight, and a UTC time is converted
// directly. Any other time uses its own zone, then `fallback` (the DTSTART TZID zone). If neither
// is set, it is floating: its wall-clock fields are read in the user's calendar. A date the
// calendar cannot form yields a default Instant.
Instant toInstant(const ICalTime *time, ICalTimezone *fallback, const EdsExpansion &expansion)
{
    int year = 0, month = 0, day = 0;
    i_cal_time_get_date(time, &year, &month, &day);
    if (i_cal_time_is_date(time))
        return expansion.local.date(year, month, day).value_or(Instant {});
    if (i_cal_time_is_utc(time))
        return Instant::fromUnixSeconds(
            double(i_cal_time_as_timet_with_zone(time, i_cal_timezone_get_utc_timezone())));
    ICalTimezone *zone = i_cal_time_get_timezone(time);
    if (!zone)
        zone = fallback;
    if (!zone) {
        int hour = 0, minute = 0, second = 0;
        i_cal_time_get_time(time, &hour, &minute, &second);
        return expansion.local.date(year, month, day, hour, minute, second).value_or(Instant {});
    }
    return Instant::fromUnixSeconds(double(i_cal_time_as_timet_with_zone(time, zone)));
}

QString normalisedAddress(const char *value)
{
    QString address = QString::fromUtf8(value).trimmed().toLower();
    if (address.startsWith(u"mailto:"))
        address.remove(0, 7);
    return address;
}

// Every attendee whose address is one of the user's is checked. Only a DECLINED participation
// status counts, and a missing status parameter means not declined.
bool declinedByUser(ICalComponent *component, const QSet<QString> &own)
{
    if (own.isEmpty())
        return false;
    for (GRef<ICalProperty> attendee
         = adoptRef(i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY));
         attendee; attendee
         = adoptRef(i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY))) {
        if (!own.contains(normalisedAddress(i_cal_property_get_attendee(attendee.get()))))
            continue;
        GRef<ICalParameter> status = adoptRef(
            i_cal_property_get_first_parameter(attendee.get(), I_CAL_PARTSTAT_PARAMETER));
        if (status && i_cal_parameter_get_partstat(status.get()) == I_CAL_PARTSTAT_DECLINED)
            return true;
    }
    return false;
}

std::optional<QString> textOf(const char *value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// The state the library's instance callback works on. `left` is the remaining budget of
// occurrences for one component; `out` collects the results.
struct Sink {
    const EdsExpansion *expansion;
    const QString *calendarId;
    ICalTimezone *startZone;
    const QSet<qint64> *replaced; // original starts (whole seconds) that have an override
    Instant from, to;
    int left;
    QList<StoreOccurrence> *out;
};

// Returning FALSE stops the library's generation once the budget is spent; TRUE asks for the next
// instance.
gboolean takeInstance(ICalComponent *component, ICalTime *instanceStart, ICalTime *instanceEnd,
    gpointer data, GCancellable *, GError **)
{
    Sink &sink = *static_cast<Sink *>(data);
    if (sink.left <= 0)
        return FALSE;
    const Instant start = toInstant(instanceStart, sink.startZone, *sink.expansion);
    // Starts are floored to whole seconds, as the keys in `replaced` are, so a master instance
    // that an override replaces is dropped here.
    if (sink.replaced && sink.replaced->contains(qint64(std::floor(start.unixSeconds()))))
        return TRUE;
    Instant end = toInstant(instanceEnd, sink.startZone, *sink.expansion);
    if (end < start)
        end = start;
    // Window [from, to) is half-open: with from = 10 and to = 20, a zero-length occurrence at 10
    // counts, one starting at 20 does not, and one from 5 to 10 does not.
    const bool overlaps
        = start < sink.to && (end > sink.from || (end == start && start >= sink.from));
    if (!overlaps)
        return TRUE;
    // Only occurrences inside the window use up the budget.
    --sink.left;
    StoreOccurrence occurrence;
    occurrence.calendarId = *sink.calendarId;
    occurrence.eventId = QString::fromUtf8(i_cal_component_get_uid(component));
    occurrence.title = textOf(i_cal_component_get_summary(component));
    occurrence.start = start;
    occurrence.end = end;
    occurrence.allDay = i_cal_time_is_date(instanceStart);
    // The offset comes from the DTSTART zone only, and only if it is a fixed-offset zone made by
    // edsFixedOffsetZone.
    occurrence.fixedOffset = edsFixedOffsetOf(sink.startZone);
    occurrence.location = textOf(i_cal_component_get_location(component)).value_or(QString());
    occurrence.cancelled = i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED;
    occurrence.declinedByUser = declinedByUser(component, sink.expansion->ownAddresses);
    sink.out->append(occurrence);
    return TRUE;
}

// The library calls this for each TZID it meets; null tells it the zone is unknown.
ICalTimezone *resolveZone(const gchar *tzid, gpointer data, GCancellable *, GError **)
{
    const auto &expansion = *static_cast<const EdsExpansion *>(data);
    return expansion.zone && tzid ? expansion.zone(tzid) : nullptr;
}

// `sink` is a copy, so the zone and the budget set here belong to this one component.
void expandOne(ICalComponent *component, const QSet<qint64> *replaced, Sink sink)
{
    const EdsExpansion &expansion = *sink.expansion;
    sink.startZone = propertyZone(component, I_CAL_DTSTART_PROPERTY, expansion);
    sink.replaced = replaced;
    // A day of margin on each side: all-day dates are judged in the user's zone below.
    GRef<ICalTime> from = adoptRef(i_cal_time_new_from_timet_with_zone(
        time_t(std::floor(sink.from.unixSeconds())) - 86400, 0, i_cal_timezone_get_utc_timezone()));
    GRef<ICalTime> to = adoptRef(i_cal_time_new_from_timet_with_zone(
        time_t(std::ceil(sink.to.unixSeconds())) + 86400, 0, i_cal_timezone_get_utc_timezone()));
    // The widened window still bounds generation; takeInstance then trims each instance to the
    // exact window.
    e_cal_recur_generate_instances_sync(component, from.get(), to.get(), takeInstance, &sink,
        resolveZone, const_cast<EdsExpansion *>(&expansion), expansion.defaultZone, nullptr,
        nullptr);
}
} // namespace

// A component without a recurrence id gets the empty key; g_free accepts null.
QString recurrenceKey(ICalComponent *component)
{
    gchar *text = e_cal_util_component_get_recurid_as_string(component);
    const QString key = QString::fromUtf8(text ? text : "");
    g_free(text);
    return key;
}

QList<StoreOccurrence> expandSeries(const EdsSeries &series, const QString &calendarId,
    Instant from, Instant to, const EdsExpansion &expansion)
{
    QList<StoreOccurrence> result;
    Sink sink { &expansion, &calendarId, nullptr, nullptr, from, to, expansion.perEvent, &result };
    if (series.master) {
        // The original start of each override, read in its RECURRENCE-ID zone, in whole seconds,
        // so that the master's generated instance at that start is skipped.
        QSet<qint64> replaced;
        for (const GRef<ICalComponent> &instance : series.overrides) {
            GRef<ICalTime> original = adoptRef(i_cal_component_get_recurrenceid(instance.get()));
            // An override without a usable recurrence id replaces nothing.
            if (!original || i_cal_time_is_null_time(original.get()))
                continue;
            const Instant start = toInstant(original.get(),
                propertyZone(instance.get(), I_CAL_RECURRENCEID_PROPERTY, expansion), expansion);
            replaced.insert(qint64(std::floor(start.unixSeconds())));
        }
        expandOne(series.master.get(), &replaced, sink);
    }
    // Overrides are expanded without a replaced set, each with a fresh budget; without a master,
    // they are all that is returned.
    for (const GRef<ICalComponent> &instance : series.overrides) {
        sink.left = expansion.perEvent;
        expandOne(instance.get(), nullptr, sink);
    }
    return result;
}

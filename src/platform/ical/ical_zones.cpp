// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_zones.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <map>
#include <mutex>

#include "platform/offset_zone_name.h"

using namespace Ical;

namespace
{
const icaltimezone *builtinZone(const QByteArray &name)
{
    if (name == "UTC" || name == "GMT" || name == "Etc/UTC" || name == "Etc/GMT" || name == "Z")
        return icaltimezone_get_utc_timezone();
    // libical looks a name up by comparing it with each of its zones', for every time read;
    // its zones live as long as the program.
    thread_local QHash<QByteArray, const icaltimezone *> known;
    if (const auto found = known.constFind(name); found != known.cend())
        return found.value();
    if (known.size() > 1000)
        known.clear(); // a file of made-up names does not grow this for ever
    const icaltimezone *zone = icaltimezone_get_builtin_timezone(name.constData());
    known.insert(name, zone);
    return zone;
}

// Calendar programs prefix the zone's name with their own ("/mozilla.org/20070129_1/",
// "/softwarestudio.org/Olson_20011030_5/"): the rest of it, from some slash on, is the
// name of the zone.
const icaltimezone *zoneAfterPrefix(const QByteArray &tzid)
{
    for (qsizetype slash = tzid.indexOf('/'); slash >= 0; slash = tzid.indexOf('/', slash + 1)) {
        if (const icaltimezone *zone = builtinZone(tzid.mid(slash + 1)))
            return zone;
    }
    return nullptr;
}

// "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna": Outlook names a zone by
// its display name at times. Most name cities; those that name a region are listed.
const icaltimezone *zoneOfDisplayName(const QByteArray &tzid)
{
    static const QRegularExpression kDisplay(
        QStringLiteral("^\\((?:UTC|GMT)(?:([+-])(\\d\\d):(\\d\\d))?\\)\\s*(.+)$"));
    const QRegularExpressionMatch match = kDisplay.match(QString::fromUtf8(tzid).trimmed());
    if (!match.hasMatch())
        return nullptr;
    const int sign = match.captured(1) == u"-" ? -1 : 1;
    const int offset = sign * (match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60);
    QString place = match.captured(4).simplified();
    place.replace(u'&', QStringLiteral("and"));
    static const QHash<QString, QByteArray> kRegions {
        { QStringLiteral("International Date Line West"), "Etc/GMT+12" },
        { QStringLiteral("Hawaii"), "Pacific/Honolulu" },
        { QStringLiteral("Alaska"), "America/Anchorage" },
        { QStringLiteral("Pacific Time (US and Canada)"), "America/Los_Angeles" },
        { QStringLiteral("Arizona"), "America/Phoenix" },
        { QStringLiteral("Mountain Time (US and Canada)"), "America/Denver" },
        { QStringLiteral("Central Time (US and Canada)"), "America/Chicago" },
        { QStringLiteral("Saskatchewan"), "America/Regina" },
        { QStringLiteral("Eastern Time (US and Canada)"), "America/New_York" },
        { QStringLiteral("Indiana (East)"), "America/Indiana/Indianapolis" },
        { QStringLiteral("Atlantic Time (Canada)"), "America/Halifax" },
        { QStringLiteral("Newfoundland"), "America/St_Johns" },
        { QStringLiteral("Brasilia"), "America/Sao_Paulo" },
        { QStringLiteral("Greenland"), "America/Nuuk" },
        { QStringLiteral("Coordinated Universal Time"), "UTC" },
        { QStringLiteral("West Central Africa"), "Africa/Lagos" },
        { QStringLiteral("Central America"), "America/Guatemala" },
    };
    if (const auto region = kRegions.constFind(place); region != kRegions.cend())
        return builtinZone(region.value());
    // A city of the name whose zone keeps the standard offset named.
    static const QHash<QString, QByteArray> kCities = [] {
        QHash<QString, QByteArray> cities;
        for (const QByteArray &id : QTimeZone::availableTimeZoneIds()) {
            const qsizetype slash = id.lastIndexOf('/');
            if (slash > 0 && !id.startsWith("Etc/"))
                cities.insert(QString::fromUtf8(id.mid(slash + 1)).replace(u'_', u' '), id);
        }
        return cities;
    }();
    const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
    for (QString city : place.split(u',')) {
        city = city.trimmed();
        if (city.startsWith(QStringLiteral("St. ")))
            city = QStringLiteral("St ") + city.mid(4);
        const auto found = kCities.constFind(city);
        if (found == kCities.cend())
            continue;
        const QTimeZone zone(found.value());
        if (zone.standardTimeOffset(winter) != offset && zone.standardTimeOffset(summer) != offset)
            continue;
        if (const icaltimezone *builtin = builtinZone(found.value()))
            return builtin;
    }
    return nullptr;
}

// The zones made for offset names, each way round.
struct FixedZones {
    std::mutex guard;
    std::map<int, icaltimezone *> byOffset; // minutes east of UTC
    std::map<const icaltimezone *, int> offsets;
};

FixedZones &fixedZones()
{
    // Never destroyed: a reading thread may still use a zone while the program exits.
    static auto &zones = *new FixedZones;
    return zones;
}

// A zone named only by its offset never changes; libical gets one made here for each
// offset, kept as long as its built-in zones.
const icaltimezone *fixedOffsetZone(const QByteArray &name)
{
    const std::optional<int> parsed = offsetOfZoneName(name);
    if (!parsed)
        return nullptr;
    const int offset = *parsed;
    FixedZones &fixed = fixedZones();
    const std::lock_guard lock(fixed.guard);
    if (const auto found = fixed.byOffset.find(offset); found != fixed.byOffset.end())
        return found->second;
    icalcomponent *component = icalparser_parse_string(offsetZoneText(offset).constData());
    icaltimezone *zone = icaltimezone_new();
    if (!component || !icaltimezone_set_component(zone, component)) {
        if (component)
            icalcomponent_free(component);
        icaltimezone_free(zone, 1);
        return nullptr;
    }
    fixed.byOffset.emplace(offset, zone);
    fixed.offsets.emplace(zone, offset);
    return zone;
}

// A VTIMEZONE of the file by name: libical trims the name it defines but not the one a
// parameter gives (Outlook writes "TZID: 1" in both), so names also match trimmed.
const icaltimezone *zoneOfFile(icalcomponent *calendar, const QByteArray &name)
{
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    if (const icaltimezone *zone = icalcomponent_get_timezone(calendar, name.constData()))
        return zone;
    const QByteArray trimmed = name.trimmed();
    if (trimmed != name) {
        if (const icaltimezone *zone = icalcomponent_get_timezone(calendar, trimmed.constData()))
            return zone;
    }
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         c; c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty *id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        const char *defined = id ? icalproperty_get_tzid(id) : nullptr;
        if (defined && QByteArray(defined).trimmed() == trimmed)
            return icalcomponent_get_timezone(calendar, defined);
    }
    return nullptr;
}

// A zone by any name a calendar program writes, as written and trimmed; none when
// nothing knows it.
const icaltimezone *zoneNamed(icalcomponent *calendar, const QByteArray &name)
{
    if (const icaltimezone *zone = builtinZone(name))
        return zone;
    if (const icaltimezone *zone = zoneOfFile(calendar, name))
        return zone;
    const QByteArray trimmed = name.trimmed();
    if (trimmed != name) {
        if (const icaltimezone *zone = builtinZone(trimmed))
            return zone;
    }
    // Outlook and Exchange name Windows zones ("W. Europe Standard Time") and often send
    // no VTIMEZONE for them.
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(trimmed);
    if (!iana.isEmpty()) {
        if (const icaltimezone *zone = builtinZone(iana))
            return zone;
    }
    if (const icaltimezone *zone = zoneAfterPrefix(trimmed))
        return zone;
    if (const icaltimezone *zone = zoneOfDisplayName(trimmed))
        return zone;
    return fixedOffsetZone(trimmed);
}
} // namespace

namespace Ical
{
const icaltimezone *zoneFor(
    icalcomponent *calendar, icalproperty *property, const icaltimetype &time, bool &unknown)
{
    if (time.is_date)
        return nullptr;
    if (icaltime_is_utc(time))
        return icaltimezone_get_utc_timezone();
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid)
        return nullptr;
    if (const icaltimezone *zone = zoneNamed(calendar, QByteArray(tzid)))
        return zone;
    unknown = true;
    return nullptr;
}

std::optional<int> fixedOffsetOf(const icaltimezone *zone)
{
    if (!zone)
        return std::nullopt;
    FixedZones &fixed = fixedZones();
    const std::lock_guard lock(fixed.guard);
    if (const auto found = fixed.offsets.find(zone); found != fixed.offsets.end())
        return found->second;
    return std::nullopt;
}

std::optional<Instant> toInstant(
    const icaltimetype &time, const icaltimezone *zone, const Calendar &local)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return std::nullopt;
    if (time.is_date)
        return local.date(time.year, time.month, time.day);
    if (zone) {
        icaltimetype copy = time;
        copy.zone = zone;
        return Instant::fromUnixSeconds(double(icaltime_as_timet_with_zone(copy, zone)));
    }
    return local.date(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

icaltimetype inFrameOf(Instant instant, const ZonedTime &frame, const Calendar &local)
{
    icaltimetype result = icaltime_null_time();
    if (frame.zone) {
        result = icaltime_from_timet_with_zone(
            time_t(std::floor(instant.unixSeconds())), 0, frame.zone);
    } else if (const std::optional<Calendar::Components> c = local.components(instant)) {
        result.year = c->year;
        result.month = c->month;
        result.day = c->day;
        result.hour = c->hour;
        result.minute = c->minute;
        result.second = c->second;
    }
    // A bare wall-clock time, as the iterator's start is: libical compares times with
    // different zones by converting them, and a bare one would count as UTC.
    result.zone = nullptr;
    result.is_date = frame.time.is_date;
    if (result.is_date)
        result.hour = result.minute = result.second = 0;
    return result;
}

icaltimetype bare(icaltimetype time)
{
    time.zone = nullptr;
    return time;
}
} // namespace Ical

#include "platform/ical/ical_event_file.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTimeZone>

#include <libical/ical.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
struct ComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};

// A time read from a property: the libical value and the zone it is in (none: floating,
// or a date).
struct ZonedTime {
    icaltimetype time = icaltime_null_time();
    const icaltimezone *zone = nullptr;
    bool unknownZone = false; // named a zone nothing defines: not to be guessed

    bool isNull() const { return icaltime_is_null_time(time); }
};

// The thread's CPU time: what the reader itself spent, however busy the machine is.
std::chrono::nanoseconds threadCpuTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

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

// "UTC+01", "(GMT +01:00)", "GMT+0100", "UTC-05:00": Exchange and others name a fixed
// offset from UTC and send no VTIMEZONE. Such a zone never changes; libical gets one made
// here for each offset, kept as long as its built-in zones.
const icaltimezone *fixedOffsetZone(const QByteArray &name)
{
    static const QRegularExpression kOffset(
        QStringLiteral("^\\(?\\s*(?:UTC|GMT)\\s*([+-])\\s*(\\d{1,2})(?::?(\\d\\d))?\\s*\\)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kOffset.match(QString::fromUtf8(name));
    if (!match.hasMatch())
        return nullptr;
    const int hours = match.captured(2).toInt();
    const int minutes = match.captured(3).toInt();
    if (hours > 14 || minutes > 59)
        return nullptr;
    const int offset = (match.captured(1) == u"-" ? -1 : 1) * (hours * 60 + minutes);
    static std::mutex guard;
    static std::map<int, icaltimezone *> made;
    const std::lock_guard lock(guard);
    if (const auto found = made.find(offset); found != made.end())
        return found->second;
    const QByteArray written = QByteArray(offset < 0 ? "-" : "+")
        + QByteArray::number(hours).rightJustified(2, '0')
        + QByteArray::number(minutes).rightJustified(2, '0');
    const QByteArray text = "BEGIN:VTIMEZONE\r\nTZID:UTC" + written
        + "\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:" + written
        + "\r\nTZOFFSETTO:" + written + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    icalcomponent *component = icalparser_parse_string(text.constData());
    icaltimezone *zone = icaltimezone_new();
    if (!component || !icaltimezone_set_component(zone, component)) {
        if (component)
            icalcomponent_free(component);
        icaltimezone_free(zone, 1);
        return nullptr;
    }
    made.emplace(offset, zone);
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

// `calendar` is the VCALENDAR whose VTIMEZONEs the property may name. Sets `unknown` for
// a zone named that neither the file, libical, nor a table of other names knows.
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

// A local instant back into the frame of a start value, for jumping a recurrence ahead.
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

bool hasFilter(const short *list)
{
    return list[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// A weekday with an ordinal counts within a month (five at most) or, in a yearly rule
// without months, within the year (53 at most): "-6FR" in a month never comes.
bool anyWeekdayFits(const icalrecurrencetype &rule)
{
    const bool withinMonth = rule.freq == ICAL_MONTHLY_RECURRENCE
        || (rule.freq == ICAL_YEARLY_RECURRENCE && hasFilter(rule.by_month));
    const int most = withinMonth ? 5 : 53;
    for (int d = 0; d < ICAL_BY_DAY_SIZE && rule.by_day[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d) {
        if (std::abs(icalrecurrencetype_day_position(rule.by_day[d])) <= most)
            return true;
    }
    return false;
}

// libical searches unit by unit for a match and never gives up on a rule that cannot
// match (30 February), or on fine units with filters: such rules would hold the main
// thread for seconds or for ever. Those events keep only their first instance (the
// sub-daily shapes walkedHere() takes are walked by the reader instead).
bool expandable(const icalrecurrencetype &rule)
{
    const bool filtered = hasFilter(rule.by_second) || hasFilter(rule.by_minute)
        || hasFilter(rule.by_hour) || hasFilter(rule.by_day) || hasFilter(rule.by_month_day)
        || hasFilter(rule.by_year_day) || hasFilter(rule.by_week_no) || hasFilter(rule.by_month)
        || hasFilter(rule.by_set_pos);
    if (filtered
        && (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE))
        return false;
    if (hasFilter(rule.by_day) && !anyWeekdayFits(rule))
        return false;
    if (hasFilter(rule.by_month) && hasFilter(rule.by_month_day)) {
        static constexpr int kLongest[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        for (int m = 0; m < ICAL_BY_MONTH_SIZE && rule.by_month[m] != ICAL_RECURRENCE_ARRAY_MAX;
             ++m) {
            const int month = icalrecurrencetype_month_month(rule.by_month[m]);
            if (month < 1 || month > 12)
                continue;
            for (int d = 0;
                 d < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[d] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++d) {
                if (std::abs(rule.by_month_day[d]) <= kLongest[month - 1])
                    return true;
            }
        }
        return false;
    }
    return true;
}

// libical works out all of a zone's changes, from each rule's first start to a few years
// past the one asked, in one call that no budget reaches: a rule repeating every second
// since 1601, or thousands of yearly rules, would keep it busy for minutes. So each rule
// is walked for its first years here, as libical walks it, and what the whole walk would
// cost is counted from that: the changes it makes and the years (or months) it walks, so
// the answer is the same on a slow machine; a file whose zones cost more than real ones
// do is refused.
namespace ZoneCost
{
// libical expands to five years past the current one at least.
constexpr int kHorizonYear = 2040;
constexpr int kSampleYears = 4;
// Real zones change a few times a year; a file may carry a few dozen of them, each with
// its history since 1601 (Outlook's zones start there): about 30 µs of libical's time
// for each year of each rule in an ordinary build.
constexpr int kChangesPerRulePerYear = 24;
constexpr double kChangesPerFile = 50000;
constexpr double kRuleYearsPerFile = 40000;
// Only a far outer bound for the sampling itself, for a rule libical walks slowly.
constexpr std::chrono::milliseconds kSamplingCpu { 5000 };
} // namespace ZoneCost

// The shapes real zones use: yearly or monthly, by month, day of month, weekday, hour
// and minute. Finer units or other filters are not time-zone rules.
bool zoneRuleShaped(const icalrecurrencetype &rule)
{
    if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
        return false;
    if (hasFilter(rule.by_second) || hasFilter(rule.by_year_day) || hasFilter(rule.by_week_no)
        || hasFilter(rule.by_set_pos))
        return false;
    return expandable(rule);
}

struct ZoneWalk {
    double changes = 0; // expected of libical's whole walk
    double ruleYears = 0; // the periods libical's whole walk goes through
    std::chrono::nanoseconds samplingDeadline;

    bool over() const
    {
        return changes > ZoneCost::kChangesPerFile || ruleYears > ZoneCost::kRuleYearsPerFile
            || threadCpuTime() > samplingDeadline;
    }
};

bool walkZoneRule(const icalrecurrencetype &rule, icaltimetype start, ZoneWalk &walk)
{
    if (!zoneRuleShaped(rule))
        return false;
    const int years = std::max(1, ZoneCost::kHorizonYear - start.year + 1);
    walk.ruleYears += double(years) * (rule.freq == ICAL_MONTHLY_RECURRENCE ? 12 : 1);
    if (walk.over())
        return false;
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, bare(start));
    if (!iterator)
        return true; // libical cannot walk it either
    bool fits = true;
    bool ended = false;
    int year = 0;
    int inYear = 0;
    int changes = 0;
    const int sampleEnd = start.year + ZoneCost::kSampleYears;
    for (;;) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next) || next.year > ZoneCost::kHorizonYear) {
            ended = true;
            break;
        }
        if (next.year >= sampleEnd)
            break;
        ++changes;
        inYear = next.year == year ? inYear + 1 : 1;
        year = next.year;
        if (inYear > ZoneCost::kChangesPerRulePerYear || walk.over()) {
            fits = false;
            break;
        }
    }
    icalrecur_iterator_free(iterator);
    // The rest of the walk goes on at the pace of its first years.
    const double scale = ended ? 1.0 : double(years) / ZoneCost::kSampleYears;
    walk.changes += changes * scale;
    return fits && !walk.over();
}

bool zonesAffordable(const QList<icalcomponent *> &calendars)
{
    ZoneWalk walk { 0, 0, threadCpuTime() + ZoneCost::kSamplingCpu };
    for (icalcomponent *calendar : calendars) {
        for (icalcomponent *zone
             = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
             zone; zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
            for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT);
                 part; part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
                walk.changes += 1 + icalcomponent_count_properties(part, ICAL_RDATE_PROPERTY);
                icalproperty *dtstart
                    = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
                for (icalproperty *p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY);
                     p; p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
                    if (!dtstart)
                        continue; // libical skips such a rule too
                    if (!walkZoneRule(
                            icalproperty_get_rrule(p), icalproperty_get_dtstart(dtstart), walk))
                        return false;
                }
                if (walk.over())
                    return false;
            }
        }
    }
    return true;
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Text has no control characters but tab and line ends (a NUL would also end libical's
// reading early).
bool isText(const QByteArray &bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
}

// The length of the well-formed UTF-8 sequence at `p` (a byte of 0x80 or more), or 0.
int utf8SequenceAt(const uchar *p, const uchar *end)
{
    const auto continues = [&](int i, uchar low = 0x80, uchar high = 0xbf) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    if (p[0] >= 0xc2 && p[0] <= 0xdf)
        return continues(1) ? 2 : 0;
    if (p[0] >= 0xe0 && p[0] <= 0xef) {
        const uchar low = p[0] == 0xe0 ? 0xa0 : 0x80; // no overlong forms
        const uchar high = p[0] == 0xed ? 0x9f : 0xbf; // no surrogates
        return continues(1, low, high) && continues(2) ? 3 : 0;
    }
    if (p[0] >= 0xf0 && p[0] <= 0xf4) {
        const uchar low = p[0] == 0xf0 ? 0x90 : 0x80;
        const uchar high = p[0] == 0xf4 ? 0x8f : 0xbf;
        return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
    }
    return 0;
}

// Text as UTF-8 for libical. Well-formed UTF-8 as it is; text that is mostly UTF-8 with
// a few bad bytes, each bad byte as U+FFFD; text with no more UTF-8 sequences than bad
// bytes is Latin-1, as iCalendar readers commonly read it.
QByteArray asUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = p + bytes.size();
    qsizetype sequences = 0;
    qsizetype bad = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
        } else if (const int length = utf8SequenceAt(p, end)) {
            ++sequences;
            p += length;
        } else {
            ++bad;
            ++p;
        }
    }
    if (bad == 0)
        return QByteArray(bytes.constData(), bytes.size());
    if (sequences <= bad)
        return QString::fromLatin1(bytes).toUtf8();
    return QString::fromUtf8(bytes).toUtf8();
}

// libical frees a component's children recursively, a stack frame for each level: a file
// nesting components thousands deep overflows the reading thread's stack when it is
// freed. Real calendars nest four or five.
constexpr int kMostNesting = 100;

// Whether components would nest past the bound, counted as libical reads the lines: folded
// lines joined, the name up to the first ';' or ':' with trailing blanks dropped, in any
// case; "BEGIN" goes a level down, "END" (whatever it names) a level up.
bool nestedTooDeeply(const QByteArray &bytes)
{
    int depth = 0;
    char name[8];
    int length = 0;
    bool inName = false; // before the logical line's first ';' or ':'
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // `i` begins a line: a folded one goes on with the line before.
        if (i > 0 && (data[i] == ' ' || data[i] == '\t')) {
            ++i;
        } else {
            inName = true;
            length = 0;
        }
        for (; inName && i < size && data[i] != '\n'; ++i) {
            const char c = data[i];
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                break;
            if (c == ';' || c == ':') {
                inName = false;
                while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '\t'))
                    --length;
                const QByteArrayView word(name, length);
                if (word.compare("BEGIN", Qt::CaseInsensitive) == 0) {
                    if (++depth > kMostNesting)
                        return true;
                } else if (word.compare("END", Qt::CaseInsensitive) == 0) {
                    depth = std::max(0, depth - 1);
                }
            } else if (length < int(sizeof name)) {
                name[length++] = c;
            } else if (c != ' ' && c != '\t') {
                inName = false; // longer than any name counted (trailing blanks aside)
            }
        }
        const void *end = i < size ? std::memchr(data + i, '\n', size_t(size - i)) : nullptr;
        if (!end)
            break;
        i = static_cast<const char *>(end) - data + 1;
    }
    return false;
}
} // namespace

struct IcalEventFile::Impl {
    // One VEVENT: a master (possibly recurring) or an override of one instance.
    struct Event {
        icalcomponent *component = nullptr;
        icalcomponent *calendar = nullptr; // the VCALENDAR holding it, for its zones
        QString uid;
        std::optional<QString> title;
        QString location;
        ZonedTime start;
        Instant startInstant;
        bool allDay = false;
        int durationDays = 0; // all-day events keep whole days across DST changes
        double durationSeconds = 0;
        // A timed event lasting whole days (DURATION:P1D) keeps them on its zone's clock
        // across a DST change, then `restSeconds` more.
        int nominalDays = 0;
        double restSeconds = 0;
        bool cancelled = false;
        bool declined = false;
        int sequence = 0;
        double stamp = 0; // DTSTAMP, in Unix seconds
        std::optional<Instant> recurrenceId; // set on overrides
        // The day of the instance it overrides, as written: an all-day series matches
        // its overrides by this.
        QDate recurrenceDate;
        bool thisAndFuture = false; // the override also changes every later instance
        bool recurs = false;
        QList<Instant> exdates;
        QList<QDate> exdateDates;
        QList<QDate> excludedDays; // dates excluding a timed series' instances on that day
        // Per RRULE, the last instance its COUNT allows, found once when read; none for no
        // COUNT, or one that runs on past what was walked.
        QList<std::optional<Instant>> countEnds;
        bool unknownZone = false;
        // Of a series written more than once in the file: which copy of its master this
        // master is, or an override goes with; -1 for an override with no master beside it.
        int copy = -1;
    };

    std::unique_ptr<icalcomponent, ComponentDeleter> root;
    QList<Event> events;
    Calendar local;

    explicit Impl(Calendar calendar)
        : local(std::move(calendar))
    {
    }

    Instant endOf(const Event &event, Instant start) const
    {
        if (event.allDay && event.durationDays > 0)
            return local.addingDays(start, event.durationDays)
                .value_or(start + event.durationSeconds);
        if (event.nominalDays > 0)
            return addingDaysIn(event.start, start, event.nominalDays) + event.restSeconds;
        return start + event.durationSeconds;
    }

    // The same wall-clock time `days` later in the zone of `frame` (local time for a
    // floating one).
    Instant addingDaysIn(const ZonedTime &frame, Instant instant, int days) const
    {
        if (!frame.zone)
            return local.addingDays(instant, days).value_or(instant + days * 86400.0);
        const double whole = std::floor(instant.unixSeconds());
        icaltimetype t = icaltime_from_timet_with_zone(time_t(whole), 0, frame.zone);
        icaltime_adjust(&t, days, 0, 0, 0);
        return Instant::fromUnixSeconds(
            double(icaltime_as_timet_with_zone(t, frame.zone)) + (instant.unixSeconds() - whole));
    }

    // The date of an instant on the clock of `frame` (local time for a floating one).
    QDate dateIn(const ZonedTime &frame, Instant instant) const
    {
        if (!frame.zone)
            return localDate(instant);
        const icaltimetype t = icaltime_from_timet_with_zone(
            time_t(std::floor(instant.unixSeconds())), 0, frame.zone);
        return QDate(t.year, t.month, t.day);
    }

    // Whether the master's EXDATEs take out the instance originally at `originalStart`
    // (written as on `writtenDay`).
    bool excludes(const Event &master, Instant originalStart, QDate writtenDay) const
    {
        if (master.allDay)
            return master.exdateDates.contains(writtenDay);
        return master.exdates.contains(originalStart)
            || (!master.excludedDays.isEmpty()
                && master.excludedDays.contains(dateIn(master.start, originalStart)));
    }

    QDate localDate(Instant instant) const
    {
        const std::optional<Calendar::Components> c = local.components(instant);
        return c ? QDate(c->year, c->month, c->day) : QDate();
    }
};

namespace
{
using Event = IcalEventFile::Impl::Event;

bool declinedBy(icalcomponent *component, const QSet<QString> &ownAddresses)
{
    if (ownAddresses.isEmpty())
        return false;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ATTENDEE_PROPERTY)) {
        QString address = text(icalproperty_get_attendee(p)).trimmed();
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

// A time, or a period's start with the period's length.
struct ZonedValue {
    ZonedTime time;
    std::optional<double> seconds; // a period's own length
};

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

ZonedTime readTime(icalcomponent *calendar, icalproperty *property)
{
    return readValue(calendar, property).time;
}

// The day an overridden or excluded instance falls on, as its value is written: a date,
// a wall-clock time in its own zone, or for a UTC time the nearest midnight (any zone
// within twelve hours of UTC begins its day within twelve hours of it).
QDate writtenDate(const ZonedTime &value)
{
    icaltimetype time = value.time;
    if (icaltime_is_utc(time) && !time.is_date)
        time = icaltime_add(time, icaldurationtype_from_int(12 * 3600));
    return QDate(time.year, time.month, time.day);
}

// No event lasts longer than this: a length past it (DURATION:P999999999999999999W) is
// cut to it when read, so the event still shows and working out its end costs nothing.
constexpr double kLongestEventDays = 3660; // ten years
constexpr double kLongestEventSeconds = kLongestEventDays * 86400;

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
    event.allDay = event.start.time.is_date;
    event.unknownZone = event.start.unknownZone;

    if (icalproperty *dtend = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        const ZonedTime end = readTime(calendar, dtend);
        event.unknownZone = event.unknownZone || end.unknownZone;
        const std::optional<Instant> endInstant = toInstant(end.time, end.zone, context.local);
        if (endInstant) {
            event.durationSeconds = std::min(*endInstant - *start, kLongestEventSeconds);
            // Whole local days, whatever a DST change did to their length.
            if (event.allDay && end.time.is_date)
                event.durationDays = int(std::lround(event.durationSeconds / 86400.0));
        }
    } else if (icalproperty *duration
        = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        // Summed wide: libical's own sum overflows for a week count no calendar means.
        const icaldurationtype d = icalproperty_get_duration(duration);
        const double days = std::min(double(d.days) + 7.0 * d.weeks, kLongestEventDays);
        const double rest = double(d.hours) * 3600 + double(d.minutes) * 60 + d.seconds;
        event.durationSeconds
            = (d.is_neg ? -1 : 1) * std::min(days * 86400 + rest, kLongestEventSeconds);
        if (event.allDay && !d.is_neg && rest == 0)
            event.durationDays = int(days);
        // Days and weeks are nominal: a day across a DST change is 23 or 25 hours.
        if (!event.allDay && !d.is_neg && days > 0) {
            event.nominalDays = int(days);
            event.restSeconds = std::min(rest, kLongestEventSeconds - days * 86400);
        }
    } else if (event.allDay) {
        event.durationDays = 1;
        event.durationSeconds = 86400;
    }
    if (event.allDay && event.durationDays > 0)
        event.durationSeconds = context.local.addingDays(*start, event.durationDays)
                                    .value_or(*start + event.durationDays * 86400.0)
            - *start;
    if (!std::isfinite(event.durationSeconds))
        event.durationSeconds = 0;

    event.cancelled = icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
    event.declined = declinedBy(component, context.ownAddresses);
    if (icalproperty *sequence
        = icalcomponent_get_first_property(component, ICAL_SEQUENCE_PROPERTY))
        event.sequence = icalproperty_get_sequence(sequence);
    if (icalproperty *stamp = icalcomponent_get_first_property(component, ICAL_DTSTAMP_PROPERTY)) {
        const icaltimetype at = icalproperty_get_dtstamp(stamp);
        if (icaltime_is_valid_time(at) && !icaltime_is_null_time(at))
            event.stamp = double(icaltime_as_timet(bare(at)));
    }

    if (icalproperty *rid
        = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        const ZonedTime original = readTime(calendar, rid);
        event.unknownZone = event.unknownZone || original.unknownZone;
        event.recurrenceId = toInstant(original.time, original.zone, context.local);
        if (!event.recurrenceId)
            return std::nullopt;
        event.recurrenceDate = writtenDate(original);
        icalparameter *range = icalproperty_get_first_parameter(rid, ICAL_RANGE_PARAMETER);
        event.thisAndFuture = range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
    } else {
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
                event.exdates.append(*at);
                event.exdateDates.append(writtenDate(excluded));
            }
        }
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY))
            event.unknownZone = event.unknownZone || readTime(calendar, p).unknownZone;
    }
    return event;
}

// Sub-daily rules Kelvo walks itself: libical steps through them by wall-clock time, so a
// series every few hours drifts by the hour a DST change moves, and it searches unit by
// unit for its filters inside one call that no budget reaches. These keep every start on
// DTSTART + k × INTERVAL and filter by the series' own clock.
bool walkedHere(const icalrecurrencetype &rule, const ZonedTime &start)
{
    if (rule.freq != ICAL_HOURLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE
        && rule.freq != ICAL_SECONDLY_RECURRENCE)
        return false;
    if (start.time.is_date || hasFilter(rule.by_year_day) || hasFilter(rule.by_week_no)
        || hasFilter(rule.by_set_pos))
        return false;
    for (int d = 0; d < ICAL_BY_DAY_SIZE && rule.by_day[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d) {
        if (icalrecurrencetype_day_position(rule.by_day[d]) != 0)
            return false;
    }
    return true;
}

// Steps of the walk that finds where a COUNT ends, for all of a file's series.
constexpr int kCountStepsPerFile = 100000;
// A COUNT past this (COUNT=2147483647) is read as a series without end: no calendar
// means it, and walking it to its end would cost the whole walk on every read.
constexpr int kMostCount = 100000;

// Where each COUNT rule ends, so a window far past its start jumps there instead of
// walking the series from its start: arithmetic for plain daily and weekly rules, a
// walk of the rule for the others.
void findCountEnds(Event &event, const Calendar &local, int &stepsLeft)
{
    for (icalproperty *p = icalcomponent_get_first_property(event.component, ICAL_RRULE_PROPERTY);
         p; p = icalcomponent_get_next_property(event.component, ICAL_RRULE_PROPERTY)) {
        std::optional<Instant> end;
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        const bool plain = !hasFilter(rule.by_second) && !hasFilter(rule.by_minute)
            && !hasFilter(rule.by_hour) && !hasFilter(rule.by_day) && !hasFilter(rule.by_month_day)
            && !hasFilter(rule.by_year_day) && !hasFilter(rule.by_week_no)
            && !hasFilter(rule.by_month) && !hasFilter(rule.by_set_pos);
        if (rule.count <= 0 || rule.count > kMostCount || rule.freq == ICAL_NO_RECURRENCE
            || walkedHere(rule, event.start) || !expandable(rule)) {
        } else if (plain
            && (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE)) {
            const qint64 days = qint64(rule.count - 1) * std::max(1, int(rule.interval))
                * (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
            if (days < 3660000) { // ten thousand years
                icaltimetype last = bare(event.start.time);
                icaltime_adjust(&last, int(days), 0, 0, 0);
                end = toInstant(last, event.start.zone, local);
            }
        } else if (icalrecur_iterator *iterator
            = icalrecur_iterator_new(rule, bare(event.start.time))) {
            icaltimetype last = icaltime_null_time();
            bool ended = false;
            while (stepsLeft > 0) {
                --stepsLeft;
                const icaltimetype next = icalrecur_iterator_next(iterator);
                if (icaltime_is_null_time(next)) {
                    ended = true;
                    break;
                }
                last = next;
            }
            icalrecur_iterator_free(iterator);
            if (ended && !icaltime_is_null_time(last))
                end = toInstant(bare(last), event.start.zone, local);
        }
        event.countEnds.append(end);
    }
}

// A sync tool that writes a file twice leaves a series in it twice, each copy with its
// own overrides. A master is a new copy of its UID; an override goes with the nearest
// master of its UID before it in the same calendar object, else the first after it.
void assignCopies(QList<Event> &events)
{
    QHash<QString, int> copies;
    QHash<std::pair<QString, icalcomponent *>, QList<qsizetype>> masters; // in file order
    for (qsizetype i = 0; i < events.size(); ++i) {
        Event &event = events[i];
        if (event.recurrenceId || event.uid.isEmpty())
            continue;
        event.copy = copies[event.uid]++;
        masters[{ event.uid, event.calendar }].append(i);
    }
    for (qsizetype i = 0; i < events.size(); ++i) {
        Event &event = events[i];
        if (!event.recurrenceId || copies.value(event.uid) < 2)
            continue;
        const auto found = masters.constFind({ event.uid, event.calendar });
        if (found == masters.cend())
            continue;
        const QList<qsizetype> &beside = found.value();
        const auto after = std::lower_bound(beside.begin(), beside.end(), i);
        event.copy = events[after == beside.begin() ? *after : *(after - 1)].copy;
    }
}

// An override stands unless its master excludes its instance or it goes with a copy of
// the series that a later edit superseded. A lower SEQUENCE than the master's alone does
// not hide it: calendar programs raise the series' number without touching its overrides.
void dropStaleOverrides(QList<Event> &events, const IcalEventFile::Impl &impl)
{
    QHash<QString, const Event *> masters;
    for (const Event &event : std::as_const(events)) {
        if (!event.recurrenceId && !event.uid.isEmpty())
            masters.insert(event.uid, &event);
    }
    QList<bool> stale(events.size(), false);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = events[i];
        if (!event.recurrenceId)
            continue;
        const Event *master = masters.value(event.uid);
        stale[i] = master
            && ((event.copy >= 0 && event.copy != master->copy)
                || impl.excludes(*master, *event.recurrenceId, event.recurrenceDate));
    }
    qsizetype next = 0;
    events.removeIf([&](const Event &) { return stale[next++]; });
}

// A file written twice by a sync tool holds one event twice: the later edit counts, by
// SEQUENCE, then DTSTAMP, then place in the file.
void keepLatestEdits(QList<Event> &events)
{
    // By UID and the instance overridden (none for a master).
    QHash<QString, std::map<std::optional<double>, qsizetype>> kept;
    QList<bool> dropped(events.size(), false);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = events[i];
        if (event.uid.isEmpty())
            continue;
        const std::optional<double> instance = event.recurrenceId
            ? std::optional<double>(event.recurrenceId->unixSeconds())
            : std::nullopt;
        std::map<std::optional<double>, qsizetype> &ofUid = kept[event.uid];
        const auto [held, first] = ofUid.try_emplace(instance, i);
        if (first)
            continue;
        const Event &before = events[held->second];
        const bool newer = event.sequence != before.sequence ? event.sequence > before.sequence
                                                             : event.stamp >= before.stamp;
        dropped[newer ? held->second : i] = true;
        if (newer)
            held->second = i;
    }
    qsizetype next = 0;
    events.removeIf([&](const Event &) { return dropped[next++]; });
}

bool overlaps(Instant start, Instant end, Instant from, Instant to)
{
    // A zero-length occurrence counts where it sits.
    return start < to && (end > from || (end <= start && start >= from));
}

StoreOccurrence occurrenceOf(
    const Event &event, const QString &calendarId, const QString &uid, Instant start, Instant end)
{
    StoreOccurrence occurrence;
    occurrence.calendarId = calendarId;
    occurrence.eventId = uid;
    occurrence.title = event.title;
    occurrence.start = start;
    occurrence.end = end;
    occurrence.allDay = event.allDay;
    occurrence.location = event.location;
    occurrence.cancelled = event.cancelled;
    occurrence.declinedByUser = event.declined;
    return occurrence;
}

bool listed(const short *list, int size, int value)
{
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (list[i] == value)
            return true;
    }
    return false;
}

// The local fields of a sub-daily instance on its series' clock.
std::optional<Calendar::Components> partsOn(
    const ZonedTime &frame, Instant instant, const Calendar &local)
{
    if (!frame.zone)
        return local.components(instant);
    const icaltimetype t
        = icaltime_from_timet_with_zone(time_t(std::floor(instant.unixSeconds())), 0, frame.zone);
    return Calendar::Components { t.year, t.month, t.day, t.hour, t.minute, t.second,
        icaltime_day_of_week(t) };
}

// Expands a sub-daily rule (see walkedHere) over [seekFrom, seekTo), giving each start to
// `take`; false when `take` refused one (the event has too many). `outOfWork` counts a step
// and says when the budget is spent.
template <typename Work, typename Take>
bool walkSubDaily(const icalrecurrencetype &rule, const Event &event,
    const IcalEventFile::Impl &impl, Instant seekFrom, Instant seekTo, std::optional<Instant> last,
    Work &outOfWork, Take &take)
{
    const int unit = rule.freq == ICAL_HOURLY_RECURRENCE ? 3600
        : rule.freq == ICAL_MINUTELY_RECURRENCE          ? 60
                                                         : 1;
    const double step = double(unit) * std::max(1, int(rule.interval));
    const double first = event.startInstant.unixSeconds();
    // The units finer than the frequency expand each period into these offsets.
    const int minute0 = event.start.time.minute;
    const int second0 = event.start.time.second;
    QList<int> offsets;
    auto eachOf = [](const short *list, int size, int fallback) {
        QList<int> values;
        for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
            if (list[i] >= 0 && list[i] <= 60)
                values.append(list[i]);
        }
        return values.isEmpty() ? QList<int> { fallback } : values;
    };
    const QList<int> seconds = rule.freq == ICAL_SECONDLY_RECURRENCE
        ? QList<int> { second0 }
        : eachOf(rule.by_second, ICAL_BY_SECOND_SIZE, second0);
    const QList<int> minutes = rule.freq == ICAL_HOURLY_RECURRENCE
        ? eachOf(rule.by_minute, ICAL_BY_MINUTE_SIZE, minute0)
        : QList<int> { minute0 };
    for (const int m : minutes) {
        for (const int sec : seconds)
            offsets.append((m - minute0) * 60 + (sec - second0));
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // The coarser units only limit.
    const bool byMonth = hasFilter(rule.by_month);
    const bool byMonthDay = hasFilter(rule.by_month_day);
    const bool byDay = hasFilter(rule.by_day);
    const bool byHour = hasFilter(rule.by_hour);
    const bool byMinute = rule.freq != ICAL_HOURLY_RECURRENCE && hasFilter(rule.by_minute);
    const bool bySecond = rule.freq == ICAL_SECONDLY_RECURRENCE && hasFilter(rule.by_second);
    const bool filtered = byMonth || byMonthDay || byDay || byHour || byMinute || bySecond;
    // The first hour a start may have (BYHOUR's first, else midnight), and a local hour of
    // a date on the series' clock.
    int firstHour = 24;
    for (int i = 0; i < ICAL_BY_HOUR_SIZE && rule.by_hour[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        firstHour = std::min(firstHour, int(rule.by_hour[i]));
    if (firstHour > 23)
        firstHour = 0;
    auto atLocal = [&](QDate date, int hour) -> std::optional<Instant> {
        if (!event.start.zone)
            return impl.local.date(date.year(), date.month(), date.day(), hour);
        icaltimetype t = icaltime_null_time();
        t.year = date.year();
        t.month = date.month();
        t.day = date.day();
        t.hour = hour;
        return Instant::fromUnixSeconds(double(icaltime_as_timet_with_zone(t, event.start.zone)));
    };
    // Where the next start that may fit lies, when one failed for its day or hour.
    std::optional<Instant> skipTo;
    auto fits = [&](Instant at) {
        skipTo.reset();
        const std::optional<Calendar::Components> c = partsOn(event.start, at, impl.local);
        if (!c)
            return false;
        bool dayFits = !byMonth || listed(rule.by_month, ICAL_BY_MONTH_SIZE, c->month);
        if (dayFits && byMonthDay) {
            const int length = QDate(c->year, c->month, 1).daysInMonth();
            dayFits = listed(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, c->day)
                || listed(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, c->day - length - 1);
        }
        if (dayFits && byDay) {
            dayFits = false;
            for (int d = 0; d < ICAL_BY_DAY_SIZE && rule.by_day[d] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++d)
                dayFits = dayFits
                    || int(icalrecurrencetype_day_day_of_week(rule.by_day[d])) == c->weekday;
        }
        const QDate today(c->year, c->month, c->day);
        if (!dayFits) {
            skipTo = atLocal(today.addDays(1), firstHour);
            return false;
        }
        if (byHour && !listed(rule.by_hour, ICAL_BY_HOUR_SIZE, c->hour)) {
            int later = 24;
            for (int i = 0; i < ICAL_BY_HOUR_SIZE && rule.by_hour[i] != ICAL_RECURRENCE_ARRAY_MAX;
                 ++i) {
                if (rule.by_hour[i] > c->hour)
                    later = std::min(later, int(rule.by_hour[i]));
            }
            skipTo = later < 24 ? atLocal(today, later) : atLocal(today.addDays(1), firstHour);
            return false;
        }
        return (!byMinute || listed(rule.by_minute, ICAL_BY_MINUTE_SIZE, c->minute))
            && (!bySecond || listed(rule.by_second, ICAL_BY_SECOND_SIZE, c->second));
    };
    const bool counting = rule.count > 0;
    qint64 counted = 0;
    qint64 k = 0;
    // Without filters the k-th period is known, COUNT or not: jump to the window.
    if (!counting || (!filtered && offsets.size() == 1)) {
        const double earliest
            = seekFrom.unixSeconds() - event.durationSeconds - offsets.last() - first;
        if (earliest > 0)
            k = qint64(std::floor(earliest / step));
        counted = k * offsets.size();
    }
    for (;;) {
        if (outOfWork())
            return true;
        const double period = first + double(k) * step;
        if (period + offsets.first() >= seekTo.unixSeconds()
            || (last && period + offsets.first() > last->unixSeconds()))
            return true;
        qint64 nextK = k + 1;
        for (const int offset : std::as_const(offsets)) {
            const Instant at = Instant::fromUnixSeconds(period + offset);
            if (at.unixSeconds() < first)
                continue;
            if (filtered && !fits(at)) {
                if (skipTo && offsets.size() == 1)
                    nextK = std::max(
                        nextK, qint64(std::ceil((skipTo->unixSeconds() - offset - first) / step)));
                continue;
            }
            if (counting && counted++ >= rule.count)
                return true;
            if (at >= seekTo || (last && at > *last))
                return true;
            if (!take(at))
                return false;
        }
        k = nextK;
    }
}

// The last start a rule's UNTIL allows, in the frame of the series' start: a UTC UNTIL
// is an instant, a floating one a wall-clock time of the start's zone, and a date the
// whole of that day. An all-day series' instances are dates, so a time there (Google's
// "T235959Z", Outlook's "T000000Z") names the date it is written on.
std::optional<Instant> lastStartAllowed(
    const icaltimetype &until, const ZonedTime &start, const Calendar &local)
{
    if (icaltime_is_null_time(until) || !icaltime_is_valid_time(until))
        return std::nullopt;
    if (until.is_date || start.time.is_date) {
        icaltimetype nextDay = icaltime_null_time();
        nextDay.year = until.year;
        nextDay.month = until.month;
        nextDay.day = until.day + 1;
        nextDay = icaltime_normalize(nextDay);
        const std::optional<Instant> end = start.zone
            ? toInstant(nextDay, start.zone, local)
            : local.date(nextDay.year, nextDay.month, nextDay.day);
        if (!end)
            return std::nullopt;
        return *end - 1.0;
    }
    if (icaltime_is_utc(until))
        return toInstant(until, icaltimezone_get_utc_timezone(), local);
    return toInstant(bare(until), start.zone, local);
}

// Where a filtered sub-daily COUNT rule ends, walked once from its start, so its windows
// jump there too; plain ones the walk works out by arithmetic every time.
void findSubDailyCountEnds(Event &event, const IcalEventFile::Impl &impl, int &stepsLeft)
{
    qsizetype index = 0;
    for (icalproperty *p = icalcomponent_get_first_property(event.component, ICAL_RRULE_PROPERTY);
         p && index < event.countEnds.size();
         p = icalcomponent_get_next_property(event.component, ICAL_RRULE_PROPERTY), ++index) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        const bool filtered = hasFilter(rule.by_second) || hasFilter(rule.by_minute)
            || hasFilter(rule.by_hour) || hasFilter(rule.by_day) || hasFilter(rule.by_month_day)
            || hasFilter(rule.by_month);
        if (rule.count <= 0 || rule.count > kMostCount || !filtered
            || !walkedHere(rule, event.start))
            continue;
        bool spent = false;
        auto outOfWork = [&] {
            spent = --stepsLeft < 0;
            return spent;
        };
        std::optional<Instant> lastSeen;
        auto record = [&](Instant at) {
            lastSeen = at;
            return true;
        };
        walkSubDaily(rule, event, impl, event.startInstant, Instant::fromUnixSeconds(1e12),
            lastStartAllowed(rule.until, event.start, impl.local), outOfWork, record);
        if (!spent && lastSeen)
            event.countEnds[index] = lastSeen;
    }
}
} // namespace

std::optional<IcalEventFile> IcalEventFile::parse(
    const QByteArray &bytes, const IcalReadContext &context, SkippedFile::Reason *why)
{
    static const bool quiet = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)quiet;
    auto fail = [why](SkippedFile::Reason reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (bytes.trimmed().isEmpty())
        return fail(SkippedFile::Reason::empty);
    if (!isText(bytes))
        return fail(SkippedFile::Reason::binary);
    if (nestedTooDeeply(bytes))
        return fail(SkippedFile::Reason::tooDeeplyNested);
    auto impl = std::make_shared<Impl>(context.local);
    // libical reads up to a terminating NUL, which bytes viewed from elsewhere lack: a
    // terminated copy keeps it inside them.
    const QByteArray terminated = asUtf8(bytes);
    impl->root.reset(icalparser_parse_string(terminated.constData()));
    icalerror_clear_errno();
    if (!impl->root)
        return fail(SkippedFile::Reason::malformed);
    icalcomponent *root = impl->root.get();
    // Several objects one after another (libical's own stream files, some exports) come
    // back wrapped in one XROOT.
    QList<icalcomponent *> calendars;
    QList<std::pair<icalcomponent *, icalcomponent *>> components; // calendar, event
    auto collect = [&](icalcomponent *object) {
        if (icalcomponent_isa(object) == ICAL_VEVENT_COMPONENT) {
            components.append(std::pair<icalcomponent *, icalcomponent *>(nullptr, object));
        } else if (icalcomponent_isa(object) == ICAL_VCALENDAR_COMPONENT) {
            calendars.append(object);
            for (icalcomponent *c
                 = icalcomponent_get_first_component(object, ICAL_VEVENT_COMPONENT);
                 c; c = icalcomponent_get_next_component(object, ICAL_VEVENT_COMPONENT))
                components.append(std::pair(object, c));
        }
    };
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
            collect(c);
    } else {
        collect(root);
    }
    if (!zonesAffordable(calendars))
        return fail(SkippedFile::Reason::tooComplex);
    bool droppedForZone = false;
    for (const auto &[calendar, component] : std::as_const(components)) {
        if (std::optional<Event> event = readEvent(calendar, component, context)) {
            // Read as local time, it would be hours off with nothing to say so. An override
            // in such a zone costs only itself: its series keeps the instance as planned.
            if (event->unknownZone && event->recurrenceId) {
                droppedForZone = true;
                continue;
            }
            if (event->unknownZone)
                return fail(SkippedFile::Reason::unknownTimeZone);
            impl->events.append(std::move(*event));
        }
    }
    assignCopies(impl->events);
    keepLatestEdits(impl->events);
    dropStaleOverrides(impl->events, *impl);
    int countSteps = kCountStepsPerFile;
    for (Event &event : impl->events) {
        if (!event.recurrenceId && event.recurs) {
            findCountEnds(event, impl->local, countSteps);
            findSubDailyCountEnds(event, *impl, countSteps);
        }
    }
    if (impl->events.isEmpty() && droppedForZone)
        return fail(SkippedFile::Reason::unknownTimeZone);
    if (impl->events.isEmpty())
        return fail(components.isEmpty() && !calendars.isEmpty() ? SkippedFile::Reason::noEvents
                                                                 : SkippedFile::Reason::malformed);
    IcalEventFile file;
    file.m_impl = std::move(impl);
    return file;
}

QList<StoreOccurrence> IcalEventFile::occurrences(Instant from, Instant to,
    const QString &calendarId, const QString &fallbackUid, const ExpansionLimits &limits,
    ExpansionBudget &budget) const
{
    QList<StoreOccurrence> result;
    if (!m_impl)
        return result;
    const Impl &impl = *m_impl;

    // Overrides by event, and of those the ones that also change every later instance,
    // in order of the instance they begin at.
    QHash<QString, QList<const Event *>> overrides;
    QHash<QString, QList<const Event *>> ranges;
    for (const Event &event : impl.events) {
        if (!event.recurrenceId)
            continue;
        overrides[event.uid].append(&event);
        if (event.thisAndFuture)
            ranges[event.uid].append(&event);
    }
    for (QList<const Event *> &list : ranges) {
        std::sort(list.begin(), list.end(),
            [](const Event *a, const Event *b) { return *a->recurrenceId < *b->recurrenceId; });
    }

    for (const Event &event : impl.events) {
        const QString uid = event.uid.isEmpty() ? fallbackUid : event.uid;
        if (event.recurrenceId) {
            // Listed at its own (possibly moved) time, whether or not its master is here.
            const Instant end = impl.endOf(event, event.startInstant);
            if (overlaps(event.startInstant, end, from, to))
                result.append(occurrenceOf(event, calendarId, uid, event.startInstant, end));
            continue;
        }
        static const QList<const Event *> kNone;
        const auto overridden = overrides.constFind(event.uid);
        const QList<const Event *> &replaced
            = overridden == overrides.cend() ? kNone : overridden.value();
        // An all-day series' instances are days: an override or exclusion written as a
        // time (as Outlook writes them) names the day it falls on where it was written.
        auto isReplaced = [&](Instant originalStart) {
            if (event.allDay) {
                const QDate day = impl.localDate(originalStart);
                return std::any_of(replaced.begin(), replaced.end(), [&](const Event *o) {
                    return o->recurrenceDate == day;
                }) || event.exdateDates.contains(day);
            }
            return std::any_of(replaced.begin(), replaced.end(), [&](const Event *o) {
                return *o->recurrenceId == originalStart;
            }) || impl.excludes(event, originalStart, QDate());
        };
        const auto ranged = ranges.constFind(event.uid);
        const QList<const Event *> &range = ranged == ranges.cend() ? kNone : ranged.value();
        // The override in force for an instance: the last range that began at or before it.
        auto rangeFor = [&](Instant originalStart) -> const Event * {
            const Event *found = nullptr;
            for (const Event *o : range) {
                if (*o->recurrenceId > originalStart)
                    break;
                found = o;
            }
            return found;
        };
        // Ranges move later instances: look as far around the window as they move them.
        double reach = 0;
        for (const Event *o : range) {
            const double shift = std::abs(o->startInstant - *o->recurrenceId);
            if (std::isfinite(shift))
                reach = std::max(reach, shift);
        }
        const Instant seekFrom = from - reach;
        const Instant seekTo = to + reach;

        struct Slot {
            Instant start;
            std::optional<double> seconds; // a period's own length
        };
        QList<Slot> instances;
        QSet<double> taken;
        // False once the event has more instances than a window may hold.
        auto take = [&](Instant start, std::optional<double> seconds = std::nullopt) {
            const Instant end = seconds ? start + *seconds : impl.endOf(event, start);
            if (!overlaps(start, end, seekFrom, seekTo) || isReplaced(start)
                || taken.contains(start.unixSeconds()))
                return true;
            if (instances.size() >= limits.occurrencesPerEvent) {
                budget.ranOut = true;
                budget.shortfall = SkippedFile::Reason::tooManyOccurrences;
                return false;
            }
            taken.insert(start.unixSeconds());
            instances.append({ start, seconds });
            return true;
        };
        if (!event.recurs) {
            take(event.startInstant);
        } else {
            int steps = 0;
            int ruleIndex = -1;
            bool full = false;
            for (icalproperty *p
                 = icalcomponent_get_first_property(event.component, ICAL_RRULE_PROPERTY);
                 p && !full;
                 p = icalcomponent_get_next_property(event.component, ICAL_RRULE_PROPERTY)) {
                ++ruleIndex;
                icalrecurrencetype rule = icalproperty_get_rrule(p);
                if (rule.freq == ICAL_NO_RECURRENCE)
                    continue;
                if (budget.cpuLeft <= std::chrono::nanoseconds::zero()) {
                    budget.ranOut = true;
                    break;
                }
                const std::chrono::nanoseconds began = threadCpuTime();
                auto outOfWork = [&] {
                    if (steps >= limits.stepsPerEvent || budget.stepsLeft <= 0
                        || (steps % 256 == 255 && threadCpuTime() - began >= budget.cpuLeft)) {
                        budget.ranOut = true;
                        return true;
                    }
                    ++steps;
                    --budget.stepsLeft;
                    return false;
                };
                std::optional<Instant> last = lastStartAllowed(rule.until, event.start, impl.local);
                const std::optional<Instant> countEnd = ruleIndex < event.countEnds.size()
                    ? event.countEnds[ruleIndex]
                    : std::nullopt;
                if (countEnd)
                    last = last ? std::min(*last, *countEnd) : *countEnd;
                // A series that ended before the window has nothing in it.
                if (last && *last + event.durationSeconds + 86400.0 < seekFrom)
                    continue;
                if (walkedHere(rule, event.start)) {
                    if (countEnd || rule.count > kMostCount)
                        rule.count = 0;
                    full
                        = !walkSubDaily(rule, event, impl, seekFrom, seekTo, last, outOfWork, take);
                    budget.cpuLeft -= threadCpuTime() - began;
                    continue;
                }
                if (!expandable(rule))
                    continue;
                // Where its COUNT ends was found when the file was read (or the series runs
                // on past what was walked): jump as for a rule without one.
                rule.count = 0;
                // UNTIL and the window's end, in the frame the iterator walks: nothing
                // after the window matters, and an UNTIL there stops libical's own search.
                const Instant stop = last ? std::min(*last, seekTo + 86400.0) : seekTo + 86400.0;
                rule.until = inFrameOf(stop, event.start, impl.local);
                icalrecur_iterator *iterator = icalrecur_iterator_new(rule, bare(event.start.time));
                if (!iterator)
                    continue;
                // Jump to the first start whose occurrence can still reach into the
                // window. All-day lengths vary by an hour across DST changes: step back a
                // whole day for those.
                const Instant jumpTo
                    = seekFrom - event.durationSeconds - (event.allDay ? 86400.0 : 0.0);
                if (jumpTo > event.startInstant)
                    icalrecur_iterator_set_start(
                        iterator, inFrameOf(jumpTo, event.start, impl.local));
                while (!outOfWork()) {
                    const icaltimetype next = icalrecur_iterator_next(iterator);
                    if (icaltime_is_null_time(next))
                        break;
                    const std::optional<Instant> start
                        = toInstant(bare(next), event.start.zone, impl.local);
                    if (!start || *start >= seekTo)
                        break;
                    if (last && *start > *last)
                        break;
                    if (!take(*start)) {
                        full = true;
                        break;
                    }
                }
                icalrecur_iterator_free(iterator);
                budget.cpuLeft -= threadCpuTime() - began;
            }
            for (icalproperty *p
                 = icalcomponent_get_first_property(event.component, ICAL_RDATE_PROPERTY);
                 p && !budget.ranOut;
                 p = icalcomponent_get_next_property(event.component, ICAL_RDATE_PROPERTY)) {
                const ZonedValue extra = readValue(event.calendar, p);
                if (const std::optional<Instant> start
                    = toInstant(extra.time.time, extra.time.zone, impl.local))
                    take(*start, extra.seconds);
            }
            // DTSTART is always the first instance, even where the rule would skip it.
            take(event.startInstant);
        }
        std::sort(instances.begin(), instances.end(),
            [](const Slot &a, const Slot &b) { return a.start < b.start; });
        for (const Slot &slot : std::as_const(instances)) {
            const Event *shown = &event;
            Instant start = slot.start;
            Instant end = slot.seconds ? start + *slot.seconds : impl.endOf(event, start);
            if (const Event *o = rangeFor(slot.start)) {
                shown = o;
                start = slot.start + (o->startInstant - *o->recurrenceId);
                end = impl.endOf(*o, start);
            }
            if (overlaps(start, end, from, to))
                result.append(occurrenceOf(*shown, calendarId, uid, start, end));
        }
    }
    return result;
}

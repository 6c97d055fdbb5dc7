#include "platform/ical/ical_event_file.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

    bool isNull() const { return icaltime_is_null_time(time); }
};

const icaltimezone *zoneFor(icalcomponent *root, icalproperty *property, const icaltimetype &time)
{
    if (time.is_date)
        return nullptr;
    if (icaltime_is_utc(time))
        return icaltimezone_get_utc_timezone();
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid)
        return nullptr;
    if (const icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid))
        return zone;
    if (root && icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        if (const icaltimezone *zone = icalcomponent_get_timezone(root, tzid))
            return zone;
    }
    return nullptr; // unknown zone: read as local time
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
    result.is_date = frame.time.is_date;
    if (result.is_date)
        result.hour = result.minute = result.second = 0;
    return result;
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
// thread for seconds or for ever. Those events keep only their first instance.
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

// libical works out a zone's changes from the rule's first start up to the year asked,
// before any budget applies: a rule repeating every second since 1601 would keep it busy
// for hours. Real zones change a few times a year.
bool zoneRuleBounded(const icalrecurrencetype &rule)
{
    if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
        return false;
    if (hasFilter(rule.by_second) || hasFilter(rule.by_minute) || hasFilter(rule.by_hour)
        || hasFilter(rule.by_year_day) || hasFilter(rule.by_week_no))
        return false;
    return expandable(rule);
}

bool zonesBounded(icalcomponent *root)
{
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT)
        return true;
    for (icalcomponent *zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT);
         zone; zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        for (icalcomponent *part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT);
             part; part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            for (icalproperty *p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p;
                 p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
                if (!zoneRuleBounded(icalproperty_get_rrule(p)))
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

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QByteArray latin1AsUtf8(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes).toUtf8();
}
} // namespace

struct IcalEventFile::Impl {
    // One VEVENT: a master (possibly recurring) or an override of one instance.
    struct Event {
        icalcomponent *component = nullptr;
        QString uid;
        std::optional<QString> title;
        QString location;
        ZonedTime start;
        Instant startInstant;
        bool allDay = false;
        int durationDays = 0; // all-day events keep whole days across DST changes
        double durationSeconds = 0;
        bool cancelled = false;
        bool declined = false;
        std::optional<Instant> recurrenceId; // set on overrides
        bool recurs = false;
        QList<Instant> exdates;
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
        return start + event.durationSeconds;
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

ZonedTime readTime(icalcomponent *root, icalproperty *property)
{
    ZonedTime result;
    if (!property)
        return result;
    icalvalue *value = icalproperty_get_value(property);
    if (!value)
        return result;
    const icalvalue_kind kind = icalvalue_isa(value);
    if (kind == ICAL_DATETIME_VALUE || kind == ICAL_DATE_VALUE)
        result.time = icalvalue_get_datetime(value);
    else if (kind == ICAL_DATETIMEPERIOD_VALUE)
        result.time = icalvalue_get_datetimeperiod(value).time;
    if (!icaltime_is_null_time(result.time))
        result.zone = zoneFor(root, property, result.time);
    return result;
}

std::optional<Event> readEvent(
    icalcomponent *root, icalcomponent *component, const IcalReadContext &context)
{
    Event event;
    event.component = component;
    event.uid = text(icalcomponent_get_uid(component));
    if (icalproperty *summary = icalcomponent_get_first_property(component, ICAL_SUMMARY_PROPERTY))
        event.title = text(icalproperty_get_summary(summary));
    event.location = text(icalcomponent_get_location(component));
    event.start
        = readTime(root, icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY));
    const std::optional<Instant> start
        = toInstant(event.start.time, event.start.zone, context.local);
    if (!start)
        return std::nullopt;
    event.startInstant = *start;
    event.allDay = event.start.time.is_date;

    if (icalproperty *dtend = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        const ZonedTime end = readTime(root, dtend);
        const std::optional<Instant> endInstant = toInstant(end.time, end.zone, context.local);
        if (endInstant) {
            event.durationSeconds = *endInstant - *start;
            // Whole local days, whatever a DST change did to their length.
            if (event.allDay && end.time.is_date)
                event.durationDays = int(std::lround(event.durationSeconds / 86400.0));
        }
    } else if (icalproperty *duration
        = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype d = icalproperty_get_duration(duration);
        event.durationSeconds = icaldurationtype_as_int(d);
        if (event.allDay && !d.is_neg && d.hours == 0 && d.minutes == 0 && d.seconds == 0)
            event.durationDays = int(d.days + 7 * d.weeks);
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

    if (icalproperty *rid
        = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        const ZonedTime original = readTime(root, rid);
        event.recurrenceId = toInstant(original.time, original.zone, context.local);
        if (!event.recurrenceId)
            return std::nullopt;
    } else {
        event.recurs = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
            const ZonedTime excluded = readTime(root, p);
            if (const std::optional<Instant> at
                = toInstant(excluded.time, excluded.zone, context.local))
                event.exdates.append(*at);
        }
    }
    return event;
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
    auto impl = std::make_shared<Impl>(context.local);
    // libical reads up to a terminating NUL, which bytes viewed from elsewhere lack: a
    // terminated copy keeps it inside them.
    const QByteArray terminated
        = isUtf8(bytes) ? QByteArray(bytes.constData(), bytes.size()) : latin1AsUtf8(bytes);
    impl->root.reset(icalparser_parse_string(terminated.constData()));
    icalerror_clear_errno();
    if (!impl->root)
        return fail(SkippedFile::Reason::malformed);
    icalcomponent *root = impl->root.get();
    if (!zonesBounded(root))
        return fail(SkippedFile::Reason::tooComplex);
    QList<icalcomponent *> components;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        components.append(root);
    } else if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
            components.append(c);
    }
    for (icalcomponent *component : std::as_const(components)) {
        if (std::optional<Event> event = readEvent(root, component, context))
            impl->events.append(std::move(*event));
    }
    if (impl->events.isEmpty())
        return fail(components.isEmpty() && icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT
                ? SkippedFile::Reason::noEvents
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

    // Overrides by event and original start.
    QHash<QString, QList<const Event *>> overrides;
    for (const Event &event : impl.events) {
        if (event.recurrenceId)
            overrides[event.uid].append(&event);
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
        const QList<const Event *> &replaced = overrides[event.uid];
        auto isReplaced = [&](Instant originalStart) {
            return std::any_of(replaced.begin(), replaced.end(), [&](const Event *o) {
                return *o->recurrenceId == originalStart;
            }) || event.exdates.contains(originalStart);
        };
        if (!event.recurs) {
            const Instant end = impl.endOf(event, event.startInstant);
            if (overlaps(event.startInstant, end, from, to) && !isReplaced(event.startInstant))
                result.append(occurrenceOf(event, calendarId, uid, event.startInstant, end));
            continue;
        }

        QList<Instant> starts;
        int steps = 0;
        auto take = [&](Instant start) {
            const Instant end = impl.endOf(event, start);
            if (overlaps(start, end, from, to) && !isReplaced(start) && !starts.contains(start))
                starts.append(start);
        };
        for (icalproperty *p
             = icalcomponent_get_first_property(event.component, ICAL_RRULE_PROPERTY);
             p; p = icalcomponent_get_next_property(event.component, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq == ICAL_NO_RECURRENCE || !expandable(rule))
                continue;
            if (budget.timeLeft <= std::chrono::steady_clock::duration::zero())
                break;
            const auto began = std::chrono::steady_clock::now();
            auto outOfTime
                = [&] { return std::chrono::steady_clock::now() - began >= budget.timeLeft; };
            // Nothing after the window matters: an UNTIL there stops libical's own search.
            const icaltimetype windowEnd = inFrameOf(to + 86400.0, event.start, impl.local);
            if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, windowEnd) > 0)
                rule.until = windowEnd;
            icalrecur_iterator *iterator = icalrecur_iterator_new(rule, event.start.time);
            if (!iterator)
                continue;
            // Jump to the first start whose occurrence can still reach into the window
            // (libical refuses to jump on COUNT rules, which are walked from the start
            // under the step bound instead). All-day lengths vary by an hour across DST
            // changes: step back a whole day for those.
            const Instant jumpTo = from - event.durationSeconds - (event.allDay ? 86400.0 : 0.0);
            if (rule.count == 0 && jumpTo > event.startInstant)
                icalrecur_iterator_set_start(iterator, inFrameOf(jumpTo, event.start, impl.local));
            while (steps < limits.stepsPerEvent && budget.stepsLeft > 0
                && starts.size() < limits.occurrencesPerEvent) {
                ++steps;
                --budget.stepsLeft;
                if (steps % 256 == 0 && outOfTime())
                    break;
                const icaltimetype next = icalrecur_iterator_next(iterator);
                if (icaltime_is_null_time(next))
                    break;
                const std::optional<Instant> start = toInstant(next, event.start.zone, impl.local);
                if (!start)
                    break;
                if (*start >= to)
                    break;
                take(*start);
            }
            icalrecur_iterator_free(iterator);
            budget.timeLeft -= std::chrono::steady_clock::now() - began;
        }
        for (icalproperty *p
             = icalcomponent_get_first_property(event.component, ICAL_RDATE_PROPERTY);
             p && starts.size() < limits.occurrencesPerEvent;
             p = icalcomponent_get_next_property(event.component, ICAL_RDATE_PROPERTY)) {
            const ZonedTime extra = readTime(impl.root.get(), p);
            if (const std::optional<Instant> start = toInstant(extra.time, extra.zone, impl.local))
                take(*start);
        }
        // DTSTART is always the first instance, even where the rule would skip it.
        take(event.startInstant);
        std::sort(starts.begin(), starts.end());
        for (const Instant start : std::as_const(starts))
            result.append(occurrenceOf(event, calendarId, uid, start, impl.endOf(event, start)));
    }
    return result;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/ical/ical_event_file.h"
#include "platform/ical/ical_event_file_impl.h"
#include "platform/ical/ical_event_reading.h"
#include "platform/ical/ical_rules.h"
#include "platform/ical/ical_sub_daily.h"
#include "platform/ical/ical_zones.h"
#include "platform/ical/thread_cpu_time.h"

// The occurrences of a read file in a window: each series expanded, its overrides applied.
using namespace Ical;

namespace
{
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
    occurrence.fixedOffset = event.fixedOffset;
    return occurrence;
}

const QList<const Event *> kNone;

// The overrides of each series by its UID, and of those the ones that also change every
// later instance, in order of the instance they begin at.
struct OverrideIndex {
    QHash<QString, QList<const Event *>> overrides;
    QHash<QString, QList<const Event *>> ranges;

    explicit OverrideIndex(const QList<Event> &events)
    {
        for (const Event &event : events) {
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
    }

    static const QList<const Event *> &of(
        const QHash<QString, QList<const Event *>> &byUid, const QString &uid)
    {
        const auto found = byUid.constFind(uid);
        return found == byUid.cend() ? kNone : found.value();
    }
};

// One series' instances around a window, each original start once, before the ranges
// that change every later instance move them.
class SeriesWalk
{
public:
    struct Slot {
        Instant start;
        std::optional<double> seconds; // a period's own length
    };

    SeriesWalk(const IcalEventFile::Impl &impl, const Event &event,
        const QList<const Event *> &replaced, Instant seekFrom, Instant seekTo,
        const ExpansionLimits &limits, ExpansionBudget &budget)
        : m_impl(impl)
        , m_event(event)
        , m_replaced(replaced)
        , m_seekFrom(seekFrom)
        , m_seekTo(seekTo)
        , m_limits(limits)
        , m_budget(budget)
    {
    }

    // In time order.
    QList<Slot> instances()
    {
        if (!m_event.recurs) {
            take(m_event.startInstant);
        } else {
            walkRules();
            takeExtraDates();
            // DTSTART is always the first instance, even where the rule would skip it.
            take(m_event.startInstant);
        }
        std::sort(m_instances.begin(), m_instances.end(),
            [](const Slot &a, const Slot &b) { return a.start < b.start; });
        return m_instances;
    }

private:
    // An all-day series' instances are days: an override or exclusion written as a time
    // (as Outlook writes them) names the day it falls on where it was written.
    bool isReplaced(Instant originalStart) const
    {
        if (m_event.allDay) {
            const QDate day = m_impl.localDate(originalStart);
            return std::any_of(m_replaced.begin(), m_replaced.end(), [&](const Event *o) {
                return o->recurrenceDate == day;
            }) || m_event.exdateDates.contains(day);
        }
        return std::any_of(m_replaced.begin(), m_replaced.end(), [&](const Event *o) {
            return *o->recurrenceId == originalStart;
        }) || m_impl.excludes(m_event, originalStart, QDate());
    }

    // False once the event has more instances than a window may hold.
    bool take(Instant start, std::optional<double> seconds = std::nullopt)
    {
        const Instant end = seconds ? start + *seconds : m_impl.endOf(m_event, start);
        if (!overlaps(start, end, m_seekFrom, m_seekTo) || isReplaced(start)
            || m_taken.contains(start.unixSeconds()))
            return true;
        if (m_instances.size() >= m_limits.occurrencesPerEvent) {
            m_budget.ranOut = true;
            m_budget.shortfall = SkippedFile::Reason::tooManyOccurrences;
            return false;
        }
        m_taken.insert(start.unixSeconds());
        m_instances.append({ start, seconds });
        return true;
    }

    void walkRules()
    {
        int ruleIndex = -1;
        for (icalproperty *p
             = icalcomponent_get_first_property(m_event.component, ICAL_RRULE_PROPERTY);
             p; p = icalcomponent_get_next_property(m_event.component, ICAL_RRULE_PROPERTY)) {
            ++ruleIndex;
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq == ICAL_NO_RECURRENCE)
                continue;
            if (m_budget.cpuLeft <= std::chrono::nanoseconds::zero()) {
                m_budget.ranOut = true;
                return;
            }
            const std::chrono::nanoseconds began = threadCpuTime();
            const bool full = !walkRule(rule, ruleIndex, began);
            m_budget.cpuLeft -= threadCpuTime() - began;
            if (full)
                return;
        }
    }

    // False when the event holds more instances than a window may.
    bool walkRule(icalrecurrencetype rule, int ruleIndex, std::chrono::nanoseconds began)
    {
        auto outOfWork = [&] {
            if (m_steps >= m_limits.stepsPerEvent || m_budget.stepsLeft <= 0
                || (m_steps % 256 == 255 && threadCpuTime() - began >= m_budget.cpuLeft)) {
                m_budget.ranOut = true;
                return true;
            }
            ++m_steps;
            --m_budget.stepsLeft;
            return false;
        };
        auto take = [this](Instant start, std::optional<double> seconds = std::nullopt) {
            return this->take(start, seconds);
        };
        std::optional<Instant> last = lastStartAllowed(rule.until, m_event.start, m_impl.local);
        const std::optional<Instant> countEnd
            = ruleIndex < m_event.countEnds.size() ? m_event.countEnds[ruleIndex] : std::nullopt;
        if (countEnd)
            last = last ? std::min(*last, *countEnd) : *countEnd;
        // A series that ended before the window has nothing in it.
        if (last && *last + m_event.durationSeconds + 86400.0 < m_seekFrom)
            return true;
        if (walkedHere(rule, m_event.start)) {
            // A COUNT past the bound is kept where the walk ends it by arithmetic.
            if (countEnd || (rule.count > kMostCount && !unfilteredSubDaily(rule)))
                rule.count = 0;
            return walkSubDaily(rule, m_event, m_impl, m_seekFrom, m_seekTo, last, outOfWork, take);
        }
        if (!expandable(rule))
            return true;
        // Where its COUNT ends was found when the file was read (or the series runs on
        // past what was walked): jump as for a rule without one.
        rule.count = 0;
        // UNTIL and the window's end, in the frame the iterator walks: nothing after the
        // window matters, and an UNTIL there stops libical's own search.
        const Instant stop = last ? std::min(*last, m_seekTo + 86400.0) : m_seekTo + 86400.0;
        rule.until = inFrameOf(stop, m_event.start, m_impl.local);
        icalrecur_iterator *iterator = icalrecur_iterator_new(rule, bare(m_event.start.time));
        if (!iterator)
            return true;
        // Jump to the first start whose occurrence can still reach into the window.
        // All-day lengths vary by an hour across DST changes: step back a whole day for
        // those.
        const Instant jumpTo
            = m_seekFrom - m_event.durationSeconds - (m_event.allDay ? 86400.0 : 0.0);
        if (jumpTo > m_event.startInstant)
            icalrecur_iterator_set_start(iterator, inFrameOf(jumpTo, m_event.start, m_impl.local));
        bool room = true;
        while (!outOfWork()) {
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            const std::optional<Instant> start
                = toInstant(bare(next), m_event.start.zone, m_impl.local);
            if (!start || *start >= m_seekTo)
                break;
            if (last && *start > *last)
                break;
            if (!this->take(*start)) {
                room = false;
                break;
            }
        }
        icalrecur_iterator_free(iterator);
        return room;
    }

    void takeExtraDates()
    {
        for (icalproperty *p
             = icalcomponent_get_first_property(m_event.component, ICAL_RDATE_PROPERTY);
             p && !m_budget.ranOut;
             p = icalcomponent_get_next_property(m_event.component, ICAL_RDATE_PROPERTY)) {
            const ZonedValue extra = readValue(m_event.calendar, p);
            if (const std::optional<Instant> start
                = toInstant(extra.time.time, extra.time.zone, m_impl.local))
                take(*start, extra.seconds);
        }
    }

    const IcalEventFile::Impl &m_impl;
    const Event &m_event;
    const QList<const Event *> &m_replaced;
    const Instant m_seekFrom;
    const Instant m_seekTo;
    const ExpansionLimits &m_limits;
    ExpansionBudget &m_budget;
    int m_steps = 0; // of this event in this window, every rule together
    QList<Slot> m_instances;
    QSet<double> m_taken;
};

// The override in force for an instance: the last range that began at or before it.
const Event *rangeFor(const QList<const Event *> &range, Instant originalStart)
{
    const Event *found = nullptr;
    for (const Event *o : range) {
        if (*o->recurrenceId > originalStart)
            break;
        found = o;
    }
    return found;
}

// How far ranges move later instances: the window is looked around as far.
double reachOf(const QList<const Event *> &range)
{
    double reach = 0;
    for (const Event *o : range) {
        const double shift = std::abs(o->startInstant - *o->recurrenceId);
        if (std::isfinite(shift))
            reach = std::max(reach, shift);
    }
    return reach;
}
} // namespace

QList<StoreOccurrence> IcalEventFile::occurrences(Instant from, Instant to,
    const QString &calendarId, const QString &fallbackUid, const ExpansionLimits &limits,
    ExpansionBudget &budget) const
{
    QList<StoreOccurrence> result;
    if (!m_impl)
        return result;
    const Impl &impl = *m_impl;
    const OverrideIndex index(impl.events);
    for (const Event &event : impl.events) {
        const QString uid = event.uid.isEmpty() ? fallbackUid : event.uid;
        if (event.recurrenceId) {
            // Listed at its own (possibly moved) time, whether or not its master is here.
            const Instant end = impl.endOf(event, event.startInstant);
            if (overlaps(event.startInstant, end, from, to))
                result.append(occurrenceOf(event, calendarId, uid, event.startInstant, end));
            continue;
        }
        const QList<const Event *> &range = OverrideIndex::of(index.ranges, event.uid);
        const double reach = reachOf(range);
        SeriesWalk walk(impl, event, OverrideIndex::of(index.overrides, event.uid), from - reach,
            to + reach, limits, budget);
        for (const SeriesWalk::Slot &slot : walk.instances()) {
            const Event *shown = &event;
            Instant start = slot.start;
            Instant end = slot.seconds ? start + *slot.seconds : impl.endOf(event, start);
            if (const Event *o = rangeFor(range, slot.start)) {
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

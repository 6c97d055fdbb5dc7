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
    return occurrence;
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

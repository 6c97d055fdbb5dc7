// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_event_index.h"

#include <QHash>

#include <algorithm>
#include <map>

#include "platform/ical/ical_rules.h"
#include "platform/ical/ical_sub_daily.h"
#include "platform/ical/ical_zones.h"

using namespace Ical;

namespace Ical
{
// Adds exactly one entry to countEnds for each RRULE, in property order, with none where no end
// was found, so entry i belongs to the i-th RRULE. findSubDailyCountEnds and the expansion walk
// both depend on that pairing. stepsLeft is one budget shared by every rule of every event that is
// passed the same counter.
void findCountEnds(Event &event, const Calendar &local, int &stepsLeft)
{
    for (icalproperty *p = icalcomponent_get_first_property(event.component, ICAL_RRULE_PROPERTY);
         p; p = icalcomponent_get_next_property(event.component, ICAL_RRULE_PROPERTY)) {
        std::optional<Instant> end;
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        // A rule is plain only when it has no BY filter at all; only then does each COUNT step
        // move the start by a fixed number of days.
        const bool plain = !hasFilter(rule.by_second) && !hasFilter(rule.by_minute)
            && !hasFilter(rule.by_hour) && !hasFilter(rule.by_day) && !hasFilter(rule.by_month_day)
            && !hasFilter(rule.by_year_day) && !hasFilter(rule.by_week_no)
            && !hasFilter(rule.by_month) && !hasFilter(rule.by_set_pos);
        // These rules get no end and are left unbounded: no COUNT, no frequency, a rule that the
        // sub-daily walker handles (findSubDailyCountEnds fills those later), or one the iterator
        // cannot expand.
        if (rule.count <= 0 || rule.freq == ICAL_NO_RECURRENCE || walkedHere(rule, event.start)
            || !expandable(rule)) {
        } else if (plain
            && (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE)) {
            // The last instance is COUNT-1 steps after the first. For example, WEEKLY with COUNT=5
            // and INTERVAL=2 gives 4*2*7 = 56 days; an INTERVAL of 0 counts as 1.
            const qint64 days = qint64(rule.count - 1) * std::max(1, int(rule.interval))
                * (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
            // Spans of this many days or more get no end.
            if (days < 3660000) { // ten thousand years
                // The days are added on the wall clock in the start's own zone, so a DST change
                // between start and end does not shift the end's time of day.
                icaltimetype last = bare(event.start.time);
                icaltime_adjust(&last, int(days), 0, 0, 0);
                end = toInstant(last, event.start.zone, local);
            }
        } else if (rule.count > kMostCount) {
            // Counting it would cost the walk: a series without end.
        } else if (icalrecur_iterator *iterator
            = icalrecur_iterator_new(rule, bare(event.start.time))) {
            icaltimetype last = icaltime_null_time();
            bool ended = false;
            // Each step uses up the shared budget. If the budget runs out before the iterator
            // reports its end, ended stays false and no end is recorded, rather than a wrong end
            // from an unfinished count.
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
            // last is still null when the iterator produced no instance at all.
            if (ended && !icaltime_is_null_time(last))
                end = toInstant(bare(last), event.start.zone, local);
        }
        // An entry is appended for skipped rules too, which keeps the indices lined up.
        event.countEnds.append(end);
    }
}

// Gives every master its version number and every override the version it belongs with, in three
// passes. Masters come first, because the last pass copies a master's number onto an override.
void assignCopies(QList<Event> &events)
{
    // Each UID's versions, oldest first: identical copies are one version.
    QHash<QString, QList<Event::Edit>> versions;
    // Indices are appended in file order, so each list is ascending, which the lower_bound below
    // relies on.
    QHash<std::pair<QString, icalcomponent *>, QList<qsizetype>> masters; // in file order
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = events[i];
        if (event.recurrenceId || event.uid.isEmpty())
            continue;
        QList<Event::Edit> &ofUid = versions[event.uid];
        // This is a sorted insert that skips an edit already present, so two identical copies of a
        // master take up one slot.
        const auto at = std::lower_bound(ofUid.begin(), ofUid.end(), event.edit());
        if (at == ofUid.end() || *at != event.edit())
            ofUid.insert(at, event.edit());
        masters[{ event.uid, event.calendar }].append(i);
    }
    auto versionOf = [&](const Event &master) {
        const QList<Event::Edit> &ofUid = versions[master.uid];
        // A master's version is where its edit sits in the sorted distinct list. For example,
        // edits with SEQUENCE 0, 0 (identical) and 2 give the list [0, 2], and the masters get
        // versions 0, 0 and 1.
        return int(std::lower_bound(ofUid.begin(), ofUid.end(), master.edit()) - ofUid.begin());
    };
    for (qsizetype i = 0; i < events.size(); ++i) {
        Event &event = events[i];
        if (!event.recurrenceId && !event.uid.isEmpty())
            event.copy = versionOf(event);
    }
    for (Event &event : events) {
        if (!event.recurrenceId)
            continue;
        const QList<Event::Edit> ofUid = versions.value(event.uid);
        if (ofUid.size() < 2)
            continue;
        // The latest version of the series as far as the override's own SEQUENCE; of
        // versions with that SEQUENCE, the latest edited no later than the override.
        int found = -1;
        // Trace: versions with SEQUENCE [1,2,2,3] and an override with SEQUENCE 2. v0 sets found
        // to 0; v1 sets 1 (found's number 1 < 2); v2 replaces it only if its edit is no later than
        // the override's; v3 stops the loop. An override below every SEQUENCE stops at v0 and
        // leaves -1.
        for (int v = 0; v < ofUid.size(); ++v) {
            const int number = std::get<0>(ofUid[v]);
            if (number > event.sequence)
                break;
            if (number < event.sequence || found < 0 || std::get<0>(ofUid[found]) < number
                || ofUid[v] <= event.edit())
                found = v;
        }
        event.copy = found;
    }
    // An override older by SEQUENCE than every version: a program raised the series'
    // number without touching it, so it goes with the copy written beside it.
    for (qsizetype i = 0; i < events.size(); ++i) {
        Event &event = events[i];
        if (!event.recurrenceId || event.copy >= 0 || versions.value(event.uid).size() < 2)
            continue;
        const auto found = masters.constFind({ event.uid, event.calendar });
        if (found == masters.cend())
            continue;
        const QList<qsizetype> &beside = found.value();
        // This picks the last master before the override if there is one, else the first after it.
        // The list is never empty, since each key was created by an append.
        const auto after = std::lower_bound(beside.begin(), beside.end(), i);
        event.copy = events[after == beside.begin() ? *after : *(after - 1)].copy;
    }
}

// Marks overrides as stale against the last master of their UID in file order, then removes them
// all in one pass. Overrides with no master are always kept.
void dropStaleOverrides(QList<Event> &events, const IcalEventFile::Impl &impl)
{
    QHash<QString, const Event *> masters;
    // insert overwrites, so the master that appears last in the file is the one compared with.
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
        // An override whose copy stayed negative is dropped only when its master excludes its
        // instance.
        stale[i] = master
            && ((event.copy >= 0 && event.copy != master->copy)
                || impl.excludes(*master, *event.recurrenceId, event.recurrenceDate));
    }
    // The counter pairs the predicate's n-th call with stale[n], since removeIf visits each
    // element once from the front.
    qsizetype next = 0;
    events.removeIf([&](const Event &) { return stale[next++]; });
}

// Keeps one event for each UID and overridden instance. An equal edit counts as newer, so on a tie
// the one later in the file wins.
void keepLatestEdits(QList<Event> &events)
{
    // By UID and the instance overridden (none for a master).
    QHash<QString, std::map<std::optional<double>, qsizetype>> kept;
    QList<bool> dropped(events.size(), false);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const Event &event = events[i];
        if (event.uid.isEmpty())
            continue;
        // The instance is keyed by its Unix seconds; a master uses the empty key, so it never
        // collides with an override.
        const std::optional<double> instance = event.recurrenceId
            ? std::optional<double>(event.recurrenceId->unixSeconds())
            : std::nullopt;
        std::map<std::optional<double>, qsizetype> &ofUid = kept[event.uid];
        const auto [held, first] = ofUid.try_emplace(instance, i);
        if (first)
            continue;
        const Event &before = events[held->second];
        const bool newer = event.edit() >= before.edit();
        // Only the loser is flagged; the map then points at the winner, so a third copy is
        // compared against the current best.
        dropped[newer ? held->second : i] = true;
        if (newer)
            held->second = i;
    }
    qsizetype next = 0;
    events.removeIf([&](const Event &) { return dropped[next++]; });
}

// Only rewrites entries that findCountEnds already appended, and the loop stops at their count, so
// findCountEnds must run on the event first. It handles only COUNT rules that are filtered, within
// kMostCount and walked by walkSubDaily, which findCountEnds left empty.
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
            // Every step takes from the shared budget. spent records whether it ran out, because a
            // walk cut short must not record its last instance as the end.
            spent = --stepsLeft < 0;
            return spent;
        };
        std::optional<Instant> lastSeen;
        auto record = [&](Instant at) {
            lastSeen = at;
            return true;
        };
        // The walk runs from the series start up to 1e12 Unix seconds; record accepts every
        // instance, so lastSeen holds the one passed last.
        walkSubDaily(rule, event, impl, event.startInstant, Instant::fromUnixSeconds(1e12),
            lastStartAllowed(rule.until, event.start, impl.local), outOfWork, record);
        if (!spent && lastSeen)
            event.countEnds[index] = lastSeen;
    }
}
} // namespace Ical

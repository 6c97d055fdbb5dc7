// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_zone_cost.h"

#include <algorithm>
#include <chrono>

#include "platform/ical/ical_rules.h"
#include "platform/ical/ical_zones.h"
#include "platform/ical/thread_cpu_time.h"

using namespace Ical;

namespace
{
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
} // namespace

namespace Ical
{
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
} // namespace Ical

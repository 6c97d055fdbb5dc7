// SPDX-License-Identifier: GPL-3.0-or-later
#include "insights/core/insight_metrics.h"

#include <QUuid>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "model/document/saved_state.h"
#include "model/planning/daily_planning.h"
#include "model/reminders/visit_history.h"
#include "model/time/calendar.h"
#include "model/wellbeing/wellbeing_metrics.h"

namespace
{

std::int64_t addSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    return sum;
}

bool hasVisibleText(const QString &text)
{
    // The same test as "not empty once trimmed", without making the trimmed copy.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
}

bool isFocusVisit(const VisitHistory::Entry &visit)
{
    return visit.kind() == KelvoMessage::focus;
}

// The days of a window as spans of local time, for placing an instant with one binary
// search instead of asking the calendar once per day. Bounds are compared on the scale
// the calendar itself reads (milliseconds since 1970), so an instant lands on exactly the
// day the calendar's own day test gives it.
class DayGrid
{
public:
    DayGrid(Instant ending, int count, const Calendar &calendar)
    {
        const std::optional<Instant> today = calendar.startOfDay(ending);
        if (!today)
            return;
        for (int offset = count - 1; offset >= 0; --offset) {
            const std::optional<Instant> date = calendar.addingDays(*today, -offset);
            if (!date)
                continue;
            const std::optional<Instant> from = calendar.startOfDay(*date);
            const std::optional<Instant> next = calendar.addingDays(*date, 1);
            const std::optional<Instant> to = next ? calendar.startOfDay(*next) : std::nullopt;
            if (!from || !to || (!m_from.empty() && scale(*from) < m_to.back())) {
                m_exact = false;
                return;
            }
            m_dates.append(*date);
            m_from.push_back(scale(*from));
            m_to.push_back(scale(*to));
            m_fromSeconds.push_back(from->seconds);
            m_toSeconds.push_back(to->seconds);
        }
    }

    // False when some bound could not be formed: the caller then asks day by day.
    bool exact() const { return m_exact; }
    const QList<Instant> &dates() const { return m_dates; }
    int size() const { return int(m_dates.size()); }

    // The index of the day holding `instant`, or -1.
    int index(Instant instant) const
    {
        const double at = scale(instant);
        if (m_from.empty() || !(at >= m_from.front()) || !(at < m_to.back()))
            return -1;
        const auto after = std::upper_bound(m_from.cbegin(), m_from.cend(), at);
        const int i = int(after - m_from.cbegin()) - 1;
        return at < m_to[size_t(i)] ? i : -1;
    }

    // The days a span may touch, with a margin: the measure of covered minutes decides
    // exactly what counts, so a generous choice only costs a little work.
    std::pair<int, int> touched(Instant started, Instant ended) const
    {
        constexpr double kMargin = 6 * 3600.0;
        int first = 0;
        while (first < size() && !(m_toSeconds[size_t(first)] + kMargin > started.seconds))
            ++first;
        int last = first;
        while (last < size() && m_fromSeconds[size_t(last)] - kMargin < ended.seconds)
            ++last;
        return { first, last };
    }

private:
    static double scale(Instant instant) { return instant.unixSeconds() * 1000.0; }

    bool m_exact = true;
    QList<Instant> m_dates;
    std::vector<double> m_from;
    std::vector<double> m_to;
    std::vector<double> m_fromSeconds;
    std::vector<double> m_toSeconds;
};

// A visit or check-in placed on a day, by the plain bits of its id: comparing QUuid
// itself is several times slower, and any order that keeps equal ids together will do.
struct DayAndId {
    int day = 0;
    quint64 high = 0;
    quint64 low = 0;

    DayAndId(int onDay, const QUuid &id)
        : day(onDay)
        , high((quint64(id.data1) << 32) | (quint64(id.data2) << 16) | id.data3)
    {
        std::memcpy(&low, id.data4, sizeof low);
    }
    auto operator<=>(const DayAndId &) const = default;
};

// Counts each distinct id once per day.
void addDistinct(std::vector<DayAndId> &placed, QList<InsightDay> &result)
{
    std::sort(placed.begin(), placed.end());
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
    for (const DayAndId &entry : placed)
        ++result[entry.day].water;
}

QList<QList<IdleBreak>> bucketsByDay(const QList<IdleBreak> &spans, const DayGrid &grid)
{
    QList<QList<IdleBreak>> buckets(grid.size());
    for (const IdleBreak &span : spans) {
        const auto [first, last] = grid.touched(span.started, span.ended);
        for (int i = first; i < last; ++i)
            buckets[i].append(span);
    }
    return buckets;
}

} // namespace

namespace InsightMetrics
{

QList<InsightDay> days(
    const SavedState &state, Instant ending, int count, const Calendar &calendar, Instant now)
{
    if (count <= 0)
        return {};
    const DayGrid grid(ending, count, calendar);
    if (!grid.exact())
        return daysOneByOne(state, ending, count, calendar, now);

    QList<InsightDay> result(grid.size());
    for (int i = 0; i < grid.size(); ++i)
        result[i].date = grid.dates()[i];

    const QString acknowledged = Outcome::acknowledged();
    std::vector<DayAndId> waterVisits;
    for (const VisitHistory::Entry visit : state.visitHistory()) {
        const bool isAcknowledged = visit.outcome() == acknowledged;
        const int day = grid.index(visit.date());
        if (day >= 0) {
            InsightDay &record = result[day];
            ++record.delivered;
            record.acknowledged += isAcknowledged ? 1 : 0;
            record.focus += isFocusVisit(visit) ? 1 : 0;
        }
        if (!isAcknowledged)
            continue;
        const int acknowledgedOn = grid.index(visit.outcomeDate().value_or(visit.date()));
        if (acknowledgedOn >= 0 && WellbeingMetrics::kind(visit) == WellbeingKind::water)
            waterVisits.emplace_back(acknowledgedOn, visit.id());
    }
    addDistinct(waterVisits, result);

    std::vector<DayAndId> waterCheckIns;
    for (const WellbeingCheckIn &checkIn :
        state.wellbeingCheckIns.value_or(QList<WellbeingCheckIn> {})) {
        const int day = checkIn.kind == WellbeingKind::water ? grid.index(checkIn.date) : -1;
        if (day >= 0)
            waterCheckIns.emplace_back(day, checkIn.id);
    }
    addDistinct(waterCheckIns, result);

    if (state.dailyPriorities) {
        for (const DailyPriority &priority : *state.dailyPriorities) {
            const int day = grid.index(priority.day);
            if (day < 0)
                continue;
            ++result[day].tasks;
            result[day].completed += priority.completedAt ? 1 : 0;
        }
    }

    if (state.journalEntries) {
        for (const JournalEntry &entry : *state.journalEntries) {
            const int day = grid.index(entry.day);
            if (day >= 0 && !result[day].journal)
                result[day].journal = hasVisibleText(entry.text);
        }
    }

    const QList<IdleBreak> idle = state.idleBreaks.value_or(QList<IdleBreak> {});
    for (const IdleBreak &span : idle) {
        const int day = grid.index(span.ended);
        if (day >= 0)
            result[day].idleMinutes = addSaturating(result[day].idleMinutes, span.minutes());
    }

    // Covered minutes come from the shared measure, handed only the spans near each day:
    // it drops the others anyway, so the figures are the same to the last bit.
    const QList<QList<IdleBreak>> idleByDay = bucketsByDay(idle, grid);
    const QList<QList<IdleBreak>> sleepByDay
        = bucketsByDay(state.sleepIntervals.value_or(QList<IdleBreak> {}), grid);
    for (int i = 0; i < grid.size(); ++i) {
        result[i].move
            = ActivityTime::minutes(idleByDay[i], result[i].date, std::nullopt, calendar, now);
        result[i].rest
            = ActivityTime::minutes(sleepByDay[i], result[i].date, std::nullopt, calendar, now);
    }
    return result;
}

InsightDay record(const SavedState &state, Instant day, const Calendar &calendar, Instant now)
{
    InsightDay result;
    result.date = day;

    const QList<DailyPriority> tasks = DailyPlanning::tasks(
        state.dailyPriorities.value_or(QList<DailyPriority> {}), day, calendar);
    result.tasks = tasks.size();
    for (const DailyPriority &priority : tasks)
        result.completed += priority.completedAt ? 1 : 0;

    result.water = WellbeingMetrics::count(WellbeingKind::water, state, day, calendar);
    const QList<IdleBreak> idle = state.idleBreaks.value_or(QList<IdleBreak> {});
    result.move = ActivityTime::minutes(idle, day, std::nullopt, calendar, now);
    result.rest = ActivityTime::minutes(
        state.sleepIntervals.value_or(QList<IdleBreak> {}), day, std::nullopt, calendar, now);
    for (const IdleBreak &span : idle) {
        if (calendar.isSameDay(span.ended, day))
            result.idleMinutes = addSaturating(result.idleMinutes, span.minutes());
    }

    for (const VisitHistory::Entry visit : state.visitHistory()) {
        if (!calendar.isSameDay(visit.date(), day))
            continue;
        ++result.delivered;
        result.acknowledged += visit.outcome() == Outcome::acknowledged() ? 1 : 0;
        result.focus += isFocusVisit(visit) ? 1 : 0;
    }

    for (const JournalEntry &entry : state.journalEntries.value_or(QList<JournalEntry> {})) {
        if (calendar.isSameDay(entry.day, day) && !entry.text.trimmed().isEmpty())
            result.journal = true;
    }
    return result;
}

QList<InsightDay> daysOneByOne(
    const SavedState &state, Instant ending, int count, const Calendar &calendar, Instant now)
{
    QList<InsightDay> result;
    const std::optional<Instant> today = calendar.startOfDay(ending);
    if (!today || count <= 0)
        return result;
    for (int offset = count - 1; offset >= 0; --offset) {
        if (const std::optional<Instant> day = calendar.addingDays(*today, -offset))
            result.append(record(state, *day, calendar, now));
    }
    return result;
}

std::optional<Instant> previousEnding(Instant now, int period, const Calendar &calendar)
{
    return calendar.addingDays(now, -period);
}

} // namespace InsightMetrics

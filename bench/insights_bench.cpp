// The Insights page's two 30-day windows over a heavy document: 50,000 visits, 5,000 idle
// breaks and 1,000 journal entries. Cold: both windows computed from the document. Warm:
// the page's next draw a second later with nothing changed. Run by hand:
// ./build/bench/insights_bench
#include <benchmark/benchmark.h>

#include "insights/core/insight_metrics.h"
#include "insights/core/insight_windows.h"
#include "model/document/saved_state.h"
#include "model/time/calendar.h"

namespace
{

constexpr int kVisits = 50000;
constexpr int kBreaks = 5000;
constexpr int kJournal = 1000;

Calendar berlin()
{
    return *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
}

// Every record within the last 60 days, so both windows see all of them: the worst case.
SavedState heavyDocument(Instant now)
{
    SavedState state;
    const double span = 60 * 86400.0;
    QList<Moment> history;
    history.reserve(kVisits);
    for (int i = 0; i < kVisits; ++i) {
        Moment moment;
        moment.title = QStringLiteral("Visit %1").arg(i);
        moment.date = now - span * i / kVisits;
        moment.outcome = i % 2 ? QStringLiteral("Acknowledged") : QStringLiteral("Delivered");
        if (i % 2)
            moment.outcomeDate = moment.date + 30.0;
        moment.reminderKind = i % 5 == 0 ? KelvoMessage::focus : KelvoMessage::water;
        history.append(moment);
    }
    state.moments = history.mid(0, 100);
    state.activityHistory = std::move(history);
    QList<IdleBreak> breaks;
    QList<IdleBreak> sleep;
    for (int i = 0; i < kBreaks; ++i) {
        IdleBreak idle;
        idle.started = now - span * (i + 1) / kBreaks;
        idle.ended = idle.started + 600.0;
        breaks.append(idle);
    }
    for (int day = 0; day < 60; ++day) {
        IdleBreak night;
        night.started = now - (day + 1) * 86400.0;
        night.ended = night.started + 8 * 3600.0;
        sleep.append(night);
    }
    state.idleBreaks = breaks;
    state.sleepIntervals = sleep;
    QList<JournalEntry> entries;
    QList<DailyPriority> priorities;
    for (int i = 0; i < kJournal; ++i) {
        JournalEntry entry;
        entry.day = now - span * i / kJournal;
        entry.text = QStringLiteral("A walk by the river, then the long call.");
        entries.append(entry);
        DailyPriority priority;
        priority.day = entry.day;
        if (i % 3)
            priority.completedAt = entry.day + 3600.0;
        priorities.append(priority);
    }
    state.journalEntries = entries;
    state.dailyPriorities = priorities;
    return state;
}

void BM_BothWindowsCold(benchmark::State &bench)
{
    const Calendar calendar = berlin();
    const Instant now = *calendar.date(2026, 11, 20, 15, 0);
    const SavedState state = heavyDocument(now);
    std::uint64_t revision = 0;
    InsightWindows cache;
    for (auto _ : bench) {
        const auto &windows = cache.get(state, ++revision, now, 30, calendar);
        benchmark::DoNotOptimize(windows.days.size() + windows.previous.size());
    }
}
BENCHMARK(BM_BothWindowsCold)->Unit(benchmark::kMillisecond);

void BM_NextSecondNothingChanged(benchmark::State &bench)
{
    const Calendar calendar = berlin();
    Instant now = *calendar.date(2026, 11, 20, 15, 0);
    const SavedState state = heavyDocument(now);
    InsightWindows cache;
    cache.get(state, 1, now, 30, calendar);
    for (auto _ : bench) {
        now += 1;
        // A draw reads the windows several times.
        for (int read = 0; read < 6; ++read) {
            const auto &windows = cache.get(state, 1, now, 30, calendar);
            benchmark::DoNotOptimize(windows.days.size());
        }
    }
    bench.counters["computations"] = cache.computations();
}
BENCHMARK(BM_NextSecondNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

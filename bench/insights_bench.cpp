// SPDX-License-Identifier: GPL-3.0-or-later
// The Insights page's two 30-day windows over a heavy document: 50,000 visits, 5,000 idle
// breaks and 1,000 journal entries. Cold: both windows computed from the document. Warm:
// the page's next draw a second later with nothing changed. Run by hand:
// ./build/bench/insights_bench
#include <benchmark/benchmark.h>

#include "insights/core/insight_metrics.h"
#include "insights/core/insight_windows.h"
#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "tool_setup.h"

namespace
{

Calendar berlin()
{
    return *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
}

// Every record within the last 60 days, so both windows see all of them: the worst case.
SavedState heavyDocument(Instant now)
{
    SavedState state;
    ToolSetup::addHeavyHistory(state, now);
    QList<IdleBreak> sleep;
    for (int day = 0; day < 60; ++day) {
        IdleBreak night;
        night.started = now - (day + 1) * 86400.0;
        night.ended = night.started + 8 * 3600.0;
        sleep.append(night);
    }
    state.sleepIntervals = sleep;
    QList<DailyPriority> priorities;
    const QList<JournalEntry> &entries = *state.journalEntries;
    for (int i = 0; i < entries.size(); ++i) {
        DailyPriority priority;
        priority.day = entries[i].day;
        if (i % 3)
            priority.completedAt = priority.day + 3600.0;
        priorities.append(priority);
    }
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

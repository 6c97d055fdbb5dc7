// SPDX-License-Identifier: GPL-3.0-or-later
// The counts the Today page shows, over a large history (50,000 visits): worked out from
// the whole history, and asked again with nothing changed, as every tick asks.
// Run by hand: ./build/bench/metrics_bench
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "app/store/store.h"
#include "model/wellbeing/wellbeing_metrics.h"
#include "platform/clock.h"
#include "platform/idle_time.h"
#include "support/fake_clock.h"
#include "support/fake_idle_time.h"
#include "support/test_calendars.h"
#include "tool_setup.h"

namespace
{

constexpr Instant kNow { 787000000 };

SavedState largeHistory(const Calendar &calendar)
{
    SavedState state = SavedState::fresh(kNow, calendar);
    state.onboardingComplete = true;
    for (Reminder &reminder : state.reminders)
        reminder.nextFire = kNow + 1e7; // nothing due while measured
    QList<Moment> history = ToolSetup::visits(50000, kNow, 90);
    state.moments = history.mid(0, 100);
    state.activityHistory = std::move(history);
    return state;
}

void BM_WellbeingCountFromTheHistory(benchmark::State &state)
{
    const SavedState document = largeHistory(berlin());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WellbeingMetrics::count(WellbeingKind::water, document, kNow, berlin()));
}
BENCHMARK(BM_WellbeingCountFromTheHistory)->Unit(benchmark::kMicrosecond);

// What the page pays on a tick that changed nothing.
void BM_WellbeingCountOnAnUnchangedTick(benchmark::State &state)
{
    QTemporaryDir dir;
    auto clock = std::make_shared<FakeClock>(kNow);
    Store::Services services(clock, fixedZone(berlin()));
    services.idle = std::make_shared<FakeIdleTime>();
    services.startTimer = false;
    Store store(std::move(services), QDir(dir.path()).filePath(QStringLiteral("state.json")));
    store.setData(largeHistory(berlin()));
    for (auto _ : state) {
        clock->advance(1);
        store.tick();
        benchmark::DoNotOptimize(store.wellbeingCount(WellbeingKind::water, store.now()));
    }
    state.counters["computations"] = store.wellbeingComputations();
}
BENCHMARK(BM_WellbeingCountOnAnUnchangedTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

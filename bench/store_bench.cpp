// SPDX-License-Identifier: GPL-3.0-or-later
// One tick and one save of a heavy document: 1,000 reminders and 50,000 visits in the
// history. Run by hand: ./build/bench/store_bench
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/store/store.h"
#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/idle_time.h"
#include "platform/linux/system_zone.h"
#include "platform/zone_source.h"
#include "support/edit_document.h"
#include "support/fake_clock.h"
#include "support/fake_idle_time.h"
#include "tool_setup.h"

namespace
{

constexpr int kReminders = 1000;
constexpr int kHistory = 50000;

SavedState heavyDocument(Instant now, const Calendar &calendar)
{
    SavedState state = SavedState::fresh(now, calendar);
    state.onboardingComplete = true;
    state.preferences.quietEnabled = false;
    state.reminders.clear();
    for (int i = 0; i < kReminders; ++i) {
        Reminder reminder;
        reminder.title = QStringLiteral("Reminder %1").arg(i);
        reminder.message = QStringLiteral("Stand up and take a little walk.");
        reminder.minutes = 30 + i;
        if (i % 3 == 0) {
            reminder.scheduleKind = ScheduleKind::clock;
            reminder.hour = i % 24;
            reminder.weekdays = QList<qint64> { 2, 3, 4, 5, 6 };
        }
        reminder.nextFire = now + 1e7 + i; // never due while measured
        state.reminders.append(reminder);
    }
    QList<Moment> history = ToolSetup::visits(kHistory, now, 60);
    state.moments = history.mid(0, 100);
    state.activityHistory = std::move(history);
    return state;
}

struct Bench {
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(Instant { 787000000 });
    std::unique_ptr<Store> store;
    bool skipFolderSync = false; // saves leave the folder unsynced while set

    explicit Bench(bool systemZone = false)
    {
        Store::Services services(clock,
            systemZone ? std::shared_ptr<ZoneSource>(std::make_shared<SystemZone>())
                       : std::make_shared<FixedZone>(
                           *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"))));
        services.idle = std::make_shared<FakeIdleTime>();
        services.folderSync = [this](const QString &folder) {
            return skipFolderSync ? Result<void>() : DurableFile::syncFolder(folder);
        };
        services.startTimer = false;
        store = std::make_unique<Store>(
            std::move(services), QDir(dir.path()).filePath(QStringLiteral("Quorvel/state.json")));
        store->setData(heavyDocument(clock->now(), store->calendar()));
    }
};

void BM_TickNothingDue(benchmark::State &state)
{
    Bench bench;
    for (auto _ : state) {
        bench.clock->advance(1);
        bench.store->tick();
    }
}
BENCHMARK(BM_TickNothingDue)->Unit(benchmark::kMicrosecond);

// As the running application ticks: the system's zone is looked up each second.
void BM_TickNothingDueSystemZone(benchmark::State &state)
{
    Bench bench(true);
    for (auto _ : state) {
        bench.clock->advance(1);
        bench.store->tick();
    }
}
BENCHMARK(BM_TickNothingDueSystemZone)->Unit(benchmark::kMicrosecond);

// A tick that delivers one reminder: the visit is recorded and the document saved.
void BM_TickDeliveringOne(benchmark::State &state)
{
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.store->dismiss(); // saves; not measured
        bench.clock->advance(61);
        editDocument(
            *bench.store, [&](SavedState &s) { s.reminders[500].nextFire = bench.clock->now(); });
        state.ResumeTiming();
        bench.store->tick();
    }
}
BENCHMARK(BM_TickDeliveringOne)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    Bench bench;
    for (auto _ : state)
        bench.store->save();
    state.counters["bytes"] = static_cast<double>(QFileInfo(bench.store->file()).size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The same save with the folder sync left out: the difference is what the sync costs.
void BM_SaveWithoutFolderSync(benchmark::State &state)
{
    Bench bench;
    bench.skipFolderSync = true;
    for (auto _ : state)
        bench.store->save();
}
BENCHMARK(BM_SaveWithoutFolderSync)->Unit(benchmark::kMillisecond);

// The folder sync alone, right after a save has renamed the new document into place.
void BM_FolderSyncAfterSave(benchmark::State &state)
{
    Bench bench;
    const QString folder = QFileInfo(bench.store->file()).absolutePath();
    for (auto _ : state) {
        state.PauseTiming();
        bench.skipFolderSync = true;
        bench.store->save();
        bench.skipFolderSync = false;
        state.ResumeTiming();
        if (!DurableFile::syncFolder(folder).ok()) {
            state.SkipWithError("folder sync failed");
            break;
        }
    }
}
// Each measured sync needs an unmeasured save: a fixed count keeps the run short.
BENCHMARK(BM_FolderSyncAfterSave)->Unit(benchmark::kMillisecond)->Iterations(50);

// The floor for the same bytes: encoded once, then write, fsync and rename by hand.
void BM_PlainWriteFsyncRename(benchmark::State &state)
{
    Bench bench;
    const QByteArray bytes = *bench.store->data().encode();
    const QByteArray target
        = QFile::encodeName(QDir(bench.dir.path()).filePath(QStringLiteral("plain.json")));
    const QByteArray temporary = target + ".tmp";
    for (auto _ : state) {
        const int fd
            = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.constData(), bytes.size()) != bytes.size()
            || ::fsync(fd) != 0 || ::close(fd) != 0
            || std::rename(temporary.constData(), target.constData()) != 0) {
            state.SkipWithError("plain write failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMillisecond);

// The share of a save spent turning the document into JSON.
void BM_EncodeOnly(benchmark::State &state)
{
    Bench bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->data().encode());
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

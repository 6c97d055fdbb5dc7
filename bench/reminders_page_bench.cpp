// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the Reminders page in the main window with thousands of the user's own
// reminders: building the page, laying it out and painting it once, and how far the
// process's peak resident memory rises meanwhile. Run by hand:
// ./build/bench/reminders_page_bench
#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

#include "mainwindow/main_view.h"
#include "support/test_store.h"
#include "widget_bench_main.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// A value of /proc/self/status in mebibytes ("VmRSS", "VmHWM"), or -1.
double statusMiB(const QByteArray &key)
{
    QFile file(u"/proc/self/status"_s);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// From here on the peak ("VmHWM") counts from the memory in use now.
void resetPeak()
{
    QFile file(u"/proc/self/clear_refs"_s);
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The fresh document's built-ins and `count` of the user's own: intervals and times of
// day, every other one with a category, the first ones due within the hour.
void fill(TestStore &store, int count)
{
    store.view.setPage(Page::reminders);
    SavedState document = SavedState::fresh(store.now(), store.view.calendar());
    document.onboardingComplete = true;
    const QList<std::optional<ReminderCategory>> categories { std::nullopt, ReminderCategory::work,
        std::nullopt, ReminderCategory::health, std::nullopt, ReminderCategory::personal };
    for (int i = 0; i < count; ++i) {
        Reminder r;
        r.title = u"Reminder number %1"_s.arg(i + 1);
        r.message = u"Take a moment for item %1."_s.arg(i + 1);
        r.category = categories[i % categories.size()];
        if (i % 2 == 0) {
            r.minutes = 20 + i % 100;
        } else {
            r.scheduleKind = ScheduleKind::weekly;
            r.hour = i % 24;
            r.minute = i % 60; // every day
        }
        r.nextFire = store.now() + 60.0 * (1 + i % 600);
        document.reminders.append(r);
    }
    store.edit([&](SavedState &data) { data = std::move(document); });
}

void BM_OpenRemindersPage(benchmark::State &state)
{
    TestStore store("Europe/Berlin");
    fill(store, int(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::processEvents();
        const double before = statusMiB("VmRSS");
        resetPeak();
        state.ResumeTiming();
        auto view = std::make_unique<MainView>(store.pageStore(), store.services);
        view->resize(1280, 860);
        view->show();
        QApplication::processEvents();
        state.PauseTiming();
        peak = std::max(peak, statusMiB("VmHWM") - before);
        view.reset();
        state.ResumeTiming();
    }
    state.counters["reminders"] = double(store.data().reminders.size());
    state.counters["peak_rss_rise_MiB"] = peak;
}
BENCHMARK(BM_OpenRemindersPage)
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}

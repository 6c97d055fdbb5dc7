// SPDX-License-Identifier: GPL-3.0-or-later
// What a connected calendar folder costs while nothing happens, with the window's event
// loop running and the engine ticked once a second as the application does, on a clock
// that moves with real time:
// - BM_IdleWithAMeetingThisWeek: one file, one event three days ahead, no page open.
//   Counters: reads of the folder per second, the process's share of a core.
// - BM_ManyRepeatingEvents: 20,000 files of one daily series each (COUNT=400) with the
//   Calendar page open. Counters: the longest stretch the window's thread did not get
//   back to its loop ("longest_stall_ms", from a 5 ms timer), the longest of its own CPU
//   time between two turns of its loop ("longest_busy_ms"), the peak resident memory of
//   the process, reads and warnings logged. Run it alone for a memory figure of its own:
//   ./build/bench/calendar_page_idle_bench --benchmark_filter=ManyRepeating
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "calendar/calendar_panel.h"
#include "calendar/core/calendar_companion.h"
#include "model/app_language.h"
#include "platform/frame_ticker.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_browser_opener.h"
#include "support/test_calendars.h"
#include "support/test_store.h"
#include "ui/window/view_state.h"
#include "widget_bench_main.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Real time, from a fixed day on.
class RunningClock final : public Clock
{
public:
    explicit RunningClock(Instant start)
        : m_start(start)
    {
        m_elapsed.start();
    }
    Instant now() const override { return m_start + double(m_elapsed.nsecsElapsed()) / 1e9; }

private:
    Instant m_start;
    QElapsedTimer m_elapsed;
};

const Instant kStart = *berlin().date(2026, 3, 10, 9, 0);

QByteArray stamp(Instant instant)
{
    return instant.toDateTime().toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toLatin1();
}

void writeEvent(const QString &path, const QByteArray &uid, Instant start, const QByteArray &rule)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:"
            + uid + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Meeting " + uid
            + "\r\nDTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start + 1800.0) + "\r\n" + rule
            + "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

std::atomic<int> g_warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtWarningMsg)
        ++g_warnings;
}

struct Session {
    QTemporaryDir dir;
    QString root = dir.filePath(u"calendars"_s);
    UserDefaults defaults { dir.filePath(u"defaults.ini"_s) };
    std::shared_ptr<RunningClock> clock = std::make_shared<RunningClock>(kStart);
    std::unique_ptr<VdirEventStore> store;
    std::unique_ptr<CalendarCompanion> engine;
    QTimer tick;

    Session()
    {
        QDir().mkpath(root + u"/personal"_s);
        defaults.write(Settings::calendarConnected, true);
        defaults.write(Settings::calendarSelected, QStringList { u"personal"_s });
    }

    void start()
    {
        VdirEventStore::Config config(clock, berlin());
        config.root = root;
        store = std::make_unique<VdirEventStore>(config);
        CalendarCompanion::Services services(*store, clock, defaults, berlin());
        engine = std::make_unique<CalendarCompanion>(std::move(services));
        tick.setInterval(1000);
        QObject::connect(&tick, &QTimer::timeout,
            [this] { engine->tick(clock->now(), true, AppLanguage::english); });
        tick.start();
        engine->tick(clock->now(), true, AppLanguage::english);
    }
};

void runLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuMilliseconds()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

void BM_IdleWithAMeetingThisWeek(benchmark::State &state)
{
    constexpr int kSpan = 10000;
    for (auto _ : state) {
        Session session;
        writeEvent(session.root + u"/personal/meeting.ics"_s, "meeting", kStart + 3 * 86400.0, {});
        session.start();
        // Let the first reads come in before the idle span begins.
        runLoop(2000);
        const int reads = session.store->readCount();
        const double cpu = cpuSeconds();
        runLoop(kSpan);
        state.counters["reads_per_s"] = (session.store->readCount() - reads) * 1000.0 / kSpan;
        state.counters["core_percent"] = (cpuSeconds() - cpu) * 100000.0 / kSpan;
        state.counters["events"] = double(session.engine->events().size());
    }
}
BENCHMARK(BM_IdleWithAMeetingThisWeek)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ManyRepeatingEvents(benchmark::State &state)
{
    constexpr int kFiles = 20000;
    constexpr int kSpan = 30000;
    for (auto _ : state) {
        Session session;
        // Series that began three months before and go on for another ten.
        for (int i = 0; i < kFiles; ++i)
            writeEvent(session.root + u"/personal/e%1.ics"_s.arg(i, 5, 10, QLatin1Char('0')),
                "e" + QByteArray::number(i), kStart - 90 * 86400.0 + (i % 600) * 60.0,
                "RRULE:FREQ=DAILY;COUNT=400\r\n");
        g_warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
        session.start();
        TestStore window { "Europe/Berlin" };
        window.setClock(kStart);
        window.tickTo(kStart);
        FakeBrowserOpener browser;
        const TimerFrameTickers frames {};
        ViewState ui;
        CalendarPanel panel(window.view, window.plan, ui, *session.engine, browser, frames);
        panel.resize(1000, 900);
        panel.show();
        QElapsedTimer sinceLoop;
        qint64 longest = 0;
        // The window's thread's own time between two beats: on a loaded machine the
        // stretches above also hold the time it waited for a core.
        double busySince = threadCpuMilliseconds();
        double longestBusy = 0;
        QTimer beat;
        beat.setInterval(5);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceLoop.restart());
            const double busy = threadCpuMilliseconds();
            longestBusy = std::max(longestBusy, busy - busySince);
            busySince = busy;
        });
        sinceLoop.start();
        beat.start();
        runLoop(kSpan);
        longest = std::max(longest, sinceLoop.elapsed());
        qInstallMessageHandler(previous);
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["longest_stall_ms"] = double(longest);
        state.counters["longest_busy_ms"] = longestBusy;
        state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
        state.counters["reads"] = session.store->readCount();
        state.counters["parsed"] = session.store->parseCount();
        state.counters["warnings"] = g_warnings.load();
        state.counters["events"] = double(session.engine->events().size());
        qsizetype skipped = 0;
        for (const QList<SkippedFile> &files : session.engine->skippedFiles())
            skipped += files.size();
        state.counters["skipped"] = double(skipped);
    }
}
BENCHMARK(BM_ManyRepeatingEvents)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}

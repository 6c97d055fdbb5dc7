// SPDX-License-Identifier: GPL-3.0-or-later
// One second of the store with the main window open on each page and nothing changing,
// against the window closed: the store's tick, the window's redraw from it and whatever
// layout or painting that leaves behind. The open window is meant to cost little more
// than the closed one. And what drawing a page costs when the window opens again after
// closing let its pictures go, against drawing it with them kept.
// Run by hand: ./build/bench/open_window_bench
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "app/do_not_disturb/focus_bridge.h"
#include "app/store/store.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "mainwindow/main_view.h"
#include "mainwindow/page_table.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/idle_time.h"
#include "platform/reduce_motion.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "shell/artwork_caches.h"
#include "support/fake_audio_player.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_event_store.h"
#include "support/fake_idle_time.h"
#include "support/fake_reduce_motion.h"
#include "support/test_calendars.h"
#include "ui/window/page_context.h"
#include "widget_bench_main.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// The application's pieces over a temporary folder, a fake clock and an in-memory calendar
// with one event today; the document has one priority for today.
class Session
{
public:
    Session()
    {
        m_clock->set(*m_calendar.date(2026, 12, 15, 10, 0));
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
        m_defaults->write(Settings::calendarConnected, true);
        m_events.calendarList = { { u"work"_s, u"Work"_s, u"Local"_s, true, 0xff3366cc } };
        m_events.occurrenceList = { { u"work"_s, u"standup"_s, u"Stand-up"_s, m_clock->now() + 3600,
            m_clock->now() + 5400, false, QString(), false, false } };
        m_holder = std::make_unique<CalendarEngineHolder>([this] {
            CalendarCompanion::Services services(m_events, m_clock, *m_defaults, m_calendar);
            return std::make_unique<CalendarCompanion>(std::move(services));
        });
        m_headsUp = std::make_unique<CalendarHeadsUpAdapter>(*m_holder);

        SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
        state.onboardingComplete = true;
        DailyPriority task;
        task.title = u"Write the quarterly letter"_s;
        task.day = *m_calendar.startOfDay(m_clock->now());
        state.dailyPriorities = QList<DailyPriority> { task };
        const QString file = m_dir.filePath(u"Quorvel/state.json"_s);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(*state.encode());
        out.close();

        Store::Services services(m_clock, fixedZone(m_calendar));
        services.idle = std::make_shared<FakeIdleTime>();
        services.audio = std::make_shared<FakeAudioPlayer>();
        services.meetings = m_headsUp.get();
        services.focus = &m_focus;
        services.startTimer = false;
        m_store = std::make_unique<Store>(std::move(services), file);
        m_window = m_store.get();
        m_services.calendar = m_holder.get();
    }

    std::unique_ptr<MainView> open(Page page)
    {
        m_store->setPage(page);
        auto view = std::make_unique<MainView>(m_window->pageStore(), m_services);
        view->resize(1280, 860);
        view->show();
        for (int i = 0; i < 3; ++i) {
            tick();
            QApplication::processEvents();
        }
        return view;
    }

    // One second: the tick and what it leaves for the event loop.
    void tick()
    {
        m_clock->set(m_clock->now() + 1);
        m_store->tick();
        QCoreApplication::sendPostedEvents();
    }

private:
    QTemporaryDir m_dir;
    Calendar m_calendar = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::unique_ptr<UserDefaults> m_defaults;
    NullFocusBridge m_focus;
    FakeEventStore m_events;
    std::unique_ptr<CalendarEngineHolder> m_holder;
    std::unique_ptr<CalendarHeadsUpAdapter> m_headsUp;
    std::unique_ptr<Store> m_store;
    Store *m_window = nullptr;
    FakeReduceMotion m_motion;
    FakeBrowserOpener m_browser;
    TimerFrameTickers m_frames;
    PageServices m_services { *m_clock, m_motion, m_browser, m_frames };
};

void BM_WindowClosed(benchmark::State &state)
{
    Session session;
    auto view = session.open(Page::today);
    view->setOnScreen(false);
    view->hide();
    for (auto _ : state)
        session.tick();
}
// An hour of seconds at most: the day, and so what the pages show, stays the same.
BENCHMARK(BM_WindowClosed)->Iterations(3000);

void BM_WindowOpen(benchmark::State &state, Page page)
{
    Session session;
    auto view = session.open(page);
    for (auto _ : state)
        session.tick();
}

// The whole page drawn as the reopened window draws it, after closing let the pictures
// go (`released`), or with them still there.
void BM_DrawPage(benchmark::State &state, Page page, bool released)
{
    Session session;
    auto view = session.open(page);
    benchmark::DoNotOptimize(view->grab());
    for (auto _ : state) {
        if (released) {
            state.PauseTiming();
            ArtworkCaches::release();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(view->grab());
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, [] {
        for (const Page page : { Page::today, Page::character, Page::calendar, Page::journal,
                 Page::insights, Page::settings })
            benchmark::RegisterBenchmark(
                (u"BM_WindowOpen/"_s + Pages::title(page)).toStdString().c_str(), BM_WindowOpen,
                page)
                ->Iterations(3000);
        for (const Page page : Pages::navigation())
            for (const bool released : { false, true })
                benchmark::RegisterBenchmark((u"BM_DrawPage/"_s + Pages::title(page)
                                                 + (released ? u"/released"_s : u"/kept"_s))
                                                 .toStdString()
                                                 .c_str(),
                    BM_DrawPage, page, released)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(10);
    });
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own time with 5,000 calendar folders of one event each: building the
// calendar engine as the first tick does (before the first window), opening the Calendar
// page, moving it a month on, and a refresh of the engine. Only the main thread's time
// counts; after each step the folder's reading is let finish outside the measurement, so
// every step starts from a folder read in full; connecting is measured with the event loop
// running instead, for how long the window stops answering. Run by hand:
// ./build/bench/calendar_page_bench
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "calendar/calendar_panel.h"
#include "calendar/core/calendar_companion.h"
#include "calendar/month_grid.h"
#include "model/app_language.h"
#include "platform/frame_ticker.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/find_named.h"
#include "support/test_calendars.h"
#include "support/test_store.h"
#include "ui/window/view_state.h"
#include "widget_bench_main.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int kCalendars = 5000;

// The folders, written once for every benchmark: calendar i has one hour-long event on
// day i % 28 + 1 of the month shown first.
struct Folders {
    QTemporaryDir dir;
    QString root = dir.filePath(u"calendars"_s);
    Instant now = *berlin().date(2026, 3, 10, 9, 0);
    QStringList ids;

    Folders()
    {
        for (int i = 0; i < kCalendars; ++i) {
            const QString id = u"c%1"_s.arg(i, 4, 10, QLatin1Char('0'));
            ids.append(id);
            QDir().mkpath(root + u'/' + id);
            const QDateTime start = berlin().date(2026, 3, i % 28 + 1, 8 + i % 10)->toDateTime();
            auto stamp = [](const QDateTime &time) {
                return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toLatin1();
            };
            QFile file(root + u'/' + id + u"/event.ics"_s);
            if (file.open(QIODevice::WriteOnly))
                file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:event-"
                    + id.toLatin1() + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Meeting "
                    + id.toLatin1() + "\r\nDTSTART:" + stamp(start) + "\r\nDTEND:"
                    + stamp(start.addSecs(3600)) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        }
    }
};

const Folders &folders()
{
    static const Folders shared;
    return shared;
}

// A connected engine over the folder with every calendar chosen, as after a restart.
struct Session {
    QTemporaryDir settings;
    UserDefaults defaults { settings.filePath(u"defaults.ini"_s) };
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(folders().now);
    std::unique_ptr<VdirEventStore> store;
    std::unique_ptr<CalendarCompanion> engine;

    Session()
    {
        defaults.write(Settings::calendarConnected, true);
        defaults.write(Settings::calendarSelected, folders().ids);
    }

    // What the first tick does: build the engine and tick it.
    void start()
    {
        VdirEventStore::Config config(clock, berlin());
        config.root = folders().root;
        store = std::make_unique<VdirEventStore>(config);
        CalendarCompanion::Services services(*store, clock, defaults, berlin());
        engine = std::make_unique<CalendarCompanion>(std::move(services));
        engine->tick(clock->now(), true, AppLanguage::english);
    }

    // Lets the folder's reading finish and its result reach the engine and the page.
    void settle()
    {
        do {
            store->settle();
            QApplication::processEvents();
        } while (store->reading());
    }

    // Started and the folder read in full.
    void ready()
    {
        start();
        settle();
    }
};

struct Page {
    TestStore window { "Europe/Berlin" };
    FakeBrowserOpener browser;
    TimerFrameTickers frames;
    ViewState ui;
    std::unique_ptr<CalendarPanel> panel;

    explicit Page(Session &session)
    {
        window.setClock(session.clock->now());
        window.tickTo(session.clock->now());
    }

    void open(Session &session)
    {
        panel = std::make_unique<CalendarPanel>(
            window.view, window.plan, ui, *session.engine, browser, frames);
        panel->resize(1000, 900);
        panel->show();
        QApplication::processEvents();
    }
};

void BM_FirstTick(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Session session;
        state.ResumeTiming();
        session.start();
        state.PauseTiming();
        session.settle();
        state.counters["events"] = double(session.engine->events().size());
        session.engine.reset();
        session.store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstTick)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenPage(benchmark::State &state)
{
    Session session;
    session.ready();
    for (auto _ : state) {
        Page page(session);
        page.open(session);
        state.PauseTiming();
        session.settle();
        page.panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// Times `step` on the open page over a folder read in full; the reading it starts is let
// finish outside the measurement.
template <class Step> void timeOnOpenPage(benchmark::State &state, Session &session, Step step)
{
    session.ready();
    Page page(session);
    page.open(session);
    session.settle();
    for (auto _ : state) {
        step(page);
        QApplication::processEvents();
        state.PauseTiming();
        session.settle();
        state.ResumeTiming();
    }
}

void BM_NextMonth(benchmark::State &state)
{
    Session session;
    timeOnOpenPage(state, session, [](Page &page) {
        findNamed<QPushButton>(page.panel.get(), QStringLiteral("Next month"))->click();
    });
    state.counters["events"] = double(session.engine->events().size());
}
BENCHMARK(BM_NextMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

// The once-a-minute refresh with the page open, nothing changed in the folder.
void BM_Refresh(benchmark::State &state)
{
    Session session;
    timeOnOpenPage(state, session, [&](Page &) { session.engine->refresh(session.clock->now()); });
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->Iterations(5);

// Pressing "Connect calendars" with the page open and the window's event loop running, as
// the application does, until the 5,000 folders are read, watched and shown. Counters: the
// longest stretch the window's thread did not get back to its loop ("longest_stall_ms",
// from a 5 ms timer), and the slowest answer a second start got meanwhile
// ("second_start_ms": a local socket, as a second start asks the first, polled from
// another thread every 20 ms). The iteration time is the whole connection.
void BM_ConnectWithTheLoopRunning(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Session session;
        session.defaults.write(Settings::calendarConnected, false);
        session.start();
        Page page(session);
        page.open(session);
        const QString name = u"kelvo-bench-%1"_s.arg(QCoreApplication::applicationPid());
        QLocalServer server;
        QLocalServer::removeServer(name);
        server.listen(name);
        QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
            while (QLocalSocket *asked = server.nextPendingConnection()) {
                asked->write("1");
                asked->flush();
                asked->disconnectFromServer();
                QObject::connect(asked, &QLocalSocket::disconnected, asked, &QObject::deleteLater);
            }
        });
        std::atomic<bool> done = false;
        std::atomic<qint64> slowestAnswer = 0;
        std::thread secondStarts([&] {
            while (!done) {
                QElapsedTimer answer;
                answer.start();
                QLocalSocket asking;
                asking.connectToServer(name);
                if (asking.waitForConnected(5000))
                    asking.waitForReadyRead(5000);
                slowestAnswer = std::max(slowestAnswer.load(), answer.elapsed());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QElapsedTimer sinceLoop;
        qint64 longest = 0;
        QTimer beat;
        beat.setInterval(5);
        QObject::connect(
            &beat, &QTimer::timeout, [&] { longest = std::max(longest, sinceLoop.restart()); });
        state.ResumeTiming();
        sinceLoop.start();
        beat.start();
        session.engine->connect();
        // Until the folder has been quiet for half a second: the engine asks for the
        // month's events once it has the calendars.
        QElapsedTimer total;
        total.start();
        QElapsedTimer quiet;
        quiet.start();
        while (total.elapsed() < 60000 && quiet.elapsed() < 500) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
            if (session.store->reading() || session.engine->events().isEmpty())
                quiet.restart();
        }
        state.PauseTiming();
        longest = std::max(longest, sinceLoop.elapsed());
        beat.stop();
        done = true;
        secondStarts.join();
        state.counters["longest_stall_ms"] = double(longest);
        state.counters["second_start_ms"] = double(slowestAnswer.load());
        state.counters["events"] = double(session.engine->events().size());
        page.panel.reset();
        session.engine.reset();
        session.store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConnectWithTheLoopRunning)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}

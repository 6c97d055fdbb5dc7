// SPDX-License-Identifier: GPL-3.0-or-later
// The window's time for outside text of a given length: the Calendar page opened over one
// event of that title (unbroken, as a hostile file writes it) and then made narrower, a
// visit's bubble given a message of that length and its size, an elided line given
// that text and painted, the pointer resting on a location or a task title that long, the
// Journal page opened on an entry that long and a key typed into it, the Reminders page
// opened over three titles that long in several scripts, and a calendar read whose hourly
// event has a UID that long. Run by hand: ./build/bench/outside_text_bench
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolTip>

#include <benchmark/benchmark.h>

#include <memory>

#include "calendar/agenda_view.h"
#include "calendar/calendar_panel.h"
#include "calendar/core/calendar_companion.h"
#include "companion/soft_reminder_bubble.h"
#include "journal/journal_editor.h"
#include "journal/journal_panel.h"
#include "mainwindow/main_view.h"
#include "model/app_language.h"
#include "platform/frame_ticker.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_journal.h"
#include "support/find_named.h"
#include "support/test_calendars.h"
#include "support/test_store.h"
#include "ui/widgets/elided_line.h"
#include "ui/window/view_state.h"
#include "widget_bench_main.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// One calendar with one event today, titled `length` letters without a space, or titled
// "Planning" with a location of that length.
struct Folder {
    QTemporaryDir dir;
    QString root = dir.filePath(u"calendars"_s);
    Instant now = *berlin().date(2026, 3, 10, 9, 0);

    explicit Folder(qsizetype length, bool inLocation = false)
    {
        QDir().mkpath(root + u"/work"_s);
        QFile file(root + u"/work/event.ics"_s);
        const QByteArray letters(length, 'W');
        if (file.open(QIODevice::WriteOnly))
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:long\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:"
                + (inLocation ? QByteArray("Planning\r\nLOCATION:") + letters : letters)
                + "\r\nDTSTART:20260310T120000Z\r\nDTEND:20260310T130000Z\r\n"
                  "END:VEVENT\r\nEND:VCALENDAR\r\n");
    }
};

// The calendar engine over a folder, read, and the window's store at the folder's day.
struct ReadCalendar {
    Folder folder;
    QTemporaryDir settings;
    UserDefaults defaults { settings.filePath(u"defaults.ini"_s) };
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(folder.now);
    std::unique_ptr<VdirEventStore> store;
    std::unique_ptr<CalendarCompanion> engine;
    TestStore window { "Europe/Berlin" };
    FakeBrowserOpener browser;
    TimerFrameTickers frames;
    ViewState ui;

    ReadCalendar(qsizetype length, bool inLocation)
        : folder(length, inLocation)
    {
        defaults.write(Settings::calendarConnected, true);
        defaults.write(Settings::calendarSelected, QStringList { u"work"_s });
        VdirEventStore::Config config(clock, berlin());
        config.root = folder.root;
        store = std::make_unique<VdirEventStore>(config);
        engine = std::make_unique<CalendarCompanion>(
            CalendarCompanion::Services(*store, clock, defaults, berlin()));
        engine->tick(clock->now(), true, AppLanguage::english);
        do {
            store->settle();
            QApplication::processEvents();
        } while (store->reading());
        window.setClock(folder.now);
        window.tickTo(folder.now);
        // The first page of the run loads the fonts and the artwork: not this text's cost.
        CalendarPanel(window.view, window.plan, ui, *engine, browser, frames).show();
        QApplication::processEvents();
    }
};

// What the pointer resting on `widget` shows: the tooltip event, then its label laid out
// and painted. Returns the label's width.
int hover(QWidget *widget)
{
    QToolTip::hideText();
    const QPoint at = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == "qtooltip_label"_L1 && window->isVisible()) {
            window->grab();
            return window->width();
        }
    return 0;
}

void BM_CalendarPageWithLongTitle(benchmark::State &state)
{
    ReadCalendar calendar(state.range(0), false);
    for (auto _ : state) {
        CalendarPanel panel(calendar.window.view, calendar.window.plan, calendar.ui,
            *calendar.engine, calendar.browser, calendar.frames);
        panel.resize(1000, 900);
        panel.show();
        QApplication::processEvents();
        panel.resize(700, 900); // every width wraps the title again
        QApplication::processEvents();
        state.counters["events"] = double(calendar.engine->events().size());
    }
}
BENCHMARK(BM_CalendarPageWithLongTitle)
    ->Arg(3'000)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_BubbleWithLongMessage(benchmark::State &state)
{
    const QString message(state.range(0), u'W');
    // The first draws the letters into the glyph cache: not this length's cost.
    SoftReminderBubble first(QString(100, u'W'));
    first.resize(320, first.heightForWidth(320));
    first.grab();
    for (auto _ : state) {
        SoftReminderBubble bubble(u"Hello"_s);
        bubble.setMessage(message);
        bubble.setGeometry(0, 0, 320, bubble.heightForWidth(320));
        QPixmap canvas(bubble.size());
        bubble.render(&canvas);
    }
}
BENCHMARK(BM_BubbleWithLongMessage)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ElidedLineWithLongText(benchmark::State &state)
{
    const QString text(state.range(0), u'W');
    for (auto _ : state) {
        ElidedLine line;
        line.setText(text);
        line.resize(300, line.sizeHint().height());
        QPixmap canvas(line.size());
        line.render(&canvas);
    }
}
BENCHMARK(BM_ElidedLineWithLongText)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The pointer resting on the agenda's row of an event whose location is that long: its
// tooltip names the calendar and the location.
void BM_HoverLongLocation(benchmark::State &state)
{
    ReadCalendar calendar(state.range(0), true);
    CalendarPanel panel(calendar.window.view, calendar.window.plan, calendar.ui, *calendar.engine,
        calendar.browser, calendar.frames);
    panel.resize(1000, 900);
    panel.show();
    QApplication::processEvents();
    AgendaRow *row = panel.findChild<AgendaRow *>();
    if (!row) {
        state.SkipWithError("no agenda row");
        return;
    }
    for (auto _ : state)
        state.counters["width"] = hover(row);
}
BENCHMARK(BM_HoverLongLocation)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The pointer resting on a task's title that long (an elided line, as every task row
// shows it).
void BM_HoverLongTaskTitle(benchmark::State &state)
{
    ElidedLine line;
    line.setText(QString(state.range(0), u'W'));
    line.resize(300, line.sizeHint().height());
    line.show();
    QApplication::processEvents();
    for (auto _ : state)
        state.counters["width"] = hover(&line);
}
BENCHMARK(BM_HoverLongTaskTitle)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Today's entry, written by another program: `length` letters without a space.
void BM_OpenJournalWithLongEntry(benchmark::State &state)
{
    const Instant today = *berlin().date(2026, 12, 14, 21);
    FakeJournal journal;
    journal.entries().append(JournalEntry {
        QUuid::createUuid(), *berlin().startOfDay(today), QString(state.range(0), u'W') });
    for (auto _ : state) {
        JournalPanel panel(journal, today, berlin());
        panel.resize(1000, 800);
        panel.show();
        QApplication::processEvents();
        panel.grab();
    }
}
BENCHMARK(BM_OpenJournalWithLongEntry)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A key typed, then taken back, at the end of such an entry.
void BM_KeystrokeInLongEntry(benchmark::State &state)
{
    const Instant today = *berlin().date(2026, 12, 14, 21);
    FakeJournal journal;
    journal.entries().append(JournalEntry {
        QUuid::createUuid(), *berlin().startOfDay(today), QString(state.range(0), u'W') });
    JournalPanel panel(journal, today, berlin());
    panel.resize(1000, 800);
    panel.show();
    QApplication::processEvents();
    JournalEditor *editor = findNamed<JournalEditor>(panel, u"Your journal thoughts"_s);
    editor->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    bool grow = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, grow ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
            grow ? u"x"_s : QString());
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
        editor->viewport()->grab();
        grow = !grow;
    }
}
BENCHMARK(BM_KeystrokeInLongEntry)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

// `length` characters of one script: unbroken Latin, CJK, a letter under combining marks,
// a family emoji of several code points.
enum Script { latin, cjk, combining, emoji };

QString scriptText(Script script, qsizetype length)
{
    QString piece;
    switch (script) {
    case latin:
        piece = u"W"_s;
        break;
    case cjk:
        piece = u"会議の準備をする時間"_s;
        break;
    case combining:
        piece = u"a\u0301\u0308\u0323"_s;
        break;
    case emoji:
        piece = u"👨‍👩‍👧"_s;
        break;
    }
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

void BM_OpenRemindersWithLongTitles(benchmark::State &state)
{
    TestStore store("Europe/Berlin");
    store.view.setPage(Page::reminders);
    const QString title = scriptText(Script(state.range(0)), state.range(1));
    store.edit([&](SavedState &data) {
        data.onboardingComplete = true;
        for (int i = 0; i < 3; ++i) {
            Reminder r;
            r.title = title;
            r.minutes = 30 + i;
            r.nextFire = store.now() + 600.0 * (i + 1);
            data.reminders.append(r);
        }
    });
    for (auto _ : state) {
        auto view = std::make_unique<MainView>(store.pageStore(), store.services);
        view->resize(1280, 860);
        view->show();
        QApplication::processEvents();
        view->grab();
    }
}
BENCHMARK(BM_OpenRemindersWithLongTitles)
    ->ArgsProduct({ { latin, cjk, combining, emoji }, { 2'000, 100'000, 1'000'000 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// An hourly event whose UID is `length` letters: the engine's read of the month and the
// week ahead, 1,200 occurrences.
void BM_CalendarReadWithLongUid(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(u"calendars"_s);
    QDir().mkpath(root + u"/work"_s);
    QFile file(root + u"/work/event.ics"_s);
    if (file.open(QIODevice::WriteOnly))
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                   "BEGIN:VEVENT\r\nUID:"
            + QByteArray(state.range(0), 'U')
            + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Stand-up\r\n"
              "DTSTART:20260301T120000Z\r\nDTEND:20260301T121000Z\r\nRRULE:FREQ=HOURLY\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    const Instant now = *berlin().date(2026, 3, 10, 9, 0);
    QTemporaryDir settings;
    UserDefaults defaults(settings.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarConnected, true);
    defaults.write(Settings::calendarSelected, QStringList { u"work"_s });
    auto clock = std::make_shared<FakeClock>(now);
    VdirEventStore::Config config(clock, berlin());
    config.root = root;
    VdirEventStore store(config);
    for (auto _ : state) {
        CalendarCompanion engine(CalendarCompanion::Services(store, clock, defaults, berlin()));
        engine.tick(now, true, AppLanguage::english);
        do {
            store.settle();
            QApplication::processEvents();
        } while (store.reading());
        engine.refresh(now);
        state.counters["events"] = double(engine.events().size());
    }
}
BENCHMARK(BM_CalendarReadWithLongUid)
    ->Arg(100)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}

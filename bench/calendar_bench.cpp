// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar engine's refresh over a folder of 2,000 event files (a tenth of them
// recurring), cold and with nothing changed, with the folder's reading (on its own
// thread) waited for, and the once-a-second heads-up tick with 200 meetings in memory.
// One large calendar file is read and expanded month by month, and files of values no
// calendar means are read a month at a time.
// Run by hand: ./build/bench/calendar_bench
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

#include "calendar/core/calendar_companion.h"
#include "platform/clock.h"
#include "platform/ical/ical_event_file.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_clock.h"
#include "support/fake_event_store.h"
#include "support/test_calendars.h"

namespace
{
// The 2,000 files are spread over the folders by i % kCalendars, so each of the four calendars
// gets 500 of them.
constexpr int kFiles = 2000;
constexpr int kCalendars = 4;

// Converts to UTC and formats as an iCalendar UTC date-time, so a time of 09:00 at UTC+1 on 10
// March 2026 becomes "20260310T080000Z".
QString stamp(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// A folder of calendars filled once for every benchmark.
struct Folder {
    // The directory is removed together with the Folder, so root and every file under it are only
    // valid while the Folder lives.
    QTemporaryDir dir;
    QString root;
    Instant now;

    // When runaway is not empty, its text is written unchanged as one extra file beside the
    // generated ones; the default leaves the folder at exactly kFiles files.
    explicit Folder(const QString &runaway = {})
    {
        root = dir.filePath(QStringLiteral("calendars"));
        now = *berlin().date(2026, 3, 10, 9, 0);
        const QDateTime base = now.toDateTime();
        for (int c = 0; c < kCalendars; ++c)
            QDir().mkpath(QStringLiteral("%1/cal%2").arg(root).arg(c));
        for (int i = 0; i < kFiles; ++i) {
            // Starts step three hours apart, centred on now: i = 0 starts 3,000 hours (125 days)
            // before now, i = 1000 at now, and i = 1999 starts 2,997 hours after it.
            const QDateTime start = base.addSecs(qint64(i - kFiles / 2) * 3 * 3600);
            QByteArray event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                               "BEGIN:VEVENT\r\nUID:event-"
                + QByteArray::number(i) + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Meeting "
                + QByteArray::number(i) + "\r\nLOCATION:Room " + QByteArray::number(i % 12)
                + "\r\nDTSTART:" + stamp(start).toLatin1()
                + "\r\nDTEND:" + stamp(start.addSecs(1800)).toLatin1() + "\r\n";
            // Every tenth file repeats: multiples of 20 (0, 20, 40, …) repeat weekly on Monday and
            // Wednesday without end, the others (10, 30, 50, …) repeat daily for 400 occurrences,
            // so there are 100 of each kind.
            if (i % 10 == 0)
                event += i % 20 == 0 ? "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n"
                                     : "RRULE:FREQ=DAILY;COUNT=400\r\n";
            // The attendee's address is the one the store is given in ownAddresses.
            event += "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.org\r\n"
                     "END:VEVENT\r\nEND:VCALENDAR\r\n";
            // The calendar folder is chosen by i % kCalendars, so file 7 is written as
            // cal3/event-7.ics.
            QFile file(
                QStringLiteral("%1/cal%2/event-%3.ics").arg(root).arg(i % kCalendars).arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(event);
        }
        // The runaway file always goes into cal0, next to that calendar's 500 ordinary files.
        if (!runaway.isEmpty()) {
            QFile file(root + QStringLiteral("/cal0/runaway.ics"));
            if (file.open(QIODevice::WriteOnly))
                file.write(runaway.toUtf8());
        }
    }

    // Each call builds a new store with its own FakeClock, which is separate from the clock the
    // Engine makes.
    std::unique_ptr<VdirEventStore> store() const
    {
        VdirEventStore::Config config(std::make_shared<FakeClock>(), berlin());
        config.root = root;
        config.ownAddresses = { QStringLiteral("me@example.org") };
        return std::make_unique<VdirEventStore>(config);
    }
};

// The member order matters: settings is declared before defaults, so the temporary directory
// exists when defaults.ini is placed in it.
struct Engine {
    QTemporaryDir settings;
    UserDefaults defaults { settings.filePath(QStringLiteral("defaults.ini")) };
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<CalendarCompanion> engine;

    Engine(EventStore &store, Instant now)
        : clock(std::make_shared<FakeClock>(now))
    {
        // The setting is written before the companion is constructed, so it is already present
        // when the engine is built.
        defaults.write(Settings::calendarConnected, true);
        CalendarCompanion::Services services(store, clock, defaults, berlin());
        engine = std::make_unique<CalendarCompanion>(std::move(services));
    }
};

void BM_RefreshCold(benchmark::State &state)
{
    // Building the folder and writing its files happens outside the timed loop.
    const Folder folder;
    auto store = folder.store();
    Engine engine(*store, folder.now);
    for (auto _ : state) {
        // Reopening before every refresh makes each iteration parse all the files again, and
        // settle waits for the folder's reading thread, so that reading is counted in the
        // iteration's time.
        store->reopen(); // forget every parsed file
        engine.engine->refresh(folder.now);
        store->settle();
    }
    // The counter shows the events held after the last iteration.
    state.counters["events"] = double(engine.engine->events().size());
}
BENCHMARK(BM_RefreshCold)->Unit(benchmark::kMillisecond);

void BM_RefreshUnchanged(benchmark::State &state)
{
    const Folder folder;
    auto store = folder.store();
    Engine engine(*store, folder.now);
    // One refresh and settle outside the loop parse every file first, so the timed refreshes find
    // nothing changed.
    engine.engine->refresh(folder.now);
    store->settle();
    for (auto _ : state) {
        engine.engine->refresh(folder.now);
        store->settle();
    }
    state.counters["events"] = double(engine.engine->events().size());
}
BENCHMARK(BM_RefreshUnchanged)->Unit(benchmark::kMillisecond);

// One runaway rule among the 2,000 files: what it adds to a cold refresh.
void BM_RefreshColdWithRunaway(benchmark::State &state)
{
    // state.range(0) indexes this array; DenseRange(0, 2) runs the benchmark once for each of the
    // three rules, and the label names the rule used.
    const char *rules[] = { "FREQ=SECONDLY", "FREQ=MINUTELY;COUNT=2000000000",
        "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30" };
    // The runaway event starts on 2020-01-01 and has no DTEND.
    const QString runaway = QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:runaway\r\n"
        "DTSTAMP:20250101T000000Z\r\nSUMMARY:Flood\r\nDTSTART:20200101T000000Z\r\n"
        "RRULE:%1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                .arg(QLatin1String(rules[state.range(0)]));
    const Folder folder(runaway);
    auto store = folder.store();
    Engine engine(*store, folder.now);
    for (auto _ : state) {
        store->reopen();
        engine.engine->refresh(folder.now);
        store->settle();
    }
    state.SetLabel(rules[state.range(0)]);
}
BENCHMARK(BM_RefreshColdWithRunaway)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One large exported calendar (about 2.2 MB: 4,000 events in a zone with its VTIMEZONE,
// a fifth of them repeating with an end, exclusions and moved instances): reading it, and
// one month's occurrences of it.
QByteArray largeCalendar()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Berlin\r\n"
                      "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\n"
                      "TZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                      "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\n"
                      "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    // With day = first + i / 2, there are two events per day: even i from 09:30 to 10:00 and odd i
    // from 14:00 to 15:00. The 4,000 events therefore cover 2,000 days starting on 2020-01-06.
    const QDate first(2020, 1, 6);
    for (int i = 0; i < 4000; ++i) {
        const QDate day = first.addDays(i / 2);
        const QByteArray start
            = day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + (i % 2 ? "T140000" : "T093000");
        const QByteArray end
            = day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + (i % 2 ? "T150000" : "T100000");
        // The DESCRIPTION continues on a line that begins with a space, which is iCalendar line
        // folding, so the parser has to unfold it.
        text += "BEGIN:VEVENT\r\nUID:large-" + QByteArray::number(i)
            + "@example.org\r\nDTSTAMP:20250101T000000Z\r\nSEQUENCE:0\r\n"
              "SUMMARY:Project meeting number "
            + QByteArray::number(i)
            + "\r\nLOCATION:Building 4, room 2.17\r\n"
              "DESCRIPTION:Agenda: status of the work packages, risks, next steps. Please "
              "bring\r\n your notes and the figures of last week.\r\n"
              "ORGANIZER;CN=Organiser:mailto:organiser@example.org\r\n"
              "ATTENDEE;PARTSTAT=ACCEPTED;CN=Me:mailto:me@example.org\r\n"
              "ATTENDEE;PARTSTAT=NEEDS-ACTION;CN=Colleague:mailto:colleague@example.org\r\n"
              "DTSTART;TZID=Berlin:"
            + start + "\r\nDTEND;TZID=Berlin:" + end + "\r\n";
        // Every fifth event repeats until the end of 2028 (800 in all). Even i repeat on Mondays
        // and odd i on Tuesdays and Thursdays, and the occurrence 14 days after the first day is
        // excluded. For example, i = 5 falls on 2020-01-08, and 20200122T140000 is excluded.
        if (i % 5 == 0) {
            text += "RRULE:FREQ=WEEKLY;BYDAY=" + QByteArray(i % 2 ? "TU,TH" : "MO")
                + ";UNTIL=20281231T230000Z\r\nEXDATE;TZID=Berlin:"
                + day.addDays(14).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                + (i % 2 ? "T140000" : "T093000") + "\r\n";
        }
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

void BM_LargeFileRead(benchmark::State &state)
{
    // The text is built once, so only the parse is timed.
    const QByteArray text = largeCalendar();
    const IcalReadContext context { berlin(), { QStringLiteral("me@example.org") } };
    for (auto _ : state)
        benchmark::DoNotOptimize(IcalEventFile::parse(text, context));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LargeFileRead)->Unit(benchmark::kMillisecond);

void BM_LargeFileMonth(benchmark::State &state)
{
    const IcalReadContext context { berlin(), { QStringLiteral("me@example.org") } };
    // The file is parsed once, outside the loop, so the loop times only the expansion; an empty
    // optional means the text was not read.
    const std::optional<IcalEventFile> file = IcalEventFile::parse(largeCalendar(), context);
    if (!file) {
        state.SkipWithError("the calendar was not read");
        return;
    }
    const ExpansionLimits limits;
    qsizetype found = 0;
    int month = 0;
    for (auto _ : state) {
        // A different month each time, as the user pages through them.
        const Instant from = *berlin().date(2021 + month / 12, 1 + month % 12, 1);
        const Instant to = *berlin().date(2021 + (month + 1) / 12, 1 + (month + 1) % 12, 1);
        month = (month + 1) % 48;
        // A new budget is made from the limits for every month, so no iteration starts with what
        // an earlier one used.
        ExpansionBudget budget = ExpansionBudget::of(limits);
        found = file->occurrences(
                        from, to, QStringLiteral("cal"), QStringLiteral("large"), limits, budget)
                    .size();
    }
    // Only the last month's count is reported.
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_LargeFileMonth)->Unit(benchmark::kMillisecond);

// Values no calendar means, each beside an ordinary event: reading the file and a month of
// it, the month changing each time over four years. Each costs what an ordinary event does.
const char *const kAbsurdValues[] = {
    "DURATION:P999999999999999999W",
    "DTEND;VALUE=DATE:99991231",
    "RRULE:FREQ=DAILY;COUNT=2147483647",
    "RRULE:FREQ=MONTHLY;BYDAY=1MO,-1FR;COUNT=2147483647",
    "RRULE:FREQ=YEARLY;INTERVAL=32767",
    "RRULE:FREQ=WEEKLY;UNTIL=99991231T000000Z",
    "RRULE:FREQ=HOURLY;BYHOUR=9,10;COUNT=2147483647",
};

void BM_AbsurdValuesMonth(benchmark::State &state)
{
    // DenseRange over std::size(kAbsurdValues) gives one run for each of the seven values.
    const QByteArray value = kAbsurdValues[state.range(0)];
    // The odd value sits in an event that starts on 2020-01-06 in a named zone. The plain event on
    // 2022-01-05 has no end or rule, so it only falls inside the month of January 2022.
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:absurd\r\nSUMMARY:Absurd\r\n"
                            "DTSTART;TZID=Europe/Berlin:20200106T100000\r\n"
        + value
        + "\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:plain\r\nSUMMARY:Plain\r\n"
          "DTSTART:20220105T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const IcalReadContext context { berlin(), {} };
    const ExpansionLimits limits;
    int month = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        // Unlike BM_LargeFileMonth, the parse happens inside the loop, so each iteration's time
        // includes reading the file as well as expanding the month.
        const std::optional<IcalEventFile> file = IcalEventFile::parse(text, context);
        if (!file) {
            state.SkipWithError("the file was not read");
            return;
        }
        const Instant from = *berlin().date(2021 + month / 12, 1 + month % 12, 1);
        const Instant to = *berlin().date(2021 + (month + 1) / 12, 1 + (month + 1) % 12, 1);
        month = (month + 1) % 48;
        ExpansionBudget budget = ExpansionBudget::of(limits);
        found = file->occurrences(
                        from, to, QStringLiteral("cal"), QStringLiteral("absurd"), limits, budget)
                    .size();
    }
    state.SetLabel(value.constData());
    state.counters["occurrences"] = double(found);
}
BENCHMARK(BM_AbsurdValuesMonth)
    ->DenseRange(0, int(std::size(kAbsurdValues)) - 1)
    ->Unit(benchmark::kMillisecond);

// The tick of 59 seconds in 60: no refresh, 200 meetings in memory, none due.
void BM_TickWithoutRefresh(benchmark::State &state)
{
    FakeEventStore store;
    // The store offers one calendar, "cal"; the meetings below all belong to it.
    store.calendarList = { { QStringLiteral("cal"), QStringLiteral("Cal"), {}, true, 0 } };
    const Instant now = *berlin().date(2026, 3, 10, 9, 0);
    for (int i = 0; i < 200; ++i) {
        StoreOccurrence o;
        o.calendarId = QStringLiteral("cal");
        o.eventId = QStringLiteral("event-%1").arg(i);
        o.title = QStringLiteral("Meeting %1").arg(i);
        // Meetings start one hour after now and then every 30 minutes, so the last one (i = 199)
        // starts 361,800 seconds, about 100 hours, after now.
        o.start = now + 3600 + i * 1800;
        o.end = o.start + 1800;
        store.occurrenceList.append(o);
    }
    Engine engine(store, now);
    // The store's query count is taken after the engine is built, so a change during the loop can
    // only come from tick. The tick is 30 seconds after now, 3,570 seconds before the first
    // meeting.
    const int queries = store.queryCount;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.engine->tick(now + 30, true, AppLanguage::english));
    if (store.queryCount != queries)
        state.SkipWithError("the tick queried the store");
    state.counters["meetings"] = double(engine.engine->events().size());
}
BENCHMARK(BM_TickWithoutRefresh)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    // The application object is made before any benchmark runs, so the Qt objects the benchmarks
    // create have an application instance.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // This runs the benchmarks that pass the command-line filter, each one the number of times
    // Google Benchmark chooses.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

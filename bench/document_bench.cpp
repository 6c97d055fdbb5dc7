// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding and encoding of a large state document: the store saves the whole document
// after every change, so encoding must stay far below the one-second tick.

#include <benchmark/benchmark.h>

#include "model/document/document_merge.h"
#include "model/document/saved_state.h"
#include "model/reminders/schedule.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
Moment visit(int i)
{
    Moment m;
    m.title = u"Drink water"_s;
    m.message = u"Have a little water. Take a moment for yourself."_s;
    m.date = Instant { 760000000.0 + i * 37.25 };
    m.emotion = Emotions::allCases[i % 8];
    m.outcome = i % 3 ? u"Acknowledged"_s : u"Delivered"_s;
    if (i % 3)
        m.outcomeDate = m.date + 12.5;
    m.messageKey = KelvoMessage::water;
    m.reminderKind = KelvoMessage::water;
    m.reactionID = u"water-break"_s;
    m.soundID = u"Glass"_s;
    return m;
}

SavedState largeDocument()
{
    const Calendar calendar = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    const Instant now { 760000000 };
    SavedState state = SavedState::fresh(now, calendar);
    state.reminders.clear();
    for (int i = 0; i < 200; ++i) {
        Reminder r;
        r.title = u"Reminder "_s + QString::number(i);
        r.message = i % 2 ? QString() : u"Stand up and stretch for a minute."_s;
        r.scheduleKind = i % 2 ? ScheduleKind::clock : ScheduleKind::interval;
        r.hour = 9 + i % 10;
        r.minute = i % 60;
        r.weekdays = QList<qint64> { 2, 3, 4, 5, 6 };
        r.category = ReminderCategory::health;
        r.nextFire = Schedule::nextFire(r, now, calendar);
        state.reminders.append(r);
    }
    for (int i = 0; i < 100; ++i)
        state.moments.append(visit(i));
    QList<Moment> history;
    history.reserve(50000);
    for (int i = 0; i < 50000; ++i)
        history.append(visit(i));
    state.activityHistory = history;
    return state;
}

const SavedState &document()
{
    static const SavedState state = largeDocument();
    return state;
}

void BM_EncodeLargeDocument(benchmark::State &state)
{
    const SavedState &doc = document();
    qint64 bytes = 0;
    for (auto _ : state) {
        Result<QByteArray> json = doc.encode();
        bytes = json->size();
        benchmark::DoNotOptimize(json);
    }
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_EncodeLargeDocument)->Unit(benchmark::kMillisecond);

// How the store saves: one buffer kept across saves.
void BM_EncodeLargeDocumentReusingBuffer(benchmark::State &state)
{
    const SavedState &doc = document();
    QByteArray buffer;
    for (auto _ : state) {
        // The generated document always encodes; the work is what is measured.
        (void)doc.encodeInto(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * buffer.size());
}
BENCHMARK(BM_EncodeLargeDocumentReusingBuffer)->Unit(benchmark::kMillisecond);

void BM_DecodeLargeDocument(benchmark::State &state)
{
    const QByteArray json = *document().encode();
    for (auto _ : state) {
        Result<SavedState> decoded = SavedState::decode(json);
        if (!decoded.ok())
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_DecodeLargeDocument)->Unit(benchmark::kMillisecond);

// A save that finds another program's document in place merges the three: a history of
// 10 MB, Kelvo's side with one change, the other program's with one of its own.
void mergeWithOneOutsideChange(benchmark::State &state, const QString &theirTitle)
{
    SavedState doc = document();
    const QByteArray base = *doc.encode();
    doc.reminders.first().enabled = false;
    const QByteArray ours = *doc.encode();
    doc = document();
    doc.reminders.last().title = theirTitle;
    const QByteArray theirs = *doc.encode();
    for (auto _ : state) {
        const auto merged = DocumentMerge::merge(base, ours, theirs);
        if (!merged || merged->conflicts)
            state.SkipWithError("the merge failed");
        benchmark::DoNotOptimize(merged);
    }
    state.counters["bytes"] = double(theirs.size());
}

void BM_MergeLargeDocumentWithOneOutsideChange(benchmark::State &state)
{
    mergeWithOneOutsideChange(state, u"Renamed elsewhere"_s);
}
BENCHMARK(BM_MergeLargeDocumentWithOneOutsideChange)->Unit(benchmark::kMillisecond);

// The other program wrote a title of 1 MB.
void BM_MergeLargeDocumentWithAMegabyteTitle(benchmark::State &state)
{
    mergeWithOneOutsideChange(state, QString(1 << 19, u'é'));
}
BENCHMARK(BM_MergeLargeDocumentWithAMegabyteTitle)->Unit(benchmark::kMillisecond);

// The tick asks for next firing times; a thousand clock reminders at once is the worst case.
void BM_NextFireOfThousandClockReminders(benchmark::State &state)
{
    const Calendar calendar = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    Reminder r;
    r.scheduleKind = ScheduleKind::clock;
    r.hour = 9;
    r.weekdays = QList<qint64> { 2, 3, 4, 5, 6 };
    const Instant now { 760000000 };
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(Schedule::nextFire(r, now + i, calendar));
    }
}
BENCHMARK(BM_NextFireOfThousandClockReminders)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

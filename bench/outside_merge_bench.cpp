// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window's thread is held when a large document meets a large change from
// another program: a 64 MB document on disk, another program adding 12 MB of visits to it,
// then one change in the window, whose save takes the other program's change in. What
// counts is the longest the event loop went without a turn until the store shows the
// merged document, and how long that took.
//
//   outside_merge_bench [--at-once] [DOCUMENT_MB [CHANGE_MB]]
//   --at-once: saved on the window's thread, as a small document is
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <limits>
#include <memory>

#include "app/document/state_file.h"
#include "app/store/store.h"
#include "support/fake_clock.h"
#include "support/fake_zone_source.h"

namespace
{

Moment visit(int i, Instant now)
{
    Moment moment;
    moment.title = QStringLiteral("Visit %1").arg(i);
    moment.message = QStringLiteral("A few sips now. Your next idea can wait a moment.");
    moment.date = now - i * 60.0;
    moment.emotion = Emotion::caring;
    moment.outcome = i % 2 ? QStringLiteral("Acknowledged") : QStringLiteral("Delivered");
    if (i % 2)
        moment.outcomeDate = now - i * 60.0 + 5;
    moment.messageKey = KelvoMessage::water;
    moment.reactionID = QStringLiteral("water");
    return moment;
}

qint64 encodedSize(const SavedState &state)
{
    return state.encode()->size();
}

// Visits added until the document holds `bytes`.
void growTo(SavedState &state, qint64 bytes, Instant now, int &next)
{
    VisitHistory &history = *state.activityHistory;
    const qint64 start = encodedSize(state);
    qint64 size = start;
    qint64 perVisit = 400; // a guess above the real size, corrected after each step
    while (size < bytes) {
        const qint64 adding = std::max<qint64>(100, (bytes - size) / perVisit);
        for (qint64 i = 0; i < adding; ++i)
            history.prepend(visit(next++, now));
        const qint64 grown = encodedSize(state);
        perVisit = std::max<qint64>(1, (grown - size) / adding);
        size = grown;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool atOnce = arguments.removeAll(QStringLiteral("--at-once")) > 0;
    const qint64 documentBytes = qint64(arguments.value(0, QStringLiteral("64")).toLongLong())
        << 20;
    const qint64 changeBytes = qint64(arguments.value(1, QStringLiteral("12")).toLongLong()) << 20;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("state.json"));
    const Calendar calendar = zone();
    auto clock = std::make_shared<FakeClock>(Instant { 787363200.0 });

    SavedState document = SavedState::fresh(clock->now(), calendar);
    document.onboardingComplete = true;
    document.activityHistory = VisitHistory();
    int next = 0;
    growTo(document, documentBytes, clock->now(), next);
    if (!StateFile::write(file, *document.encode()).ok())
        return 1;

    Store::Services services(clock, std::make_shared<FakeZoneSource>(calendar));
    services.startTimer = false;
    if (atOnce)
        services.savesInBackgroundFrom = std::numeric_limits<qint64>::max();
    Store store(std::move(services), file);

    // The other program reads the file, adds its visits and puts the file back.
    SavedState theirs = *SavedState::decode(StateFile::read(file)->bytes);
    const qint64 before = encodedSize(theirs);
    growTo(theirs, before + changeBytes, clock->now(), next);
    const qsizetype expected = theirs.activityHistory->size();
    const QString written = file + QStringLiteral(".other");
    if (!StateFile::write(written, *theirs.encode()).ok()
        || std::rename(qPrintable(written), qPrintable(file)) != 0)
        return 1;
    std::printf("document %.1f MB, another program's change %.1f MB\n", double(before) / (1 << 20),
        double(encodedSize(theirs) - before) / (1 << 20));

    QElapsedTimer sinceTurn;
    qint64 longest = 0;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    QObject::connect(
        &turns, &QTimer::timeout, [&] { longest = std::max(longest, sinceTurn.restart()); });
    QElapsedTimer total;
    QTimer::singleShot(0, &store, [&] {
        sinceTurn.start();
        total.start();
        turns.start();
        store.startFocus(25);
    });
    while (!total.isValid() || store.data().activityHistory->size() != expected) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (total.isValid() && total.elapsed() > 120000) {
            std::printf("the change was not taken in within 120 s\n");
            return 1;
        }
    }
    longest = std::max(longest, sinceTurn.elapsed());
    std::printf("window's thread held at most %lld ms; merged document shown after %lld ms\n",
        static_cast<long long>(longest), static_cast<long long>(total.elapsed()));
    return 0;
}

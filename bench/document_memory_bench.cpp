// SPDX-License-Identifier: GPL-3.0-or-later
// The memory the store keeps while visits go on: the documents remembered as merge bases
// share the history they have in common, so the resident set after the last of 50 visits
// with a year of visits (5.9 MB) is near the one after the first, and so after the last of
// 10 saves of a 64 MB document. Each figure is taken after malloc_trim, so what is counted
// is what stays.
//
//   document_memory_bench [FOLDER, default a new one under $TMPDIR or /tmp]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <array>
#include <cstdio>
#include <memory>

#include "app/document/state_file.h"
#include "app/store/store.h"
#include "support/fake_clock.h"
#include "support/fake_zone_source.h"
#include "support/test_calendars.h"

namespace
{

const Instant kNow { 787363200.0 };

double residentMiB()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

Moment visit(int i, Instant date)
{
    Moment made;
    made.title = QStringLiteral("Drink some water");
    made.message = QStringLiteral("A glass of water keeps the afternoon light.");
    made.date = date;
    made.emotion = i % 3 ? Emotion::caring : Emotion::curious;
    made.outcome = i % 4 ? Outcome::acknowledged() : Outcome::delivered();
    made.reminderKind = std::array { KelvoMessage::water, KelvoMessage::stretch, KelvoMessage::eyes,
        KelvoMessage::focus }[i % 4];
    made.messageKey = made.reminderKind;
    return made;
}

// A document with `visits` in its history and 20 reminders, as
// tools/generate_document.cpp makes one.
SavedState document(int visits, const Calendar &calendar)
{
    SavedState state = SavedState::fresh(kNow, calendar);
    state.onboardingComplete = true;
    for (int i = int(state.reminders.size()); i < 20; ++i) {
        Reminder reminder;
        reminder.title = QStringLiteral("Reminder %1").arg(i + 1);
        reminder.message = QStringLiteral("Time for a short break, number %1.").arg(i + 1);
        reminder.minutes = 30 + i;
        reminder.nextFire = kNow + 86400.0;
        state.reminders.append(reminder);
    }
    QList<Moment> history;
    history.reserve(visits);
    for (int i = 0; i < visits; ++i)
        history.append(visit(i, kNow - 300.0 * (i + 1)));
    state.moments = history.mid(0, 100);
    state.activityHistory = std::move(history);
    return state;
}

// Writes the document, starts a store on it and makes `visits` visits, each saved; prints
// the resident set after the first and after the last.
void measure(const QString &folder, const char *name, int history, int visits)
{
    const Calendar calendar = zone();
    const QString file = QDir(folder).filePath(QStringLiteral("state.json"));
    QFile::remove(file);
    {
        const SavedState written = document(history, calendar);
        (void)StateFile::write(file, *written.encode());
    }
    auto clock = std::make_shared<FakeClock>(kNow);
    Store::Services services(clock, std::make_shared<FakeZoneSource>(calendar));
    services.startTimer = false;
    Store store(std::move(services), file);
    double first = 0;
    for (int i = 0; i < visits; ++i) {
        // As a visit is recorded: the history gains one entry, in a list of the store's own.
        SavedState data = store.data();
        const Moment made = visit(i, clock->now() + i);
        data.activityHistory->prepend(made);
        data.moments.prepend(made);
        data.moments.resize(std::min<qsizetype>(data.moments.size(), 100));
        store.setData(std::move(data));
        (void)store.saveNow();
        QCoreApplication::processEvents();
        if (i == 0)
            first = residentMiB();
    }
    const double last = residentMiB();
    std::printf("%-28s %8.1f MB on disk  after the first %7.1f MiB  after the last (%d) %7.1f "
                "MiB  grew %6.1f MiB (%.1f %%)\n",
        name, QFileInfo(file).size() / 1e6, first, visits, last, last - first,
        100.0 * (last - first) / first);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch(argc > 1
            ? QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("kelvo-memory-XXXXXX"))
            : QDir::temp().filePath(QStringLiteral("kelvo-memory-XXXXXX")));
    if (!scratch.isValid())
        return 2;
    measure(scratch.path(), "year (21,900 visits)", 21900, 50);
    measure(scratch.path(), "64 MB (240,000 visits)", 240000, 10);
    return 0;
}

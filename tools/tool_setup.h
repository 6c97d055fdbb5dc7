// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screenshot and cost programs and the benchmarks over a large document share:
// the application with the app's look, a clock that stands still at a local time, a store
// that ticks only when told, a generated history, and the process's CPU time.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <QTimer>

#include <sys/resource.h>

#include <memory>

#include "app/store/store.h"
#include "model/document/saved_state.h"
#include "platform/linux/system_zone.h"
#include "support/fake_clock.h"

// The benchmarks link no widgets: they take the rest.
#ifdef QT_WIDGETS_LIB
#include <QApplication>

#include "ui/theme/theme.h"
#endif

namespace ToolSetup
{

#ifdef QT_WIDGETS_LIB
// The Qt application, drawn with the app's own look.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv)
        : QApplication(argc, argv)
    {
        Theme::install(*this);
    }
};
#endif

// The folder the pictures go to: the first argument, else build/screenshots; made if
// missing.
inline QString outputFolder(int argc, char **argv)
{
    const QString out
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QDir().mkpath(out);
    return out;
}

// `name` in `folder`, with what an earlier run left there removed, so a store starts afresh.
inline QString freshFile(const QString &folder, const QString &name)
{
    const QString file = QDir(folder).filePath(name);
    QFile::remove(file);
    return file;
}

// A clock that stands at `time` on `day` in the system's zone until moved.
inline std::shared_ptr<FakeClock> clockAt(QDate day, QTime time)
{
    return std::make_shared<FakeClock>(
        Instant::fromDateTime(QDateTime(day, time, QTimeZone::systemTimeZone())));
}

// A store's services over `clock` in the system's zone; it ticks only when told, so a
// picture shows the moment the clock stands at.
inline Store::Services stillStore(std::shared_ptr<Clock> clock)
{
    Store::Services services(std::move(clock), std::make_shared<SystemZone>());
    services.startTimer = false;
    return services;
}

// `count` visits back from `now`, `every` seconds apart, the newest first: every other one
// acknowledged half a minute after it came, the rest only delivered; every fifth a focus
// reminder, the others water.
inline QList<Moment> visits(int count, Instant now, double every)
{
    QList<Moment> history;
    history.reserve(count);
    for (int i = 0; i < count; ++i) {
        Moment moment;
        moment.title = QStringLiteral("Visit %1").arg(i);
        moment.message = QStringLiteral("A few sips now. Your next idea can wait a moment.");
        moment.date = now - i * every;
        moment.emotion = Emotion::caring;
        moment.outcome = i % 2 ? Outcome::acknowledged() : Outcome::delivered();
        if (i % 2)
            moment.outcomeDate = moment.date + 30.0;
        moment.reminderKind = i % 5 == 0 ? KelvoMessage::focus : KelvoMessage::water;
        moment.messageKey = moment.reminderKind;
        moment.reactionID = QStringLiteral("water");
        history.append(moment);
    }
    return history;
}

// The heavy document the Insights figures are measured over: 50,000 visits, 5,000 idle
// breaks and 1,000 journal entries, all within the 60 days before `now`, so every window
// sees all of them.
inline void addHeavyHistory(SavedState &state, Instant now)
{
    constexpr double kSpan = 60 * 86400.0;
    QList<Moment> history = visits(50000, now, kSpan / 50000);
    state.moments = history.mid(0, 100);
    state.activityHistory = std::move(history);
    QList<IdleBreak> breaks;
    for (int i = 0; i < 5000; ++i) {
        IdleBreak idle;
        idle.started = now - kSpan * (i + 1) / 5000;
        idle.ended = idle.started + 600.0;
        breaks.append(idle);
    }
    state.idleBreaks = breaks;
    QList<JournalEntry> journal;
    for (int i = 0; i < 1000; ++i) {
        JournalEntry entry;
        entry.day = now - kSpan * i / 1000;
        entry.text = QStringLiteral("A walk by the river, then the long call.");
        journal.append(entry);
    }
    state.journalEntries = journal;
}

// The process's CPU time so far, user and system, in seconds.
inline double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `seconds`; the CPU seconds spent per second of wall time.
inline double measure(int seconds)
{
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A local loop: quitting the application would close its windows.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - before) / (double(wall.elapsed()) / 1000);
}

} // namespace ToolSetup

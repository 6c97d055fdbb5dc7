// What the Insights page costs while it stands open and nothing changes: CPU time of the
// process per second of the store's real one-second tick, over a heavy document (50,000
// visits, 5,000 idle breaks, 1,000 journal entries), with the window open on Today, open
// on Insights (30 days), and hidden on Insights. Run by hand: tools/insights_cost.sh
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <memory>

#include "app/store/store.h"
#include "insights/core/insight_texts.h"
#include "insights/insights_panel.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "support/edit_document.h"
#include "support/fake_browser_opener.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "ui/theme/theme.h"
#include "ui/window/page_context.h"

namespace
{

// The period button, by what it reads: the period shown.
QToolButton *periodButton(const InsightsPanel *page)
{
    return findNamed<QToolButton>(page, InsightTexts::periodLabel(page->state().period));
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `seconds` and gives the CPU milliseconds spent per second.
double measure(int seconds)
{
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A local loop: quitting the application would close its windows.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - before) * 1000 / (double(wall.elapsed()) / 1000);
}

void heavy(SavedState &state, Instant now)
{
    const double span = 60 * 86400.0;
    QList<Moment> history;
    for (int i = 0; i < 50000; ++i) {
        Moment moment;
        moment.title = QStringLiteral("Visit");
        moment.date = now - span * (i + 1) / 50000;
        moment.outcome = i % 2 ? QStringLiteral("Acknowledged") : QStringLiteral("Delivered");
        moment.reminderKind = i % 5 ? KelvoMessage::water : KelvoMessage::focus;
        history.append(moment);
    }
    state.moments = history.mid(0, 100);
    state.activityHistory = history;
    QList<IdleBreak> breaks;
    for (int i = 0; i < 5000; ++i) {
        IdleBreak idle;
        idle.started = now - span * (i + 1) / 5000;
        idle.ended = idle.started + 600.0;
        breaks.append(idle);
    }
    state.idleBreaks = breaks;
    QList<JournalEntry> journal;
    for (int i = 0; i < 1000; ++i) {
        JournalEntry entry;
        entry.day = now - span * (i + 1) / 1000;
        entry.text = QStringLiteral("A walk by the river.");
        journal.append(entry);
    }
    state.journalEntries = journal;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::install(app);
    const int seconds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
    QTemporaryDir folder;
    auto clock = std::make_shared<SystemClock>();
    Store::Services services(clock, std::make_shared<SystemZone>());
    Store store(services, folder.filePath(QStringLiteral("state.json")));
    store.finishOnboarding();
    editDocument(store, [&](SavedState &state) {
        heavy(state, clock->now());
        // Nothing due while measured.
        for (Reminder &reminder : state.reminders)
            reminder.enabled = false;
    });

    const SystemClock animationClock;
    const FakeReduceMotion motionAllowed;
    FakeBrowserOpener browser;
    const PageServices pageServices { animationClock, motionAllowed, browser };
    RootView root(store.pageStore(), pageServices);
    root.resize(1280, 860);
    root.show();
    measure(3); // settle
    const double today = measure(seconds);
    store.setPage(Page::insights);
    if (auto *page = root.findChild<InsightsPanel *>())
        periodButton(page)->menu()->actions().at(2)->trigger();
    measure(3);
    const double insights = measure(seconds);
    int computations = 0;
    if (auto *page = root.findChild<InsightsPanel *>()) {
        computations = page->windows().computations();
        qInfo("Insights page visible %d, period %d, rewrites %d", page->isVisible(),
            page->state().period, page->updates());
    }
    root.hide();
    measure(3);
    const double hidden = measure(seconds);
    qInfo("CPU ms per second over %d s: window open on Today %.2f, open on Insights (30 days) "
          "%.2f (window computations %d), hidden %.2f",
        seconds, today, insights, computations, hidden);
    return 0;
}

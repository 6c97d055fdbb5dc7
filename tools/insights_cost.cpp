// SPDX-License-Identifier: GPL-3.0-or-later
// What the Insights page costs while it stands open and nothing changes: CPU time of the
// process per second of the store's real one-second tick, over a heavy document (50,000
// visits, 5,000 idle breaks, 1,000 journal entries), with the window open on Today, open
// on Insights (30 days), and hidden on Insights. Run by hand: tools/insights_cost.sh
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "app/store/store.h"
#include "insights/core/insight_texts.h"
#include "insights/insights_panel.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "support/edit_document.h"
#include "support/fake_browser_opener.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/window/page_context.h"

using ToolSetup::measure;

namespace
{

// The period button, by what it reads: the period shown.
QToolButton *periodButton(const InsightsPanel *page)
{
    return findNamed<QToolButton>(page, InsightTexts::periodLabel(page->state().period));
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
    QTemporaryDir folder;
    auto clock = std::make_shared<SystemClock>();
    Store::Services services(clock, std::make_shared<SystemZone>());
    Store store(services, folder.filePath(QStringLiteral("state.json")));
    store.finishOnboarding();
    editDocument(store, [&](SavedState &state) {
        ToolSetup::addHeavyHistory(state, clock->now());
        // Nothing due while measured.
        for (Reminder &reminder : state.reminders)
            reminder.enabled = false;
    });

    const SystemClock animationClock;
    const FakeReduceMotion motionAllowed;
    FakeBrowserOpener browser;
    const TimerFrameTickers frames {};
    const PageServices pageServices { animationClock, motionAllowed, browser, frames };
    RootView root(store.pageStore(), pageServices);
    root.resize(1280, 860);
    root.show();
    measure(3); // settle
    const double today = measure(seconds) * 1000;
    store.setPage(Page::insights);
    if (auto *page = root.findChild<InsightsPanel *>())
        periodButton(page)->menu()->actions().at(2)->trigger();
    measure(3);
    const double insights = measure(seconds) * 1000;
    int computations = 0;
    if (auto *page = root.findChild<InsightsPanel *>()) {
        computations = page->windows().computations();
        qInfo("Insights page visible %d, period %d, rewrites %d", page->isVisible(),
            page->state().period, page->updates());
    }
    root.hide();
    measure(3);
    const double hidden = measure(seconds) * 1000;
    qInfo("CPU ms per second over %d s: window open on Today %.2f, open on Insights (30 days) "
          "%.2f (window computations %d), hidden %.2f",
        seconds, today, insights, computations, hidden);
    return 0;
}

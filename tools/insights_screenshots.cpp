// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the Insights page at 1280 × 860 (or the size given as
// "WIDTHxHEIGHT" after the folder, the screen’s size): an empty document, 30 lived-in
// days of generated history, the per-day details sheet, and a year of visits, from a store over a
// temporary document and a clock that stands still.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QToolButton>

#include <memory>
#include <random>

#include "app/store/store.h"
#include "insights/core/insight_texts.h"
#include "insights/insights_panel.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "screenshot_window.h"
#include "support/edit_document.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/window/page_context.h"

namespace
{

// The period button, by what it reads: the period shown.
QToolButton *periodButton(const InsightsPanel *page)
{
    return findNamed<QToolButton>(page, InsightTexts::periodLabel(page->state().period));
}

bool shoot(QWidget &window, const QString &path)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = window.grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// Sixty days of a plausible life: priorities, water, walks away from the desk, nights of
// sleep, focus sessions and journal entries, with some days better than others.
void liveIn(SavedState &state, Instant now, const Calendar &calendar)
{
    std::mt19937 random(42);
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    const auto number
        = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    QList<Moment> history;
    QList<DailyPriority> priorities;
    QList<WellbeingCheckIn> checkIns;
    QList<IdleBreak> breaks;
    QList<IdleBreak> sleep;
    QList<JournalEntry> journal;
    const Instant today = *calendar.startOfDay(now);
    for (int back = 60; back >= 0; --back) {
        const Instant day = *calendar.addingDays(today, -back);
        for (int i = number(0, 3); i > 0; --i) {
            DailyPriority p;
            p.title = QStringLiteral("Priority");
            p.day = day + 9 * 3600.0;
            if (chance(back < 30 ? 0.75 : 0.55))
                p.completedAt = day + 15 * 3600.0;
            priorities.append(p);
        }
        for (int i = number(2, 9); i > 0; --i) {
            WellbeingCheckIn water;
            water.date = day + number(8, 20) * 3600.0;
            if (water.date < now)
                checkIns.append(water);
        }
        for (int i = number(1, 5); i > 0; --i) {
            IdleBreak walk;
            walk.started = day + number(9, 18) * 3600.0 + number(0, 59) * 60.0;
            walk.ended = walk.started + number(5, 35) * 60.0;
            if (walk.ended < now)
                breaks.append(walk);
        }
        IdleBreak night;
        night.started = day - number(1, 3) * 3600.0;
        night.ended = day + number(5, 8) * 3600.0;
        if (night.ended < now)
            sleep.append(night);
        for (int i = number(4, 10); i > 0; --i) {
            Moment visit;
            visit.title = QStringLiteral("Visit");
            visit.date = day + number(8, 21) * 3600.0;
            if (visit.date > now)
                continue;
            visit.reminderKind = chance(0.4)
                ? KelvoMessage::water
                : (chance(0.2) ? KelvoMessage::focus : KelvoMessage::stretch);
            if (chance(0.7)) {
                visit.outcome = QStringLiteral("Acknowledged");
                visit.outcomeDate = visit.date + 60.0;
            }
            history.prepend(visit);
        }
        if (chance(0.5)) {
            JournalEntry entry;
            entry.day = day + 20 * 3600.0;
            entry.text = QStringLiteral("A quiet walk after lunch.");
            journal.append(entry);
        }
    }
    state.activityHistory = history;
    state.moments = history.mid(0, 100);
    state.dailyPriorities = priorities;
    state.wellbeingCheckIns = checkIns;
    state.idleBreaks = breaks;
    state.sleepIntervals = sleep;
    state.journalEntries = journal;
    state.completedFocus = 57;
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);

    // Monday 14 December 2026, 17:20 in the local zone.
    auto clock = ToolSetup::clockAt(QDate(2026, 12, 14), QTime(17, 20));
    const QString file = ToolSetup::freshFile(out, QStringLiteral("insights-state.json"));
    Store store(ToolSetup::stillStore(clock), file);
    store.finishOnboarding();
    store.setNow(clock->now());

    const SystemClock animationClock;
    const FakeReduceMotion motionAllowed;
    FakeBrowserOpener browser;
    const TimerFrameTickers frames {};
    const PageServices pageServices { animationClock, motionAllowed, browser, frames };
    RootView root(store.pageStore(), pageServices);
    root.resize(Shots::windowSize(argc, argv));
    root.show();
    store.setPage(Page::insights);
    bool ok = shoot(root, QDir(out).filePath(QStringLiteral("insights-empty.png")));

    editDocument(store, [&](SavedState &state) { liveIn(state, clock->now(), store.calendar()); });
    auto *page = root.findChild<InsightsPanel *>();
    if (!page) {
        qWarning("The Insights page is not shown");
        return 1;
    }
    periodButton(page)->menu()->actions().at(2)->trigger();
    ok = shoot(root, QDir(out).filePath(QStringLiteral("insights-30-days.png"))) && ok;

    // The lower half of the page.
    for (QWidget *parent = page->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(parent)) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            break;
        }
    }
    ok = shoot(root, QDir(out).filePath(QStringLiteral("insights-30-days-lower.png"))) && ok;

    periodButton(page)->menu()->actions().at(0)->trigger();
    ok = shoot(root, QDir(out).filePath(QStringLiteral("insights-7-days.png"))) && ok;
    // The period menu after choosing the period already shown: it keeps its check mark.
    periodButton(page)->menu()->actions().at(0)->trigger();
    QMenu *periods = periodButton(page)->menu();
    periods->popup(periodButton(page)->mapToGlobal(QPoint(0, periodButton(page)->height())));
    ok = shoot(*periods, QDir(out).filePath(QStringLiteral("insights-period-menu.png"))) && ok;
    periods->hide();

    periodButton(page)->menu()->actions().at(2)->trigger();
    // Any opener shows the sheet; the first insight row is one.
    const QList<QAbstractButton *> buttons = page->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->accessibleName() == QStringLiteral("View task consistency details")) {
            button->click();
            break;
        }
    }
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    if (auto *sheet = findNamed<DetailsSheet>(root, QStringLiteral("Details"), Among::shown)) {
        ok = shoot(*sheet, QDir(out).filePath(QStringLiteral("insights-details.png"))) && ok;
        sheet->close();
    } else {
        ok = false;
    }

    // A year of visits, a visit every few minutes of the waking day, as a year of use leaves.
    editDocument(store, [&](SavedState &state) {
        constexpr int kYearOfVisits = 21900;
        state.activityHistory
            = ToolSetup::visits(kYearOfVisits, clock->now(), 365 * 86400.0 / kYearOfVisits);
        state.moments = state.activityHistory->toList().mid(0, 100);
    });
    ok = shoot(root, QDir(out).filePath(QStringLiteral("insights-year.png"))) && ok;
    QFile::remove(file);
    return ok ? 0 : 1;
}

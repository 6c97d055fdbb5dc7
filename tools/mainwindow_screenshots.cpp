// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the main window at 1280 × 860 (or the size given as "WIDTHxHEIGHT"
// after the folder, the screen's size): onboarding, Today and Focus, then every page with
// long texts and emoji (what the window shows and the whole page scrolled through), and
// the reminder editor, the day's priorities and the delete confirmation over the window,
// then every page over a year of use, from a store over a temporary document and a clock
// that stands still.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QTimeZone>

#include <memory>

#include "app/store/store.h"
#include "mainwindow/main_view.h"
#include "mainwindow/root_view.h"
#include "mainwindow/sidebar.h"
#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "reminders/reminder_editor.h"
#include "screenshot_window.h"
#include "support/edit_document.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "today/daily_priority_editor.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/window/confirmation.h"
#include "ui/window/page_context.h"

namespace
{

void settleLayouts()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(const QPixmap &shot, const QString &path)
{
    const bool ok = shot.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool shoot(QWidget &window, const QString &path)
{
    settleLayouts();
    return save(window.grab(), path);
}

// A window-modal sheet as the desktop shows it: dimmed window, the sheet at its top
// centre (clamped into the window when it is the larger).
bool shootSheet(QWidget &window, QWidget *sheet, const QString &path)
{
    sheet->show();
    settleLayouts();
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QColor(0, 0, 0, 40));
    painter.drawPixmap(
        QPoint(std::max(0, (window.width() - sheet->width()) / 2), 0), sheet->grab());
    painter.end();
    return save(shot, path);
}

// The whole page, as scrolling through it shows it.
bool shootPage(QWidget &root, const QString &path)
{
    settleLayouts();
    for (QScrollArea *area : root.findChildren<QScrollArea *>())
        if (area->isVisible() && area->widget() && !qobject_cast<Sidebar *>(area->widget()))
            return save(area->widget()->grab(), path);
    qWarning("no page area in %s", qPrintable(path));
    return false;
}

DailyPriority priority(const QString &title, const QString &detail, Instant day)
{
    DailyPriority p;
    p.title = title;
    p.detail = detail;
    p.day = day;
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);
    const QSize size = Shots::windowSize(argc, argv);

    // Monday 14 December 2026, 09:41 in the local zone.
    auto clock = ToolSetup::clockAt(QDate(2026, 12, 14), QTime(9, 41));
    // Lets the pictures show a save that failed.
    DurableFile::FolderSync diskFault;
    Store::Services services = ToolSetup::stillStore(clock);
    services.folderSync = [&diskFault](const QString &folder) {
        return diskFault ? diskFault(folder) : DurableFile::syncFolder(folder);
    };
    Store store(services, QDir(out).filePath(QStringLiteral("screenshot-state.json")));

    // The companions animate by the wall clock, as they would in the running app.
    const SystemClock animationClock;
    const FakeReduceMotion motionAllowed;
    FakeBrowserOpener browser;
    const TimerFrameTickers frames {};
    const PageServices pageServices { animationClock, motionAllowed, browser, frames };
    RootView root(store.pageStore(), pageServices);
    root.resize(size);
    root.show();
    bool ok = shoot(root, QDir(out).filePath(QStringLiteral("onboarding.png")));

    store.finishOnboarding();
    const Instant now = clock->now();
    editDocument(store, [&](SavedState &state) {
        state.preferences.name = QStringLiteral("Asha");
        state.dailyPriorities
            = QList<DailyPriority> { priority(QStringLiteral("Finish the quarterly report"),
                                         QStringLiteral("Numbers first, then the summary"), now),
                  priority(QStringLiteral("Call the bank about the card"), QString(), now),
                  priority(QStringLiteral("Plan the weekend trip"),
                      QStringLiteral("Check the train times"), now) };
        QList<WellbeingCheckIn> water;
        for (int i = 0; i < 4; ++i) {
            WellbeingCheckIn checkIn;
            checkIn.date = now - 3600.0 * i;
            water.append(checkIn);
        }
        state.wellbeingCheckIns = water;
        IdleBreak walk;
        walk.started = now - 2 * 3600;
        walk.ended = walk.started + 42 * 60;
        state.idleBreaks = QList<IdleBreak> { walk };
    });
    store.setNow(now);
    ok = shoot(root, QDir(out).filePath(QStringLiteral("today.png"))) && ok;

    // A save that failed: the banner over the page offers to try again.
    diskFault = [](const QString &) -> Result<void> {
        return Failure::fileSystem(QStringLiteral("No space left on device"));
    };
    store.save();
    diskFault = nullptr;
    ok = shoot(root, QDir(out).filePath(QStringLiteral("save-failed.png"))) && ok;
    store.retrySave();

    store.startFocus(25);
    clock->advance(10 * 60);
    store.setNow(clock->now());
    store.setPage(Page::focus);
    ok = shoot(root, QDir(out).filePath(QStringLiteral("focus.png"))) && ok;

    // Long texts: a name and title of some 280 characters with emoji (a sequence, a skin
    // tone, the presentation selector) and one long unbroken word must never widen a page.
    store.stopFocus();
    const QString words
        = QStringLiteral("remember to stretch 👩‍💻 and breathe 👍🏽 ❤️ ")
              .repeated(8)
              .left(300);
    const QString word(300, QLatin1Char('w'));
    editDocument(store, [&](SavedState &state) {
        state.preferences.name = words;
        state.dailyPriorities
            = QList<DailyPriority> { priority(word, words, now), priority(words, word, now) };
        Reminder longTitle;
        longTitle.title = words;
        longTitle.message = word;
        longTitle.nextFire = now + 600;
        Reminder longWord;
        longWord.title = word;
        longWord.message = words;
        longWord.nextFire = now + 900;
        state.reminders.append(longTitle);
        state.reminders.append(longWord);
    });
    const std::pair<Page, const char *> pages[] = { { Page::today, "today" },
        { Page::reminders, "reminders" }, { Page::character, "character" },
        { Page::calendar, "calendar" }, { Page::journal, "journal" },
        { Page::insights, "insights" }, { Page::settings, "settings" } };
    for (const auto &[page, name] : pages) {
        store.setPage(page);
        ok = shoot(root, QDir(out).filePath(QStringLiteral("long-%1.png").arg(QLatin1String(name))))
            && ok;
        ok = shootPage(root,
                 QDir(out).filePath(QStringLiteral("long-%1-page.png").arg(QLatin1String(name))))
            && ok;
    }

    // The sheets over the window, with long texts and emoji.
    store.setPage(Page::reminders);
    Reminder reminder;
    reminder.title = QStringLiteral("Stretch 👩‍💻 ") + words;
    reminder.message = QStringLiteral("Stand up 👍🏽 and breathe ❤️ ") + word;
    reminder.nextFire = now + 600;
    {
        ReminderEditor editor(
            reminder, store, store, [](const Reminder &) {}, &root);
        editor.setWindowModality(Qt::WindowModal);
        ok = shootSheet(root, &editor, QDir(out).filePath(QStringLiteral("sheet-reminder.png")))
            && ok;
    }
    {
        const QList<DailyPriority> tasks { priority(QStringLiteral("Finish the report 👩‍💻"),
                                               QStringLiteral("Numbers first ❤️"), now),
            priority(words, word, now),
            priority(QStringLiteral("Call Amma 👍🏽"), QString(), now) };
        DailyPriorityEditor planning(
            now, tasks, [](Instant, const QList<DailyPriority> &) {}, store.calendar(), &root);
        planning.setWindowModality(Qt::WindowModal);
        ok = shootSheet(root, &planning, QDir(out).filePath(QStringLiteral("sheet-priorities.png")))
            && ok;
    }
    {
        const Confirmation::Box confirm = Confirmation::destructive(&root,
            QStringLiteral("Delete this reminder?"),
            QStringLiteral("You can create a new reminder at any time."), QStringLiteral("Delete"));
        ok = shootSheet(
                 root, confirm.box, QDir(out).filePath(QStringLiteral("sheet-confirmation.png")))
            && ok;
        confirm.box->hide();
        delete confirm.box;
    }

    // A year of use: twenty reminders and a visit every few minutes of the waking day.
    editDocument(store, [&](SavedState &state) {
        state.preferences.name = QStringLiteral("Asha");
        state.reminders.clear();
        for (int i = 0; i < 20; ++i) {
            Reminder r;
            r.title = QStringLiteral("Reminder %1").arg(i + 1);
            r.message = QStringLiteral("Time for a short break, number %1.").arg(i + 1);
            r.minutes = 30 + i * 9;
            r.nextFire = now + 3600 + i * 60;
            state.reminders.append(r);
        }
        constexpr int kYearOfVisits = 21900;
        state.activityHistory
            = ToolSetup::visits(kYearOfVisits, now, 365 * 86400.0 / kYearOfVisits);
        state.moments = state.activityHistory->toList().mid(0, 100);
    });
    for (const auto &[page, name] : pages) {
        store.setPage(page);
        ok = shoot(root, QDir(out).filePath(QStringLiteral("year-%1.png").arg(QLatin1String(name))))
            && ok;
    }
    QFile::remove(QDir(out).filePath(QStringLiteral("screenshot-state.json")));
    return ok ? 0 : 1;
}

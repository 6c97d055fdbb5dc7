// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the Journal page at 1280 × 860: the page with an entry in
// Malayalam with emoji, the date popover, the entry sheet, the list of entries and a day
// with unsaved text, from a store over a temporary document and a clock that stands still.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTimeZone>

#include <memory>

#include "app/store/store.h"
#include "journal/core/journal_panel_state.h"
#include "journal/journal_date_popover.h"
#include "journal/journal_dates.h"
#include "journal/journal_entry_row.h"
#include "journal/journal_panel.h"
#include "journal/journal_sheet.h"
#include "journal/journal_supporting_cards.h"
#include "mainwindow/main_view.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "screenshot_window.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

void settle()
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

// The window with `over` (a popup or a sheet, windows of their own) drawn where it shows.
bool shoot(QWidget &window, const QString &path, QWidget *over = nullptr)
{
    settle();
    QPixmap shot = window.grab();
    if (over) {
        QPainter painter(&shot);
        const QPoint at = over->isWindow() && over->windowModality() == Qt::WindowModal
            ? QPoint((window.width() - over->width()) / 2, 0)
            : window.mapFromGlobal(over->mapToGlobal(QPoint()));
        if (over->windowModality() == Qt::WindowModal)
            painter.fillRect(shot.rect(), QColor(0, 0, 0, 40));
        painter.drawPixmap(at, over->grab());
    }
    const bool ok = shot.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);
    const QSize size = Shots::windowSize(argc, argv);

    // Monday 14 December 2026, 21:15 in the local zone.
    auto clock = ToolSetup::clockAt(QDate(2026, 12, 14), QTime(21, 15));
    const QString file = ToolSetup::freshFile(out, u"journal-state.json"_s);
    Store store(ToolSetup::stillStore(clock), file);
    store.finishOnboarding();

    const Instant now = clock->now();
    const auto day = [&](int back) { return *store.calendar().startOfDay(now - back * 86400.0); };
    for (const auto &[back, text] :
        std::initializer_list<std::pair<int, QString>> {
            { 9, u"Quiet Sunday. Read on the balcony and let the tea go cold."_s },
            { 6,
                u"Long day at work.\nThe review went better than I feared, and the team "
                u"stayed late to help me finish the slides."_s },
            { 4, u"Supercalifragilistic"_s.repeated(15) },
            { 2, u"Walked to the market with Amma 🥭🌿 — she bargained for every mango."_s },
            { 1, u"ഇന്ന് മഴ പെയ്തു. ചായയും പുസ്തകവും 📚☕ ഒരു നല്ല വൈകുന്നേരം."_s },
            // clang-format off
             { 0,
                 u"ഇന്ന് നല്ല ദിവസമായിരുന്നു 🌧️☕\n"
                 u"രാവിലെ മഴ, പിന്നെ അമ്മയുമായി ഒരു നീണ്ട സംസാരം. 👨‍👩‍👧‍👦\n"
                 u"\n"
                 u"Grateful for: a warm cup of tea, a finished chapter, and the neighbour’s cat 🐈 who visited again."_s },
            // clang-format on
        })
        if (const Result<void> saved = store.saveJournalEntry(day(back), text); !saved.ok())
            qFatal("%s", qPrintable(saved.failure().reason));
    // Text a quit left unsaved three days ago: back in the editor, marked as such.
    store.keepJournalDrafts({ { day(3), u"Started on the train home; to finish tonight…"_s } });

    const SystemClock animationClock;
    const FakeReduceMotion motionAllowed;
    FakeBrowserOpener browser;
    const TimerFrameTickers frames {};
    const PageServices pageServices { animationClock, motionAllowed, browser, frames };
    RootView root(store.pageStore(), pageServices);
    root.resize(size);
    root.show();
    store.setPage(Page::journal);
    settle();
    auto *panel = qobject_cast<JournalPanel *>(root.mainView()->currentPage());
    if (!panel) {
        qWarning("the Journal page is not shown");
        return 1;
    }
    // The controls, by the names a screen reader reads; the date button reads its day.
    const auto press = [panel](const QString &name) {
        if (auto *button = findNamed<ShapeButton>(panel, name)) {
            button->click();
            return true;
        }
        qWarning("no button named %s", qPrintable(name));
        return false;
    };
    const JournalDraft &draft = panel->state().draft();
    bool ok = shoot(root, QDir(out).filePath(u"journal.png"_s));

    ok = press(JournalDates::complete(draft.day(), draft.calendar())) && ok;
    auto *popover = findNamed<JournalDatePopover>(panel, u"Journal date"_s);
    ok = popover && shoot(root, QDir(out).filePath(u"journal-date-popover.png"_s), popover) && ok;
    if (popover)
        popover->hide();

    panel->findChild<JournalSupportingCards *>()->findChild<JournalEntryRow *>()->click();
    settle();
    if (auto *sheet = findNamed<JournalSheet>(panel->window(), u"Journal entry"_s)) {
        ok = shoot(root, QDir(out).filePath(u"journal-entry-sheet.png"_s), sheet) && ok;
        if (auto *all = findNamed<ShapeButton>(sheet, u"All entries"_s))
            all->click();
        ok = shoot(root, QDir(out).filePath(u"journal-all-entries.png"_s), sheet) && ok;
        if (auto *done = findNamed<ShapeButton>(sheet, u"Done"_s, Among::shown))
            done->click();
    } else {
        qWarning("the entry sheet did not open");
        ok = false;
    }

    // A day with the 300-character unbroken word in the editor.
    for (int back = 0; back < 4; ++back)
        ok = press(u"Previous journal day"_s) && ok;
    ok = shoot(root, QDir(out).filePath(u"journal-long-word.png"_s)) && ok;
    ok = press(u"Next journal day"_s) && ok;
    ok = shoot(root, QDir(out).filePath(u"journal-not-saved.png"_s)) && ok;
    QFile::remove(file);
    QFile::remove(Store::journalDraftsFile(file));
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the window on the Reminders page, of the reminder editor over it, of
// the page with five thousand reminders and of the page and the editor with 300-character
// titles, at 1280 × 860 (or the size given as "WIDTHxHEIGHT" after the folder, the
// screen's size), from a store over a temporary document and a clock that stands still.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

#include <algorithm>
#include <memory>

#include "app/store/store.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "reminders/reminder_editor.h"
#include "reminders/reminders_dashboard.h"
#include "screenshot_window.h"
#include "support/edit_document.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/window/page_context.h"

namespace
{

using Shots::save;
using Shots::settle;

// Builds a reminder on the weekly schedule at `hour`:`minute` with the given category and weekdays
// list, passed through as given, so `std::nullopt` leaves `weekdays` empty; the message defaults
// to an empty string.
Reminder clockReminder(const QString &title, std::optional<ReminderCategory> category, int hour,
    int minute, std::optional<QList<qint64>> days, const QString &message = {})
{
    Reminder r;
    r.title = title;
    r.message = message;
    r.category = category;
    r.scheduleKind = ScheduleKind::weekly;
    r.hour = hour;
    r.minute = minute;
    r.weekdays = days;
    return r;
}

// One visit for the history: the title is also its message, the emotion is always caring and the
// kind is always water, whatever the title says.
Moment visit(const QString &title, Instant date, const QString &outcome)
{
    Moment m;
    m.title = title;
    m.message = title;
    m.date = date;
    m.emotion = Emotion::caring;
    m.outcome = outcome;
    m.reminderKind = KelvoMessage::water;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);

    // Monday 14 December 2026, 14:10 in the local zone.
    auto clock = ToolSetup::clockAt(QDate(2026, 12, 14), QTime(14, 10));
    // The store works over a state file of its own in the output folder, with the standing clock,
    // so every run starts from the same document and the same time.
    Store store(ToolSetup::stillStore(clock),
        ToolSetup::freshFile(out, QStringLiteral("reminders-state.json")));
    store.finishOnboarding();
    // The page is chosen before the window exists, so the window opens on Reminders.
    store.setPage(Page::reminders);

    const Instant now = clock->now();
    // `own` is kept after saving, because the long-title step later resets the document's
    // reminders to exactly these four, which drops the five thousand.
    QList<Reminder> own {
        clockReminder(QStringLiteral("Team stand-up"), ReminderCategory::work, 9, 30,
            QList<qint64> { 2, 3, 4, 5, 6 }, QStringLiteral("Grab your notes, it starts soon.")),
        clockReminder(
            QStringLiteral("Call Amma"), ReminderCategory::personal, 18, 0, QList<qint64> { 1, 4 }),
        clockReminder(QStringLiteral("Evening walk"), ReminderCategory::health, 17, 45,
            std::nullopt, QStringLiteral("Twenty minutes around the block.")),
    };
    // The only reminder here on the monthly schedule: the 3rd of each month at 10:00, with its own
    // symbol.
    Reminder plants;
    plants.title = QStringLiteral("Water the plants");
    plants.scheduleKind = ScheduleKind::monthly;
    plants.monthDay = 3;
    plants.hour = 10;
    plants.minute = 0;
    plants.symbol = QStringLiteral("leaf.fill");
    own.append(plants);
    // Each reminder goes through the store's own save instead of a direct document edit.
    for (const Reminder &r : own)
        store.saveReminder(r);
    editDocument(store, [&](SavedState &state) {
        // Five visits within the last four hours (20 minutes, then 1, 2, 3 and 4 hours ago), then
        // one water visit a day for the four days before.
        QList<Moment> history;
        const QString ack = QStringLiteral("Acknowledged");
        history.append(visit(QStringLiteral("Stretch"), now - 1200, QStringLiteral("Delivered")));
        history.append(visit(QStringLiteral("Water"), now - 3600, ack));
        history.append(visit(QStringLiteral("Lunch"), now - 7200, ack));
        history.append(visit(QStringLiteral("Eyes"), now - 10800, QStringLiteral("Dismissed")));
        history.append(visit(QStringLiteral("Water"), now - 14400, ack));
        for (int day = 1; day <= 4; ++day)
            history.append(visit(QStringLiteral("Water"), now - day * 86400.0, ack));
        state.moments = history;
        // The same list serves as both the recent moments and the activity history.
        state.activityHistory = history;
    });
    // One tick of the store at the standing clock, before the first picture.
    store.tick();

    FakeBrowserOpener browser;
    const FakeReduceMotion motionAllowed;
    const TimerFrameTickers frames {};
    // The pages read the same standing clock as the store.
    const PageServices pageServices { *clock, motionAllowed, browser, frames };
    RootView frame(store.pageStore(), pageServices);
    frame.resize(Shots::windowSize(argc, argv));
    frame.show();
    settle();
    // The page picture is kept, because the editor picture is composed over a copy of it.
    const QPixmap pageShot = frame.grab();
    bool ok = save(pageShot, QDir(out).filePath(QStringLiteral("reminders.png")));

    // The editor on a built-in reminder, as a sheet over the dimmed window.
    Reminder edited = store.data().reminders.constFirst();
    // The first reminder is the fallback. The last reminder titled "Team stand-up" wins, if there
    // is one.
    for (const Reminder &r : store.data().reminders)
        if (r.title == QStringLiteral("Team stand-up"))
            edited = r;
    // With no parent, the editor is a window of its own. It is grabbed alone and drawn over the
    // page picture by hand.
    ReminderEditor editor(edited, store, store, [](const Reminder &) {});
    editor.show();
    settle();
    QPixmap composed = pageShot;
    {
        QPainter painter(&composed);
        painter.fillRect(composed.rect(), QColor(0, 0, 0, 70));
        const QPixmap sheet = editor.grab();
        // The x position is in logical pixels, because `kWidth` is logical. On a ratio of 2, a
        // 2560-pixel picture is 1280 wide, so x is (1280 − kWidth) / 2. The y position is a fixed
        // 60.
        const QPoint at(
            (composed.width() / composed.devicePixelRatio() - ReminderEditor::kWidth) / 2, 60);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // A soft shadow under the sheet: 2 pixels wider on each side, 1 above and 5 below, drawn
        // before the clip so it stays outside the sheet.
        painter.drawRoundedRect(QRectF(at, QSizeF(ReminderEditor::kWidth, ReminderEditor::kHeight))
                                    .adjusted(-2, -1, 2, 5),
            12, 12);
        // Clipping to a rectangle with rounded corners of radius 10 trims the grabbed sheet's
        // square corners.
        QPainterPath clip;
        clip.addRoundedRect(
            QRectF(at, QSizeF(ReminderEditor::kWidth, ReminderEditor::kHeight)), 10, 10);
        painter.setClipPath(clip);
        painter.drawPixmap(at, sheet);
    }
    ok = save(composed, QDir(out).filePath(QStringLiteral("reminder-editor.png"))) && ok;

    // The document's first reminder in a second editor, grabbed on its own with no window behind
    // it.
    Reminder interval = store.data().reminders.constFirst();
    ReminderEditor second(interval, store, store, [](const Reminder &) {});
    second.show();
    settle();
    ok = save(second.grab(), QDir(out).filePath(QStringLiteral("reminder-editor-interval.png")))
        && ok;

    // A long list: five thousand of the user's own, at the top and scrolled half-way.
    editDocument(store, [](SavedState &state) {
        // Appended after the existing reminders. Every third one (i % 3 == 0) is a work reminder
        // and the rest have no category. For example, i = 25 gives 01:25 with no category.
        for (int i = 0; i < 5000; ++i)
            state.reminders.append(clockReminder(QStringLiteral("Reminder %1").arg(i + 1),
                i % 3 ? std::nullopt : std::optional(ReminderCategory::work), i % 24, i % 60,
                std::nullopt));
    });
    settle();
    ok = save(frame.grab(), QDir(out).filePath(QStringLiteral("reminders-many.png"))) && ok;
    // The page's own scroll area: the one that holds the reminders' groups.
    auto *page = frame.findChild<RemindersDashboard *>();
    QScrollArea *scroll = nullptr;
    // Walks up from the dashboard to the nearest scroll area that holds it. If there is no
    // dashboard, the loop never runs, and the program stops with 1 before writing the remaining
    // pictures.
    for (QWidget *up = page; up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea *>(up);
    if (!scroll)
        return 1;
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    settle();
    ok = save(frame.grab(), QDir(out).filePath(QStringLiteral("reminders-many-middle.png"))) && ok;
    // Back to the top, so the next pictures start from the top of the list.
    scroll->verticalScrollBar()->setValue(0);

    // Titles of 300 characters, as an import or another device may write them: words, and
    // one unbroken word, on the page and in the editor.
    const QString words = QStringLiteral("remember to stretch 👩‍💻 and breathe 👍🏽 ")
                              .repeated(10)
                              .left(300);
    const QString word(300, QLatin1Char('w'));
    editDocument(store, [&](SavedState &state) {
        // Replacing the reminders with `own` drops all five thousand.
        state.reminders = own;
        state.reminders.append(clockReminder(words, ReminderCategory::health, 8, 15, std::nullopt,
            QStringLiteral("A long title keeps its buttons in reach.")));
        // One unbroken word, used as both title and message, on a weekly reminder with a weekdays
        // list.
        state.reminders.append(
            clockReminder(word, ReminderCategory::work, 12, 0, QList<qint64> { 2, 4 }, word));
    });
    settle();
    ok = save(frame.grab(), QDir(out).filePath(QStringLiteral("reminders-long.png"))) && ok;
    // The last reminder is the unbroken-word one. This editor, unlike the first, is parented to
    // the window and window-modal. It is composed without shadow or clip, at the top centre, with
    // x clamped to 0 when the editor is wider than the window.
    ReminderEditor longEditor(
        store.data().reminders.constLast(), store, store, [](const Reminder &) {}, &frame);
    longEditor.setWindowModality(Qt::WindowModal);
    longEditor.show();
    settle();
    // The sheet at the top centre of the dimmed window, as the desktop shows it.
    QPixmap longShot = frame.grab();
    {
        QPainter painter(&longShot);
        painter.fillRect(longShot.rect(), QColor(0, 0, 0, 70));
        painter.drawPixmap(
            QPoint(std::max(0, (frame.width() - longEditor.width()) / 2), 0), longEditor.grab());
    }
    ok = save(longShot, QDir(out).filePath(QStringLiteral("reminder-editor-long.png"))) && ok;
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the window on the Calendar page with a month of events, its
// full-day and manage sheets and the new-event editor, at 1280 × 860 (the window also
// narrow and at 640 × 480), then with a meeting at a fixed offset from UTC and with a
// chosen calendar's folder renamed, over a calendar folder in a temporary directory and a
// clock that stands still.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdlib>
#include <memory>

#include "app/store/store.h"
#include "calendar/calendar_panel.h"
#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "mainwindow/main_view.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/linux/system_zone.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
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
using Shots::save;
using Shots::settle;

// Any missing parent folders are made first, so the nested account/home calendar folder exists
// before its first file. A file that cannot be opened is skipped silently, and the result of the
// write is not checked.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// This gives the iCalendar UTC form. For example, 09:30 on 10 March 2026 in a zone at UTC+1
// becomes 20260310T083000Z. Latin-1 is enough because only digits, T and Z appear.
QByteArray utc(const QDateTime &local)
{
    return local.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// Each event is its own .ics file, named after the uid, in the given calendar folder. DTEND is the
// start plus minutes, so 90 minutes from 14:00 ends at 15:30. extra holds whole property lines,
// each ending in CRLF, and goes just before END:VEVENT.
void event(const QString &folder, const QByteArray &uid, const QString &title,
    const QDateTime &start, int minutes, const QByteArray &extra = {})
{
    writeFile(folder + u'/' + QString::fromLatin1(uid) + QStringLiteral(".ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//shots//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
            + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + title.toUtf8()
            + "\r\nDTSTART:" + utc(start) + "\r\nDTEND:" + utc(start.addSecs(minutes * 60)) + "\r\n"
            + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// This draws a sheet as if modal over the page. The sheet is shown and settled first so its layout
// is final, then grabbed on its own and painted over a copy of the page shot dimmed with black at
// alpha 70. Dividing by the device pixel ratio turns the page width into logical pixels, the unit
// of sheet.width(). For example, a 2560-pixel grab at ratio 2 under a 400-wide sheet places it at
// x = (1280 - 400) / 2 = 440, with y fixed at 50.
QPixmap overlay(const QPixmap &page, QWidget &sheet)
{
    sheet.show();
    settle();
    QPixmap composed = page;
    QPainter painter(&composed);
    painter.fillRect(composed.rect(), QColor(0, 0, 0, 70));
    const QPixmap grabbed = sheet.grab();
    const QPoint at((composed.width() / composed.devicePixelRatio() - sheet.width()) / 2, 50);
    painter.drawPixmap(at, grabbed);
    return composed;
}
} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);
    const QSize size = Shots::windowSize(argc, argv);
    QTemporaryDir scratch;

    // Tuesday 10 March 2026, 10:40 in the local zone.
    const QDate today(2026, 3, 10);
    // A clock that stands still at this moment keeps "today", the current-time marks and every
    // relative time the same from one shot to the next.
    auto clock = ToolSetup::clockAt(today, QTime(10, 40));

    // There are two calendars, one directly under root and one a folder deeper. Each is named and
    // coloured by its displayname and color files.
    const QString root = scratch.filePath(QStringLiteral("calendars"));
    const QString work = root + QStringLiteral("/work");
    const QString home = root + QStringLiteral("/account/home");
    writeFile(work + QStringLiteral("/displayname"), "Work");
    writeFile(work + QStringLiteral("/color"), "#3A7BD5");
    writeFile(home + QStringLiteral("/displayname"), "Home");
    writeFile(home + QStringLiteral("/color"), "#E8793A");
    // Times are built in the system zone, so each event keeps its wall time and day in March
    // whatever zone the tool runs in.
    auto at = [&](int day, int hour, int minute = 0) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::systemTimeZone());
    };
    // The RRULE repeats the stand-up every weekday, so it appears on many days of the month. Its
    // title mixes emoji sequences.
    event(work, "standup", QStringLiteral("Team stand-up 👩‍💻👍🏽❤️"), at(10, 9, 30),
        15, "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n");
    event(work, "review", QStringLiteral("Design review with the whole product group"),
        at(10, 10, 30), 60, "LOCATION:Room 4\r\n");
    // "Quarterly planning " is 19 characters, so 16 copies make 304, and left(300) trims them to
    // exactly 300.
    event(work, "long", QString(QStringLiteral("Quarterly planning ")).repeated(16).left(300),
        at(10, 14), 90);
    // Six copies of a 34-character word make 204 characters with no space to break at.
    event(home, "word", QStringLiteral("Supercalifragilisticexpialidocious").repeated(6),
        at(10, 17), 30);
    // Files the folder skips, listed under their calendar in the manage sheet.
    writeFile(home + QStringLiteral("/half-synced.ics"), "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n");
    writeFile(home + QStringLiteral("/empty.ics"), "");
    // This all-day event has dates only. Under iCalendar the DTEND date is exclusive, so it covers
    // 13, 14 and 15 March.
    writeFile(home + QStringLiteral("/trip.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//shots//EN\r\nBEGIN:VEVENT\r\nUID:trip\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Trip to the coast\r\nDTSTART;VALUE=DATE:20260313\r\n"
        "DTEND;VALUE=DATE:20260316\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Evening dinners fall on seven days spread over the month, all in the Home calendar. Each
    // gets a uid such as e3 or e17.
    for (int day : { 3, 5, 12, 17, 19, 24, 26 })
        event(home, "e" + QByteArray::number(day), QStringLiteral("Dinner with friends"),
            at(day, 19), 120);
    // Four events share 18 March, two in each calendar.
    event(work, "d1", QStringLiteral("1:1"), at(18, 11), 30);
    event(work, "d2", QStringLiteral("Budget"), at(18, 13), 30);
    event(home, "d3", QStringLiteral("Dentist"), at(18, 15), 30);
    event(home, "d4", QStringLiteral("Groceries"), at(18, 17), 30);

    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    defaults.write(Settings::calendarConnected, true);
    const auto zone = std::make_shared<SystemZone>();
    // The folder store reads root with the same clock and zone calendar that the store and
    // companion get below.
    VdirEventStore::Config config(clock, zone->calendar());
    config.root = root;
    VdirEventStore folder(config);
    // The folder is read in the background: the pictures show it read in full.
    do {
        folder.settle();
        QCoreApplication::processEvents();
    } while (folder.reading());

    Store::Services storeServices(clock, zone);
    // With the store's timer off, nothing ticks between the shots.
    storeServices.startTimer = false;
    Store store(storeServices, scratch.filePath(QStringLiteral("state.json")));
    store.finishOnboarding();
    store.setPage(Page::calendar);
    // There are two daily priorities. The first has an Instant 600 s before now in its first
    // optional slot. The second has an Instant 3600 × 5 = 18000 s after now in its second slot.
    editDocument(store, [&](SavedState &state) {
        QList<DailyPriority> tasks;
        const Instant now = clock->now();
        tasks.append({ QUuid::createUuid(), QStringLiteral("Send the review notes"), {}, now,
            std::optional<Instant>(now - 600), std::nullopt });
        tasks.append({ QUuid::createUuid(), QStringLiteral("Book the train"), {}, now, std::nullopt,
            std::optional<Instant>(now + 3600 * 5) });
        state.dailyPriorities = tasks;
    });

    FakeBrowserOpener browser;
    const FakeReduceMotion motionAllowed;
    // The holder builds the companion from this factory when asked. The companion shares the
    // folder, clock, defaults and zone calendar used above.
    CalendarEngineHolder holder([&] {
        CalendarCompanion::Services services(folder, clock, defaults, zone->calendar());
        return std::make_unique<CalendarCompanion>(std::move(services));
    });
    const TimerFrameTickers frames {};
    PageServices pageServices { *clock, motionAllowed, browser, frames };
    pageServices.calendar = &holder;
    RootView frame(store.pageStore(), pageServices);
    frame.resize(size);
    frame.show();
    // The page builds the engine, which asks the folder again: the pictures show the
    // answer.
    do {
        folder.settle();
        QCoreApplication::processEvents();
    } while (folder.reading());
    Shots::settle();
    // If either the page or its scroll area is missing, the tool stops with status 1 before
    // writing any picture.
    auto *page = qobject_cast<CalendarPanel *>(frame.mainView()->currentPage());
    QScrollArea *scroll = Shots::pageArea(frame);
    if (!page || !scroll) {
        qWarning("the Calendar page is not shown");
        return 1;
    }
    // This first grab is kept as the backdrop under every sheet overlay that follows.
    const QPixmap pageShot = frame.grab();
    // Each later save is written as save(...) && ok. Every shot is therefore still attempted after
    // a failure, and the exit status is 1 if any one failed.
    bool ok = save(pageShot, QDir(out).filePath(QStringLiteral("calendar.png")));
    // The sheet the page shows, by its title.
    const auto sheet = [page](const QString &title) -> QDialog & {
        // Only shown dialogs are searched, so a sheet that was closed or hidden is not found. A
        // missing sheet ends the program through qFatal.
        QDialog *shown = findNamed<QDialog>(page, title, Among::shown);
        if (!shown)
            qFatal("the sheet %s is not shown", qPrintable(title));
        return *shown;
    };

    page->openFullDay();
    settle();
    ok = save(overlay(pageShot, sheet(QStringLiteral("Your full day"))),
             QDir(out).filePath(QStringLiteral("calendar-full-day.png")))
        && ok;
    sheet(QStringLiteral("Your full day")).close();
    settle();
    page->openEditor();
    settle();
    ok = save(overlay(pageShot, sheet(QStringLiteral("New event"))),
             QDir(out).filePath(QStringLiteral("calendar-new-event.png")))
        && ok;
    sheet(QStringLiteral("New event")).hide();
    page->openManage();
    settle();
    ok = save(overlay(pageShot, sheet(QStringLiteral("Manage calendars"))),
             QDir(out).filePath(QStringLiteral("calendar-manage.png")))
        && ok;
    // This clicks every button labelled exactly "Show files", so the skipped files appear under
    // their calendar in the next shot.
    for (QPushButton *button :
        sheet(QStringLiteral("Manage calendars")).findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Show files"))
            button->click();
    }
    settle();
    ok = save(overlay(pageShot, sheet(QStringLiteral("Manage calendars"))),
             QDir(out).filePath(QStringLiteral("calendar-manage-skipped.png")))
        && ok;
    sheet(QStringLiteral("Manage calendars")).close();

    // The scroll area goes to its bottom for one shot and then back to the top, so the narrow and
    // small shots start from the top.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    ok = save(frame.grab(), QDir(out).filePath(QStringLiteral("calendar-bottom.png"))) && ok;
    scroll->verticalScrollBar()->setValue(0);

    frame.resize(760, 860); // narrow: the agenda goes under the month
    settle();
    ok = save(frame.grab(), QDir(out).filePath(QStringLiteral("calendar-narrow.png"))) && ok;
    frame.resize(640, 480); // a small screen
    settle();
    ok = save(frame.grab(), QDir(out).filePath(QStringLiteral("calendar-small.png"))) && ok;

    // A meeting an Exchange server wrote at a fixed offset the local zone lacks that day:
    // the page says so under the status line.
    frame.resize(size);
    // The meeting's offset is one hour east of the local offset at 15:00 on 11 March. Integer
    // division drops part hours. For example, local UTC+1 gives hours 2 and the name "UTC+02:00",
    // while local UTC−5 gives −4 and "UTC-04:00".
    const QDateTime sync = at(11, 15);
    const int hours = sync.offsetFromUtc() / 3600 + 1;
    const QByteArray offsetName = QStringLiteral("UTC%1%2:00")
                                      .arg(hours < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                                      .arg(std::abs(hours), 2, 10, QLatin1Char('0'))
                                      .toLatin1();
    // toOffsetFromUtc keeps the instant and writes it as wall time at the new offset, with no Z.
    // With local UTC+1 it writes 16:00, which means 15:00 local once the TZID is applied.
    const QByteArray wall = sync.toOffsetFromUtc(hours * 3600)
                                .toString(QStringLiteral("yyyyMMdd'T'HHmmss"))
                                .toLatin1();
    // The file is added after the folder was first read, so it shows only after reread.
    const QString exchange = work + QStringLiteral("/exchange.ics");
    writeFile(exchange,
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//shots//EN\r\nBEGIN:VEVENT\r\nUID:sync\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:Vendor sync\r\nDTSTART;TZID=\""
            + offsetName + "\":" + wall + "\r\nDURATION:PT30M\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // This asks the engine to refresh at the still time, waits until the folder has finished
    // reading, then settles the widgets. It runs after each change to the folder on disk.
    const auto reread = [&] {
        holder.engine().refresh(clock->now());
        do {
            folder.settle();
            QCoreApplication::processEvents();
        } while (folder.reading());
        settle();
    };
    reread();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    ok = save(frame.grab(), QDir(out).filePath(QStringLiteral("calendar-fixed-offset.png"))) && ok;
    // Removing the file and reading again keeps the meeting out of the renamed-folder shots.
    QFile::remove(exchange);
    reread();

    // A chosen calendar's folder renamed: the page and the manage sheet name it.
    QDir().rename(home, home + QStringLiteral("-archive"));
    reread();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    // This grab is the backdrop for the manage sheet shot that follows.
    const QPixmap missingShot = frame.grab();
    ok = save(missingShot, QDir(out).filePath(QStringLiteral("calendar-missing.png"))) && ok;
    page->openManage();
    settle();
    ok = save(overlay(missingShot, sheet(QStringLiteral("Manage calendars"))),
             QDir(out).filePath(QStringLiteral("calendar-manage-missing.png")))
        && ok;
    return ok ? 0 : 1;
}

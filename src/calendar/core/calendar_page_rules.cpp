// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_page_rules.h"

#include <QDir>
#include <QTime>

#include <algorithm>
#include <cstdlib>

#include "calendar/core/calendar_month.h"
#include "model/count_text.h"
#include "model/outside_text.h"
#include "model/time/date_text.h"
#include "platform/platform_texts.h"

namespace
{
// "A", "A and B", "A, B and C".
QString joined(const QStringList &items)
{
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + items.last();
}

// A calendar's name, shown in a line that wraps: cut well short of a line.
QString quotedTitle(const QString &title)
{
    return u'“' + OutsideText::shown(title, 60) + u'”';
}

// "UTC+01:00", "UTC−05:00" for minutes east of UTC.
QString offsetName(int minutes)
{
    const int size = std::abs(minutes);
    return QStringLiteral("UTC%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("−") : QStringLiteral("+"))
        .arg(size / 60, 2, 10, QChar(u'0'))
        .arg(size % 60, 2, 10, QChar(u'0'));
}
} // namespace

namespace CalendarPageRules
{
bool canAddEvent(bool connected, bool authorized)
{
    return connected && authorized;
}

QString statusLine(bool connected, bool authorized, bool remindersEnabled)
{
    if (!connected || !authorized)
        return QStringLiteral("Connect calendar access to show your synced events.");
    if (remindersEnabled)
        return QStringLiteral("Kelvo will remind you 5 minutes before timed events.");
    // Access is there; only the heads-ups are switched off.
    return QStringLiteral("Meeting heads-ups are off. Turn them on in Manage calendars.");
}

QList<CalendarMeeting> dayEvents(
    const QList<CalendarMeeting> &events, Instant day, Instant now, const Calendar &calendar)
{
    QList<CalendarMeeting> result;
    const std::optional<CalendarMonth::DayBounds> bounds = CalendarMonth::dayBounds(day, calendar);
    for (const CalendarMeeting &event : events) {
        if (bounds && bounds->overlaps(event.start, event.end))
            result.append(event);
    }
    auto finished = [now](const CalendarMeeting &m) {
        return CalendarEventPhases::phase(m.start, m.end, m.allDay, now)
            == CalendarEventPhase::finished;
    };
    std::stable_sort(
        result.begin(), result.end(), [&](const CalendarMeeting &a, const CalendarMeeting &b) {
            const bool aDone = finished(a);
            const bool bDone = finished(b);
            if (aDone != bDone)
                return !aDone;
            if (a.allDay != b.allDay)
                return !a.allDay;
            return a.start < b.start;
        });
    return result;
}

QString countsLine(qsizetype events, qsizetype openTasks)
{
    return CountText::count(events, QStringLiteral("event"), QStringLiteral("events"))
        + QStringLiteral(" · ")
        + CountText::count(openTasks, QStringLiteral("open task"), QStringLiteral("open tasks"));
}

QString tasksCount(qsizetype open, qsizetype done)
{
    if (open + done == 0)
        return {};
    QString text = QString::number(open) + QStringLiteral(" open");
    if (done > 0)
        text += QStringLiteral(" · ") + QString::number(done) + QStringLiteral(" done");
    return text;
}

QString dayHeading(Instant day, const Calendar &calendar, const QLocale &locale)
{
    return DateText::longDay(day, calendar, locale);
}

QString timeText(const CalendarMeeting &meeting, const Calendar &calendar, const QLocale &locale)
{
    if (meeting.allDay)
        return QStringLiteral("All day");
    return DateText::shortTime(meeting.start, calendar, locale) + QStringLiteral(" – ")
        + DateText::shortTime(meeting.end, calendar, locale);
}

QString phaseLabel(CalendarEventPhase phase, bool allDay)
{
    if (phase == CalendarEventPhase::finished)
        return QStringLiteral("FINISHED");
    if (phase == CalendarEventPhase::live)
        return QStringLiteral("LIVE NOW");
    if (allDay)
        return QStringLiteral("ALL DAY");
    return QStringLiteral("UPCOMING");
}

QString rowHelp(const CalendarMeeting &meeting)
{
    const QString calendar = OutsideText::title(meeting.calendarName);
    if (meeting.location.isEmpty())
        return calendar;
    return calendar + QStringLiteral(" · ") + OutsideText::title(meeting.location);
}

QString monthTitle(Instant month, const Calendar &calendar, const QLocale &locale)
{
    // The locale's own month-and-year form: its order, words and month case.
    return DateText::fromSkeleton(month, calendar, locale.name(), QStringLiteral("yMMMM"));
}

QStringList weekdayHeadings(const Calendar &calendar, const QLocale &locale)
{
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        const int weekday = (calendar.firstWeekday() + i - 1) % 7 + 1;
        names.append(
            locale.standaloneDayName(Calendar::weekdayToQt(weekday), QLocale::ShortFormat));
    }
    return names;
}

QList<DayCell> monthCells(Instant displayedMonth, Instant selectedDay, Instant now,
    const QList<CalendarMeeting> &events, const Calendar &calendar, const QLocale &locale)
{
    QList<DayCell> cells;
    const std::optional<Calendar::Components> month = calendar.components(displayedMonth);
    for (const Instant day : CalendarMonth::days(displayedMonth, calendar)) {
        DayCell cell;
        cell.day = day;
        const std::optional<Calendar::Components> c = calendar.components(day);
        cell.number = c ? c->day : 0;
        cell.inMonth = c && month && c->year == month->year && c->month == month->month;
        cell.today = calendar.isSameDay(day, now);
        cell.selected = calendar.isSameDay(day, selectedDay);
        // The day's bounds once: a month of many calendars holds thousands of events.
        const std::optional<CalendarMonth::DayBounds> bounds
            = CalendarMonth::dayBounds(day, calendar);
        for (const CalendarMeeting &event : events) {
            if (!bounds || !bounds->overlaps(event.start, event.end))
                continue;
            if (cell.dots.size() < 3)
                cell.dots.append(event.color);
            ++cell.eventCount;
        }
        // The whole date, which holds the number the cell shows, and its events.
        cell.accessibleName = DateText::longDate(cell.day, calendar, locale) + QStringLiteral(", ")
            + CountText::count(cell.eventCount, QStringLiteral("event"), QStringLiteral("events"));
        cells.append(cell);
    }
    return cells;
}

Instant movedMonth(Instant displayedMonth, int months, const Calendar &calendar)
{
    const Instant moved = calendar.addingMonths(displayedMonth, months).value_or(displayedMonth);
    return CalendarMonth::start(moved, calendar);
}

Instant movedDay(Instant day, GridMove move, const Calendar &calendar)
{
    auto days = [&](int count) { return calendar.addingDays(day, count).value_or(day); };
    auto weekOffset = [&] {
        const std::optional<Calendar::Components> c = calendar.components(day);
        return c ? (c->weekday - calendar.firstWeekday() + 7) % 7 : 0;
    };
    switch (move) {
    case GridMove::previousDay:
        return days(-1);
    case GridMove::nextDay:
        return days(1);
    case GridMove::previousWeek:
        return days(-7);
    case GridMove::nextWeek:
        return days(7);
    case GridMove::previousMonth:
        return calendar.addingMonths(day, -1).value_or(day);
    case GridMove::nextMonth:
        return calendar.addingMonths(day, 1).value_or(day);
    case GridMove::weekStart:
        return days(-weekOffset());
    case GridMove::weekEnd:
        return days(6 - weekOffset());
    }
    return day;
}

QString tasksTitle(Instant selectedDay, Instant now, const Calendar &calendar)
{
    return calendar.isSameDay(selectedDay, now) ? QStringLiteral("Today’s tasks")
                                                : QStringLiteral("Tasks for this day");
}

QString planButtonText(qsizetype taskCount)
{
    return taskCount > 2 ? QStringLiteral("Edit tasks") : QStringLiteral("Add task");
}

ConnectionButton connectionButton(bool connected, bool authorized, bool requesting)
{
    if (connected && authorized)
        return { QStringLiteral("Disconnect"), true, ConnectionAction::disconnect };
    if (connected)
        return { requesting ? QStringLiteral("Connecting…")
                            : QStringLiteral("Reconnect calendar access"),
            !requesting, ConnectionAction::reconnect };
    return { requesting ? QStringLiteral("Connecting…")
                        : PlatformTexts::adapted(QStringLiteral("Connect Mac calendars")),
        !requesting, ConnectionAction::connect };
}

QString storeSummary(PlatformTexts::CalendarWording wording, const QString &location,
    const QString &home, std::optional<qsizetype> calendarCount, bool connected, bool listed)
{
    const bool desktop = wording == PlatformTexts::CalendarWording::desktop;
    QString text;
    if (desktop) {
        text = QStringLiteral("Kelvo reads your calendars from your desktop’s calendar service "
                              "(Evolution Data Server).");
    } else if (location.isEmpty()) {
        text = QStringLiteral("Kelvo reads your calendars from its calendar folder.");
    } else {
        QString shown = QDir::cleanPath(location);
        const QString homeFolder = QDir::cleanPath(home);
        if (!homeFolder.isEmpty() && shown.startsWith(homeFolder + u'/'))
            shown = u'~' + shown.mid(homeFolder.size());
        text = QStringLiteral("Kelvo reads your calendars from the folder %1.").arg(shown);
    }
    if (calendarCount && !listed) {
        text += QStringLiteral(" Looking for calendars…");
    } else if (!calendarCount) {
        text += desktop ? QStringLiteral(" It isn’t answering.")
                        : QStringLiteral(" The folder isn’t there or can’t be read.");
    } else if (*calendarCount == 0) {
        text += u' '
            + PlatformTexts::adapted(
                QStringLiteral("No calendars found. Check that Calendars is enabled for your "
                               "accounts in Mac Internet Accounts."),
                wording);
    } else {
        const QString count = CountText::count(
            *calendarCount, QStringLiteral("calendar"), QStringLiteral("calendars"));
        text += (desktop ? QStringLiteral(" It has %1.") : QStringLiteral(" It holds %1."))
                    .arg(count);
        if (!connected)
            text += QStringLiteral(" Choose “%1” above to use them.")
                        .arg(connectionButton(false, true, false).title);
    }
    return text;
}

QString switchStoreTitle(PlatformTexts::CalendarWording other)
{
    return other == PlatformTexts::CalendarWording::desktop
        ? QStringLiteral("Use your desktop’s calendar service instead")
        : QStringLiteral("Use the calendar folder instead");
}

QString skippedReason(SkippedFile::Reason reason)
{
    switch (reason) {
    case SkippedFile::Reason::tooLarge:
        return QStringLiteral("too large");
    case SkippedFile::Reason::empty:
        return QStringLiteral("empty");
    case SkippedFile::Reason::binary:
        return QStringLiteral("binary");
    case SkippedFile::Reason::malformed:
        return QStringLiteral("malformed");
    case SkippedFile::Reason::noEvents:
        return QStringLiteral("no events");
    case SkippedFile::Reason::unreadable:
        return QStringLiteral("unreadable");
    case SkippedFile::Reason::tooComplex:
        return QStringLiteral("too complex");
    case SkippedFile::Reason::tooManyOccurrences:
        return QStringLiteral("too many occurrences");
    case SkippedFile::Reason::unknownTimeZone:
        return QStringLiteral("unknown time zone");
    case SkippedFile::Reason::tooDeeplyNested:
        return QStringLiteral("too deeply nested");
    case SkippedFile::Reason::crowded:
        return QStringLiteral("too many events at once");
    case SkippedFile::Reason::notAFile:
        return QStringLiteral("not a file");
    case SkippedFile::Reason::brokenLink:
        return QStringLiteral("link to nothing");
    }
    return QStringLiteral("malformed");
}

QString skippedSummary(const QList<SkippedFile> &files)
{
    if (files.isEmpty())
        return {};
    // Reasons in a fixed order, each with its count.
    constexpr SkippedFile::Reason kOrder[] = { SkippedFile::Reason::tooLarge,
        SkippedFile::Reason::malformed, SkippedFile::Reason::binary, SkippedFile::Reason::empty,
        SkippedFile::Reason::noEvents, SkippedFile::Reason::unreadable,
        SkippedFile::Reason::tooComplex, SkippedFile::Reason::tooManyOccurrences,
        SkippedFile::Reason::unknownTimeZone, SkippedFile::Reason::tooDeeplyNested,
        SkippedFile::Reason::crowded, SkippedFile::Reason::notAFile,
        SkippedFile::Reason::brokenLink };
    QStringList parts;
    for (const SkippedFile::Reason reason : kOrder) {
        const auto count = std::count_if(files.begin(), files.end(),
            [reason](const SkippedFile &file) { return file.reason == reason; });
        if (count > 0)
            parts.append(QStringLiteral("%1 %2").arg(count).arg(skippedReason(reason)));
    }
    const QString head = files.size() == 1 ? QStringLiteral("1 file skipped")
                                           : QStringLiteral("%1 files skipped").arg(files.size());
    return head + QStringLiteral(": ") + parts.join(QStringLiteral(", ")) + u'.';
}

QString skippedLine(const SkippedFile &file)
{
    // One line per file whatever its name holds: a line break or a terminal's escape in a
    // name would read as a line of its own.
    return OutsideText::title(file.name) + QStringLiteral(": ") + skippedReason(file.reason);
}

QString skippedOnPage(const QHash<QString, QList<SkippedFile>> &byCalendar)
{
    QList<SkippedFile> files;
    for (const QList<SkippedFile> &skipped : byCalendar)
        files += skipped;
    if (files.isEmpty())
        return {};
    return skippedSummary(files) + QStringLiteral(" Manage calendars names them.");
}
QString missingCalendars(const QStringList &titles, bool inSheet)
{
    if (titles.isEmpty())
        return {};
    QStringList quoted;
    for (const QString &title : titles)
        quoted.append(quotedTitle(title));
    const QString names = joined(quoted);
    const QString head = quoted.size() == 1
        ? QStringLiteral("The calendar %1 you chose is no longer there.").arg(names)
        : QStringLiteral("The calendars %1 you chose are no longer there.").arg(names);
    return head
        + (inSheet ? QStringLiteral(" Choose again below.")
                   : QStringLiteral(" Choose again in Manage calendars."));
}

QString fixedOffsets(const QList<FixedOffsetCalendar> &calendars)
{
    QList<int> offsets;
    for (const FixedOffsetCalendar &calendar : calendars)
        offsets += calendar.offsets;
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    if (offsets.isEmpty())
        return {};
    // A folder of many calendars or made-up offsets still says it in a line or two.
    QStringList names;
    for (const FixedOffsetCalendar &calendar : calendars.mid(0, kFixedOffsetsNamed))
        names.append(quotedTitle(calendar.title));
    if (const qsizetype more = calendars.size() - kFixedOffsetsNamed; more > 0)
        names.append(CountText::count(
            more, QStringLiteral("other calendar"), QStringLiteral("other calendars")));
    QStringList shown;
    for (const int offset : offsets.mid(0, kFixedOffsetsNamed))
        shown.append(offsetName(offset));
    if (const qsizetype more = offsets.size() - kFixedOffsetsNamed; more > 0)
        shown.append(QStringLiteral("%1 more").arg(more));
    const QString text = offsets.size() == 1
        ? QStringLiteral("Some events in %1 name a fixed offset (%2) instead of a time zone; "
                         "their times follow that offset, not daylight saving.")
        : QStringLiteral("Some events in %1 name fixed offsets (%2) instead of a time zone; "
                         "their times follow those offsets, not daylight saving.");
    return text.arg(joined(names), joined(shown));
}
} // namespace CalendarPageRules

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "calendar/core/calendar_event_phase.h"
#include "calendar/core/calendar_fixed_offsets.h"
#include "calendar/core/calendar_meeting.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/event_store.h"
#include "platform/platform_texts.h"

// What the Calendar page shows, as plain values: the views only place these.
namespace CalendarPageRules
{
// "New event" needs calendar access connected and granted (heads-ups may be off).
bool canAddEvent(bool connected, bool authorized);

// The line under the tasks card.
QString statusLine(bool connected, bool authorized, bool remindersEnabled);

// The selected day's events: unfinished before finished, timed before all-day, then by
// start; ties keep the engine's order.
QList<CalendarMeeting> dayEvents(
    const QList<CalendarMeeting> &events, Instant day, Instant now, const Calendar &calendar);

QString countsLine(qsizetype events, qsizetype openTasks);
// Beside the day's tasks: how many are open and how many done, "2 open · 1 done"; empty
// for a day without tasks.
QString tasksCount(qsizetype open, qsizetype done);
QString dayHeading(Instant day, const Calendar &calendar, const QLocale &locale);
// "All day", or start and end times joined by " – ".
QString timeText(const CalendarMeeting &meeting, const Calendar &calendar, const QLocale &locale);
QString phaseLabel(CalendarEventPhase phase, bool allDay);
// The calendar's name, and " · " with the location when there is one.
QString rowHelp(const CalendarMeeting &meeting);

// Month grid.
QString monthTitle(Instant month, const Calendar &calendar, const QLocale &locale);
// Short stand-alone weekday names, starting with the calendar's first weekday.
QStringList weekdayHeadings(const Calendar &calendar, const QLocale &locale);
struct DayCell {
    Instant day;
    int number = 0;
    bool inMonth = false;
    bool today = false;
    bool selected = false;
    qsizetype eventCount = 0;
    QList<quint32> dots; // the colours of the first three events, in the engine's order
    QString accessibleName; // "<date>, N events"

    bool operator==(const DayCell &) const = default;
};
QList<DayCell> monthCells(Instant displayedMonth, Instant selectedDay, Instant now,
    const QList<CalendarMeeting> &events, const Calendar &calendar, const QLocale &locale);
// The 1st of the month `months` away from a month start.
Instant movedMonth(Instant displayedMonth, int months, const Calendar &calendar);
// The keyboard's moves inside the grid.
enum class GridMove {
    previousDay,
    nextDay,
    previousWeek,
    nextWeek,
    previousMonth,
    nextMonth,
    weekStart,
    weekEnd
};
// The day a move from `day` (a local midnight) lands on: a month away keeps the day of the
// month where the month has it, the week's ends follow the calendar's first weekday.
Instant movedDay(Instant day, GridMove move, const Calendar &calendar);

// Day tasks card.
QString tasksTitle(Instant selectedDay, Instant now, const Calendar &calendar);
QString planButtonText(qsizetype taskCount);

// Connection card: the one main button.
enum class ConnectionAction { connect, reconnect, disconnect };
struct ConnectionButton {
    QString title;
    bool enabled = true;
    ConnectionAction action = ConnectionAction::connect;
};
ConnectionButton connectionButton(bool connected, bool authorized, bool requesting);

// Manage sheet: which store Kelvo reads (the folder at `location`, shown from "~" when it
// is inside `home`, or the desktop's calendar service) and what it holds: `calendarCount`
// calendars, none when it cannot be read. Before connecting, where to connect them. Until
// the store has `listed` its calendars, that it is looking for them.
QString storeSummary(PlatformTexts::CalendarWording wording, const QString &location,
    const QString &home, std::optional<qsizetype> calendarCount, bool connected,
    bool listed = true);

// Manage sheet: the button that reads the other store instead, named after it.
QString switchStoreTitle(PlatformTexts::CalendarWording other);

// Manage sheet, under a calendar: how many of its files were skipped and why ("2 files
// skipped: 1 too large, 1 malformed."), empty when none; and one line per file.
QString skippedSummary(const QList<SkippedFile> &files);
QString skippedReason(SkippedFile::Reason reason);
QString skippedLine(const SkippedFile &file);
// Calendar page, under the status line: the skipped files of every chosen calendar
// counted as the manage sheet counts them, and where they are named; empty when none.
QString skippedOnPage(const QHash<QString, QList<SkippedFile>> &byCalendar);
// Calendar page and manage sheet: the chosen calendars that are no longer there, by title,
// and where to choose again (the sheet is that place); empty when none.
QString missingCalendars(const QStringList &titles, bool inSheet);
// Calendar page: the calendars whose events keep a fixed offset from UTC the user's zone
// does not have at their times, and the offsets, the first `kFixedOffsetsNamed` of each
// named; empty when none.
constexpr qsizetype kFixedOffsetsNamed = 3;
QString fixedOffsets(const QList<FixedOffsetCalendar> &calendars);
} // namespace CalendarPageRules

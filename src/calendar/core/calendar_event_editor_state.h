// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "model/result.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/event_store.h"

class CalendarCompanion;

// The new-event editor's working copy: the proposal it opens with, the rules that keep
// the end after the start, and the save through the engine. The editor view only binds
// its fields to this.
class CalendarEventEditorState
{
public:
    // A proposal for `day`, given the moment it opens and the engine's calendars.
    CalendarEventEditorState(Instant day, Instant now, const QList<StoreCalendar> &writable,
        const QSet<QString> &selected, const Calendar &calendar);

    // Today: the next quarter hour at or after now, plus 15 minutes; another day: 09:00.
    static Instant proposedStart(Instant day, Instant now, const Calendar &calendar);
    // The first chosen writable calendar, else the first writable one, else none.
    static QString proposedCalendar(
        const QList<StoreCalendar> &writable, const QSet<QString> &selected);
    // "<title> · <source>".
    static QString pickerText(const StoreCalendar &calendar);

    QString title;
    QString calendarId;
    QString location;
    Instant start() const { return m_start; }
    Instant end() const { return m_end; }
    bool allDay() const { return m_allDay; }
    bool saving() const { return m_saving; }

    // Moves the end with it, keeping the length, until the end is set by hand.
    void setStart(Instant start);
    void setEnd(Instant end);
    void setAllDay(bool allDay);

    bool canSave() const;
    // Whether the fields allow a save as they stand; fails with why not.
    Result<void> checkFields() const;
    // Creates the event; on failure keeps every field and fails with the sentence the
    // editor shows.
    Result<void> save(CalendarCompanion &engine);
    // Marks the save as running before it starts, so the view can show it first.
    void beginSave();

private:
    Calendar m_calendar;
    Instant m_start;
    Instant m_end;
    bool m_allDay = false;
    bool m_endByHand = false;
    bool m_saving = false;
};

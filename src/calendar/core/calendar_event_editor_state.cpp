// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_event_editor_state.h"

#include <cmath>

#include "calendar/core/calendar_companion.h"
#include "model/outside_text.h"

CalendarEventEditorState::CalendarEventEditorState(Instant day, Instant now,
    const QList<StoreCalendar> &writable, const QSet<QString> &selected, const Calendar &calendar)
    : calendarId(proposedCalendar(writable, selected))
    , m_calendar(calendar)
    , m_start(proposedStart(day, now, calendar))
    , m_end(m_start + 3600)
{
}

Instant CalendarEventEditorState::proposedStart(Instant day, Instant now, const Calendar &calendar)
{
    if (calendar.isSameDay(day, now)) {
        const double quarters = std::ceil(now.unixSeconds() / 900.0) + 1;
        return Instant::fromUnixSeconds(quarters * 900.0);
    }
    if (const std::optional<Calendar::Components> c = calendar.components(day)) {
        if (const std::optional<Instant> nine = calendar.date(c->year, c->month, c->day, 9))
            return *nine;
    }
    return day;
}

QString CalendarEventEditorState::proposedCalendar(
    const QList<StoreCalendar> &writable, const QSet<QString> &selected)
{
    for (const StoreCalendar &calendar : writable) {
        if (selected.contains(calendar.id))
            return calendar.id;
    }
    return writable.isEmpty() ? QString() : writable.first().id;
}

QString CalendarEventEditorState::pickerText(const StoreCalendar &calendar)
{
    return OutsideText::shown(calendar.title, OutsideText::kTitleMaximum) + QStringLiteral(" · ")
        + OutsideText::shown(calendar.source, OutsideText::kTitleMaximum);
}

void CalendarEventEditorState::setStart(Instant start)
{
    if (start == m_start)
        return;
    const Instant before = m_start;
    m_start = start;
    if (m_endByHand)
        return;
    if (m_allDay) {
        // Whole days, whatever a DST change does to their length.
        const int days = int(std::lround((m_end - before) / 86400.0));
        m_end = m_calendar.addingDays(start, days).value_or(start + (m_end - before));
    } else {
        m_end = start + (m_end - before);
    }
}

void CalendarEventEditorState::setEnd(Instant end)
{
    m_endByHand = true;
    m_end = end;
}

void CalendarEventEditorState::setAllDay(bool allDay)
{
    if (allDay == m_allDay)
        return;
    m_allDay = allDay;
    if (allDay)
        m_end = m_start;
    else if (m_end <= m_start)
        m_end = m_start + 3600;
}

bool CalendarEventEditorState::canSave() const
{
    return !m_saving && !calendarId.isEmpty() && !title.trimmed().isEmpty() && checkFields().ok();
}

Result<void> CalendarEventEditorState::checkFields() const
{
    const bool endsBefore = m_allDay ? m_calendar.startOfDay(m_end).value_or(m_end)
            < m_calendar.startOfDay(m_start).value_or(m_start)
                                     : m_end < m_start;
    if (endsBefore)
        return Failure::service(QStringLiteral("The end is before the start."));
    return {};
}

void CalendarEventEditorState::beginSave()
{
    m_saving = true;
}

Result<void> CalendarEventEditorState::save(CalendarCompanion &engine)
{
    beginSave();
    Result<void> saved = engine.createEvent(title, calendarId, m_start, m_end, m_allDay, location);
    m_saving = false;
    if (saved.ok())
        return saved;
    Failure failure = saved.failure();
    failure.reason.prepend(QStringLiteral("Couldn’t save your event: "));
    return failure;
}

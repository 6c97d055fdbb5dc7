// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

#include "calendar/core/calendar_event_editor_state.h"
#include "ui/window/sheet.h"

class CalendarCompanion;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class ShapeButton;
class SwitchControl;
class TimeField;

// The new-event sheet: proposes a start, an end and a calendar for a day, keeps the end
// after the start, and saves through the engine. It never closes itself: the presenter
// closes it from its two hand-backs.
class CalendarEventEditor : public Sheet
{
    Q_OBJECT

public:
    CalendarEventEditor(CalendarCompanion &engine, Instant day, Instant now,
        std::function<void()> onCancel, std::function<void(Instant start)> onSaved,
        QWidget *parent = nullptr);

    const CalendarEventEditorState &draft() const { return m_draft; }

    void reject() override; // Escape: the cancel hand-back, never a close of its own

private:
    QWidget *buildForm();
    QVBoxLayout *buildFields();
    void buildFooter();
    void connectFields();
    void save();
    void refresh();
    void fitToScreen(QScrollArea *scroll, QWidget *body, QWidget *anchor);
    void showDates();
    void showEnd();
    void followCalendars();

    CalendarCompanion &m_engine;
    CalendarEventEditorState m_draft;
    Result<void> m_saved; // the last save's, shown until the next one
    std::function<void()> m_onCancel;
    std::function<void(Instant)> m_onSaved;
    QLineEdit *m_title;
    QComboBox *m_calendars;
    QLabel *m_readOnly;
    SwitchControl *m_allDay;
    TimeField *m_start;
    TimeField *m_end;
    QLineEdit *m_location;
    QLabel *m_error;
    ShapeButton *m_cancel;
    ShapeButton *m_save;
    bool m_updating = false;
    std::optional<QList<StoreCalendar>> m_offered; // the picker's calendars
};

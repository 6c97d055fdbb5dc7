#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "calendar/core/calendar_event_editor_state.h"

class CalendarCompanion;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The new-event sheet: proposes a start, an end and a calendar for a day, keeps the end
// after the start, and saves through the engine. It never closes itself: the presenter
// closes it from its two hand-backs.
class CalendarEventEditor : public QDialog
{
    Q_OBJECT

public:
    CalendarEventEditor(CalendarCompanion &engine, Instant day, Instant now,
        std::function<void()> onCancel, std::function<void(Instant start)> onSaved,
        QWidget *parent = nullptr);

    const CalendarEventEditorState &draft() const { return m_draft; }
    QLineEdit *titleField() const { return m_title; }
    QComboBox *calendarPicker() const { return m_calendars; }
    QCheckBox *allDaySwitch() const { return m_allDay; }
    QDateTimeEdit *startField() const { return m_start; }
    QDateTimeEdit *endField() const { return m_end; }
    QLineEdit *locationField() const { return m_location; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *errorLabel() const { return m_error; }

    void reject() override; // Escape: the cancel hand-back, never a close of its own

private:
    void save();
    void refresh();
    void fitToScreen(QScrollArea *scroll, QWidget *body, QWidget *anchor);
    void showDates();
    void followCalendars();

    CalendarCompanion &m_engine;
    CalendarEventEditorState m_draft;
    std::function<void()> m_onCancel;
    std::function<void(Instant)> m_onSaved;
    QLineEdit *m_title;
    QComboBox *m_calendars;
    QLabel *m_readOnly;
    QCheckBox *m_allDay;
    QDateTimeEdit *m_start;
    QDateTimeEdit *m_end;
    QLineEdit *m_location;
    QLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_save;
    bool m_updating = false;
    std::optional<QList<StoreCalendar>> m_offered; // the picker's calendars
};

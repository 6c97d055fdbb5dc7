// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "model/time/calendar.h"
#include "model/time/day_span.h"
#include "model/time/instant.h"
#include "platform/frame_ticker.h"
#include "ui/window/page_context.h"
#include "ui/window/page_view.h"

class AgendaView;
class CalendarCompanion;
class MonthGrid;
class QBoxLayout;
class ShapeButton;
class QLabel;
class QVBoxLayout;
class BrowserOpener;
class StoreView;
class DayPlan;
class ViewState;

// The Calendar page: header with "New event", the month grid beside (or above) the
// agenda, the selected day's tasks, the status and error lines, and its sheets (new
// event, full day, manage calendars; the window opens the day's priorities). It redraws
// on a change of the engine or the store, and on a 15-second timer that runs only while
// it is shown.
class CalendarPanel : public PageView
{
    Q_OBJECT
public:
    // `browser` opens the calendar folder in the file manager; `ui` is the window's state,
    // through which the page asks for the day's priorities sheet.
    CalendarPanel(StoreView &store, DayPlan &plan, ViewState &ui, CalendarCompanion &engine,
        BrowserOpener &browser, const FrameTickers &tickers, QWidget *parent = nullptr);

    Instant selectedDay() const { return m_selectedDay; }
    // The 15-second redraw of the agenda (and of the full-day sheet's while it is open).
    FrameTicker *agendaTimer() { return m_timer; }
    static constexpr int kAgendaMilliseconds = 15000;
    bool sideBySide() const;
    // Narrow enough for the stacked arrangement; the side-by-side one is chosen on resize.
    QSize minimumSizeHint() const override;

    // Sheets, as their buttons open them; the selected day's priorities through the window.
    void openEditor();
    void openFullDay();
    void openManage();
    void openPlanning();

    // The shell's calls: redraw, and run the 15-second timer only while on screen. Off
    // screen a change of the engine is only noted; `shown` redraws once for all of them.
    void refresh() override;
    void shown() override;
    void hidden() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildTasks();
    // What one task row shows.
    struct TaskRow {
        QUuid id;
        QString title;
        bool done = false;
        QString time;
        bool operator==(const TaskRow &) const = default;
    };
    void select(Instant day, bool redraw = true);
    void followZone();
    Instant now() const;
    qsizetype openTaskCount() const;
    void present(QDialog *sheet);
    bool onScreen() const { return m_onScreen && isVisible(); }
    void updateTimer();
    void engineChanged();

    StoreView &m_store;
    DayPlan &m_dayPlan;
    ViewState &m_ui;
    CalendarCompanion &m_engine;
    BrowserOpener &m_browser;
    Instant m_selectedDay;
    // The selected day's date and the zone it was placed in.
    std::optional<Calendar::Components> m_selectedDate;
    QString m_selectedZone;
    FrameTicker *m_timer;
    bool m_onScreen = true; // until the shell says otherwise
    bool m_stale = false;
    // A Connect from the manage sheet brings the sheet back once access is granted.
    bool m_manageAfterConnect = false;
    QPointer<QDialog> m_manageSheet;
    QPointer<AgendaView> m_fullDayAgenda; // while the full-day sheet is open
    ShapeButton *m_newEvent;
    QBoxLayout *m_columns;
    QWidget *m_monthCard;
    QWidget *m_agendaCard;
    MonthGrid *m_month;
    AgendaView *m_agenda;
    QLabel *m_tasksTitle;
    QLabel *m_tasksCount;
    ShapeButton *m_plan;
    QVBoxLayout *m_tasksRows;
    std::optional<QList<TaskRow>> m_taskRows; // as built
    // What the tasks card was last drawn for.
    struct TasksDrawn {
        std::uint64_t revision = 0;
        Instant selectedDay;
        Instant today;
        QString zone;
        bool operator==(const TasksDrawn &) const = default;
    };
    std::optional<TasksDrawn> m_tasksDrawn;
    CurrentDay m_today;
    QLabel *m_status;
    ShapeButton *m_refresh;
    ShapeButton *m_manage;
    QLabel *m_skipped;
    QLabel *m_missing; // chosen calendars that are no longer there
    QLabel *m_fixedOffsets; // events that keep an offset the user's zone does not have
    QLabel *m_error;
};

// The page table's factory.
QWidget *createCalendarPage(PageContext &context);

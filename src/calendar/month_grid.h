// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

#include "calendar/core/calendar_page_rules.h"

class CalendarCompanion;
class QGridLayout;
class QLabel;
class QPushButton;

// One day of the month grid: its number and up to three event dots; the selected day
// reports the selected state.
class DayCellButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit DayCellButton(QWidget *parent = nullptr);
    void setCell(const CalendarPageRules::DayCell &cell);
    const CalendarPageRules::DayCell &cell() const { return m_cell; }
    QSize sizeHint() const override { return { 40, 56 }; }
    QSize minimumSizeHint() const override { return { 10, 56 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarPageRules::DayCell m_cell;
};

// The month card's content: month title, previous / today / next, weekday headings and
// the day cells. Reads the engine's shown month and events; selecting goes through
// `onSelect`, month changes through the engine's showMonth. The days are one Tab stop:
// the arrows move a day or a week, Page Up and Page Down a month, Home and End to the
// week's ends, and Return or Space chooses.
class MonthGrid : public QWidget
{
    Q_OBJECT
public:
    MonthGrid(CalendarCompanion &engine, std::function<Instant()> now,
        std::function<Instant()> selectedDay, std::function<void(Instant)> onSelect,
        QWidget *parent = nullptr);

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void move(int months);
    void focusDay(Instant day);
    // The one day the Tab key reaches.
    DayCellButton *keyCell() const;
    void placeTabStop();

    // What the cells were last worked out from.
    struct Shown {
        Instant month;
        Instant selectedDay;
        Instant today;
        QList<CalendarMeeting> events;
        QString zone;
        int firstWeekday = 0;
        QString locale;
        bool operator==(const Shown &) const = default;
    };

    CalendarCompanion &m_engine;
    std::function<Instant()> m_now;
    std::function<Instant()> m_selectedDay;
    std::function<void(Instant)> m_onSelect;
    QLabel *m_title;
    QPushButton *m_previous;
    QPushButton *m_today;
    QPushButton *m_next;
    QList<QLabel *> m_headings;
    QList<DayCellButton *> m_cells;
    QGridLayout *m_grid;
    std::optional<Shown> m_shown;
    std::optional<Instant> m_keyDay; // the day the arrows or a click left the keyboard on
};

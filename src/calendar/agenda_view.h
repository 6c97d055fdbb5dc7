// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>

#include "calendar/core/calendar_meeting.h"

class CalendarCompanion;
class QLabel;
class ShapeButton;
class QVBoxLayout;

// One event of the agenda: dot, title (two lines at most), time and phase label; the
// calendar and location in its tooltip.
class AgendaRow : public QFrame
{
    Q_OBJECT
public:
    explicit AgendaRow(QWidget *parent = nullptr);
    void display(const CalendarMeeting &meeting, Instant now, const CalendarCompanion &engine);
    static constexpr qreal kFinishedOpacity = 0.45;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void wrapTitle();

    CalendarMeeting m_meeting; // as last shown, in m_zone
    QString m_zone;
    QString m_fullTitle;
    QLabel *m_title;
    QLabel *m_time;
    QLabel *m_phase;
    QColor m_tone;
    bool m_live = false;
    bool m_finished = false;
};

// The selected day's agenda: heading, counts, rows (all, or the first `limit`) or the
// empty state, and "View full day" when limited.
class AgendaView : public QWidget
{
    Q_OBJECT
public:
    struct Inputs {
        std::function<Instant()> now;
        std::function<Instant()> selectedDay;
        std::function<qsizetype()> openTasks;
        std::function<void()> onViewFullDay;
        std::function<void()> onManage;
    };
    AgendaView(CalendarCompanion &engine, Inputs inputs, std::optional<int> limit,
        QWidget *parent = nullptr);

    void refresh();

private:
    CalendarCompanion &m_engine;
    Inputs m_inputs;
    std::optional<int> m_limit;
    QLabel *m_heading;
    QLabel *m_counts;
    QVBoxLayout *m_rowsLayout;
    QList<AgendaRow *> m_rows;
    QWidget *m_empty;
    QLabel *m_emptyIcon;
    std::optional<bool> m_emptyReady; // what the icon was drawn for
    QLabel *m_emptyTitle;
    QLabel *m_emptySubtitle;
    ShapeButton *m_manage;
    ShapeButton *m_fullDay = nullptr;
};

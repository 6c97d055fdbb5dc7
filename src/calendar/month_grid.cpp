// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/month_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_month.h"
#include "ui/input/accessible_controls.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

DayCellButton::DayCellButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // A day is a button that reports being the selected one, never a check box.
    AccessibleControls::install();
    // Each cell starts as a click-only focus target; placeTabStop raises exactly one to
    // StrongFocus.
    AccessibleControls::setRole(this, QAccessible::Button);
    // The grid is one Tab stop: the grid gives Tab focus to the one day the arrows left.
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The cell's height is fixed at 56 and only its width grows with the grid's columns.
    setFixedHeight(56);
}

// The selected state is passed to accessibility before the equality check, so it is set even when
// the cell is otherwise unchanged.
void DayCellButton::setCell(const CalendarPageRules::DayCell &cell)
{
    AccessibleControls::setSelected(this, cell.selected);
    // The grid is set again on every tick: a cell repaints only when it changed.
    if (cell == m_cell)
        return;
    // DayCell's defaulted comparison covers every field, dots and accessible name included, so any
    // visible difference passes.
    m_cell = cell;
    setText(QString::number(cell.number));
    setAccessibleName(cell.accessibleName);
    update();
}

// Fills the selected day in the accent and outlines today; the number's colour follows the same
// order, then in-month over out-of-month. Number line, 5 px gap and 4 px dots are centred as one
// block.
void DayCellButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Theme::Radius::tile, Theme::Radius::tile);
    if (m_cell.selected)
        painter.fillPath(shape, Theme::accent());
    else if (m_cell.today)
        painter.strokePath(shape, QPen(Theme::withAlpha(Theme::accent(), 0.5), 1));

    QColor number = m_cell.selected ? Theme::canvas()
        : m_cell.today              ? Theme::accent()
        : m_cell.inMonth            ? Theme::ink()
                                    : Theme::secondary();
    QFont font = Theme::font(
        Theme::TextSize::title2, m_cell.selected || m_cell.today ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(number);
    const QFontMetrics metrics(font);
    const int contentHeight = metrics.height() + 5 + 4;
    // Example: a font height of 24 gives a block of 33, so in the 56 px cell the number starts at
    // 11 and the dots at 40.
    const int top = (height() - contentHeight) / 2;
    painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignCenter, text());

    // The arrows walk the days: show where they are, in the number's colour on the filled chosen
    // day.
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), 14,
            FocusRing::colourOn(m_cell.selected ? Theme::accent() : Qt::transparent, number));

    const int dots = int(m_cell.dots.size());
    // Each dot is 4 px wide with 3 px between: three dots span 18 px, start at (width - 18) / 2
    // and step by 7.
    const qreal dotsWidth = dots * 4 + std::max(0, dots - 1) * 3;
    qreal x = (width() - dotsWidth) / 2;
    const qreal y = top + metrics.height() + 5;
    painter.setPen(Qt::NoPen);
    for (const quint32 color : m_cell.dots) {
        painter.setBrush(
            m_cell.selected ? Theme::withAlpha(Theme::canvas(), 0.7) : QColor::fromRgba(color));
        painter.drawEllipse(QRectF(x, y, 4, 4));
        x += 7;
    }
}

// Holds no selected day of its own: it asks `selectedDay` and `now`, reports choices through
// `onSelect`, and takes the shown month and events from the engine. The 42 cells fill rows 1 to 6
// under a row of weekday headings.
MonthGrid::MonthGrid(CalendarCompanion &engine, std::function<Instant()> now,
    std::function<Instant()> selectedDay, std::function<void(Instant)> onSelect, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_now(std::move(now))
    , m_selectedDay(std::move(selectedDay))
    , m_onSelect(std::move(onSelect))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::xlarge);

    auto *header = new QHBoxLayout;
    m_title = new QLabel;
    m_title->setTextFormat(Qt::PlainText);
    QFont title = Theme::title2();
    title.setWeight(QFont::Bold);
    m_title->setFont(title);
    m_previous = new QPushButton;
    m_previous->setIcon(Symbols::icon(QStringLiteral("chevron.left"), Theme::ink()));
    m_previous->setAccessibleName(QStringLiteral("Previous month"));
    Ui::setToolTip(m_previous, QStringLiteral("Previous month"));
    m_today = new QPushButton(QStringLiteral("Today"));
    m_next = new QPushButton;
    m_next->setIcon(Symbols::icon(QStringLiteral("chevron.right"), Theme::ink()));
    m_next->setAccessibleName(QStringLiteral("Next month"));
    Ui::setToolTip(m_next, QStringLiteral("Next month"));
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(m_previous);
    header->addWidget(m_today);
    header->addWidget(m_next);
    layout->addLayout(header);

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(Theme::Space::snug);
    m_grid->setVerticalSpacing(Theme::Space::snug);
    for (int column = 0; column < 7; ++column) {
        auto *heading = new QLabel;
        heading->setTextFormat(Qt::PlainText);
        heading->setAlignment(Qt::AlignCenter);
        heading->setFont(Theme::font(Theme::TextSize::title3, QFont::Medium));
        Theme::setForeground(heading, Theme::withAlpha(Theme::ink(), 0.75));
        heading->setContentsMargins(0, Theme::Space::tiny, 0, Theme::Space::tiny);
        heading->setMinimumWidth(10);
        m_grid->addWidget(heading, 0, column);
        m_grid->setColumnStretch(column, 1);
        m_headings.append(heading);
    }
    for (int i = 0; i < 42; ++i) {
        auto *cell = new DayCellButton;
        cell->installEventFilter(this);
        m_grid->addWidget(cell, 1 + i / 7, i % 7);
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            const CalendarPageRules::DayCell day = cell->cell();
            // Recording the clicked day makes the keyboard resume from it; a day outside the shown
            // month also brings its month into view.
            m_keyDay = day.day;
            m_onSelect(day.day);
            placeTabStop();
            if (!day.inMonth)
                m_engine.showMonth(day.day);
            refresh();
        });
        m_cells.append(cell);
    }
    layout->addLayout(m_grid);

    connect(m_previous, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { move(1); });
    connect(m_today, &QPushButton::clicked, this, [this] {
        // If the calendar cannot find today's start of day, the current instant itself is chosen.
        const Instant today = m_engine.calendar().startOfDay(m_now()).value_or(m_now());
        m_onSelect(today);
        m_engine.showMonth(today);
        refresh();
    });
    refresh();
}

// Handles key presses on day cells only. Any modifier besides the keypad's leaves the key
// unhandled for other shortcuts; Left and Right swap under a right-to-left layout.
bool MonthGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *cell = qobject_cast<DayCellButton *>(watched);
    if (!cell || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    using CalendarPageRules::GridMove;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    std::optional<GridMove> move;
    switch (key->key()) {
    case Qt::Key_Left:
        move = layoutDirection() == Qt::RightToLeft ? GridMove::nextDay : GridMove::previousDay;
        break;
    case Qt::Key_Right:
        move = layoutDirection() == Qt::RightToLeft ? GridMove::previousDay : GridMove::nextDay;
        break;
    case Qt::Key_Up:
        move = GridMove::previousWeek;
        break;
    case Qt::Key_Down:
        move = GridMove::nextWeek;
        break;
    case Qt::Key_PageUp:
        move = GridMove::previousMonth;
        break;
    case Qt::Key_PageDown:
        move = GridMove::nextMonth;
        break;
    case Qt::Key_Home:
        move = GridMove::weekStart;
        break;
    case Qt::Key_End:
        move = GridMove::weekEnd;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cell->click();
        return true;
    default:
        return false;
    }
    // movedDay works out the target day; the key is consumed whether or not the month changes.
    focusDay(CalendarPageRules::movedDay(cell->cell().day, *move, m_engine.calendar()));
    return true;
}

void MonthGrid::focusDay(Instant day)
{
    // The target is stored before refresh so that keyCell, and with it the tab stop and focus,
    // land on it.
    m_keyDay = day;
    // A day outside the month shown brings its month, without choosing it.
    const auto shown = std::find_if(m_cells.begin(), m_cells.end(), [&](DayCellButton *c) {
        return c->isVisibleTo(this) && c->cell().day == day && c->cell().inMonth;
    });
    if (shown == m_cells.end())
        m_engine.showMonth(day);
    refresh();
    placeTabStop();
    if (DayCellButton *cell = keyCell())
        cell->setFocus(Qt::OtherFocusReason);
}

// The day the arrows left, then the chosen day, then the first in-month cell: each looked up only
// among visible cells of the shown month, so a null result means no such cell.
DayCellButton *MonthGrid::keyCell() const
{
    // The day the arrows left, else the chosen day, else the 1st, in the month shown.
    const auto shownDay = [this](std::optional<Instant> day) -> DayCellButton * {
        for (DayCellButton *cell : m_cells) {
            if (cell->isVisibleTo(this) && cell->cell().inMonth
                && (!day || cell->cell().day == *day))
                return cell;
        }
        return nullptr;
    };
    DayCellButton *cell = m_keyDay ? shownDay(m_keyDay) : nullptr;
    if (!cell)
        cell = shownDay(m_selectedDay());
    return cell ? cell : shownDay(std::nullopt);
}

// Moving months also chooses the 1st of the new month.
void MonthGrid::move(int months)
{
    const Instant next
        = CalendarPageRules::movedMonth(m_engine.displayedMonth(), months, m_engine.calendar());
    m_onSelect(next);
    m_engine.showMonth(next);
    refresh();
}

// Returns early when nothing a cell shows has changed; today's start of day is part of the key, so
// the grid redraws once midnight passes.
void MonthGrid::refresh()
{
    const Calendar &calendar = m_engine.calendar();
    const QLocale locale;
    const Instant now = m_now();
    // Working out the 42 days is most of a redraw, done on every tick: only again when
    // something they show may have changed.
    Shown shown { m_engine.displayedMonth(), m_selectedDay(),
        calendar.startOfDay(now).value_or(now), m_engine.events(), calendar.timeZoneId(),
        calendar.firstWeekday(), locale.name() };
    if (m_shown && *m_shown == shown)
        return;
    m_shown = std::move(shown);
    m_title->setText(CalendarPageRules::monthTitle(m_engine.displayedMonth(), calendar, locale));
    const QStringList names = CalendarPageRules::weekdayHeadings(calendar, locale);
    for (int i = 0; i < 7; ++i)
        m_headings[i]->setText(names.value(i));
    const QList<CalendarPageRules::DayCell> days = CalendarPageRules::monthCells(
        m_engine.displayedMonth(), m_selectedDay(), now, m_engine.events(), calendar, locale);
    for (int i = 0; i < m_cells.size(); ++i) {
        DayCellButton *cell = m_cells[i];
        // Cells past the days monthCells returned are hidden, which also keeps them out of
        // keyCell's search.
        if (i < days.size()) {
            cell->setCell(days[i]);
            cell->show();
        } else {
            cell->hide();
        }
    }
    placeTabStop();
}

// Gives Tab focus to keyCell alone, so the grid is one Tab stop; if keyCell finds no cell, every
// cell stays click-only.
void MonthGrid::placeTabStop()
{
    DayCellButton *stop = keyCell();
    for (DayCellButton *cell : std::as_const(m_cells))
        cell->setFocusPolicy(cell == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "reminders/reminder_row_list.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <memory>
#include <set>

#include "reminders/reminder_rows.h"

ReminderRowList::ReminderRowList(RemindersDashboard &page, QWidget *header, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
    , m_header(header)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Tab onto the row beside the focus builds the one after it before the next Tab. The
    // row the focus left goes later: whoever moved the focus may still be in it, and the
    // other listeners of this signal are still to be told about it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now))) {
            place(Drop::none);
            QMetaObject::invokeMethod(
                this, [this] { place(); }, Qt::QueuedConnection);
        }
    });
    watchAncestors();
}

void ReminderRowList::setItems(
    const QList<Reminder> &all, QList<qsizetype> shown, Schedule schedule)
{
    const bool resized = shown.size() != m_shown.size();
    m_all = all;
    m_shown = std::move(shown);
    m_schedule = std::move(schedule);
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it.key() >= m_shown.size()) {
            delete it.value();
            it = m_built.erase(it);
            continue;
        }
        show(*it.value(), it.key());
        ++it;
    }
    const auto [plain, badged] = rowHeights();
    const int before = m_tops.last();
    m_tops.resize(m_shown.size() + 1);
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const int height = item(i).category ? badged : plain;
        m_tops[i + 1]
            = int(std::min<qint64>(qint64(m_tops[i]) + height + kSpacing, QWIDGETSIZE_MAX));
    }
    if (resized || m_tops.last() != before)
        updateGeometry();
    place();
}

void ReminderRowList::show(ReminderRow &row, qsizetype index) const
{
    const Reminder &reminder = item(index);
    row.setReminder(reminder, m_schedule ? m_schedule(reminder) : QString(), reminder.enabled);
}

std::pair<int, int> ReminderRowList::rowHeights() const
{
    if (m_rowHeights.first > 0)
        return m_rowHeights;
    Reminder sample;
    sample.title = QStringLiteral("Ag");
    for (const bool badge : { false, true }) {
        sample.category = badge ? std::optional(ReminderCategory::health) : std::nullopt;
        const auto row = std::make_unique<ReminderRow>(m_page, sample, nullptr);
        row->setReminder(sample, QStringLiteral("Ag"), true);
        (badge ? m_rowHeights.second : m_rowHeights.first) = row->sizeHint().height();
        m_rowHint = row->minimumSizeHint().expandedTo(m_rowHint);
    }
    return m_rowHeights;
}

QRect ReminderRowList::rowBox(qsizetype index) const
{
    // Past the largest height a widget may have, rows have no room left.
    return { 0, m_tops[index], width(), std::max(0, m_tops[index + 1] - m_tops[index] - kSpacing) };
}

QSize ReminderRowList::sizeHint() const
{
    rowHeights();
    return { m_rowHint.width(), m_shown.isEmpty() ? 0 : m_tops.last() - kSpacing };
}

QSize ReminderRowList::minimumSizeHint() const
{
    return sizeHint();
}

bool ReminderRowList::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize: {
        const bool handled = QWidget::event(event);
        place();
        return handled;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool ReminderRowList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        place();
        break;
    // A scroll area scrolls by moving the widget inside it.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ReminderRowList::watchAncestors()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_watched))
        if (widget)
            widget->removeEventFilter(this);
    m_watched.clear();
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
        if (widget->isWindow())
            break;
    }
}

QRect ReminderRowList::shownArea() const
{
    QRect area = rect();
    QPoint offset; // where the list stands in `widget`
    for (const QWidget *widget = this; !widget->isWindow() && widget->parentWidget();) {
        offset += widget->pos();
        widget = widget->parentWidget();
        area &= widget->rect().translated(-offset);
    }
    return area;
}

void ReminderRowList::place(Drop drop)
{
    // Nothing changes while hidden: a collapsed group keeps its rows for when it opens.
    if (!isVisible())
        return;
    const qsizetype count = m_shown.size();
    std::set<qsizetype> wanted;
    if (count > 0) {
        const QRect area = shownArea();
        if (!area.isEmpty()) {
            // The rows the area starts and ends in, and one more on each side.
            const auto rowAt = [this](int y) {
                return qsizetype(
                           std::upper_bound(m_tops.cbegin(), m_tops.cend(), y) - m_tops.cbegin())
                    - 1;
            };
            const qsizetype first = std::max<qsizetype>(0, rowAt(area.top()) - 1);
            const qsizetype last = std::min<qsizetype>(count - 1, rowAt(area.bottom()) + 1);
            for (qsizetype i = first; i <= last; ++i)
                wanted.insert(i);
        }
        wanted.insert(0);
        wanted.insert(count - 1);
        const QWidget *focus = QApplication::focusWidget();
        qsizetype focusRow = -1;
        for (auto it = m_built.cbegin(); focus && it != m_built.cend(); ++it)
            if (it.value()->isAncestorOf(focus))
                focusRow = it.key();
        for (qsizetype i = std::max<qsizetype>(0, focusRow - 1);
             focusRow >= 0 && i <= std::min(count - 1, focusRow + 1); ++i)
            wanted.insert(i);
        // The row the focus is leaving: a scroll on the way in must not take it away.
        if (m_focusRow >= 0 && m_focusRow < count)
            wanted.insert(m_focusRow);
        m_focusRow = focusRow;
    }

    bool changed = false;
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (drop == Drop::none || wanted.count(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = m_built.erase(it);
        changed = true;
    }
    for (const qsizetype i : wanted) {
        ReminderRow *&row = m_built[i];
        const QRect box = rowBox(i);
        if (row) {
            row->setGeometry(box);
            continue;
        }
        row = new ReminderRow(m_page, item(i), this);
        show(*row, i);
        row->setGeometry(box);
        row->show();
        changed = true;
    }
    if (changed)
        orderTabChain();
}

void ReminderRowList::orderTabChain()
{
    // New widgets join the end of the window's chain; the rows follow their header.
    QWidget *last = m_header;
    for (ReminderRow *row : std::as_const(m_built))
        for (QWidget *stop : row->tabStops()) {
            QWidget::setTabOrder(last, stop);
            last = stop;
        }
}

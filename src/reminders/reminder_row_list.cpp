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
    // Tab onto the row beside the focus builds the one after it before the next Tab.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)))
            place();
    });
    watchAncestors();
}

void ReminderRowList::setItems(
    const QList<Reminder> &items, const QStringList &schedules, const QList<bool> &enabled)
{
    const bool resized = items.size() != m_items.size();
    m_items = items;
    m_schedules = schedules;
    m_enabled = enabled;
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it.key() >= m_items.size()) {
            delete it.value();
            it = m_built.erase(it);
            continue;
        }
        it.value()->setReminder(m_items[it.key()], m_schedules[it.key()], m_enabled[it.key()]);
        ++it;
    }
    if (resized)
        updateGeometry();
    place();
}

int ReminderRowList::rowHeight() const
{
    if (m_rowHeight > 0)
        return m_rowHeight;
    // As tall as the tallest look a row has: with and without a category badge.
    Reminder sample;
    sample.title = QStringLiteral("Ag");
    for (const bool badge : { false, true }) {
        sample.category = badge ? std::optional(ReminderCategory::health) : std::nullopt;
        const auto row = std::make_unique<ReminderRow>(m_page, sample, nullptr);
        row->setReminder(sample, QStringLiteral("Ag"), true);
        m_rowHeight = std::max(m_rowHeight, row->sizeHint().height());
        m_rowHint = row->minimumSizeHint().expandedTo(m_rowHint);
    }
    return m_rowHeight;
}

QSize ReminderRowList::sizeHint() const
{
    const auto rows = int(std::min<qsizetype>(m_items.size(), QWIDGETSIZE_MAX / pitch()));
    return { m_rowHint.width(), rows > 0 ? rows * pitch() - kSpacing : 0 };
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

void ReminderRowList::place()
{
    // Nothing changes while hidden: a collapsed group keeps its rows for when it opens.
    if (!isVisible())
        return;
    const qsizetype count = m_items.size();
    std::set<qsizetype> wanted;
    if (count > 0) {
        const int step = pitch();
        const QRect area = shownArea();
        if (!area.isEmpty()) {
            const qsizetype first = std::max<qsizetype>(0, area.top() / step - 1);
            const qsizetype last = std::min<qsizetype>(count - 1, area.bottom() / step + 1);
            for (qsizetype i = first; i <= last; ++i)
                wanted.insert(i);
        }
        wanted.insert(0);
        wanted.insert(count - 1);
        const QWidget *focus = QApplication::focusWidget();
        for (auto it = m_built.cbegin(); focus && it != m_built.cend(); ++it)
            if (it.value()->isAncestorOf(focus))
                for (qsizetype i = std::max<qsizetype>(0, it.key() - 1);
                     i <= std::min(count - 1, it.key() + 1); ++i)
                    wanted.insert(i);
    }

    bool changed = false;
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (wanted.count(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = m_built.erase(it);
        changed = true;
    }
    const int height = rowHeight();
    for (const qsizetype i : wanted) {
        ReminderRow *&row = m_built[i];
        const QRect box(0, int(std::min<qsizetype>(i * pitch(), QWIDGETSIZE_MAX)), width(), height);
        if (row) {
            row->setGeometry(box);
            continue;
        }
        row = new ReminderRow(m_page, m_items[i], this);
        row->setReminder(m_items[i], m_schedules[i], m_enabled[i]);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/focus_scroller.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "ui/input/widget_event_filters.h"

namespace
{

// Room left beside the control, so its neighbours show what it belongs to.
constexpr int kRevealMargin = 24;

// A key that writes or erases text, as against one that moves the focus or is a shortcut.
bool takesTyping(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        return !key.text().isEmpty() && key.text().at(0).isPrint()
            && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }
}

} // namespace

FocusScroller::FocusScroller(QObject *parent)
    : QObject(parent)
{
    WidgetEventFilters::add(this);
}

void FocusScroller::reveal(QWidget *widget)
{
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(outer);
        if (area && area->widget() && area->widget()->isAncestorOf(widget))
            showIn(area, widget);
        if (outer->isWindow())
            return;
    }
}

void FocusScroller::revealWhenPlaced(QWidget *widget)
{
    // The layouts' requests are posted events, all handled before a zero timer fires.
    QTimer::singleShot(0, widget, [widget] { reveal(widget); });
}

void FocusScroller::showIn(QScrollArea *area, QWidget *widget)
{
    // The whole control where it fits: a text field's own rule shows only its cursor line,
    // which leaves most of a journal editor below the page's edge.
    const QWidget *content = area->widget();
    const QSize view = area->viewport()->size();
    const QRect target(widget->mapTo(content, QPoint()), widget->size());
    if (target.width() <= view.width() && target.height() <= view.height()) {
        const int across = std::min(kRevealMargin, (view.width() - target.width()) / 2);
        const int down = std::min(kRevealMargin, (view.height() - target.height()) / 2);
        const QRect wanted = target.adjusted(-across, -down, across, down);
        const QRect visible(-content->pos(), view);
        QScrollBar *horizontal = area->horizontalScrollBar();
        if (wanted.left() < visible.left())
            horizontal->setValue(wanted.left());
        else if (wanted.right() > visible.right())
            horizontal->setValue(wanted.right() - view.width() + 1);
        QScrollBar *vertical = area->verticalScrollBar();
        if (wanted.top() < visible.top())
            vertical->setValue(wanted.top());
        else if (wanted.bottom() > visible.bottom())
            vertical->setValue(wanted.bottom() - view.height() + 1);
    }
    // Larger than the area: its text cursor, or its start.
    area->ensureWidgetVisible(widget, kRevealMargin, kRevealMargin);
}

bool FocusScroller::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    // The focused control that takes typing, or grows as it is typed in (a message field
    // of a few lines), shows too, however the user scrolled or clicked it into focus.
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        if (takesTyping(*static_cast<QKeyEvent *>(event)))
            reveal(static_cast<QWidget *>(watched));
        return false;
    }
    // Grown taller at the same width: a field growing with its text, not a window resized.
    if (event->type() == QEvent::Resize && watched == QApplication::focusWidget()) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->oldSize().isValid() && resize->size().width() == resize->oldSize().width()
            && resize->size().height() > resize->oldSize().height())
            revealWhenPlaced(static_cast<QWidget *>(watched));
        return false;
    }
    if (event->type() != QEvent::FocusIn)
        return false;
    switch (static_cast<QFocusEvent *>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        reveal(static_cast<QWidget *>(watched));
        return false;
    }
}

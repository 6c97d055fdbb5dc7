/*
 * Filters focus events for the whole application. When a widget gains focus by keyboard or other
 * non-pointer means, every scroll area around it scrolls it into view with kMargin to spare on
 * each side. Focus that comes from a click, window activation, a popup or the menu bar is left
 * alone, so the view does not jump under the mouse.
 */
#include "ui/focus_scroller.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QScrollArea>
#include <QWidget>

namespace
{

// Room left beside the control, so its neighbours show what it belongs to.
constexpr int kMargin = 24;

} // namespace

FocusScroller::FocusScroller(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void FocusScroller::reveal(QWidget *widget)
{
    // Walks outward until the top-level window, so nested scroll areas each scroll in turn,
    // innermost first.
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(outer);
        if (area && area->widget() && area->widget()->isAncestorOf(widget))
            area->ensureWidgetVisible(widget, kMargin, kMargin);
        if (outer->isWindow())
            return;
    }
}

bool FocusScroller::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    switch (static_cast<QFocusEvent *>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        reveal(static_cast<QWidget *>(watched));
        // Never consumes the event; the widget still receives its FocusIn.
        return false;
    }
}

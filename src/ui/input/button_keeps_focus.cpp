// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/button_keeps_focus.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFocusEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include "ui/input/widget_event_filters.h"

ButtonKeepsFocus::ButtonKeepsFocus(QObject *parent)
    : QObject(parent)
{
    WidgetEventFilters::add(this);
}

bool ButtonKeepsFocus::eventFilter(QObject *watched, QEvent *event)
{
    // Qt disables a widget first, then moves the focus on as Tab does; the focus leaving a
    // disabled button so is the sign. A button whose window or group went disabled loses
    // the focus otherwise, and is left to Qt.
    if (event->type() != QEvent::FocusOut || m_handing)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || button->isEnabled()
        || static_cast<QFocusEvent *>(event)->reason() != Qt::TabFocusReason)
        return false;
    QWidget *holder = button->parentWidget();
    if (!holder || !holder->isEnabled() || !holder->isVisible())
        return false;
    // Taken now, before the control Qt chose gets its FocusIn: it never sees the focus.
    const QScopedValueRollback handing(m_handing, true);
    holder->setFocus(Qt::OtherFocusReason);
    // Qt still tells the accessibility tools about the control it chose once this returns:
    // the holder speaks last, so a screen reader says where the keyboard is.
    QTimer::singleShot(0, holder, [holder = QPointer<QWidget>(holder)] {
        if (holder && holder->hasFocus() && QAccessible::isActive()) {
            QAccessibleEvent focused(holder.data(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
    });
    return false;
}

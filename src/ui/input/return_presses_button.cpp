// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/return_presses_button.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

#include "ui/input/widget_event_filters.h"

ReturnPressesButton::ReturnPressesButton(QObject *parent)
    : QObject(parent)
{
    WidgetEventFilters::add(this);
}

bool ReturnPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return false;
    if (type == QEvent::KeyPress) {
        // Only the focused button: a key passed up from a child stays with its parents.
        if (!button->hasFocus())
            return false;
        m_pressed = button;
    } else if (button != m_pressed) {
        return false;
    } else if (!key->isAutoRepeat()) {
        m_pressed = nullptr;
    }
    // As Space: the button shows pressed while the key is down, menus open on the press,
    // and the click comes with the release.
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    QCoreApplication::sendEvent(button, &space);
    return true;
}

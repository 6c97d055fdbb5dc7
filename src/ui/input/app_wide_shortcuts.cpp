// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/app_wide_shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

#include "ui/input/widget_event_filters.h"

AppWideShortcuts::AppWideShortcuts(const QList<QAction *> &actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
{
    for (QAction *action : actions)
        connect(action, &QObject::destroyed, this, [this, action] { m_actions.removeAll(action); });
    WidgetEventFilters::add(this);
}

bool AppWideShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    // A key press reaches a widget only when no shortcut of its window took it first, so
    // an action answered there is never answered twice.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return false;
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (QAction *action : m_actions) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

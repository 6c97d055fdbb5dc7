// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "support/find_named.h"
#include "ui/widgets/card.h"
#include "ui/widgets/menu_button.h"

// One of Today's cards, by the name a screen reader reads: its title.
inline Card *todayCard(const QWidget *today, const QString &title)
{
    return findNamed<Card>(today, title);
}

// The pause menu, by what it reads: what it does now.
inline MenuButton *pauseMenu(const QWidget *view)
{
    if (auto *pause = findNamed<MenuButton>(view, QStringLiteral("Pause reminders")))
        return pause;
    return findNamed<MenuButton>(view, QStringLiteral("Resume reminders"));
}

// Opens the pause menu as assistive technology does and reads its entries; presses the
// one named `choose`, if given, else closes the menu.
inline QStringList pauseMenuEntries(QWidget *view, const QString &choose = {})
{
    MenuButton *pause = pauseMenu(view);
    if (!pause)
        return {};
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(pause);
    button->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QStringList names;
    QAccessibleInterface *entry = nullptr;
    QAccessibleInterface *menu = button->child(0);
    for (int i = 0; menu && i < menu->childCount(); ++i) {
        QAccessibleInterface *item = menu->child(i);
        if (item->role() == QAccessible::Separator)
            continue;
        names << item->text(QAccessible::Name);
        if (!choose.isEmpty() && names.last() == choose)
            entry = item;
    }
    if (entry)
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else
        pause->menu()->hide();
    QApplication::processEvents();
    return names;
}

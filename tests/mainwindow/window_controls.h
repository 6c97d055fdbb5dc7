#pragma once

#include <QString>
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

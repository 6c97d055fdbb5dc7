// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A page of the main window. The shell calls `refresh` on every change the store
// publishes while the page is on screen, and tells it when it is shown and hidden
// (the window closed or another page chosen): a hidden page does no per-second work.
// A page's factory may return any widget; only pages derived from this are told.
class PageView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Redraw in place from the store. Called on every tick too: set only what changed,
    // so that a second with nothing new asks for no layout and no repaint.
    virtual void refresh() { }
    // On screen again: the shell refreshes the page right after.
    virtual void shown() { }
    // Off screen: stop timers and animations until `shown`.
    virtual void hidden() { }
};

// A page not built yet: its symbol, its title and a line saying it is coming.
class ComingSoonPage : public PageView
{
    Q_OBJECT
public:
    ComingSoonPage(const QString &title, const QString &detail, const QString &icon,
        QWidget *parent = nullptr);
    static QString detailText();
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

// Scrolls every scroll area around the widget that takes the keyboard focus so that it
// shows: Tab from the sidebar into a page scrolled down, or a shortcut into a sheet's
// lower fields, never leaves the focus on a control out of sight. A click or the window
// coming back to the front moves nothing: the user sees what they clicked, and where they
// scrolled to stays; but the focused control that takes typing, or grows as it is typed
// in, is shown then, so no text goes into a field out of sight. Installed on the
// application, so every page and sheet follows it.
class FocusScroller : public QObject
{
    Q_OBJECT
public:
    // Watches every widget of the application until destroyed.
    explicit FocusScroller(QObject *parent = nullptr);

    // Scrolls the scroll areas around `widget`, innermost first, to show it.
    static void reveal(QWidget *widget);
    // As `reveal`, once the layouts have placed `widget` (one just shown has no place yet).
    static void revealWhenPlaced(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Scrolls `area` to show `widget` whole with a margin where it fits, else its text
    // cursor or its start.
    static void showIn(QScrollArea *area, QWidget *widget);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// Combo boxes, sliders and spin boxes take the wheel only while they hold the keyboard
// focus: a wheel turned over one on its way down a page scrolls the page, and never
// changes (and saves) a setting the user only passed over. Installed on the application,
// so every page and sheet follows it; a scroll bar still takes the wheel.
class WheelGuard : public QObject
{
    Q_OBJECT
public:
    // Watches every widget of the application until destroyed.
    explicit WheelGuard(QObject *parent = nullptr);

    // A combo box, slider or spin box, or the part of one `widget` is (a spin box's
    // editor); null for anything else.
    static QWidget *valueControl(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

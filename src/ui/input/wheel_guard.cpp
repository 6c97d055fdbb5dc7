// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/input/widget_event_filters.h"

namespace
{

// Scroll bars are sliders too, so they are excluded to keep them turning under the wheel.
bool isValueControl(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || (qobject_cast<const QAbstractSlider *>(widget)
            && !qobject_cast<const QScrollBar *>(widget));
}

// True when the focus is on the control or on any part of it, such as a spin box's line edit.
bool holdsFocus(const QWidget *control)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// Hands the wheel to the innermost scroll area around `control` that moves with it,
// as if the control were not there.
void scrollAround(const QWidget *control, const QWheelEvent &wheel)
{
    // Walks up to the window, offering the wheel to each scroll area in turn. An area that leaves
    // the event unaccepted passes it on to the next one out.
    for (QWidget *outer = control->parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(outer)) {
            QWidget *viewport = area->viewport();
            // A fresh event, because the original's local position is relative to the control; the
            // global position is mapped into this viewport.
            QWheelEvent passed(viewport->mapFromGlobal(wheel.globalPosition()),
                wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(),
                wheel.pointingDevice());
            // The viewport is where the area's own wheel handling takes the event and moves its
            // bars.
            QCoreApplication::sendEvent(viewport, &passed);
            if (passed.isAccepted())
                return;
        }
        if (outer->isWindow())
            return;
    }
}

} // namespace

WheelGuard::WheelGuard(QObject *parent)
    : QObject(parent)
{
    WidgetEventFilters::add(this);
}

// Climbs from `widget` through its parents and stops at its window, so a wheel over a spin box's
// editor finds the spin box.
QWidget *WheelGuard::valueControl(QWidget *widget)
{
    for (QWidget *each = widget; each; each = each->parentWidget()) {
        if (isValueControl(each))
            return each;
        if (each->isWindow())
            break;
    }
    return nullptr;
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Polish comes before the widget is first shown, so every value control is changed before a
    // wheel can reach it.
    if (event->type() == QEvent::Polish) {
        // A wheel would otherwise hand the control the focus on its way in, and with it
        // the right to change.
        if (isValueControl(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    const QWidget *control = valueControl(widget);
    // A control with the focus keeps the wheel as Qt gives it.
    if (!control || holdsFocus(control))
        return false;
    scrollAround(control, *static_cast<QWheelEvent *>(event));
    // Consumed here, so an unfocused control never sees the wheel, even when no area around it
    // scrolls.
    return true;
}

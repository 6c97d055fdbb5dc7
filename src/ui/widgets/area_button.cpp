// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/area_button.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QPainter>

#include "ui/theme/focus_ring.h"

AreaButton::AreaButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Strong focus lets both Tab and a click focus the button, which `paintEvent` shows with the
    // focus ring.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void AreaButton::setContentLayout(QBoxLayout *layout)
{
    setLayout(layout);
}

void AreaButton::adopt(QWidget *child)
{
    // A mouse-transparent child lets presses fall through to the button underneath, so the whole
    // area clicks.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AreaButton::childEvent(QChildEvent *event)
{
    // Every child is part of the label: clicks must reach the button itself.
    if (event->added() && event->child()->isWidgetType())
        adopt(static_cast<QWidget *>(event->child()));
    QAbstractButton::childEvent(event);
}

QSize AreaButton::sizeHint() const
{
    // The size comes wholly from the content layout; without one the button has no size of its
    // own.
    return layout() ? layout()->sizeHint() : QSize(0, 0);
}

QSize AreaButton::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

void AreaButton::setFill(const QColor &fill, qreal radius)
{
    m_fill = fill;
    m_radius = radius;
    // The new fill shows only after this repaint.
    update();
}

void AreaButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default transparent fill skips the background; a held press darkens the fill by a tenth
    // (`darker(110)`).
    if (m_fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? m_fill.darker(110) : m_fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    // Without a fill of its own the ring still rounds its corners.
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), m_fill.alpha() > 0 ? m_radius : 8);
}

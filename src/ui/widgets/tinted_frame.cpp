// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/tinted_frame.h"

#include <QPainter>

TintedFrame::TintedFrame(const QColor &fill, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_radius(radius)
{
}

void TintedFrame::setStroke(const QColor &stroke, qreal width)
{
    // An unchanged stroke returns early and requests no repaint.
    if (stroke == m_stroke && width == m_strokeWidth)
        return;
    m_stroke = stroke;
    m_strokeWidth = width;
    update();
}

void TintedFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on the path, so the box is inset by half the stroke width to keep the whole
    // line inside the widget: a width of 2 insets 1 on each side.
    const qreal inset = m_stroke.alpha() > 0 ? m_strokeWidth / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // A negative radius takes half the inset box's height, which gives a capsule.
    const qreal r = m_radius < 0 ? box.height() / 2 : m_radius;
    painter.setPen(m_stroke.alpha() > 0 ? QPen(m_stroke, m_strokeWidth) : Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(box, r, r);
}

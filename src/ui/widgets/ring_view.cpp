// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ring_view.h"

#include <QConicalGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Rings
{

double fraction(double value, double goal)
{
    if (!(goal >= 1) || !std::isfinite(value))
        return 0;
    return std::min(value / goal, 1.0);
}

void draw(QPainter &painter, QPointF centre, const Ring &ring, const QColor &sweepFrom)
{
    const qreal d = ring.diameter;
    const QRectF box(centre.x() - d / 2, centre.y() - d / 2, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ring.track, ring.lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(box);
    const double f = std::isfinite(ring.fraction) ? std::clamp(ring.fraction, 0.0, 1.0) : 0.0;
    if (f > 0) {
        QBrush stroke(ring.color);
        if (sweepFrom.isValid()) {
            // Qt's conical gradient runs counter-clockwise from its angle, so the sweep's
            // stops are reversed: its start just past 1, its end just past 0.
            QConicalGradient sweep(centre, 90);
            sweep.setColorAt(0, sweepFrom);
            sweep.setColorAt(0.0001, ring.color);
            sweep.setColorAt(1, sweepFrom);
            stroke = QBrush(sweep);
        }
        painter.setPen(QPen(stroke, ring.lineWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt angles: 1/16 degree, counter-clockwise from 3 o'clock.
        painter.drawArc(box, 90 * 16, -int(std::lround(f * 360 * 16)));
    }
    painter.restore();
}

} // namespace Rings

RingView::RingView(int side, QWidget *parent)
    : QWidget(parent)
    , m_center(new QVBoxLayout(this))
{
    setFixedSize(side, side);
    m_center->setContentsMargins(0, 0, 0, 0);
    m_center->setAlignment(Qt::AlignCenter);
}

void RingView::setRings(const QList<Rings::Ring> &rings)
{
    // The same rings on a refresh would repaint (and fill the arcs again) for nothing.
    if (rings == m_rings)
        return;
    m_rings = rings;
    update();
}

void RingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPointF centre(width() / 2.0, height() / 2.0);
    for (const auto &ring : m_rings)
        Rings::draw(painter, centre, ring);
}

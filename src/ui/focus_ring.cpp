/*
 * Draws the keyboard focus ring and leaves the painter's state as it found it.
 */
#include "ui/focus_ring.h"

#include <QPainter>

#include "ui/theme.h"

namespace FocusRing
{

void paint(QPainter &painter, const QRectF &bounds, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::withAlpha(Theme::accent(), 0.55), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset 1.5 px so the 2 px pen lies wholly inside bounds and is not clipped.
    painter.drawRoundedRect(bounds.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    painter.restore();
}

} // namespace FocusRing

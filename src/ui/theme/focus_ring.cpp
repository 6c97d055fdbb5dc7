#include "ui/theme/focus_ring.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/theme/theme.h"

namespace
{

// WCAG 2.1 relative luminance.
double luminance(const QColor &c)
{
    const auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Opaque: at half strength the accent falls below 3:1 against the light surfaces.
QColor accentRing()
{
    return Theme::accent();
}

} // namespace

namespace FocusRing
{

void paint(QPainter &painter, const QRectF &bounds, qreal radius)
{
    paint(painter, bounds, radius, accentRing());
}

void paint(QPainter &painter, const QRectF &bounds, qreal radius, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    painter.restore();
}

QColor colourOn(const QColor &fill, const QColor &foreground)
{
    if (fill.alpha() >= 128 && contrast(fill, Theme::accent()) < 2.0)
        return foreground;
    return accentRing();
}

} // namespace FocusRing

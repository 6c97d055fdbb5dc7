// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/companion_shapes.h"

#include <algorithm>

namespace NotchShape
{

QPainterPath path(const QRectF &rect)
{
    // The outline runs from the origin to the rect's right and bottom edges: square top corners,
    // with both bottom corners rounded by quadratic curves of kCornerRadius.
    const double maxX = rect.right();
    const double maxY = rect.bottom();
    const double r = kCornerRadius;
    QPainterPath outline;
    outline.moveTo(0, 0);
    outline.lineTo(maxX, 0);
    outline.lineTo(maxX, maxY - r);
    outline.quadTo(maxX, maxY, maxX - r, maxY);
    outline.lineTo(r, maxY);
    outline.quadTo(0, maxY, 0, maxY - r);
    outline.closeSubpath();
    return outline;
}

} // namespace NotchShape

namespace SpeechBubbleShape
{

Tail tail(const QRectF &rect)
{
    const double h = rect.height();
    // The radius is a third of the height, at most 24. The tip sits 42 % of the way down, clamped
    // so that the tail's half width clears both corner radii.
    const double r = std::min(h / 3, 24.0);
    double t = std::min(rect.top() + 0.42 * h, rect.bottom() - r - kTailHalfWidth);
    t = std::max(t, rect.top() + r + kTailHalfWidth);
    return { r, t };
}

QPainterPath path(const QRectF &rect)
{
    const double minX = rect.left();
    const double minY = rect.top();
    const double maxX = rect.right();
    const double maxY = rect.bottom();
    // The body starts kTailLength to the right of the rect's left edge; that strip holds only the
    // tail.
    const double left = minX + kTailLength;
    const auto [r, t] = tail(rect);

    QPainterPath outline;
    outline.moveTo(left + r, minY);
    outline.lineTo(maxX - r, minY);
    outline.quadTo(maxX, minY, maxX, minY + r);
    outline.lineTo(maxX, maxY - r);
    outline.quadTo(maxX, maxY, maxX - r, maxY);
    outline.lineTo(left + r, maxY);
    outline.quadTo(left, maxY, left, maxY - r);
    // Two cubic curves leave the body's left side 15 below `t`, meet at a tip on the rect's left
    // edge at height `t`, and return 15 above it.
    outline.lineTo(left, t + 15);
    outline.cubicTo(left, t + 6, minX + 5, t + 3, minX, t);
    outline.cubicTo(minX + 5, t - 3, left, t - 6, left, t - 15);
    outline.lineTo(left, minY + r);
    outline.quadTo(left, minY, left + r, minY);
    outline.closeSubpath();
    return outline;
}

} // namespace SpeechBubbleShape

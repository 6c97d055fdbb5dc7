// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <cmath>

// Contrast as a user sees it (WCAG 2.1): measured on the pixels a window really paints, at
// whatever scale it is drawn, so that antialiasing counts.
namespace DrawnContrast
{

inline double luminance(const QColor &c)
{
    const auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double between(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// What the window of `widget` paints, once every scroll area above it shows it.
inline QImage windowShowing(QWidget *widget)
{
    QApplication::processEvents(); // laid out, so that the scroll areas know their range
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            scroll->ensureWidgetVisible(widget);
    QApplication::processEvents();
    return widget->window()->grab().toImage();
}

// The strongest contrast between a pixel of `area` of `widget` (its coordinates; the whole
// widget when empty), as its window paints it, and the colour most of the area is painted
// in: the ground that text or a symbol stands on.
inline double strongestOnGround(QWidget *widget, QRect area = {})
{
    const QImage image = windowShowing(widget);
    QWidget *window = widget->window();
    const qreal ratio = image.devicePixelRatio();
    const QRect local
        = (area.isEmpty() ? widget->rect() : area).translated(widget->mapTo(window, QPoint()));
    const QRect pixels
        = QRectF(QPointF(local.topLeft()) * ratio, QSizeF(local.size()) * ratio).toRect()
        & image.rect();
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, between(QColor(it.key()), QColor(ground)));
    return best;
}

} // namespace DrawnContrast

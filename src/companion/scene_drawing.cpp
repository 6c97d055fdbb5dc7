// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/scene_drawing.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/theme/scaled_pixmap.h"
#include "ui/theme/symbols.h"

namespace SceneDrawing
{

QRectF artworkRect(QSizeF view, double aspect)
{
    // The negated test also rejects NaN; a bad aspect gives an empty rect.
    if (!(aspect > 0))
        return {};
    // Whichever side binds first wins: a 300 x 200 view at aspect 0.75 would allow 292 / 0.75 =
    // 389 tall but only has 188, so the frame is 141 x 188 at (79.5, 6).
    const double height
        = std::min(std::max(view.width() - 8, 0.0) / aspect, std::max(view.height() - 12, 0.0));
    const double width = aspect * height;
    return QRectF((view.width() - width) * 0.5, (view.height() - height) * 0.5, width, height);
}

QRectF scaledAboutBottomCentre(const QRectF &rect, double scale)
{
    const double width = rect.width() * scale;
    const double height = rect.height() * scale;
    // The bottom edge stays fixed: (0, 0, 100, 200) at scale 0.5 becomes (25, 100, 50, 100).
    return QRectF(rect.center().x() - width / 2, rect.bottom() - height, width, height);
}

QRectF frameRect(QSizeF view, const QImage &frame, double scale)
{
    // The zero-height check guards the aspect division below.
    if (frame.isNull() || frame.height() == 0)
        return {};
    return scaledAboutBottomCentre(
        artworkRect(view, double(frame.width()) / frame.height()), scale);
}

void paintFrame(
    QPainter &painter, QSizeF view, const QImage &frame, double scale, const QColor &ground)
{
    const QRectF target = frameRect(view, frame, scale);
    if (target.isEmpty())
        return;
    if (ground.isValid())
        ScaledPixmap::drawOver(painter, target, frame, ground);
    else
        ScaledPixmap::draw(painter, target, frame);
}

void paintSpark(QPainter &painter, QSizeF view)
{
    const double width = 0.12 * view.width();
    const double height = 0.12 * view.height();
    const double side = std::min(width, height);
    if (side < 1)
        return;
    const QPixmap spark = Symbols::pixmap(QStringLiteral("sparkle"), int(std::ceil(side)),
        QColor(255, 204, 0), painter.device()->devicePixelRatioF());
    painter.save();
    // Centred on a point 95% across and halfway down, turned 15 degrees about its own centre;
    // skipped when under a pixel.
    painter.translate(0.95 * view.width(), 0.5 * view.height());
    painter.rotate(15);
    painter.drawPixmap(QRectF(-side / 2, -side / 2, side, side), spark, spark.rect());
    painter.restore();
}

QList<SoapBubble> soapBubbles(QSizeF view, double elapsed, bool animated, double artworkAspect)
{
    QList<SoapBubble> bubbles;
    const QRectF art = artworkRect(view, artworkAspect);
    for (int i = 0; i < 5; ++i) {
        double p = 0;
        // Each bubble cycles over 2.8 seconds, offset by a fifth of the cycle; at elapsed 1.0
        // bubble 2 is at (1.0 + 1.12) / 2.8 ≈ 0.76. Still, they sit at 1/7 to 5/7.
        if (animated)
            p = std::fmod(std::max(elapsed, 0.0) + i * 0.56, 2.8) / 2.8;
        else
            p = (i + 1) / 7.0;
        // Odd bubbles drift right by a quarter of the artwork width over their life, even ones
        // left by 0.22.
        const double drift = i % 2 == 1 ? 0.25 : -0.22;
        SoapBubble bubble;
        bubble.progress = p;
        // Diameters cycle through 7.5%, 9.1% and 10.7% of the artwork width; an empty artwork
        // gives zero, and such bubbles are skipped when painted.
        bubble.diameter = art.width() * (0.075 + 0.016 * (i % 3));
        // Fades in over the first 10% and out over the last 20%: p = 0.05 and p = 0.9 both give
        // 0.5.
        bubble.opacity = std::min(10 * p, 1.0) * std::min(5 * (1 - p), 1.0);
        // Rises from 43% to 6% of the artwork height, with a small sideways wobble.
        bubble.centre = QPointF(art.left()
                + art.width() * (0.64 + drift * p + 0.025 * std::sin(2 * std::numbers::pi * p + i)),
            art.top() + art.height() * (0.43 - 0.37 * p));
        bubbles.append(bubble);
    }
    return bubbles;
}

void paintSoapBubbles(QPainter &painter, const QList<SoapBubble> &bubbles, double artworkWidth)
{
    const QColor cyan(50, 173, 230), pink(255, 45, 85), mint(0, 199, 190), yellow(255, 204, 0);
    auto at = [](QColor c, double opacity) {
        c.setAlphaF(float(opacity));
        return c;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const SoapBubble &bubble : bubbles) {
        const double d = bubble.diameter;
        if (d <= 0 || bubble.opacity <= 0)
            continue;
        painter.setOpacity(bubble.opacity);
        const QRectF square(bubble.centre.x() - d / 2, bubble.centre.y() - d / 2, d, d);

        QLinearGradient body(square.topLeft(), square.bottomRight());
        body.setColorAt(0, at(cyan, 0.2));
        body.setColorAt(0.5, at(pink, 0.12));
        body.setColorAt(1, at(mint, 0.18));
        painter.setPen(Qt::NoPen);
        painter.setBrush(body);
        painter.drawEllipse(square);

        QConicalGradient rim(square.center(), 0);
        rim.setColorAt(0, at(Qt::white, 0.9));
        rim.setColorAt(0.25, at(cyan, 0.8));
        rim.setColorAt(0.5, at(pink, 0.8));
        rim.setColorAt(0.75, at(yellow, 0.6));
        rim.setColorAt(1, at(Qt::white, 0.9));
        // The rim is 0.6% of the artwork width, never under one pixel.
        QPen pen(QBrush(rim), std::max(artworkWidth * 0.006, 1.0));
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square);

        // The highlight: a small capsule in the top-left corner, tilted 35 degrees.
        const double inset = d * 0.2;
        const double w = d * 0.3;
        const double h = std::max(d * 0.08, 1.5);
        painter.save();
        // Moved to the capsule's centre first so the rotation turns it in place.
        painter.translate(square.left() + inset + w / 2, square.top() + inset + h / 2);
        painter.rotate(-35);
        painter.setPen(Qt::NoPen);
        painter.setBrush(at(Qt::white, 0.85));
        painter.drawRoundedRect(QRectF(-w / 2, -h / 2, w, h), h / 2, h / 2);
        painter.restore();
    }
    painter.restore();
}

} // namespace SceneDrawing

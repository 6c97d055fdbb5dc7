// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/theme/scaled_pixmap.h"

namespace
{

// A child that draws a solid image into its own rectangle through the cache.
class ArtView : public QWidget
{
public:
    using QWidget::QWidget;
    QImage art;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        ScaledPixmap::draw(painter, QRectF(rect()), art);
    }
};

// Widgets are painted with offsets of their own (a child within its window, a grab):
// the cached copy must land where the widget is, at every pixel ratio.
TEST(ScaledPixmapTest, DrawsWhereTheWidgetIsInsideItsWindow)
{
    for (const qreal ratio : { 1.0, 2.0 }) {
        SCOPED_TRACE(ratio);
        QWidget window;
        window.resize(300, 200);
        window.setStyleSheet(QStringLiteral("background: white"));
        auto *view = new ArtView(&window);
        view->art = QImage(400, 400, QImage::Format_ARGB32);
        view->art.fill(Qt::red);
        view->setGeometry(120, 70, 100, 80);

        QPixmap shot(window.size() * ratio);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::white);
        window.render(&shot);
        const QImage image = shot.toImage();
        EXPECT_EQ(image.pixelColor(QPoint(170, 110) * ratio), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(QPoint(60, 40) * ratio), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(QPoint(250, 180) * ratio), QColor(Qt::white));

        // The same again from the cache.
        const int scalings = ScaledPixmap::scalings();
        QPixmap again(window.size() * ratio);
        again.setDevicePixelRatio(ratio);
        again.fill(Qt::white);
        window.render(&again);
        EXPECT_EQ(again.toImage().pixelColor(QPoint(170, 110) * ratio), QColor(Qt::red));
        EXPECT_EQ(ScaledPixmap::scalings(), scalings);
    }
}

// A translucent picture drawn over an opaque ground is copied from one composed,
// opaque copy: it must look as the ground filled and the picture blended over it, at a
// fractional place inside a painter that moves, and under a scaling painter too.
TEST(ScaledPixmapTest, DrawnOverAGroundAsIfBlendedOverIt)
{
    QImage art(120, 90, QImage::Format_ARGB32);
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x)
            art.setPixelColor(x, y, QColor(2 * x, 200 - 2 * y, 90, (x * 7 + y * 3) % 256));
    }
    const QColor ground(240, 226, 190);
    const QRectF target(10.4, 7.6, 50.2, 40.3);
    for (const qreal scale : { 1.0, 2.0 }) {
        SCOPED_TRACE(scale);
        const auto paint = [&](bool over) {
            QImage canvas(QSize(100, 80) * scale, QImage::Format_RGB32);
            canvas.fill(Qt::black);
            QPainter painter(&canvas);
            painter.scale(scale, scale);
            painter.translate(13, 5);
            if (over) {
                QRegion rest(QRect(-13, -5, 100, 80));
                if (const auto covered = ScaledPixmap::opaqueRect(painter, target))
                    rest -= *covered;
                for (const QRect &rect : rest)
                    painter.fillRect(rect, ground);
                ScaledPixmap::drawOver(painter, target, art, ground);
            } else {
                painter.fillRect(QRect(-13, -5, 100, 80), ground);
                ScaledPixmap::draw(painter, target, art);
            }
            return canvas;
        };
        const QImage blended = paint(false);
        const QImage copied = paint(true);
        for (int y = 0; y < blended.height(); ++y) {
            for (int x = 0; x < blended.width(); ++x) {
                const QColor a = blended.pixelColor(x, y);
                const QColor b = copied.pixelColor(x, y);
                ASSERT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                        + std::abs(a.blue() - b.blue()),
                    3)
                    << x << "," << y;
            }
        }
    }
}

} // namespace

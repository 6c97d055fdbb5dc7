#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/scaled_pixmap.h"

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

} // namespace

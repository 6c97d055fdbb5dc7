#include "ui/scaled_pixmap.h"

#include <QCache>
#include <QPainter>

#include <cmath>

namespace ScaledPixmap
{

namespace
{

// Enough for every frame of one companion scene at panel size and the pages' artwork;
// the least recently drawn go first beyond it.
constexpr qsizetype kCacheKiB = 48 * 1024;

QCache<QString, QPixmap> &cache()
{
    static QCache<QString, QPixmap> pixmaps(kCacheKiB);
    return pixmaps;
}

int g_scalings = 0;

} // namespace

QPixmap scaled(const QImage &image, QSize deviceSize)
{
    if (image.isNull() || deviceSize.isEmpty())
        return {};
    const QString key = QString::number(image.cacheKey()) + QLatin1Char(':')
        + QString::number(deviceSize.width()) + QLatin1Char('x')
        + QString::number(deviceSize.height());
    if (const QPixmap *found = cache().object(key))
        return *found;
    ++g_scalings;
    auto *pixmap = new QPixmap(QPixmap::fromImage(
        image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    const QPixmap result = *pixmap;
    const qsizetype cost
        = std::max<qsizetype>(1, qsizetype(deviceSize.width()) * deviceSize.height() * 4 / 1024);
    cache().insert(key, pixmap, cost);
    return result;
}

void draw(QPainter &painter, const QRectF &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        painter.restore();
        return;
    }
    // Whole device pixels, so the copy is drawn one to one, without a second scaling.
    const QRectF mapped = device.mapRect(target);
    const QPoint corner(qRound(mapped.left()), qRound(mapped.top()));
    const QSize size(qRound(mapped.right()) - corner.x(), qRound(mapped.bottom()) - corner.y());
    QPixmap pixmap = scaled(image, size);
    if (pixmap.isNull())
        return;
    painter.save();
    painter.resetTransform();
    // Without the world transform the painter still maps by the device's pixel ratio.
    const qreal ratio = painter.deviceTransform().m11();
    pixmap.setDevicePixelRatio(ratio > 0 ? ratio : 1.0);
    painter.drawPixmap(
        QPointF(corner.x() / pixmap.devicePixelRatio(), corner.y() / pixmap.devicePixelRatio()),
        pixmap);
    painter.restore();
}

int scalings()
{
    return g_scalings;
}

} // namespace ScaledPixmap

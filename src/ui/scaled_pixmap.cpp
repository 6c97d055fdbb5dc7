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

namespace
{

QPixmap scaledAt(const QImage &image, QSize deviceSize, qreal ratio)
{
    if (image.isNull() || deviceSize.isEmpty())
        return {};
    const QString key = QString::number(image.cacheKey()) + QLatin1Char(':')
        + QString::number(deviceSize.width()) + QLatin1Char('x')
        + QString::number(deviceSize.height()) + QLatin1Char('@') + QString::number(ratio);
    if (const QPixmap *found = cache().object(key))
        return *found;
    ++g_scalings;
    auto *pixmap = new QPixmap(QPixmap::fromImage(
        image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // Set before caching: changing it on a shared copy would copy the pixels.
    pixmap->setDevicePixelRatio(ratio);
    const QPixmap result = *pixmap;
    const qsizetype cost
        = std::max<qsizetype>(1, qsizetype(deviceSize.width()) * deviceSize.height() * 4 / 1024);
    cache().insert(key, pixmap, cost);
    return result;
}

} // namespace

QPixmap scaled(const QImage &image, QSize deviceSize)
{
    return scaledAt(image, deviceSize, 1.0);
}

void draw(QPainter &painter, const QRectF &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0
        || !qFuzzyCompare(device.m11(), device.m22())) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
        painter.restore();
        return;
    }
    // Scaled to the pixels it covers and drawn in the painter's own coordinates: the
    // painter may carry offsets of its own (a widget painted into its window's backing
    // store or a grab), which resetting its transform would lose.
    const qreal ratio = device.m11();
    const QSize size(qRound(target.width() * ratio), qRound(target.height() * ratio));
    const QPixmap pixmap = scaledAt(image, size, ratio);
    if (pixmap.isNull())
        return;
    painter.drawPixmap(target.topLeft(), pixmap);
}

int scalings()
{
    return g_scalings;
}

} // namespace ScaledPixmap

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/scaled_pixmap.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>

#include <cmath>

namespace ScaledPixmap
{

namespace
{

// Enough for every frame of one companion scene at panel size and the pages' artwork;
// the least recently drawn go first beyond it.
constexpr qsizetype kCacheKiB = 48 * 1024;

// One scaled copy: a companion asks for its frame on every paint, so the key is built
// without allocating.
struct ScaledKey {
    qint64 image = 0;
    QSize size;
    qreal ratio = 1;
    QRgb ground = 0; // with `grounded`: the opaque colour under the image
    bool grounded = false;

    bool operator==(const ScaledKey &) const = default;
};

size_t qHash(const ScaledKey &key, size_t seed = 0)
{
    return qHashMulti(
        seed, key.image, key.size.width(), key.size.height(), key.ratio, key.ground, key.grounded);
}

QCache<ScaledKey, QPixmap> &cache()
{
    static QCache<ScaledKey, QPixmap> pixmaps(kCacheKiB);
    return pixmaps;
}

int g_scalings = 0;

} // namespace

namespace
{

// `ground`, when valid, is laid under the scaled image and the copy kept opaque.
QPixmap scaledAt(const QImage &image, QSize deviceSize, qreal ratio, const QColor &ground = {})
{
    if (image.isNull() || deviceSize.isEmpty())
        return {};
    const ScaledKey key { image.cacheKey(), deviceSize, ratio,
        ground.isValid() ? ground.rgb() : QRgb(0), ground.isValid() };
    if (const QPixmap *found = cache().object(key))
        return *found;
    ++g_scalings;
    QImage scaled = image.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (ground.isValid()) {
        QImage composed(deviceSize, QImage::Format_RGB32);
        composed.fill(ground.rgb());
        QPainter painter(&composed);
        painter.drawImage(0, 0, scaled);
        painter.end();
        scaled = std::move(composed);
    }
    auto *pixmap = new QPixmap(QPixmap::fromImage(std::move(scaled)));
    // Set before caching: changing it on a shared copy would copy the pixels.
    pixmap->setDevicePixelRatio(ratio);
    const QPixmap result = *pixmap;
    const qsizetype cost
        = std::max<qsizetype>(1, qsizetype(deviceSize.width()) * deviceSize.height() * 4 / 1024);
    cache().insert(key, pixmap, cost);
    return result;
}

} // namespace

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

std::optional<QRect> opaqueRect(const QPainter &painter, const QRectF &target)
{
    if (target.isEmpty() || painter.deviceTransform().type() > QTransform::TxTranslate)
        return std::nullopt;
    return QRect(
        target.topLeft().toPoint(), QSize(qRound(target.width()), qRound(target.height())));
}

void drawOver(QPainter &painter, const QRectF &target, const QImage &image, const QColor &ground)
{
    if (image.isNull() || target.isEmpty())
        return;
    const std::optional<QRect> rect = opaqueRect(painter, target);
    if (!rect) {
        painter.fillRect(target, ground);
        draw(painter, target, image);
        return;
    }
    const QPixmap pixmap = scaledAt(image, rect->size(), 1.0, ground);
    if (!pixmap.isNull())
        painter.drawPixmap(rect->topLeft(), pixmap);
}

void release()
{
    cache().clear();
}

int scalings()
{
    return g_scalings;
}

} // namespace ScaledPixmap

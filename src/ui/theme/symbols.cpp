// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/symbols.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace Symbols
{

namespace
{

QString pathOf(const QString &name)
{
    // A name maps to an SVG resource, so "bell" gives ":/symbols/bell.svg".
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

QHash<QString, QPixmap> &pixmapCache()
{
    static QHash<QString, QPixmap> cache;
    return cache;
}

QHash<QString, QIcon> &iconCache()
{
    static QHash<QString, QIcon> cache;
    return cache;
}

} // namespace

bool has(const QString &name)
{
    // An empty name is refused before any file lookup.
    return !name.isEmpty() && QFile::exists(pathOf(name));
}

QString resourcePath(const QString &name)
{
    // An unknown name falls back to the bell symbol; the path is empty only when that is missing
    // too, and pixmap then returns a transparent square.
    if (has(name))
        return pathOf(name);
    if (has(QStringLiteral("bell")))
        return pathOf(QStringLiteral("bell"));
    return {};
}

QPixmap pixmap(const QString &name, int pixels, const QColor &color, qreal devicePixelRatio)
{
    // Pages redraw every second; keep tinted pixmaps rather than re-rendering SVGs.
    QHash<QString, QPixmap> &cache = pixmapCache();
    // The key carries the colour with its alpha and the pixel ratio, so each tint and density is
    // its own entry.
    const QString key = name + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|')
        + color.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(devicePixelRatio);
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    // In device pixels and at least 1: 16 at a ratio of 1.5 gives 24.
    const int side = std::max(1, int(std::lround(pixels * devicePixelRatio)));
    QPixmap result(side, side);
    result.fill(Qt::transparent);
    const QString path = resourcePath(name);
    if (!path.isEmpty()) {
        QSvgRenderer renderer(path);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        QSizeF size = renderer.defaultSize();
        // An SVG without a default size counts as 16 × 16; only its aspect matters once it is
        // scaled to `side`.
        if (size.isEmpty())
            size = QSizeF(16, 16);
        // The longest side fills `side`: a 24 × 12 symbol in a 24 side scales by 1 and is centred
        // 6 down.
        const double scale = side / std::max(size.width(), size.height());
        const QSizeF drawn = size * scale;
        renderer.render(&painter,
            QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn));
        // SourceIn keeps the rendered alpha and replaces every colour with `color`, tinting the
        // symbol as a whole.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(result.rect(), color);
    }
    result.setDevicePixelRatio(devicePixelRatio);
    // Past 512 entries the whole cache is dropped at once instead of evicting single entries.
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, result);
    return result;
}

QIcon icon(const QString &name, const QColor &color, int pixels)
{
    // Shared: every row's menu asks for the same few icons.
    QHash<QString, QIcon> &cache = iconCache();
    const QString key = name + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|')
        + color.name(QColor::HexArgb);
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    QIcon result;
    // Copies at ratio 1 and 2 give the icon one for each of these densities.
    result.addPixmap(pixmap(name, pixels, color, 1.0));
    result.addPixmap(pixmap(name, pixels, color, 2.0));
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, result);
    return result;
}

void release()
{
    // The next request renders and tints each symbol again.
    pixmapCache().clear();
    iconCache().clear();
}

} // namespace Symbols

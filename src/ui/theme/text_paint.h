// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Wrapped text with extra line spacing, for the painted illustrations.
namespace TextPaint
{

// Height of `text` wrapped to `width` with `extraSpacing` px between lines.
qreal height(const QString &text, const QFont &font, qreal width, qreal extraSpacing);

// Draws `text` wrapped inside `rect` (lines aligned by `alignment`: left or centre);
// returns the height used. Lines beyond the rect are still drawn (callers clip).
qreal draw(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, qreal extraSpacing, Qt::Alignment alignment);

} // namespace TextPaint

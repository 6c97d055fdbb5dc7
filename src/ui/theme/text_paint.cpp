// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/text_paint.h"

#include <QPainter>
#include <QTextLayout>

namespace TextPaint
{

namespace
{

// Lays out `text` (with hard line breaks) in `layouts`, one per paragraph.
qreal layoutText(QList<QTextLayout *> &layouts, const QString &text, const QFont &font, qreal width,
    qreal extraSpacing, Qt::Alignment alignment)
{
    // `y` runs across all paragraphs, and `first` adds `extraSpacing` before every line except the
    // very first, so paragraph breaks get the same gap as wrapped lines: two one-line paragraphs
    // 15 px tall with spacing 4 give 15 + 4 + 15 = 34.
    qreal y = 0;
    bool first = true;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        auto *layout = new QTextLayout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        // Only the horizontal bits are used; a vertical alignment is ignored and lines always
        // start at the top.
        option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
        layout->setTextOption(option);
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            if (!first)
                y += extraSpacing;
            first = false;
            line.setPosition(QPointF(0, y));
            // Each line gets an absolute y in the whole text, so every layout can later be drawn
            // from the same origin.
            y += line.height();
        }
        layout->endLayout();
        // The layouts are heap-allocated and handed to the caller, who must delete them.
        layouts.append(layout);
    }
    return y;
}

} // namespace

qreal height(const QString &text, const QFont &font, qreal width, qreal extraSpacing)
{
    QList<QTextLayout *> layouts;
    // Alignment only shifts lines sideways, so left alignment yields the same height that `draw`
    // returns for any alignment.
    const qreal h = layoutText(layouts, text, font, width, extraSpacing, Qt::AlignLeft);
    qDeleteAll(layouts);
    return h;
}

qreal draw(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, qreal extraSpacing, Qt::Alignment alignment)
{
    QList<QTextLayout *> layouts;
    const qreal h = layoutText(layouts, text, font, rect.width(), extraSpacing, alignment);
    // Saved and restored so the pen change does not leak into the caller's painter.
    painter.save();
    painter.setPen(color);
    for (QTextLayout *layout : layouts)
        layout->draw(&painter, rect.topLeft());
    painter.restore();
    qDeleteAll(layouts);
    return h;
}

} // namespace TextPaint

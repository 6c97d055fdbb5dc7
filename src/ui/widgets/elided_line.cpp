// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/elided_line.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "model/outside_text.h"
#include "ui/widgets/labels.h"

namespace
{

// Line breaks and tabs from outside text would break the single line.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        // Each such character becomes exactly one space, so the text keeps its length and
        // positions.
        if (c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph
            || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

ElidedLine::ElidedLine(QWidget *parent)
    : QWidget(parent)
{
    // Wants its whole text, yields down to nothing: the row keeps its width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Cut before anything walks it: a title may be millions of characters long.
    m_shown = oneLine(OutsideText::shown(text, OutsideText::kTitleMaximum));
    // -1 marks both caches stale, so the next sizeHint and shownText measure again.
    m_hintWidth = -1;
    m_elidedWidth = -1;
    Ui::setToolTip(this, text);
    setAccessibleName(OutsideText::title(text));
    updateGeometry();
    update();
}

void ElidedLine::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QString ElidedLine::shownText() const
{
    // Repaints at an unchanged width reuse the last elision.
    if (m_elidedWidth == width())
        return m_elided;
    m_elidedWidth = width();
    // Only the start that could fill the width is measured, however long the text.
    const QString start = startFilling(m_shown, fontMetrics(), width());
    if (start.size() < m_shown.size()) {
        // The "…" is appended because startFilling dropped the tail: even when the kept start
        // fits, the line must show that more follows.
        m_elided = fontMetrics().elidedText(start + QChar(u'…'), Qt::ElideRight, width());
    } else if (fontMetrics().horizontalAdvance(m_shown) <= width()) {
        // elidedText counts the glyphs' overhang too and would cut a text that fits its
        // advance.
        m_elided = m_shown;
    } else {
        m_elided = fontMetrics().elidedText(m_shown, Qt::ElideRight, width());
    }
    return m_elided;
}

QSize ElidedLine::sizeHint() const
{
    // Computed once per text and font, and never wider than kWidestHint (600 px).
    if (m_hintWidth < 0)
        m_hintWidth = qMin(
            fontMetrics().horizontalAdvance(startFilling(m_shown, fontMetrics(), kWidestHint)),
            kWidestHint);
    return { m_hintWidth, fontMetrics().height() };
}

QString ElidedLine::startFilling(const QString &text, const QFontMetrics &metrics, int width)
{
    constexpr qsizetype kSample = 16;
    // A text of 16 characters or fewer is returned whole.
    if (text.size() <= kSample)
        return text;
    const QString sample = OutsideText::kept(text, kSample);
    // At least 1, so a sample of zero-width glyphs cannot divide by zero.
    const qsizetype sampleWidth = std::max(metrics.horizontalAdvance(sample), 1);
    const qsizetype room = std::max(width, 1);
    // For example, a 16-character sample 80 px wide at width 600: 600 × 16 × 5 / (4 × 80) = 150,
    // plus 16 gives 166 characters. The 5/4 is the quarter to spare.
    const qsizetype filling = room * sample.size() * 5 / (4 * sampleWidth) + kSample;
    // Capping at room keeps no more characters than pixels: zero-width marks give sampleWidth 1
    // and a huge filling, cut back to 600 for a width of 600.
    return OutsideText::kept(text, std::min(filling, room));
}

QSize ElidedLine::minimumSizeHint() const
{
    // Zero minimum width: the line yields all its width to the row.
    return { 0, fontMetrics().height() };
}

void ElidedLine::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // A new font changes every measure, so both caches are dropped.
        m_hintWidth = -1;
        m_elidedWidth = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void ElidedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An invalid colour, the default, falls back to the palette's window text.
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

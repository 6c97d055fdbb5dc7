// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/elided_lines.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

#include "model/outside_text.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/labels.h"

ElidedLines::ElidedLines(int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_maxLines(std::max(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height for width lets a layout ask heightForWidth, so the widget grows to its wrapped lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedLines::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // simplified() turns runs of whitespace, line breaks included, into single spaces and trims
    // the ends, so wrapping alone decides where lines break.
    m_shown = OutsideText::shown(text, OutsideText::kTitleMaximum).simplified();
    // Lines cached for any width belong to the old text.
    m_linesAt.clear();
    m_hintWidth = -1;
    Ui::setToolTip(this, text);
    setAccessibleName(OutsideText::title(text).simplified());
    updateGeometry();
    update();
}

void ElidedLines::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QStringList ElidedLines::wrapped(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    // An empty text or a width of 0 or less gives no lines; heightForWidth still reserves one
    // line.
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    // As much as fills the lines and one more (a wrap can leave a line's end empty).
    const QString laid = ElidedLine::startFilling(text, metrics, (maxLines + 1) * width);
    // True when startFilling dropped the text's tail.
    const bool cut = laid.size() < text.size();
    QTextLayout layout(laid, font);
    QTextOption option;
    // A word wider than a line is broken anywhere instead of running past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool elided = false;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const int end = line.textStart() + line.textLength();
        // On the last allowed line, when text remains past the line's break or was cut before
        // layout, the rest from that line's start is elided into it.
        if (i == maxLines - 1 && (end < laid.size() || cut)) {
            QString rest = laid.mid(line.textStart());
            // The "…" is added so the elision shows even when the rest fits the width.
            if (cut)
                rest += QChar(u'…');
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            elided = true;
        } else {
            // trimmed() drops the space left at the wrap point.
            lines << laid.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    // Glyphs narrower than a pixel (marks) left lines to spare: the last says more follows.
    if (cut && !elided && !lines.isEmpty())
        lines.last() = metrics.elidedText(lines.last() + QChar(u'…'), Qt::ElideRight, width);
    return lines;
}

const QStringList &ElidedLines::linesFor(int width) const
{
    constexpr qsizetype kWidthsKept = 16;
    if (const auto kept = m_linesAt.constFind(width); kept != m_linesAt.cend())
        return *kept;
    // At most 16 widths are kept; at 16 the whole cache is emptied rather than one entry evicted.
    if (m_linesAt.size() >= kWidthsKept)
        m_linesAt.clear();
    // The wrapped lines are stored for this width and the stored list is returned.
    return *m_linesAt.insert(width, wrapped(m_shown, font(), width, m_maxLines));
}

QStringList ElidedLines::shownLines() const
{
    return linesFor(width());
}

int ElidedLines::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    qsizetype lines = 1;
    // A width already laid out gives its exact line count.
    if (const auto laid = m_linesAt.constFind(width); laid != m_linesAt.cend()) {
        lines = laid->size();
    } else if (m_maxLines <= 2) {
        // A layout asks at many widths before it settles: for one line or two, whether
        // the text fits one line is all that tells them apart, and costs a line's
        // measure, not a layout of both lines.
        const QString start = ElidedLine::startFilling(m_shown, metrics, width);
        const bool fits
            = start.size() == m_shown.size() && metrics.horizontalAdvance(m_shown) <= width;
        // An empty text counts as one line; with maxLines 1 or 2, a text that does not fit one
        // line is given all maxLines.
        lines = fits || m_shown.isEmpty() ? 1 : m_maxLines;
    } else {
        lines = linesFor(width).size();
    }
    // Never less than one line: three lines at a spacing of 18 px give 54.
    return int(std::max<qsizetype>(1, lines)) * metrics.lineSpacing();
}

QSize ElidedLines::sizeHint() const
{
    if (m_hintWidth < 0) {
        const QFontMetrics metrics(font());
        m_hintWidth = std::min(metrics.horizontalAdvance(ElidedLine::startFilling(
                                   m_shown, metrics, ElidedLine::kWidestHint)),
            ElidedLine::kWidestHint);
    }
    // The hint's height is the wrapped height at the hint's own width.
    return { m_hintWidth, heightForWidth(m_hintWidth) };
}

QSize ElidedLines::minimumSizeHint() const
{
    // At its smallest, one line tall and no width.
    return { 0, QFontMetrics(font()).lineSpacing() };
}

void ElidedLines::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    painter.setFont(font());
    const int spacing = QFontMetrics(font()).lineSpacing();
    int y = 0;
    // Each line is drawn in its own band, one line spacing tall, from the top.
    for (const QString &line : shownLines()) {
        painter.drawText(QRect(0, y, width(), spacing),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += spacing;
    }
}

void ElidedLines::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // A new font changes every wrap, so the cache and the hint width are dropped.
        m_linesAt.clear();
        m_hintWidth = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

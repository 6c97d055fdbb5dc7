// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/two_tone_label.h"

#include <QPainter>
#include <QStyle>

TwoToneLabel::TwoToneLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TwoToneLabel::setRuns(
    const QString &lead, const QColor &leadColor, const QString &rest, const QColor &restColor)
{
    if (lead == m_lead && rest == m_rest && leadColor == m_leadColor && restColor == m_restColor)
        return;
    m_lead = lead;
    m_rest = rest;
    m_leadColor = leadColor;
    m_restColor = restColor;
    setText(lead + rest); // the size hint and what is read
    update();
}

void TwoToneLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    // Both runs are measured as one string, the same text setText gave the label for its size
    // hint, and that width is placed by the label's alignment inside the contents rectangle.
    const int width = metrics.horizontalAdvance(m_lead + m_rest);
    const QRect line
        = QStyle::alignedRect(layoutDirection(), alignment(), QSize(width, metrics.height()), box);
    // Both runs share this baseline: the aligned line's top plus the font's ascent.
    const int baseline = line.top() + metrics.ascent();
    const int leadWidth = metrics.horizontalAdvance(m_lead);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    painter.setPen(m_leadColor);
    // Right to left, the lead run sits at the line's right end and the rest starts at its left. In
    // a 100-wide line at left 0 with a 30-wide lead, the lead is drawn at 70 and the rest at 0.
    painter.drawText(rtl ? line.right() + 1 - leadWidth : line.left(), baseline, m_lead);
    painter.setPen(m_restColor);
    painter.drawText(rtl ? line.left() : line.left() + leadWidth, baseline, m_rest);
}

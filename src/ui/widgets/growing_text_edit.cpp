// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/growing_text_edit.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

GrowingTextEdit::GrowingTextEdit(int fewest, int most, int leastHeight, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_fewest(fewest)
    , m_most(most)
    , m_leastHeight(leastHeight)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFixedHeight(leastHeight);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::keepWithinMaximum);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextEdit::fit);
}

void GrowingTextEdit::setMaximumLength(qsizetype maximum)
{
    m_maximum = maximum;
    keepWithinMaximum();
}

qsizetype GrowingTextEdit::length() const
{
    return document()->characterCount() - 1; // the document's own closing separator
}

void GrowingTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (m_maximum <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    const qsizetype kept = length() - (cursor.selectionEnd() - cursor.selectionStart());
    QString text = source->text().left(std::max<qsizetype>(m_maximum - kept, 0));
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    cursor.insertText(text);
    setTextCursor(cursor);
}

void GrowingTextEdit::keepWithinMaximum()
{
    if (m_maximum <= 0 || length() <= m_maximum)
        return;
    QTextCursor cut(document());
    cut.setPosition(int(m_maximum));
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText(); // changes the text again, within the maximum this time
}

int GrowingTextEdit::lineCount() const
{
    // Laid out here rather than read from the field's own layout, which lays out only
    // the blocks it has drawn; a pasted page stops being counted past the cap.
    const qreal width = viewport()->width() - 2 * document()->documentMargin();
    const QTextOption option = document()->defaultTextOption();
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && lines <= m_most;
         block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && lines <= m_most;
             line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(1, width));
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

void GrowingTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fit(); // a new width wraps the text anew
}

void GrowingTextEdit::fit()
{
    // Padding and frame as the style lays them out around the text.
    const int chrome = height() - viewport()->height();
    const int lines = std::clamp(lineCount(), m_fewest, m_most);
    // One pixel more: the field counts a line as shown only when it ends above the
    // viewport's last row of pixels.
    const int wanted
        = std::max(m_leastHeight, lines * QFontMetrics(font()).lineSpacing() + chrome + 1);
    if (wanted != height())
        setFixedHeight(wanted);
}

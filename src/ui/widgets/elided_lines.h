// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

// Outside text (a task's or reminder's title) wrapped to at most a given number of lines
// of the width it is given, the last one elided when more follows; a word too long for a
// line is broken rather than clipped or allowed to widen its container. The tooltip and
// the accessible name hold as much as a title shows, the tooltip a few lines. Laid out
// again only for a new text, font or width, and only as much of the text as its lines
// can show.
class ElidedLines : public QWidget
{
    Q_OBJECT

public:
    explicit ElidedLines(int maxLines, QWidget *parent = nullptr);

    void setText(const QString &text);
    // The lines as drawn at the current width.
    QStringList shownLines() const;
    void setColor(const QColor &color);

    // `text` in at most `maxLines` lines of `width` in `font`: a word too long for a line
    // broken, the last line elided when more follows. Only what those lines can show is
    // laid out (a glyph is at least a pixel wide), however long the text.
    static QStringList wrapped(const QString &text, const QFont &font, int width, int maxLines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const QStringList &linesFor(int width) const;

    int m_maxLines;
    QString m_text;
    QString m_shown; // without format characters, cut to a length that lays out at once
    QColor m_color;
    // The lines at the widths a layout last asked for: it asks several in one pass, and a
    // line of glyphs from fallback fonts (CJK, emoji) is dear to lay out again.
    mutable QHash<int, QStringList> m_linesAt;
    mutable int m_hintWidth = -1; // measured once per text and font
};

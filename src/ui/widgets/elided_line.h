// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetrics>
#include <QWidget>

// One line of outside text (a server's sentence, a character's name), always plain text,
// elided at the end to the width it is given, never widening its container. The
// accessible name holds as much as a title shows, the tooltip a few lines; direction
// overrides in it are followed nowhere. Only what a line of its width can show is
// laid out (startFilling).
class ElidedLine : public QWidget
{
    Q_OBJECT

public:
    explicit ElidedLine(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The text as drawn at the current width.
    QString shownText() const;
    void setColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The start of `text` that about fills `width` in `metrics`, judged by the width of
    // its first characters, with a quarter to spare, and never more characters than
    // pixels: what a line lays out of a long text. Each glyph shaped from a fallback font
    // costs the font engine a search of its fallback fonts, and a colour emoji's a decoded
    // bitmap, so laying out more than shows is not free. A text whose start is much wider
    // than the rest shows a little less before its "…".
    static QString startFilling(const QString &text, const QFontMetrics &metrics, int width);
    // Wider than this a line is not asked for: the row keeps its width, and a long text
    // wraps in its row rather than asking for its whole length.
    static constexpr int kWidestHint = 600;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    QString m_shown; // without format characters, cut to a length that lays out at once
    QColor m_color;
    mutable int m_hintWidth = -1; // measured once per text and font
    mutable int m_elidedWidth = -1;
    mutable QString m_elided; // shownText() at m_elidedWidth
};

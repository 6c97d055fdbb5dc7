// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPlainTextEdit>

#include <functional>

// The journal's text editor. The widget's own undo stack is off: its shortcuts would
// bring back texts past the limit and bypass the page's history. The usual undo and redo
// keys, the context menu's entries and the window's Edit menu (which calls the focused
// widget's `undo` and `redo` slots by name) ask the page instead.
//
// A line longer than kLongLine (another program's entry can hold a million characters
// without a space) is shown as paragraphs of about kSegment characters: Qt lays out and
// wraps a paragraph whole, at every change of it, and a paragraph of one unbroken word
// costs it time in proportion to its square. The breaks between those paragraphs are
// soft: they are no characters of the text, the editor keeps where they are as the text
// changes around them, and every text it reports, copies or drags is without them.
class JournalEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit JournalEditor(QWidget *parent = nullptr);

    // The text as the user wrote it: line breaks as "\n", no other character changed.
    QString currentText() const;
    // Makes the editor show `text`, touching only the part that differs, so the cursor
    // and the scroll position stay near where they were. Reports no edit.
    void showText(const QString &text);
    // Drops everything after the first `length` UTF-16 units (a cut to the limit); the
    // cursor stays where it was, or at the new end when it was in the part cut away.
    void truncate(qsizetype length);

    // Room between the box's edge and the text.
    void setPadding(const QMargins &padding) { setViewportMargins(padding); }

    static constexpr qsizetype kLongLine = 4000;
    static constexpr qsizetype kSegment = 2000;

    std::function<bool()> canUndo;
    std::function<bool()> canRedo;

public slots:
    // The Edit menu reaches these by name, on whichever widget has the focus.
    void undo() { emit undoRequested(); }
    void redo() { emit redoRequested(); }

signals:
    // The user changed the text (never sent for showText() or truncate()).
    void edited();
    void undoRequested();
    void redoRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // `text` as the document holds it: a soft break (U+2029) in each long line, recorded
    // in `soft` by its position; the text's own line breaks stay "\n".
    static QString segmented(const QString &text, QList<int> &soft);
    // The document's text from `from` to `to`, a hard break as "\n", a soft one left out.
    QString textBetween(int from, int to) const;
    // The document's text with a soft break as U+2029 and a hard one as "\n": what
    // segmented() gives for the text shown.
    QString shownSegmented() const;
    // Follows an edit: breaks in what it removed are gone, breaks after it move.
    void contentsChanged(int position, int removed, int added);
    // Where the document holds the character at `offset` of the text.
    int documentPosition(qsizetype offset) const;

    bool m_applying = false;
    QList<int> m_soft; // positions of the soft breaks, ascending
};

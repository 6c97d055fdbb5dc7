#pragma once

#include <QPlainTextEdit>

#include <functional>

// The journal's text editor. The widget's own undo stack is off: its shortcuts would
// bring back texts past the limit and bypass the page's history. The usual undo and redo
// keys, the context menu's entries and the window's Edit menu (which calls the focused
// widget's `undo` and `redo` slots by name) ask the page instead.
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

private:
    bool m_applying = false;
};

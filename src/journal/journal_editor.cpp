#include "journal/journal_editor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

enum class HistoryKey { none, undo, redo };

HistoryKey historyKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo))
        return HistoryKey::undo;
    if (event->matches(QKeySequence::Redo))
        return HistoryKey::redo;
    return HistoryKey::none;
}

} // namespace

JournalEditor::JournalEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setUndoRedoEnabled(false);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tab typed into an entry is never wanted; Tab must reach "Save entry".
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_applying)
            emit edited();
    });
}

QString JournalEditor::currentText() const
{
    // toPlainText() would also turn no-break spaces into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void JournalEditor::showText(const QString &text)
{
    const QString shown = currentText();
    if (shown == text)
        return;
    qsizetype head = 0;
    const qsizetype common = std::min(shown.size(), text.size());
    while (head < common && shown[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && shown[shown.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    // Never split a surrogate pair at the edges of the replaced part.
    if (head > 0 && QChar::isHighSurrogate(text[head - 1].unicode()))
        --head;
    if (tail > 0 && QChar::isLowSurrogate(text[text.size() - tail].unicode()))
        --tail;

    QScopedValueRollback guard(m_applying, true);
    QTextCursor cursor(document());
    cursor.setPosition(int(head));
    cursor.setPosition(int(shown.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, text.size() - tail - head));
    if (head == 0 && tail == 0) {
        // A different text altogether (another day's entry): show it from its start,
        // not scrolled to wherever its end happens to land.
        cursor.movePosition(QTextCursor::Start);
        setTextCursor(cursor);
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return;
    }
    setTextCursor(cursor);
}

void JournalEditor::truncate(qsizetype length)
{
    const int end = document()->characterCount() - 1;
    if (length >= end)
        return;
    QScopedValueRollback guard(m_applying, true);
    QTextCursor cursor(document());
    cursor.setPosition(int(length));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

bool JournalEditor::event(QEvent *event)
{
    // Claim the keys before any window shortcut can.
    if (event->type() == QEvent::ShortcutOverride
        && historyKey(static_cast<QKeyEvent *>(event)) != HistoryKey::none) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void JournalEditor::keyPressEvent(QKeyEvent *event)
{
    switch (historyKey(event)) {
    case HistoryKey::undo:
        emit undoRequested();
        event->accept();
        return;
    case HistoryKey::redo:
        emit redoRequested();
        event->accept();
        return;
    case HistoryKey::none:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void JournalEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard entries act on the widget's own (disabled) stack: put ours in place.
    for (QAction *action : menu->actions()) {
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if (!undo && !redo)
            continue;
        auto *ours = new QAction(action->text(), menu);
        ours->setShortcut(action->shortcut());
        ours->setEnabled(undo ? (canUndo && canUndo()) : (canRedo && canRedo()));
        connect(ours, &QAction::triggered, this,
            undo ? &JournalEditor::undoRequested : &JournalEditor::redoRequested);
        menu->insertAction(action, ours);
        action->setVisible(false);
    }
    menu->popup(event->globalPos());
}

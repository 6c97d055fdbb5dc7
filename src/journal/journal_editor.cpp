// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_editor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "journal/core/graphemes.h"

namespace
{

enum class HistoryKey { none, undo, redo };

// event() and keyPressEvent() both ask this, so the keys claimed from window shortcuts are exactly
// the ones turned into requests.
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
    // Breaks at word boundaries where it can, and anywhere else when a word is wider than the box.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tab typed into an entry is never wanted; Tab must reach "Save entry".
    setTabChangesFocus(true);
    // Before textChanged: the page reads the text as soon as it hears of an edit.
    connect(document(), &QTextDocument::contentsChange, this, &JournalEditor::contentsChanged);
    // showText() and truncate() set m_applying around their changes, so only the user's edits are
    // reported as edits.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_applying)
            emit edited();
    });
}

QString JournalEditor::currentText() const
{
    // With soft breaks, the raw text holds U+2029 for both kinds of break, so textBetween sorts
    // them out. characterCount() − 1 leaves out the document's closing separator.
    if (!m_soft.isEmpty())
        return textBetween(0, document()->characterCount() - 1);
    // toPlainText() would also turn no-break spaces into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QString JournalEditor::segmented(const QString &text, QList<int> &soft)
{
    soft.clear();
    qsizetype longest = 0;
    // `start <= size` also visits the empty line after a trailing "\n". The loop ends once `start`
    // steps past the end.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        // When no line is longer than kLongLine, the text goes back unchanged and `soft` stays
        // empty: the editor then has no soft breaks at all.
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    if (longest <= kLongLine)
        return text;

    QString result;
    // Room for one extra break per kSegment characters.
    result.reserve(text.size() + text.size() / kSegment + 1);
    const QStringView all(text);
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        qsizetype at = start;
        // Only a line over kLongLine is split, and only while more than kSegment of it remains. A
        // line of 5000 characters with no spaces becomes 2000, 2000 and 1000 characters. A line of
        // exactly 4000 is not split.
        while (end - start > kLongLine && end - at > kSegment) {
            // After a space near the segment's end, where a wrapped line ends anyway;
            // else between two characters, never inside one.
            constexpr qsizetype kLookBack = kSegment / 10;
            qsizetype cut = at + kSegment;
            qsizetype back = cut;
            // Searches up to 200 characters (kSegment / 10) back from the cut for a space, and
            // cuts just after it.
            while (back > cut - kLookBack && !all[back - 1].isSpace())
                --back;
            if (all[back - 1].isSpace()) {
                cut = back;
            } else if (const qsizetype boundary = Graphemes::boundaryAtOrBefore(all, cut, at);
                       boundary > at) {
                // With no space nearby, the cut moves back to a grapheme boundary still past `at`,
                // so no segment is empty.
                cut = boundary;
            } else if (all[cut - 1].isHighSurrogate()) {
                // Reached only when one grapheme spans the whole segment.
                --cut; // one character of thousands of code units: split, but no pair
            }
            result.append(all.sliced(at, cut - at));
            // The break's position in `result` is its position in the document, because every
            // earlier break has been appended already.
            soft.append(int(result.size()));
            result.append(QChar::ParagraphSeparator);
            at = cut;
        }
        result.append(all.sliced(at, end - at));
        // A "\n" goes between lines but not after the last one, so no line break is added at the
        // end.
        if (end < text.size())
            result.append(u'\n');
        start = end + 1;
    }
    return result;
}

QString JournalEditor::textBetween(int from, int to) const
{
    QTextCursor cursor(document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QString raw = cursor.selectedText(); // a break is U+2029, nothing else changed
    QString text;
    text.reserve(raw.size());
    // Both the breaks and the raw text run in ascending order, so one forward pass pairs each
    // U+2029 with a soft break or finds none.
    auto soft = std::lower_bound(m_soft.cbegin(), m_soft.cend(), from);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QChar::ParagraphSeparator) {
            text.append(c);
        } else if (soft != m_soft.cend() && *soft == from + i) {
            ++soft;
        } else {
            text.append(u'\n');
        }
    }
    return text;
}

QString JournalEditor::shownSegmented() const
{
    // Every separator is first turned into "\n", then the soft ones are put back as U+2029, giving
    // the same form segmented() builds.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    for (const int at : m_soft)
        text[at] = QChar::ParagraphSeparator;
    return text;
}

void JournalEditor::contentsChanged(int position, int removed, int added)
{
    if (m_soft.isEmpty())
        return;
    QList<int> kept;
    kept.reserve(m_soft.size());
    // For example, breaks at 2000 and 4001 after 3 characters are inserted at 100 move to 2003 and
    // 4004. A deletion from 1990 to 2010 drops the first break.
    for (const int at : std::as_const(m_soft)) {
        if (at < position)
            kept.append(at);
        else if (at >= position + removed)
            kept.append(at + added - removed);
        else if (removed == added && document()->characterAt(at) == QChar::ParagraphSeparator)
            kept.append(at); // a change of format, not of text
    }
    m_soft = std::move(kept);
}

int JournalEditor::documentPosition(qsizetype offset) const
{
    // The i-th soft break stands before the character at text offset at - i.
    qsizetype before = 0;
    // For example, with breaks at 2000 and 4001, offset 2500 passes only the first break (2000 − 0
    // < 2500; 4001 − 1 is not), so it sits at 2501.
    while (before < m_soft.size() && m_soft[before] - before < offset)
        ++before;
    return int(offset + before);
}

void JournalEditor::showText(const QString &text)
{
    QList<int> soft;
    // Both texts are compared in their segmented form, so a change that moves a soft break also
    // counts as a difference.
    const QString wanted = segmented(text, soft);
    const QString shown = shownSegmented();
    // An identical text leaves the document, the cursor and the scroll bar untouched.
    if (shown == wanted)
        return;
    // Finds the common prefix and suffix. The suffix is bounded by what the prefix left, so the
    // two never overlap. "abcXdef" shown and "abcYYdef" wanted give head 3 and tail 3, so one
    // character is replaced by "YY".
    qsizetype head = 0;
    const qsizetype common = std::min(shown.size(), wanted.size());
    while (head < common && shown[head] == wanted[head])
        ++head;
    qsizetype tail = 0;
    while (
        tail < common - head && shown[shown.size() - 1 - tail] == wanted[wanted.size() - 1 - tail])
        ++tail;
    // Never split a surrogate pair at the edges of the replaced part.
    if (head > 0 && QChar::isHighSurrogate(wanted[head - 1].unicode()))
        --head;
    // Moving an edge inward only makes the replaced part larger, so the document still ends up
    // holding `wanted`.
    if (tail > 0 && QChar::isLowSurrogate(wanted[wanted.size() - tail].unicode()))
        --tail;

    // The rollback clears m_applying when the function returns, on either path.
    QScopedValueRollback guard(m_applying, true);
    QTextCursor cursor(document());
    cursor.setPosition(int(head));
    cursor.setPosition(int(shown.size() - tail), QTextCursor::KeepAnchor);
    // contentsChanged() shifts the old breaks during this insertion; the assignment that follows
    // replaces them in any case.
    cursor.insertText(wanted.mid(head, wanted.size() - tail - head));
    // The document now holds `wanted`, breaks and all.
    m_soft = std::move(soft);
    // Head and tail are both 0 only when the two texts share neither their first nor their last
    // character.
    if (head == 0 && tail == 0) {
        // A different text altogether (another day's entry): show it from its start,
        // not scrolled to wherever its end happens to land.
        cursor.movePosition(QTextCursor::Start);
        setTextCursor(cursor);
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return;
    }
    // The edit cursor ends just after the inserted part, which is near where the user was working.
    setTextCursor(cursor);
}

void JournalEditor::truncate(qsizetype length)
{
    // The last position, before the document's closing separator.
    const int end = document()->characterCount() - 1;
    const int cut = documentPosition(length);
    // The text is already no longer than `length`.
    if (cut >= end)
        return;
    QScopedValueRollback guard(m_applying, true);
    QTextCursor cursor(document());
    cursor.setPosition(cut);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

bool JournalEditor::event(QEvent *event)
{
    // Claim the keys before any window shortcut can.
    if (event->type() == QEvent::ShortcutOverride
        && historyKey(static_cast<QKeyEvent *>(event)) != HistoryKey::none) {
        // Accepting the override makes Qt deliver the key as a key press to this widget instead of
        // triggering the shortcut.
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void JournalEditor::keyPressEvent(QKeyEvent *event)
{
    // Undo and redo keys never reach the base class, whose own undo stack is switched off.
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
    // A soft break is no character: a deletion beside one takes the character past it.
    const bool backspace = event->key() == Qt::Key_Backspace;
    // Applies only to a plain Backspace or Delete, in an editable editor, with no selection.
    if (!m_soft.isEmpty() && (backspace || event->key() == Qt::Key_Delete)
        && event->modifiers() == Qt::NoModifier && !isReadOnly() && !textCursor().hasSelection()) {
        QTextCursor cursor = textCursor();
        const int at = cursor.position();
        const int softAt = backspace ? at - 1 : at;
        if (std::binary_search(m_soft.cbegin(), m_soft.cend(), softAt)) {
            // With a break at 2000, Backspace at 2001 deletes the character at 1999, and Delete at
            // 2000 deletes the one at 2001. contentsChanged() then shifts the break.
            cursor.setPosition(backspace ? softAt : softAt + 1);
            if (backspace)
                cursor.deletePreviousChar();
            else
                cursor.deleteChar();
            setTextCursor(cursor);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData *JournalEditor::createMimeDataFromSelection() const
{
    // Without soft breaks, the base class's data is used as it is.
    if (m_soft.isEmpty())
        return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    // Only plain text is offered, built without soft breaks and with "\n" for the user's line
    // breaks.
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void JournalEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu deletes itself when it closes, and popup() returns at once.
    QMenu *menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard entries act on the widget's own (disabled) stack: put ours in place.
    for (QAction *action : menu->actions()) {
        // The standard undo and redo entries are recognised by their object names.
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if (!undo && !redo)
            continue;
        auto *ours = new QAction(action->text(), menu);
        ours->setShortcut(action->shortcut());
        // An unset canUndo or canRedo leaves the entry disabled.
        ours->setEnabled(undo ? (canUndo && canUndo()) : (canRedo && canRedo()));
        connect(ours, &QAction::triggered, this,
            undo ? &JournalEditor::undoRequested : &JournalEditor::redoRequested);
        // The new entry takes the hidden one's place in the menu, with the same text and shortcut.
        menu->insertAction(action, ours);
        action->setVisible(false);
    }
    menu->popup(event->globalPos());
}

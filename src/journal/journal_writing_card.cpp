// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_writing_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "journal/core/journal_panel_state.h"
#include "journal/journal_editor.h"
#include "platform/platform_texts.h"
#include "ui/input/focus_scroller.h"
#include "ui/input/mnemonic_text.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/tinted_frame.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Icon-only undo and redo buttons. A fixed 38 by 36 with zero padding makes both the same size,
// and the accessible name stands in for the missing text.
ShapeButton *historyButton(const QString &symbol, const QString &name)
{
    auto *button = new ShapeButton(QString());
    button->setSymbol(symbol);
    button->setFont(Theme::title3());
    button->setLook({ .foreground = Theme::ink() });
    button->setPadding(0, 0);
    button->setFixedSize(38, 36);
    button->setAccessibleName(name);
    return button;
}

} // namespace

// The saved status is run through PlatformTexts::adapted before draftChanged shows it.
QString JournalWritingCard::savedText()
{
    return PlatformTexts::adapted(u"Saved on this Mac."_s);
}

QString JournalWritingCard::unsavedText()
{
    return u"Not saved yet."_s;
}

JournalWritingCard::JournalWritingCard(JournalPanelState &state, QWidget *parent)
    : Card(nullptr, parent)
    , m_state(state)
{
    QVBoxLayout *column = contentLayout();
    column->setSpacing(Theme::Space::xlarge);

    auto *header = new QHBoxLayout;
    header->setSpacing(Theme::Space::small);
    constexpr int kTitleSize = 23;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::small);
    titles->addWidget(Ui::label(u"How’s your day going?"_s,
        Theme::rounded(kTitleSize, QFont::DemiBold), Theme::ink(), true));
    titles->addWidget(
        Ui::label(u"Write freely. No pressure."_s, Theme::title3(), Theme::secondary(), true));
    header->addLayout(titles, 1);
    auto *capsule
        = new TintedFrame(Theme::withAlpha(Theme::accent(), 0.06), Theme::Radius::capsule);
    auto *capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(
        Theme::Space::medium, Theme::Space::medium, Theme::Space::medium, Theme::Space::medium);
    // A menu of every prompt. Picking one calls choosePrompt with that prompt's index, captured by
    // value.
    m_prompts = new MenuButton(u"Try a prompt"_s);
    m_prompts->setSymbol(u"lightbulb"_s, Theme::accent(), 14);
    m_prompts->setFont(Theme::body());
    Theme::setForeground(m_prompts, Theme::accent());
    // Ui::literalAmpersands keeps an ampersand in a prompt from being read as a menu shortcut
    // marker.
    const QStringList &prompts = JournalPanelState::prompts();
    for (int i = 0; i < prompts.size(); ++i)
        m_prompts->menu()->addAction(
            Ui::literalAmpersands(prompts.at(i)), this, [this, i] { m_state.choosePrompt(i); });
    capsuleRow->addWidget(m_prompts);
    // A fixed size stops the capsule from stretching, and top alignment keeps it level with the
    // first title line.
    capsule->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(capsule, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *box = new TintedFrame(Theme::withAlpha(Theme::ink(), 0.025), Theme::Radius::inset);
    m_box = box;
    box->setStroke(Theme::withAlpha(Theme::ink(), 0.08), 1);
    // The box starts at the full kEditorHeight. setEditorHeight later moves it within its clamp.
    box->setFixedHeight(kEditorHeight);
    // A grid lets the counter share cell 0,0 with the editor, so it sits over the editor's bottom
    // padding.
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_editor = new JournalEditor;
    m_editor->setFont(Theme::font(Theme::TextSize::figure));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setAccessibleName(u"Your journal thoughts"_s);
    m_editor->setPlaceholderText(u"Write your thoughts here…"_s);
    m_editor->setBackgroundVisible(false);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::ink());
    palette.setColor(QPalette::PlaceholderText, Theme::secondary());
    m_editor->setPalette(palette);
    constexpr int kDocumentMargin = Theme::Space::xsmall;
    m_editor->document()->setDocumentMargin(kDocumentMargin);
    // The editor asks the draft, not its own document, whether undo or redo is possible, so its
    // shortcuts follow the draft's history.
    m_editor->canUndo = [this] { return !m_state.draft().undoTexts().isEmpty(); };
    m_editor->canRedo = [this] { return !m_state.draft().redoTexts().isEmpty(); };
    grid->addWidget(m_editor, 0, 0);
    FocusRing::showOn(m_editor, Theme::Radius::inset);
    // With the document's own margin: a comfortable room on every side, more below for the
    // counter.
    constexpr int kCounterRoom = 25;
    // The inset is comfortable minus the document margin, so inset plus margin equals
    // Theme::Space::comfortable on each side. The bottom adds 25 more for the counter.
    constexpr int kInset = Theme::Space::comfortable - kDocumentMargin;
    m_editor->setPadding(QMargins(kInset, kInset, kInset, kInset + kCounterRoom));
    m_counter = Ui::label(QString(), Theme::callout(), Theme::secondary());
    constexpr int kCounterInset = 15;
    m_counter->setContentsMargins(kCounterInset, kCounterInset, kCounterInset, kCounterInset);
    // The counter lets mouse events through, so clicks on it reach the editor underneath.
    m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(m_counter, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(box);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(Theme::Space::xsmall);
    m_undo = historyButton(u"arrow.uturn.backward"_s, u"Undo journal edit"_s);
    m_redo = historyButton(u"arrow.uturn.forward"_s, u"Redo journal edit"_s);
    // Their group holds the focus of the one that reached its end (ButtonKeepsFocus),
    // ringed like the button was.
    auto *history = new QWidget;
    history->setAccessibleName(u"Journal edit history"_s);
    auto *historyRow = new QHBoxLayout(history);
    historyRow->setContentsMargins(0, 0, 0, 0);
    historyRow->setSpacing(Theme::Space::xsmall);
    historyRow->addWidget(m_undo);
    historyRow->addWidget(m_redo);
    FocusRing::showOn(history, Theme::Radius::control);
    footer->addWidget(history);
    m_status = Ui::label(QString(), Theme::caption(), Theme::secondary());
    footer->addWidget(m_status);
    footer->addStretch(1);
    m_save = Buttons::prominent(u"Save entry"_s);
    m_save->setFont(Theme::font(Theme::TextSize::figure, QFont::DemiBold));
    constexpr int kSavePaddingY = 15;
    m_save->setPadding(Theme::Space::roomy, kSavePaddingY);
    footer->addWidget(m_save);
    column->addLayout(footer);

    JournalDraft &draft = m_state.draft();
    // The buttons and the editor's own shortcuts all go to the draft's history. Its changed signal
    // then brings the new text back through draftChanged.
    connect(m_undo, &QAbstractButton::clicked, &draft, &JournalDraft::undo);
    connect(m_redo, &QAbstractButton::clicked, &draft, &JournalDraft::redo);
    connect(m_editor, &JournalEditor::undoRequested, &draft, &JournalDraft::undo);
    connect(m_editor, &JournalEditor::redoRequested, &draft, &JournalDraft::redo);
    connect(m_save, &QAbstractButton::clicked, &m_state, &JournalPanelState::save);
    // Only user typing reaches userEdited. Text put in by draftChanged does not go back to the
    // draft.
    connect(m_editor, &JournalEditor::edited, this, &JournalWritingCard::userEdited);
    connect(&draft, &JournalDraft::changed, this, &JournalWritingCard::draftChanged);
    // Saving elsewhere in the page (or a deletion) changes what the text is compared with.
    connect(&m_state, &JournalPanelState::entriesChanged, this, &JournalWritingCard::draftChanged);
    // Focus lands with the cursor at the end of the text, ready to keep writing.
    connect(&m_state, &JournalPanelState::focusEditor, m_editor, [this] {
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->moveCursor(QTextCursor::End);
    });
    // Fills the editor, counter, buttons and status from the current draft once at construction.
    draftChanged();
}

// setFixedHeight sets the minimum and the maximum together, so the minimum is the current height.
int JournalWritingCard::editorHeight() const
{
    return m_box->minimumHeight();
}

void JournalWritingCard::setEditorHeight(int height)
{
    // Any request outside the range is pulled to the nearer end. A height below kLeastEditorHeight
    // becomes kLeastEditorHeight, and one above kEditorHeight becomes kEditorHeight.
    height = std::clamp(height, kLeastEditorHeight, kEditorHeight);
    // Skipping an unchanged height avoids a needless relayout on every call.
    if (m_box->minimumHeight() != height)
        m_box->setFixedHeight(height);
}

void JournalWritingCard::userEdited()
{
    const QString typed = m_editor->currentText();
    // m_shown is set before the draft takes the text. draftChanged then finds the draft equal to
    // what the editor holds and leaves the editor and its cursor alone, unless the draft cut the
    // text.
    m_shown = typed;
    m_state.draft().setText(typed); // may cut, which draftChanged() shows
    // Below a tall editor on a short window, "Save entry" and the history buttons sit
    // past the fold: writing brings them into view, the text being written first.
    FocusScroller::reveal(m_save);
    FocusScroller::reveal(m_editor);
}

void JournalWritingCard::draftChanged()
{
    const JournalDraft &draft = m_state.draft();
    const QString &text = draft.text();
    // Rewrites the editor only when the draft differs from what it shows: after a cut, an undo or
    // redo, or a change made elsewhere. Suppose the editor shows "abcdef" and the draft keeps
    // "abcd": that is a prefix, so truncate(4). If an undo brings back "abx", it is not a prefix,
    // so showText replaces the whole text.
    if (text != m_shown) {
        // A cut keeps a prefix of what the editor holds: drop the tail only, so the
        // cursor stays where the user was typing.
        if (m_shown.startsWith(text))
            m_editor->truncate(text.size());
        else
            m_editor->showText(text);
        m_shown = text;
    }
    // The counter reads the draft's length, a slash, then its limit.
    Ui::setText(m_counter, u"%1/%2"_s.arg(draft.length()).arg(draft.limit()));
    // Each history button is enabled only while the draft's matching stack holds a text.
    m_undo->setEnabled(!draft.undoTexts().isEmpty());
    m_redo->setEnabled(!draft.redoTexts().isEmpty());
    // Kept texts come back after a quit: the status says they are not in the journal yet.
    Ui::setText(m_status,
        draft.saved()                   ? savedText()
            : m_state.shownDayUnsaved() ? unsavedText()
                                        : QString());
}

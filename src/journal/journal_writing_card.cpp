#include "journal/journal_writing_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "journal/core/journal_panel_state.h"
#include "journal/journal_editor.h"
#include "platform/platform_texts.h"
#include "ui/focus_scroller.h"
#include "ui/labels.h"
#include "ui/menu_button.h"
#include "ui/mnemonic_text.h"
#include "ui/shape_button.h"
#include "ui/theme.h"
#include "ui/tinted_frame.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

constexpr int kEditorHeight = 385;

ShapeButton *historyButton(const QString &symbol, const QString &name)
{
    auto *button = new ShapeButton(QString());
    button->setSymbol(symbol);
    button->setFont(Theme::font(15));
    button->setLook({ Theme::ink() });
    button->setPadding(0, 0);
    button->setFixedSize(38, 36);
    button->setAccessibleName(name);
    return button;
}

} // namespace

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
    column->setSpacing(18);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(8);
    titles->addWidget(Ui::label(
        u"How’s your day going?"_s, Theme::rounded(23, QFont::DemiBold), Theme::ink(), true));
    titles->addWidget(
        Ui::label(u"Write freely. No pressure."_s, Theme::font(15), Theme::secondary(), true));
    header->addLayout(titles, 1);
    auto *capsule = new TintedFrame(Theme::withAlpha(Theme::accent(), 0.06), -1);
    auto *capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(12, 12, 12, 12);
    m_prompts = new MenuButton(u"Try a prompt"_s);
    m_prompts->setSymbol(u"lightbulb"_s, Theme::accent(), 14);
    m_prompts->setFont(Theme::font(13));
    Theme::setForeground(m_prompts, Theme::accent());
    const QStringList &prompts = JournalPanelState::prompts();
    for (int i = 0; i < prompts.size(); ++i)
        m_prompts->menu()->addAction(
            Ui::literalAmpersands(prompts.at(i)), this, [this, i] { m_state.choosePrompt(i); });
    capsuleRow->addWidget(m_prompts);
    capsule->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(capsule, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *box = new TintedFrame(Theme::withAlpha(Theme::ink(), 0.025), 16);
    box->setStroke(Theme::withAlpha(Theme::ink(), 0.08), 1);
    box->setFixedHeight(kEditorHeight);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_editor = new JournalEditor;
    m_editor->setFont(Theme::font(16));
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
    m_editor->document()->setDocumentMargin(6);
    m_editor->canUndo = [this] { return !m_state.draft().undoTexts().isEmpty(); };
    m_editor->canRedo = [this] { return !m_state.draft().redoTexts().isEmpty(); };
    grid->addWidget(m_editor, 0, 0);
    // With the document margin of 6: 14 on every side, 25 more below for the counter.
    m_editor->setPadding(QMargins(14 - 6, 14 - 6, 14 - 6, 14 - 6 + 25));
    m_counter = Ui::label(QString(), Theme::font(12), Theme::secondary());
    m_counter->setContentsMargins(15, 15, 15, 15);
    m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(m_counter, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(box);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(6);
    m_undo = historyButton(u"arrow.uturn.backward"_s, u"Undo journal edit"_s);
    m_redo = historyButton(u"arrow.uturn.forward"_s, u"Redo journal edit"_s);
    footer->addWidget(m_undo);
    footer->addWidget(m_redo);
    m_status = Ui::label(QString(), Theme::caption(), Theme::secondary());
    footer->addWidget(m_status);
    footer->addStretch(1);
    m_save = new ShapeButton(u"Save entry"_s);
    m_save->setFont(Theme::font(16, QFont::DemiBold));
    m_save->setLook({ Theme::canvas(), Theme::accent(), Qt::transparent, 1, 15 });
    m_save->setPadding(28, 15);
    footer->addWidget(m_save);
    column->addLayout(footer);

    JournalDraft &draft = m_state.draft();
    connect(m_undo, &QAbstractButton::clicked, &draft, &JournalDraft::undo);
    connect(m_redo, &QAbstractButton::clicked, &draft, &JournalDraft::redo);
    connect(m_editor, &JournalEditor::undoRequested, &draft, &JournalDraft::undo);
    connect(m_editor, &JournalEditor::redoRequested, &draft, &JournalDraft::redo);
    connect(m_save, &QAbstractButton::clicked, &m_state, &JournalPanelState::save);
    connect(m_editor, &JournalEditor::edited, this, &JournalWritingCard::userEdited);
    connect(&draft, &JournalDraft::changed, this, &JournalWritingCard::draftChanged);
    // Saving elsewhere in the page (or a deletion) changes what the text is compared with.
    connect(&m_state, &JournalPanelState::entriesChanged, this, &JournalWritingCard::draftChanged);
    connect(&m_state, &JournalPanelState::focusEditor, m_editor, [this] {
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->moveCursor(QTextCursor::End);
    });
    draftChanged();
}

void JournalWritingCard::userEdited()
{
    const QString typed = m_editor->currentText();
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
    if (text != m_shown) {
        // A cut keeps a prefix of what the editor holds: drop the tail only, so the
        // cursor stays where the user was typing.
        if (m_shown.startsWith(text))
            m_editor->truncate(text.size());
        else
            m_editor->showText(text);
        m_shown = text;
    }
    Ui::setText(m_counter, u"%1/%2"_s.arg(draft.length()).arg(draft.limit()));
    m_undo->setEnabled(!draft.undoTexts().isEmpty());
    m_redo->setEnabled(!draft.redoTexts().isEmpty());
    // Kept texts come back after a quit: the status says they are not in the journal yet.
    Ui::setText(m_status,
        draft.saved()                   ? savedText()
            : m_state.shownDayUnsaved() ? unsavedText()
                                        : QString());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_supporting_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "journal/core/journal_panel_state.h"
#include "journal/journal_entry_row.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/symbol_view.h"

using namespace Qt::Literals::StringLiterals;

// Builds a prompt card and a recent-entries card in one column. Each button is wired to the state,
// and both cards are refilled from the state's signals.
JournalSupportingCards::JournalSupportingCards(JournalPanelState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::xlarge);

    auto *promptCard = new Card;
    QVBoxLayout *prompt = promptCard->contentLayout();
    prompt->setSpacing(Theme::Space::cardInset);
    auto *promptHeader = new QHBoxLayout;
    promptHeader->setSpacing(Theme::Space::xsmall);
    promptHeader->addWidget(new SymbolView(u"bubble"_s, 15, Theme::ink(), QSize(18, 18)));
    promptHeader->addWidget(Ui::label(u"Prompt for today"_s,
        Theme::font(Theme::TextSize::title3, QFont::DemiBold), Theme::ink()));
    promptHeader->addStretch(1);
    // An icon-only button, so the accessible name is its only text for assistive tools.
    m_next = new ShapeButton(QString());
    m_next->setSymbol(u"arrow.triangle.2.circlepath"_s);
    m_next->setFont(Theme::title3());
    m_next->setLook({ .foreground = Theme::secondary() });
    m_next->setPadding(Theme::Space::tiny, Theme::Space::hairline);
    m_next->setAccessibleName(u"Next journal prompt"_s);
    promptHeader->addWidget(m_next);
    prompt->addLayout(promptHeader);
    m_prompt = Ui::label(QString(), Theme::font(Theme::TextSize::number), Theme::ink(), true);
    // Plain text format keeps a prompt from being read as rich text.
    m_prompt->setTextFormat(Qt::PlainText);
    prompt->addWidget(m_prompt);
    m_use = new ShapeButton(u"Use this prompt"_s);
    m_use->setFont(Theme::font(Theme::TextSize::title3, QFont::Medium));
    m_use->setLook({ .foreground = Theme::accent(),
        .fill = Theme::withAlpha(Theme::accent(), 0.075),
        .radius = Theme::Radius::inset });
    m_use->setPadding(Theme::Space::medium, Theme::Space::comfortable);
    // Expanding horizontally, the button spans the card's width at a fixed height.
    m_use->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    prompt->addWidget(m_use);
    column->addWidget(promptCard);

    auto *recentCard = new Card;
    QVBoxLayout *recent = recentCard->contentLayout();
    recent->setSpacing(Theme::Space::xlarge);
    auto *recentHeader = new QHBoxLayout;
    recentHeader->addWidget(Ui::label(
        u"Recent entries"_s, Theme::font(Theme::TextSize::title3, QFont::DemiBold), Theme::ink()));
    recentHeader->addStretch(1);
    m_viewAll = new ShapeButton(u"View all →"_s);
    m_viewAll->setFont(Theme::caption());
    m_viewAll->setLook({ .foreground = Theme::accent() });
    m_viewAll->setPadding(Theme::Space::hairline, Theme::Space::hairline);
    recentHeader->addWidget(m_viewAll);
    recent->addLayout(recentHeader);
    m_empty = Ui::label(u"A little space for your story. Save your first entry to see it here."_s,
        Theme::font(Theme::TextSize::control), Theme::secondary(), true);
    m_empty->setContentsMargins(0, Theme::Space::cardInset, 0, Theme::Space::cardInset);
    recent->addWidget(m_empty);
    // Rows get their own layout after the empty label. showEntries can then add and remove them
    // without touching the header or the label.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(Theme::Space::xlarge);
    recent->addLayout(m_rowsLayout);
    column->addWidget(recentCard);
    // The final stretch keeps both cards at the top when the column is taller than they are.
    column->addStretch(1);

    connect(m_next, &QAbstractButton::clicked, &m_state, &JournalPanelState::nextPrompt);
    connect(m_use, &QAbstractButton::clicked, &m_state, &JournalPanelState::usePrompt);
    connect(m_viewAll, &QAbstractButton::clicked, &m_state, &JournalPanelState::showAllEntries);
    // Typing changes the draft many times a second; only the prompt index matters here.
    connect(&m_state.draft(), &JournalDraft::changed, this, &JournalSupportingCards::showPrompt);
    connect(
        &m_state, &JournalPanelState::entriesChanged, this, &JournalSupportingCards::showEntries);
    // Both are filled once here. Afterwards only the connected signals refresh them.
    showPrompt();
    showEntries();
}

// Looks up the prompt at the draft's promptIndex in the state's static prompt list. at() needs
// that index to be within the list's range.
void JournalSupportingCards::showPrompt()
{
    Ui::setText(m_prompt, JournalPanelState::prompts().at(m_state.draft().promptIndex()));
}

// Rebuilds the recent rows each time the entries change. Deleting the old rows removes them from
// m_rowsLayout first.
void JournalSupportingCards::showEntries()
{
    qDeleteAll(m_rows);
    m_rows.clear();
    const QList<JournalEntry> recent = m_state.recentEntries();
    // The empty message follows all entries, not just the recent ones, so it shows only when the
    // journal holds no entries at all.
    m_empty->setVisible(m_state.entries().isEmpty());
    for (const JournalEntry &entry : recent) {
        auto *row = new JournalEntryRow(entry, m_state.draft().calendar());
        // Capturing the entry by value lets each row open its own entry, as in the full list.
        connect(
            row, &QAbstractButton::clicked, &m_state, [this, entry] { m_state.openEntry(entry); });
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include "journal/core/journal_panel_state.h"
#include "journal/journal_dates.h"
#include "journal/journal_entry_row.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/symbol_view.h"
#include "ui/widgets/tinted_frame.h"
#include "ui/window/confirmation.h"
#include "ui/window/sheet_size.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Space between the sheet's edge and its content, passed to the Sheet base in its constructor's
// options.
constexpr int kPadding = 28;

} // namespace

JournalSheet::JournalSheet(JournalPanelState &state, QWidget *parent)
    : Sheet(parent, { kPadding })
    , m_state(state)
{
    // The preferred 550 by 500 is passed with the parent to SheetSize::fitting, and whatever that
    // returns becomes the fixed size.
    setFixedSize(SheetSize::fitting(QSize(kWidth, kHeight), parent));
    // Both pages are built once and kept in this stack. Later calls only switch the current page
    // and refill its content.
    m_stack = new QStackedLayout;
    column()->addLayout(m_stack);
    m_listPage = buildList();
    m_entryPage = buildEntry();
    m_stack->addWidget(m_listPage);
    m_stack->addWidget(m_entryPage);
    // Every presentation change goes through follow(), which picks the list, the entry or closing
    // the sheet.
    connect(&m_state, &JournalPanelState::presentationChanged, this, &JournalSheet::follow);
    // A save or a deletion changes the entries. While the list is shown, its rows are rebuilt so
    // they match. While one entry is shown, nothing is redone here.
    connect(&m_state, &JournalPanelState::entriesChanged, this, [this] {
        if (m_state.presentation() && m_state.presentation()->allEntries)
            showList();
    });
    // However the sheet goes (Done, Escape), nothing is presented any more.
    connect(this, &QDialog::finished, &m_state, [this] {
        // follow() calls accept() only after the presentation is already empty. accept() then
        // emits finished, and this check stops closeSheet from being called a second time.
        if (m_state.presentation())
            m_state.closeSheet();
    });
    // Shows whatever is presented at construction. With nothing presented and the sheet still
    // hidden, it simply returns.
    follow();
}

// Builds the list page: a title with Done, above a scroll area holding the empty-state label and
// the rows.
QWidget *JournalSheet::buildList()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::section);
    auto *header = new QHBoxLayout;
    header->addWidget(Ui::label(
        u"Your journal entries"_s, Theme::font(Theme::TextSize::title, QFont::Bold), Theme::ink()));
    header->addStretch(1);
    m_listDone = Buttons::plain(u"Done"_s);
    connect(m_listDone, &QAbstractButton::clicked, &m_state, &JournalPanelState::closeSheet);
    header->addWidget(m_listDone);
    column->addLayout(header);

    // The rows' layout ends in a stretch so rows stay at the top. showList inserts each row just
    // before that stretch.
    m_listRows = new QWidget;
    auto *rows = new QVBoxLayout(m_listRows);
    rows->setContentsMargins(0, 0, Theme::Space::small, 0);
    rows->setSpacing(Theme::Space::medium);
    m_empty = Ui::label(
        u"Your saved thoughts will appear here."_s, Theme::body(), Theme::secondary(), true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(Theme::Space::pageBottom, Theme::Space::pageBottom,
        Theme::Space::pageBottom, Theme::Space::pageBottom);
    rows->addWidget(m_empty);
    rows->addStretch(1);
    // Stretch factor 1 gives the scroll area all the height left below the header.
    column->addWidget(Scrolling::area(m_listRows, Qt::ScrollBarAlwaysOn), 1);
    return page;
}

// Builds the entry page: a title with Done, the day, the read-only text in a tinted box, a
// hidden-by-default error line, and All entries beside Delete entry.
QWidget *JournalSheet::buildEntry()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::section);
    auto *header = new QHBoxLayout;
    header->setSpacing(Theme::Space::small);
    header->addWidget(new SymbolView(u"book.closed"_s, 20, Theme::ink(), QSize(24, 24)));
    header->addWidget(Ui::label(
        u"Journal entry"_s, Theme::font(Theme::TextSize::title, QFont::Bold), Theme::ink()));
    header->addStretch(1);
    m_entryDone = Buttons::plain(u"Done"_s);
    connect(m_entryDone, &QAbstractButton::clicked, &m_state, &JournalPanelState::closeSheet);
    header->addWidget(m_entryDone);
    column->addLayout(header);

    // Left empty here; showEntry writes the entry's full date.
    m_date = Ui::label(QString(), Theme::title3(), Theme::secondary());
    column->addWidget(m_date);

    auto *box = new TintedFrame(Theme::withAlpha(Theme::ink(), 0.025), Theme::Radius::inset);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    // Plain text only: whatever the user typed is shown as typed, never as markup.
    m_text = new QPlainTextEdit;
    // Read-only but selectable by mouse and keyboard, so the entry can be copied but not changed.
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setFont(Theme::font(Theme::TextSize::figure));
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A transparent background, viewport and Base colour let the tinted frame behind the text show
    // through.
    m_text->setBackgroundVisible(false);
    m_text->viewport()->setAutoFillBackground(false);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::ink());
    m_text->setPalette(palette);
    m_text->document()->setDocumentMargin(18);
    m_text->setAccessibleName(u"Journal entry"_s);
    boxLayout->addWidget(m_text);
    FocusRing::showOn(m_text, Theme::Radius::inset);
    column->addWidget(box, 1);

    // follow() shows this only while the state reports a deletion error for the entry page.
    m_error = Ui::label(QString(), Theme::caption(), Theme::red(), true);
    column->addWidget(m_error);

    auto *footer = new QHBoxLayout;
    m_allEntries = Buttons::plain(u"All entries"_s);
    // The sheet does not switch pages itself. The state changes the presentation, and follow()
    // shows the list.
    connect(m_allEntries, &QAbstractButton::clicked, &m_state, &JournalPanelState::showAllEntries);
    footer->addWidget(m_allEntries);
    footer->addStretch(1);
    m_delete = Buttons::plain(u"Delete entry"_s, Theme::red());
    m_delete->setSymbol(u"trash"_s);
    // Deletion is never direct: it waits for the confirmation box.
    connect(m_delete, &QAbstractButton::clicked, this, &JournalSheet::confirmDeletion);
    footer->addWidget(m_delete);
    column->addLayout(footer);
    return page;
}

// Maps the state's presentation onto the sheet. It closes when nothing is presented, and otherwise
// shows the list or one entry.
void JournalSheet::follow()
{
    const auto &presentation = m_state.presentation();
    if (!presentation) {
        if (isVisible())
            accept();
        return;
    }
    // The identity decides whether the page must be refilled. An error update for the same entry
    // then leaves the text, its scroll position and its selection alone.
    const QString identity = presentation->identity();
    if (presentation->allEntries) {
        // An empty m_rows also forces a rebuild, so the list is filled even when the identity
        // matches the one last shown.
        if (identity != m_identity || m_rows.isEmpty())
            showList();
    } else {
        if (identity != m_identity)
            showEntry();
        // value_or gives an empty string, so a cleared error also blanks the label's old text.
        const auto &error = m_state.deletionError();
        m_error->setVisible(error.has_value());
        Ui::setText(m_error, error.value_or(QString()));
    }
    // Recorded after either branch, so the next call compares against what is on screen now.
    m_identity = identity;
}

// Rebuilds the rows from scratch from the state's entries. Deleting the old row widgets also takes
// them out of the layout.
void JournalSheet::showList()
{
    setWindowTitle(u"Your journal entries"_s);
    auto *rows = static_cast<QVBoxLayout *>(m_listRows->layout());
    qDeleteAll(m_rows);
    m_rows.clear();
    const QList<JournalEntry> &entries = m_state.entries();
    m_empty->setVisible(entries.isEmpty());
    for (const JournalEntry &entry : entries) {
        auto *row = new JournalEntryRow(entry, m_state.draft().calendar());
        // The entry is captured by value, so each row opens the entry it was built for.
        connect(
            row, &QAbstractButton::clicked, &m_state, [this, entry] { m_state.openEntry(entry); });
        // The layout starts as the empty label plus the stretch, a count of 2. The first row goes
        // in at index 1, the next at 2, each one before the stretch.
        rows->insertWidget(rows->count() - 1, row);
        m_rows.append(row);
    }
    m_stack->setCurrentWidget(m_listPage);
}

// Fills the entry page from the presented entry. It is only called when a presentation exists and
// is not the list.
void JournalSheet::showEntry()
{
    const JournalEntry &entry = m_state.presentation()->entry;
    setWindowTitle(u"Journal entry"_s);
    Ui::setText(m_date, JournalDates::complete(entry.day, m_state.draft().calendar()));
    m_text->setPlainText(entry.text);
    // The line spacing must be applied after setPlainText, which replaces the document's blocks.
    // Merging a 7-pixel line distance over the whole selection reaches every paragraph.
    QTextCursor all(m_text->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(7, QTextBlockFormat::LineDistanceHeight);
    all.mergeBlockFormat(spacing);
    m_stack->setCurrentWidget(m_entryPage);
}

void JournalSheet::confirmDeletion()
{
    // Returns when nothing is presented, when the list is shown, or when a confirmation is already
    // open, so at most one box exists.
    if (!m_state.presentation() || m_state.presentation()->allEntries || m_confirm)
        return;
    // The entry is copied so the delete action still names this entry if the presentation changes
    // while the box is open.
    const JournalEntry entry = m_state.presentation()->entry;
    const Confirmation::Box confirm
        = Confirmation::destructive(this, u"Delete this journal entry?"_s,
            u"This removes your saved entry for "_s
                + JournalDates::complete(entry.day, m_state.draft().calendar())
                + u". This can’t be undone."_s,
            u"Delete entry"_s);
    m_confirm = confirm.box;
    QPushButton *remove = confirm.destroy;
    // The deletion goes through the state. Its outcome, including any error, comes back through
    // the state's signals.
    connect(remove, &QPushButton::clicked, &m_state, [this, entry] { m_state.deleteEntry(entry); });
    // Clearing the pointer when the box finishes lets a later Delete entry open a new one.
    connect(m_confirm, &QDialog::finished, this, [this] { m_confirm = nullptr; });
    // open() shows the box without blocking, so this method returns at once.
    m_confirm->open();
}

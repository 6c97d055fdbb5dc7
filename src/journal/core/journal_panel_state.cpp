// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/core/journal_panel_state.h"

#include "model/journal/journal_entries.h"

using namespace Qt::Literals::StringLiterals;

// Drives the Journal page from a JournalBook. It holds a JournalDraft for the editor, the entries
// as last read from the book (m_stored) with a sorted copy for the list (m_entries), the presented
// sheet and any deletion error. Draft changes are written back to the book as unsaved drafts, but
// only after shown() has run. Saving and deleting go to the book, then documentChanged rereads the
// entries and emits entriesChanged only when the sorted list really differs. Sheet changes go
// through present, which emits presentationChanged.
QString JournalPresentation::identity() const
{
    return allEntries ? u"all-entries"_s : entry.id.toString(QUuid::WithoutBraces);
}

JournalPanelState::JournalPanelState(
    JournalBook &book, Instant today, const Calendar &calendar, QObject *parent)
    : QObject(parent)
    , m_book(book)
    , m_draft(today, calendar)
    , m_stored(book.journalEntries())
    , m_entries(JournalEntries::sorted(m_stored))
{
    // Kept by an earlier run, perhaps in another zone: each goes to the start of its day
    // here, where the editor looks for it.
    QMap<Instant, QString> drafts;
    const QMap<Instant, QString> kept = book.journalDrafts();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        drafts.insert(calendar.startOfDay(it.key()).value_or(it.key()), it.value());
    m_draft.keep(drafts);
    connect(&m_draft, &JournalDraft::changed, this, &JournalPanelState::keepDrafts);
}

QMap<Instant, QString> JournalPanelState::unsavedDrafts() const
{
    // Compares against the book's entries as they are now, not the cached m_stored.
    return m_draft.unsaved(m_book.journalEntries());
}

bool JournalPanelState::shownDayUnsaved() const
{
    const auto entry = JournalEntries::forDay(m_stored, m_draft.day(), m_draft.calendar());
    return m_draft.text() != (entry ? entry->text : QString());
}

void JournalPanelState::keepDrafts()
{
    if (m_shown)
        m_book.keepJournalDrafts(unsavedDrafts());
}

const QStringList &JournalPanelState::prompts()
{
    static const QStringList list {
        u"What’s one thing you’re grateful for today?"_s,
        u"What gave you a little energy today?"_s,
        u"What would you like to leave behind today?"_s,
        u"What’s one small thing you’re proud of?"_s,
        u"What do you need a little more of tomorrow?"_s,
    };
    return list;
}

QString JournalPanelState::promptInsertion(const QString &text, const QString &prompt)
{
    // Example: an empty editor gets the prompt and a newline, while "Hi" becomes "Hi", a blank
    // line, the prompt and a newline.
    return text.isEmpty() ? prompt + u'\n' : u"\n\n"_s + prompt + u'\n';
}

QString JournalPanelState::deletionFailureText()
{
    return u"The entry couldn’t be deleted. Please try again."_s;
}

void JournalPanelState::shown()
{
    m_draft.load(m_book.journalEntries());
    // Raised after load, so the changed signal from the first load reaches keepDrafts while it
    // still writes nothing to the book.
    m_shown = true;
}

void JournalPanelState::documentChanged()
{
    QList<JournalEntry> stored = m_book.journalEntries();
    // The store publishes every change of its document, many a minute; the list holds a
    // reference to the last one seen, so an unchanged list is the same shared data.
    if (stored.constData() == m_stored.constData() && stored.size() == m_stored.size())
        return;
    m_stored = std::move(stored);
    QList<JournalEntry> sorted = JournalEntries::sorted(m_stored);
    const auto same = [](const JournalEntry &a, const JournalEntry &b) {
        return a.id == b.id && a.day == b.day && a.text == b.text;
    };
    // Same ids, days and texts in the same order means a change the list cannot show, so nothing
    // is emitted.
    if (std::equal(sorted.cbegin(), sorted.cend(), m_entries.cbegin(), m_entries.cend(), same))
        return;
    m_entries = std::move(sorted);
    emit entriesChanged();
}

void JournalPanelState::save()
{
    const bool written = m_book.saveJournalEntry(m_draft.day(), m_draft.text()).ok();
    // Runs before setSaved, whose changed signal reaches keepDrafts; a failed write leaves the
    // draft marked unsaved.
    documentChanged();
    m_draft.setSaved(written);
}

void JournalPanelState::deleteEntry(const JournalEntry &entry)
{
    const bool written = m_book.deleteJournalEntry(entry.id).ok();
    documentChanged();
    // On failure the presented sheet stays, and only the error text is added to it.
    if (!written) {
        m_deletionError = deletionFailureText();
        emit presentationChanged();
        return;
    }
    // Runs before present, so the list opens with the editor already emptied when it showed the
    // deleted text.
    m_draft.tidyAfterDeletion(entry);
    m_deletionError.reset();
    present(JournalPresentation::list());
}

void JournalPanelState::usePrompt()
{
    const QString &prompt = prompts().at(m_draft.promptIndex());
    // Goes through setText, so the insertion is one undo step and is held to the limit like
    // typing.
    m_draft.setText(m_draft.text() + promptInsertion(m_draft.text(), prompt));
    emit focusEditor();
}

void JournalPanelState::choosePrompt(int index)
{
    if (index < 0 || index >= prompts().size())
        return;
    m_draft.setPromptIndex(index);
    usePrompt();
}

void JournalPanelState::nextPrompt()
{
    // With five prompts, index 4 wraps to 0.
    m_draft.setPromptIndex((m_draft.promptIndex() + 1) % int(prompts().size()));
}

void JournalPanelState::stepDay(int days)
{
    m_draft.stepDay(days, m_book.journalEntries());
}

void JournalPanelState::chooseDate(Instant date)
{
    m_draft.switchDay(date, m_book.journalEntries());
    // The picker closes even when switchDay found no day start and stayed on the same day.
    m_draft.setPickingDate(false);
}

void JournalPanelState::toggleDatePicker()
{
    m_draft.setPickingDate(!m_draft.pickingDate());
}

void JournalPanelState::closeDatePicker()
{
    m_draft.setPickingDate(false);
}

void JournalPanelState::openEntry(const JournalEntry &entry)
{
    m_deletionError.reset();
    present(JournalPresentation::of(entry));
}

void JournalPanelState::showAllEntries()
{
    m_deletionError.reset();
    present(JournalPresentation::list());
}

void JournalPanelState::closeSheet()
{
    // No presentation means no sheet; present emits its signal even when nothing changed.
    present(std::nullopt);
}

void JournalPanelState::present(std::optional<JournalPresentation> presentation)
{
    m_presentation = std::move(presentation);
    emit presentationChanged();
}

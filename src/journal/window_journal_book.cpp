/*
 * Passes each journal read, save and deletion straight through to the window's WindowStore.
 */
#include "journal/window_journal_book.h"

#include "app/window_store.h"

QList<JournalEntry> WindowJournalBook::journalEntries() const
{
    // Absent journal entries read as an empty list.
    return m_store.data().journalEntries.value_or(QList<JournalEntry> {});
}

bool WindowJournalBook::saveJournalEntry(Instant day, const QString &text)
{
    return m_store.saveJournalEntry(day, text);
}

bool WindowJournalBook::deleteJournalEntry(const JournalEntry &entry)
{
    return m_store.deleteJournalEntry(entry.id);
}

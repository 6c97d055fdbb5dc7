/*
 * Passes each journal read, save and deletion straight through to the application's Store.
 */
#include "journal/store_journal_book.h"

#include "app/store.h"

QList<JournalEntry> StoreJournalBook::journalEntries() const
{
    // A store that holds no journal list yet reads as having no entries.
    return m_store.data().journalEntries.value_or(QList<JournalEntry> {});
}

bool StoreJournalBook::saveJournalEntry(Instant day, const QString &text)
{
    return m_store.saveJournalEntry(day, text);
}

bool StoreJournalBook::deleteJournalEntry(const JournalEntry &entry)
{
    return m_store.deleteJournalEntry(entry.id);
}

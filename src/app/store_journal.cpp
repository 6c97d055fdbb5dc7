#include "app/store.h"
#include "model/journal_entries.h"

QList<JournalEntry> Store::journalEntries() const
{
    return m_data.journalEntries.value_or(QList<JournalEntry> {});
}

bool Store::saveJournalEntry(Instant day, const QString &text)
{
    m_data.journalEntries = JournalEntries::saving(
        m_data.journalEntries.value_or(QList<JournalEntry> {}), day, text, m_calendar);
    publishData();
    // The store reports a failed write only through `error`: clear it so what is left
    // afterwards speaks of this write alone.
    setError(std::nullopt);
    save();
    return !m_error;
}

bool Store::deleteJournalEntry(const QUuid &id)
{
    const std::optional<QList<JournalEntry>> kept = m_data.journalEntries;
    if (kept)
        m_data.journalEntries = JournalEntries::removing(*kept, id);
    publishData();
    setError(std::nullopt);
    save();
    if (!m_error)
        return true;
    m_data.journalEntries = kept;
    publishData();
    return false;
}

/*
 * Adapts a WindowStore to the JournalBook interface by holding a reference to it and forwarding
 * each call.
 */
#pragma once

#include "journal/core/journal_book.h"

class WindowStore;

// The journal's view of the pages' store interface.
class WindowJournalBook final : public JournalBook
{
public:
    explicit WindowJournalBook(WindowStore &store)
        : m_store(store)
    {
    }

    QList<JournalEntry> journalEntries() const override;
    bool saveJournalEntry(Instant day, const QString &text) override;
    bool deleteJournalEntry(const JournalEntry &entry) override;

private:
    // Borrowed, not owned: the WindowStore must outlive this book.
    WindowStore &m_store;
};

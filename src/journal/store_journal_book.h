/*
 * Adapts the application's Store to the JournalBook interface by holding a reference to it and
 * forwarding each call.
 */
#pragma once

#include "journal/core/journal_book.h"

class Store;

// The journal's view of the application's store.
class StoreJournalBook final : public JournalBook
{
public:
    explicit StoreJournalBook(Store &store)
        : m_store(store)
    {
    }

    QList<JournalEntry> journalEntries() const override;
    bool saveJournalEntry(Instant day, const QString &text) override;
    bool deleteJournalEntry(const JournalEntry &entry) override;

private:
    // Borrowed, not owned: the Store must outlive this book.
    Store &m_store;
};

#pragma once

#include <memory>

#include "app/journal_book.h"
#include "model/journal/journal_entries.h"
#include "support/fake_store_view.h"

// The journal door over a fake store's document (`FakeStore` holds one), or alone over a
// document of its own in Berlin's zone. It applies the store's rules, and its writes fail
// the way the store's do when the test asks: a failed save keeps the change with the
// error set, a failed deletion puts the entry back.
class FakeJournal final : public JournalBook
{
public:
    explicit FakeJournal(FakeStoreView &store)
        : m_store(&store)
    {
    }
    FakeJournal()
        : m_own(std::make_unique<FakeStoreView>("Europe/Berlin"))
        , m_store(m_own.get())
    {
    }

    bool failWrites = false;
    int writes = 0; // saves and deletions asked, failed or not

    // The document's entries, for the test to set and read.
    QList<JournalEntry> &entries()
    {
        if (!m_store->state.journalEntries)
            m_store->state.journalEntries.emplace();
        return *m_store->state.journalEntries;
    }

    QList<JournalEntry> journalEntries() const override
    {
        return m_store->state.journalEntries.value_or(QList<JournalEntry> {});
    }
    bool saveJournalEntry(Instant day, const QString &text) override
    {
        m_store->calls << QStringLiteral("saveJournalEntry");
        m_store->state.journalEntries
            = JournalEntries::saving(journalEntries(), day, text, m_store->calendar());
        return write();
    }
    bool deleteJournalEntry(const QUuid &id) override
    {
        m_store->calls << QStringLiteral("deleteJournalEntry");
        const auto kept = m_store->state.journalEntries;
        if (kept)
            m_store->state.journalEntries = JournalEntries::removing(*kept, id);
        if (write())
            return true;
        m_store->state.journalEntries = kept;
        m_store->publish();
        return false;
    }
    QMap<Instant, QString> journalDrafts() const override { return drafts; }
    void keepJournalDrafts(const QMap<Instant, QString> &kept) override { drafts = kept; }

    QMap<Instant, QString> drafts;

private:
    bool write()
    {
        ++writes;
        m_store->errorValue.reset();
        m_store->saved();
        if (failWrites)
            m_store->setError(QStringLiteral("Changes couldn’t be saved: the disk is full."));
        return !failWrites;
    }

    std::unique_ptr<FakeStoreView> m_own;
    FakeStoreView *m_store;
};

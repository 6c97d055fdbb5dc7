#pragma once

#include "app/journal_book.h"
#include "model/journal_entries.h"
#include "support/fake_store_view.h"

// The journal over a fake store's document; its writes fail the way the store's do when
// the test asks.
class FakeJournal final : public JournalBook, private FakeStoreDoor
{
public:
    using FakeStoreDoor::FakeStoreDoor;

    bool failWrites = false;

    QList<JournalEntry> journalEntries() const override
    {
        return m_store.state.journalEntries.value_or(QList<JournalEntry> {});
    }
    bool saveJournalEntry(Instant day, const QString &text) override
    {
        m_store.calls << QStringLiteral("saveJournalEntry");
        m_store.state.journalEntries
            = JournalEntries::saving(journalEntries(), day, text, m_store.calendar());
        return write();
    }
    bool deleteJournalEntry(const QUuid &id) override
    {
        m_store.calls << QStringLiteral("deleteJournalEntry");
        const auto kept = m_store.state.journalEntries;
        if (kept)
            m_store.state.journalEntries = JournalEntries::removing(*kept, id);
        if (write())
            return true;
        m_store.state.journalEntries = kept;
        m_store.publish();
        return false;
    }
    QMap<Instant, QString> journalDrafts() const override { return drafts; }
    void keepJournalDrafts(const QMap<Instant, QString> &kept) override { drafts = kept; }

    QMap<Instant, QString> drafts;

private:
    bool write()
    {
        m_store.errorValue.reset();
        m_store.saved();
        if (failWrites)
            m_store.setError(QStringLiteral("Changes couldn’t be saved: the disk is full."));
        return !failWrites;
    }
};

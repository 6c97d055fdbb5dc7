// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/store/journal_book.h"
#include "model/document/document_edits.h"
#include "model/document/document_reads.h"
#include "model/document/saved_state.h"

// The journal door alone, over a document of its own in Berlin's zone, for the journal
// engine's tests and benchmark, which need no store. It edits and reads as the store does
// (`DocumentEdits`, `DocumentReads`), and its writes fail the way the store's do when the
// test asks: a failed save keeps the change with the error set, a failed deletion puts
// the entry back. `tests/app/store_doors_test.cpp` holds it to the store.
class FakeJournal final : public JournalBook
{
public:
    bool failWrites = false;
    int writes = 0; // saves and deletions asked, failed or not
    // The store's banner after the last write.
    std::optional<QString> error;

    // The document's entries, for the test to set and read.
    QList<JournalEntry> &entries()
    {
        if (!m_state.journalEntries)
            m_state.journalEntries.emplace();
        return *m_state.journalEntries;
    }

    QList<JournalEntry> journalEntries() const override
    {
        return DocumentReads::journalEntries(m_state);
    }
    Result<void> saveJournalEntry(Instant day, const QString &text) override
    {
        DocumentEdits::saveJournalEntry(m_state, day, text, m_calendar);
        return write();
    }
    Result<void> deleteJournalEntry(const QUuid &id) override
    {
        auto kept = DocumentEdits::deleteJournalEntry(m_state, id);
        Result<void> written = write();
        if (!written.ok())
            m_state.journalEntries = std::move(kept);
        return written;
    }
    QMap<Instant, QString> journalDrafts() const override { return drafts; }
    void keepJournalDrafts(const QMap<Instant, QString> &kept) override { drafts = kept; }

    QMap<Instant, QString> drafts;

private:
    Result<void> write()
    {
        ++writes;
        error.reset();
        if (!failWrites)
            return {};
        error = QStringLiteral("Changes couldn’t be saved: the disk is full.");
        return Failure::fileSystem(*error);
    }

    SavedState m_state;
    Calendar m_calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>

#include "app/document/document_texts.h"
#include "app/store/store.h"
#include "model/document/document_edits.h"
#include "model/document/document_reads.h"
#include "platform/clock.h"

QList<JournalEntry> Store::journalEntries() const
{
    return DocumentReads::journalEntries(m_data);
}

Result<void> Store::saveJournalEntry(Instant day, const QString &text)
{
    DocumentEdits::saveJournalEntry(m_data, day, text, m_calendar);
    publishData();
    // What the banner shows afterwards speaks of this write alone.
    setError(std::nullopt);
    return saveNow();
}

Result<void> Store::deleteJournalEntry(const QUuid &id)
{
    std::optional<QList<JournalEntry>> kept = DocumentEdits::deleteJournalEntry(m_data, id);
    publishData();
    setError(std::nullopt);
    Result<void> written = saveNow();
    if (!written.ok()) {
        m_data.journalEntries = std::move(kept);
        publishData();
    }
    return written;
}

void Store::keepJournalDrafts(const QMap<Instant, QString> &drafts)
{
    if (drafts == m_journalDrafts)
        return;
    m_journalDrafts = drafts;
    m_journalDraftsChanged = true;
}

void Store::loadJournalDrafts()
{
    DocumentFile::DraftsLoaded loaded = m_documentFile.loadDrafts(m_now);
    m_journalDrafts = std::move(loaded.drafts);
    QString sentence;
    if (loaded.blocked != DocumentFile::Blocked::none)
        sentence = DocumentTexts::draftsBlockedText(journalDraftsFile(m_file), loaded.blocked);
    else if (loaded.unreadable)
        sentence = DocumentTexts::draftsLoadFailureText(
            loaded.keptAs.value_or(journalDraftsFile(m_file)));
    else
        return;
    m_error = m_error ? *m_error + u' ' + sentence : sentence;
}

void Store::writeJournalDrafts()
{
    // A failed write waits out its pause: the tick does not hammer a full disk.
    if (!m_journalDraftsChanged || (m_draftsRetry.pending() && !m_draftsRetry.due()))
        return;
    if (const Result<void> written = m_documentFile.saveDrafts(m_journalDrafts, m_clock->now());
        !written.ok()) {
        // Said once when the failure begins, never over another message, and a dismissed
        // one stays dismissed while the write is tried again.
        const bool banner = !m_error || m_error == m_draftsFailureShown;
        if (m_draftsRetry.failed() && banner) {
            m_draftsFailureShown = DocumentTexts::saveFailureText(
                journalDraftsFile(m_file), written.failure().reason);
            setError(m_draftsFailureShown);
        }
        return;
    }
    m_draftsRetry.succeeded();
    m_journalDraftsChanged = false;
    if (m_error && m_error == m_draftsFailureShown)
        setError(std::nullopt);
    m_draftsFailureShown.reset();
}

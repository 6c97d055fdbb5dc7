/*
 * Keeps the journal in two places: saved entries inside the document, and unsaved drafts in a
 * separate file beside it. `saveJournalEntry` and `deleteJournalEntry` clear the error, save, and
 * judge success by whether an error came back. A failed delete puts the old entries back.
 * `loadJournalDrafts` reads the drafts file once. `keepJournalDrafts` records a change, and
 * `writeJournalDrafts` writes only when something changed. A drafts file that cannot be read is
 * never overwritten: it is moved aside, or writing waits until it can be.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/state_file.h"
#include "app/store.h"
#include "model/journal/journal_drafts.h"
#include "model/journal/journal_entries.h"
#include "platform/clock.h"

QList<JournalEntry> Store::journalEntries() const
{
    // Absent entries read as an empty list.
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
    // True only when this save left no error.
    return !m_error;
}

bool Store::deleteJournalEntry(const QUuid &id)
{
    // The previous list, kept so it can be restored below if the save fails. With no entries
    // stored, nothing is removed and the list stays absent.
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

QString Store::journalDraftsFile(const QString &document)
{
    // The drafts file lives in the document's folder. For `/a/b/state.json` this gives
    // `/a/b/journal-drafts.json`.
    return QFileInfo(document).dir().filePath(QStringLiteral("journal-drafts.json"));
}

QString Store::draftsLoadFailureText(const QString &keptAs)
{
    return QStringLiteral("Your unsaved journal text could not be read. It was kept as “%1”.")
        .arg(QDir::toNativeSeparators(keptAs));
}

void Store::keepJournalDrafts(const QMap<Instant, QString> &drafts)
{
    // Equal drafts do not mark a change, so no write follows.
    if (drafts == m_journalDrafts)
        return;
    m_journalDrafts = drafts;
    m_journalDraftsChanged = true;
}

void Store::loadJournalDrafts()
{
    const QString file = journalDraftsFile(m_file);
    const StateFile::ReadResult read = StateFile::read(file);
    // A missing file means there are no drafts, and no error is shown.
    if (read.status == StateFile::ReadResult::Status::missing)
        return;
    std::optional<QMap<Instant, QString>> drafts;
    // Any status other than read or missing takes the same path as bytes that fail to decode.
    if (read.status == StateFile::ReadResult::Status::read)
        drafts = JournalDrafts::decode(read.bytes);
    if (drafts) {
        m_journalDrafts = std::move(*drafts);
        return;
    }
    // Never overwritten: moved aside where it can be, else left in place untouched.
    std::optional<QString> kept = StateFile::moveAside(file, m_now);
    // When moving aside failed, this flag makes `writeJournalDrafts` try again before anything
    // overwrites the file.
    m_keepUnreadableDrafts = !kept;
    const QString sentence = draftsLoadFailureText(kept.value_or(file));
    // Appended to any error already waiting, separated by a space.
    m_error = m_error ? *m_error + u' ' + sentence : sentence;
}

void Store::writeJournalDrafts()
{
    if (!m_journalDraftsChanged)
        return;
    const QString file = journalDraftsFile(m_file);
    if (m_keepUnreadableDrafts) {
        // Writing proceeds only once the unreadable file is gone. Either it moved now or it no
        // longer exists. Otherwise the change stays pending and the flag stays set.
        if (!StateFile::moveAside(file, m_clock->now())
            && StateFile::read(file).status != StateFile::ReadResult::Status::missing) {
            setError(saveFailureText(
                QStringLiteral("The unreadable journal drafts couldn’t be moved aside.")));
            return;
        }
        m_keepUnreadableDrafts = false;
    }
    std::optional<QString> failure;
    // Empty drafts remove the file instead of writing an empty one. A file already gone counts as
    // success.
    if (m_journalDrafts.isEmpty()) {
        QFile stale(file);
        if (stale.exists() && !stale.remove())
            failure = stale.errorString();
    } else {
        failure = StateFile::write(file, JournalDrafts::encode(m_journalDrafts));
    }
    if (failure) {
        setError(saveFailureText(*failure));
        return;
    }
    // Cleared only after a successful write or removal, so a failure is retried on the next call.
    m_journalDraftsChanged = false;
}

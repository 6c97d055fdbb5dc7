// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include "model/journal/journal_entry.h"
#include "model/result.h"
#include "model/time/instant.h"

// The journal: one entry per calendar day of the store's calendar, two actions that
// write the document and fail with why the write did not succeed, and the texts not saved
// yet, kept across page changes and runs.
class JournalBook
{
public:
    virtual ~JournalBook() = default;

    // In stored order; an absent list is empty.
    virtual QList<JournalEntry> journalEntries() const = 0;
    // Makes `text` the one entry of the calendar day of `day` (a blank text removes the
    // day's entry), clears the store's error and writes. On a failed write the change
    // stays in memory and the banner says so.
    virtual Result<void> saveJournalEntry(Instant day, const QString &text) = 0;
    // Removes every entry with `id`, clears the store's error and writes. On a failed
    // write the list is put back as it was, and the banner says so.
    virtual Result<void> deleteJournalEntry(const QUuid &id) = 0;

    // The texts not saved yet by the start of their day, as last kept (at start, those
    // the last run left).
    virtual QMap<Instant, QString> journalDrafts() const = 0;
    // Keeps the page's unsaved texts; the store writes them beside the document at its
    // next tick and at every save, and removes that file once none is left.
    virtual void keepJournalDrafts(const QMap<Instant, QString> &drafts) = 0;
};

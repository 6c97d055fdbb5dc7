#pragma once

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "app/journal_book.h"
#include "model/calendar.h"
#include "model/journal_entries.h"

// A zone with daylight-saving time, so "a day" is never assumed to be 24 hours.
inline Calendar berlin()
{
    return *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
}

inline Instant local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return *berlin().date(year, month, day, hour, minute);
}

inline JournalEntry entry(Instant day, const QString &text)
{
    return JournalEntry { .id = QUuid::createUuid(), .day = day, .text = text };
}

// `n` copies of `piece`.
inline QString repeated(const QString &piece, qsizetype n)
{
    return piece.repeated(n);
}

// The store's journal actions over a list in memory, with writes that can be made to fail
// the way the store's do: a failed save keeps the change, a failed deletion puts it back.
class FakeJournalBook final : public JournalBook
{
public:
    QList<JournalEntry> journalEntries() const override { return entries; }
    bool saveJournalEntry(Instant day, const QString &text) override
    {
        entries = JournalEntries::saving(entries, day, text, berlin());
        ++writes;
        return !failWrites;
    }
    bool deleteJournalEntry(const QUuid &id) override
    {
        const QList<JournalEntry> kept = entries;
        entries = JournalEntries::removing(entries, id);
        ++writes;
        if (failWrites)
            entries = kept;
        return !failWrites;
    }

    QMap<Instant, QString> journalDrafts() const override { return drafts; }
    void keepJournalDrafts(const QMap<Instant, QString> &kept) override { drafts = kept; }
    QList<JournalEntry> entries;
    bool failWrites = false;
    QMap<Instant, QString> drafts;
    int writes = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/journal/journal_entries.h"

#include <algorithm>

namespace JournalEntries
{

QList<JournalEntry> sorted(const QList<JournalEntry> &stored)
{
    QList<JournalEntry> result = stored;
    std::stable_sort(result.begin(), result.end(),
        [](const JournalEntry &a, const JournalEntry &b) { return a.day > b.day; });
    return result;
}

std::optional<JournalEntry> forDay(
    const QList<JournalEntry> &stored, Instant day, const Calendar &calendar)
{
    const JournalEntry *best = nullptr;
    // The strict > keeps the first stored entry when two on the day share the latest `day`.
    for (const JournalEntry &entry : stored)
        if ((!best || entry.day > best->day) && calendar.isSameDay(entry.day, day))
            best = &entry;
    if (!best)
        return std::nullopt;
    return *best;
}

bool isBlank(const QString &text)
{
    // Unicode separators and the control characters of white space and line breaks.
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    // Reached at once for an empty text, which therefore counts as blank.
    return true;
}

QList<JournalEntry> saving(
    const QList<JournalEntry> &stored, Instant day, const QString &text, const Calendar &calendar)
{
    std::optional<QUuid> id;
    QList<JournalEntry> result;
    result.reserve(stored.size() + 1);
    for (const JournalEntry &entry : stored) {
        if (calendar.isSameDay(entry.day, day)) {
            // Only the first same-day entry's id survives; the day's other entries are dropped
            // without trace.
            if (!id)
                id = entry.id;
            continue;
        }
        result.append(entry);
    }
    // Saving a blank text thus only deletes the day's entries. The new entry takes `day` as given,
    // not the replaced entry's time, and goes to the end of the list.
    if (!isBlank(text))
        result.append(
            JournalEntry { .id = id.value_or(QUuid::createUuid()), .day = day, .text = text });
    return result;
}

QList<JournalEntry> removing(const QList<JournalEntry> &stored, const QUuid &id)
{
    QList<JournalEntry> result;
    result.reserve(stored.size());
    for (const JournalEntry &entry : stored)
        if (entry.id != id)
            result.append(entry);
    return result;
}

} // namespace JournalEntries

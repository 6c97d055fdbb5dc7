// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

#include "model/journal/journal_entry.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// The rules over the document's flat list of journal entries: one entry per calendar day,
// matched by calendar day, never by exact time.
namespace JournalEntries
{

// Newest day first; entries of equal `day` keep their stored order.
QList<JournalEntry> sorted(const QList<JournalEntry> &stored);

// The entry shown for the day of `day`: of the entries on that calendar day, the one with
// the latest `day`, the first stored among equals. None when the day has no entry.
std::optional<JournalEntry> forDay(
    const QList<JournalEntry> &stored, Instant day, const Calendar &calendar);

// True when nothing remains after trimming white space and line breaks at both ends.
bool isBlank(const QString &text);

// The list after saving `text` for the day starting at `day`: every entry of that calendar
// day goes; unless the text is blank, one entry is appended with the id of the first one
// that went (a new id when there was none) and the text untrimmed.
QList<JournalEntry> saving(
    const QList<JournalEntry> &stored, Instant day, const QString &text, const Calendar &calendar);

// The list without any entry carrying `id`; other entries, of any day, keep their order.
QList<JournalEntry> removing(const QList<JournalEntry> &stored, const QUuid &id);

} // namespace JournalEntries

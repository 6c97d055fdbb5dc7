// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include "model/app_language.h"
#include "model/journal/journal_entry.h"
#include "model/superpowers/superpower_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

struct SavedState;

// What the pages' doors read of the document, in one place for the store and the journal
// door's fake (`FakeJournal`).
namespace DocumentReads
{

// The display language; one the program does not offer reads as English.
AppLanguage language(const SavedState &state);

// The journal's entries; none when the document has no journal yet.
QList<JournalEntry> journalEntries(const SavedState &state);

// A superpower's setting, its defaults when the document holds none.
SuperpowerSetting powerSetting(const SavedState &state, const QString &id);

// The focus session's time left at `now`, as the pages show it.
QString focusText(const SavedState &state, Instant now);

// The status line at `now`: presenting, paused, quiet hours, or ready.
QString status(const SavedState &state, Instant now, const Calendar &calendar);
// The tray icon's tooltip at `now`: "Kelvo", and while reminders are paused, why and
// until when: "Kelvo · Paused until 14:30". The pause entry keeps its one title.
QString trayToolTip(const SavedState &state, Instant now, const Calendar &calendar);

} // namespace DocumentReads

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

#include <optional>

#include "model/app_language.h"
#include "model/journal/journal_entry.h"
#include "model/planning/daily_priority.h"
#include "model/reminders/reminder.h"
#include "model/superpowers/superpower_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "model/wellbeing/idle_break.h"
#include "model/wellbeing/wellbeing_kind.h"

struct SavedState;

// Edits of the document the store's actions are made of, free of the store so each is
// tested on its own.
namespace DocumentEdits
{

// Idle breaks and sleep intervals kept in the document: the newest 500.
inline constexpr qsizetype kKeptBreaks = 500;

// Appends `entry` to the list (made when missing) and drops the oldest beyond 500.
void appendBreak(std::optional<QList<IdleBreak>> &list, const IdleBreak &entry);

// A recorded sleep start becomes one sleep interval ending at `now` and is cleared.
// Returns whether anything was recorded.
bool closeSleep(SavedState &state, Instant now);

// Removes every reminder with `id` (the others keep their order); true when one went.
bool deleteReminder(SavedState &state, const QUuid &id);

// Switches the reminder with `id` and moves its next firing on from `now`; false (and
// nothing changed) when the document has no such reminder.
bool setReminderEnabled(
    SavedState &state, const QUuid &id, bool enabled, Instant now, const Calendar &calendar);

// Marks the stored priority with `id` completed at `now`; false when it is not stored.
bool completePriority(SavedState &state, const QUuid &id, Instant now);

// Stamps `now` on the open priority with `id`, clears the stamp of a completed one; false
// when it is not stored.
bool togglePriorityCompletion(SavedState &state, const QUuid &id, Instant now);

// Adds `reminder` or replaces the one with its id, its next firing worked out from `now`.
void saveReminder(
    SavedState &state, const Reminder &reminder, Instant now, const Calendar &calendar);

// One check-in of each kind at `now`; with `idleBreakID` they answer that idle break,
// which is marked reviewed. False (and nothing changed) when that break is not stored or
// was answered before.
bool logWellbeing(SavedState &state, const QList<WellbeingKind> &kinds,
    std::optional<QUuid> idleBreakID, Instant now);

// A focus session of `minutes` from `now`, started at the tick's `started`.
void startFocus(SavedState &state, qint64 minutes, Instant started, Instant now);
void stopFocus(SavedState &state);

void pauseReminders(SavedState &state, std::optional<Instant> until, bool presenting);
void resumeReminders(SavedState &state);

// The day's priorities of `day` replaced as the sheet handed them back (see
// `DailyPlanning::replaceDay`).
void saveDayPriorities(SavedState &state, Instant day, const QList<DailyPriority> &handed,
    const QList<DailyPriority> &saved, const Calendar &calendar);

// The display language; one the program does not offer falls back to English.
void setLanguage(SavedState &state, AppLanguage language);

// Brings each reminder whose next firing lies further ahead than its rule allows from
// `now` (the clock was set back, or a damaged document) back to what the rule gives from
// `now`: at most one interval ahead, or the next matching time. True when one moved.
bool pullInNextFires(SavedState &state, Instant now, const Calendar &calendar);

// As `pullInNextFires`, and the pause, the focus session and each snooze too: one that
// ends further ahead than could be chosen at `now` (the longest pause offered, the
// session's length, a snooze's delay) ends that far from `now`. True when one moved.
bool pullInTimes(SavedState &state, Instant now, const Calendar &calendar);

// The zone changed: clock, weekday and monthly reminders fire at their local time in
// `calendar`'s zone, so each one still ahead of `now` is worked out again; interval
// reminders keep their instant. True when one moved.
bool followZone(SavedState &state, Instant now, const Calendar &calendar);

// Ends onboarding; every reminder's next firing is worked out from `now`.
void finishOnboarding(SavedState &state, Instant now, const Calendar &calendar);

void setPowerSetting(SavedState &state, const QString &id, const SuperpowerSetting &setting);

// The journal's entry of the calendar day starting at `day` holds `text` (see
// `JournalEntries::saving`).
void saveJournalEntry(
    SavedState &state, Instant day, const QString &text, const Calendar &calendar);

// Removes the journal's entry with `id`; returns the entries as they were, for a write
// that fails to put back.
std::optional<QList<JournalEntry>> deleteJournalEntry(SavedState &state, const QUuid &id);

} // namespace DocumentEdits

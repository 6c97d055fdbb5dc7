// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document/document_edits.h"

#include <QSet>

#include <algorithm>

#include "model/document/saved_state.h"
#include "model/journal/journal_entries.h"
#include "model/planning/daily_planning.h"
#include "model/reminders/pauses.h"
#include "model/reminders/schedule.h"
#include "model/reminders/snooze.h"

namespace DocumentEdits
{

void appendBreak(std::optional<QList<IdleBreak>> &list, const IdleBreak &entry)
{
    // Emplaces an empty list when none is stored, so the append always lands in the document.
    QList<IdleBreak> &breaks = list ? *list : list.emplace();
    breaks.append(entry);
    // The oldest entries are at the front: a list of 500 that gains one has size 501 and drops the
    // one at index 0.
    if (breaks.size() > kKeptBreaks)
        breaks.remove(0, breaks.size() - kKeptBreaks);
}

bool closeSleep(SavedState &state, Instant now)
{
    if (!state.sleepStarted)
        return false;
    IdleBreak interval;
    interval.started = *state.sleepStarted;
    interval.ended = now;
    interval.reviewed = false;
    appendBreak(state.sleepIntervals, interval);
    // Cleared so a second call returns false and records nothing.
    state.sleepStarted.reset();
    return true;
}

bool deleteReminder(SavedState &state, const QUuid &id)
{
    // removeIf returns how many went, so duplicates with the same id are all removed.
    return state.reminders.removeIf([&id](const Reminder &r) { return r.id == id; }) > 0;
}

bool setReminderEnabled(
    SavedState &state, const QUuid &id, bool enabled, Instant now, const Calendar &calendar)
{
    for (Reminder &reminder : state.reminders) {
        if (reminder.id != id)
            continue;
        reminder.enabled = enabled;
        // Recomputed for both enabling and disabling, from the same `now` the caller passes.
        reminder.nextFire = Schedule::nextFire(reminder, now, calendar);
        return true;
    }
    return false;
}

bool completePriority(SavedState &state, const QUuid &id, Instant now)
{
    if (!state.dailyPriorities)
        return false;
    for (DailyPriority &priority : *state.dailyPriorities) {
        // Only the first priority with this id is changed.
        if (priority.id == id) {
            priority.completedAt = now;
            return true;
        }
    }
    return false;
}

bool togglePriorityCompletion(SavedState &state, const QUuid &id, Instant now)
{
    if (!state.dailyPriorities)
        return false;
    for (DailyPriority &priority : *state.dailyPriorities) {
        if (priority.id == id) {
            priority.completedAt
                = priority.completedAt ? std::nullopt : std::optional<Instant>(now);
            return true;
        }
    }
    return false;
}

void saveReminder(
    SavedState &state, const Reminder &reminder, Instant now, const Calendar &calendar)
{
    // A copy keeps the caller's reminder unchanged; find_if replaces only the first stored
    // reminder with the same id.
    Reminder copy = reminder;
    copy.nextFire = Schedule::nextFire(copy, now, calendar);
    const auto existing = std::find_if(state.reminders.begin(), state.reminders.end(),
        [&](const Reminder &candidate) { return candidate.id == reminder.id; });
    if (existing != state.reminders.end())
        *existing = copy;
    else
        state.reminders.append(copy);
}

bool logWellbeing(SavedState &state, const QList<WellbeingKind> &kinds,
    std::optional<QUuid> idleBreakID, Instant now)
{
    // Checked before anything is written, so a missing or already reviewed break leaves the whole
    // state as it was.
    if (idleBreakID) {
        if (!state.idleBreaks)
            return false;
        auto found = std::find_if(state.idleBreaks->begin(), state.idleBreaks->end(),
            [&](const IdleBreak &entry) { return entry.id == *idleBreakID; });
        if (found == state.idleBreaks->end() || found->reviewed)
            return false;
        found->reviewed = true;
    }
    // The list is copied out and written back whole; even with no kinds and no break the call
    // returns true and leaves an empty list present where none was.
    QList<WellbeingCheckIn> checkIns = state.wellbeingCheckIns.value_or(QList<WellbeingCheckIn> {});
    // Repeated kinds collapse: kinds [a, b, a] give two check-ins, each with a fresh UUID and the
    // same time.
    QSet<WellbeingKind> seen;
    for (WellbeingKind kind : kinds) {
        if (seen.contains(kind))
            continue;
        seen.insert(kind);
        checkIns.append(WellbeingCheckIn { QUuid::createUuid(), now, kind, idleBreakID });
    }
    state.wellbeingCheckIns = std::move(checkIns);
    return true;
}

void startFocus(SavedState &state, qint64 minutes, Instant started, Instant now)
{
    state.focusMinutes = minutes;
    state.focusStarted = started;
    // The end counts from `now`, while the start is the tick's `started`, which may differ.
    state.focusEnd = Schedule::next(now, minutes);
}

void stopFocus(SavedState &state)
{
    state.focusEnd.reset();
    state.focusStarted.reset();
}

void pauseReminders(SavedState &state, std::optional<Instant> until, bool presenting)
{
    state.presenting = presenting;
    state.pauseUntil = until;
}

void resumeReminders(SavedState &state)
{
    state.presenting = false;
    state.pauseUntil.reset();
}

void saveDayPriorities(SavedState &state, Instant day, const QList<DailyPriority> &handed,
    const QList<DailyPriority> &saved, const Calendar &calendar)
{
    // DailyPlanning::replaceDay builds the new list from the stored one, or an empty one when none
    // is stored.
    state.dailyPriorities = DailyPlanning::replaceDay(
        state.dailyPriorities.value_or(QList<DailyPriority> {}), day, handed, saved, calendar);
}

void setLanguage(SavedState &state, AppLanguage language)
{
    // supported() maps a language not offered to English before it is stored.
    state.preferences.language = supported(language);
}

bool pullInNextFires(SavedState &state, Instant now, const Calendar &calendar)
{
    bool moved = false;
    for (Reminder &reminder : state.reminders) {
        // A next firing two days out while the rule now gives tomorrow is set to tomorrow; one
        // earlier than the rule's time is kept.
        const Instant rule = Schedule::nextFire(reminder, now, calendar);
        // Written so that a time that is not a number is replaced too.
        if (!(reminder.nextFire <= rule)) {
            reminder.nextFire = rule;
            moved = true;
        }
    }
    return moved;
}

namespace
{

// Brings `time` back to `latest` when it lies beyond it; written so that a time that is
// not a number is replaced too.
bool pullIn(Instant &time, Instant latest)
{
    if (time <= latest)
        return false;
    time = latest;
    return true;
}

} // namespace

bool pullInTimes(SavedState &state, Instant now, const Calendar &calendar)
{
    bool moved = pullInNextFires(state, now, calendar);
    if (state.pauseUntil)
        moved |= pullIn(*state.pauseUntil, Pauses::longestFrom(now, calendar));
    // The cap uses the session's stored length, so a ten-minute session never ends more than ten
    // minutes from `now`.
    if (state.focusEnd && pullIn(*state.focusEnd, Schedule::next(now, state.focusMinutes))) {
        // The session runs its whole length again, as if started now.
        state.focusStarted = now;
        moved = true;
    }
    for (Snooze &snooze : state.snoozes)
        moved |= pullIn(snooze.due, now + Snooze::kDelay);
    return moved;
}

bool followZone(SavedState &state, Instant now, const Calendar &calendar)
{
    bool moved = false;
    for (Reminder &reminder : state.reminders) {
        // A time already due fires at this tick and is worked out in the new zone then.
        if (!reminder.isClock() || !(reminder.nextFire > now))
            continue;
        const Instant local = Schedule::nextFire(reminder, now, calendar);
        // Only a changed instant counts as moved, so a zone change that keeps the local time's
        // instant returns false.
        if (local != reminder.nextFire) {
            reminder.nextFire = local;
            moved = true;
        }
    }
    return moved;
}

void finishOnboarding(SavedState &state, Instant now, const Calendar &calendar)
{
    state.onboardingComplete = true;
    // Every reminder is recomputed, whether enabled or not.
    for (Reminder &reminder : state.reminders)
        reminder.nextFire = Schedule::nextFire(reminder, now, calendar);
}

void setPowerSetting(SavedState &state, const QString &id, const SuperpowerSetting &setting)
{
    SuperpowerState powers = state.superpowers.value_or(SuperpowerState {});
    // insert replaces any setting already stored under the same id.
    powers.settings.insert(id, setting);
    state.superpowers = std::move(powers);
}

void saveJournalEntry(SavedState &state, Instant day, const QString &text, const Calendar &calendar)
{
    state.journalEntries = JournalEntries::saving(
        state.journalEntries.value_or(QList<JournalEntry> {}), day, text, calendar);
}

std::optional<QList<JournalEntry>> deleteJournalEntry(SavedState &state, const QUuid &id)
{
    // Taken before the removal; none when no journal is stored, in which case nothing changes. The
    // copy comes back even when no entry had the id.
    std::optional<QList<JournalEntry>> kept = state.journalEntries;
    if (kept)
        state.journalEntries = JournalEntries::removing(*kept, id);
    return kept;
}

} // namespace DocumentEdits

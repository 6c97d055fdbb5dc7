/*
 * Small edits of a SavedState, each returning whether the document changed: adding to a capped
 * list of breaks, turning a pending sleep start into an interval, and removing, switching or
 * completing one item found by id. closeSleep adds through appendBreak, so sleep intervals share
 * the same newest-500 cap.
 */
#include "model/document_edits.h"

#include "model/saved_state.h"
#include "model/schedule.h"

namespace DocumentEdits {

void appendBreak(std::optional<QList<IdleBreak>> &list, const IdleBreak &entry)
{
    // An absent list is created here, so after any append the optional holds a list.
    QList<IdleBreak> &breaks = list ? *list : list.emplace();
    breaks.append(entry);
    // Example: with 501 entries, remove(0, 1) drops the first stored, the oldest.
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
    // Cleared only after the interval is stored, so a second call returns false instead of adding
    // it twice.
    state.sleepStarted.reset();
    return true;
}

bool removeReminder(SavedState &state, const QUuid &id)
{
    return state.reminders.removeIf([&id](const Reminder &r) { return r.id == id; }) > 0;
}

bool setReminderEnabled(SavedState &state, const QUuid &id, bool enabled, Instant now, const Calendar &calendar)
{
    for (Reminder &reminder : state.reminders) {
        if (reminder.id != id)
            continue;
        reminder.enabled = enabled;
        // Recomputed whether enabling or disabling; only the first reminder with the id is
        // touched.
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
        if (priority.id == id) {
            priority.completedAt = now;
            return true;
        }
    }
    return false;
}

} // namespace DocumentEdits

#pragma once

#include <QList>
#include <QUuid>

#include <optional>

#include "model/calendar.h"
#include "model/idle_break.h"
#include "model/instant.h"

struct SavedState;

// Edits of the document the store's actions are made of, free of the store so each is
// tested on its own.
namespace DocumentEdits {

// Idle breaks and sleep intervals kept in the document: the newest 500.
inline constexpr qsizetype kKeptBreaks = 500;

// Appends `entry` to the list (made when missing) and drops the oldest beyond 500.
void appendBreak(std::optional<QList<IdleBreak>> &list, const IdleBreak &entry);

// A recorded sleep start becomes one sleep interval ending at `now` and is cleared.
// Returns whether anything was recorded.
bool closeSleep(SavedState &state, Instant now);

// Removes every reminder with `id` (the others keep their order); true when one went.
bool removeReminder(SavedState &state, const QUuid &id);

// Switches the reminder with `id` and moves its next firing on from `now`; false (and
// nothing changed) when the document has no such reminder.
bool setReminderEnabled(SavedState &state, const QUuid &id, bool enabled, Instant now,
                        const Calendar &calendar);

// Marks the stored priority with `id` completed at `now`; false when it is not stored.
bool completePriority(SavedState &state, const QUuid &id, Instant now);

} // namespace DocumentEdits

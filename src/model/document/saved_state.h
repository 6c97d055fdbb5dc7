// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "model/document/preferences.h"
#include "model/document/unread_records.h"
#include "model/journal/journal_entry.h"
#include "model/json/json_extras.h"
#include "model/planning/daily_priority.h"
#include "model/reminders/moment.h"
#include "model/reminders/reminder.h"
#include "model/reminders/snooze.h"
#include "model/reminders/visit_history.h"
#include "model/result.h"
#include "model/superpowers/superpower_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "model/wellbeing/idle_break.h"
#include "model/wellbeing/wellbeing_check_in.h"

// The whole persisted document. Six keys are required ("reminders", "moments",
// "preferences", "focusMinutes", "snoozes", "completedFocus"); the rest are optional so
// that older documents load, and absent values are never written.
struct SavedState {
    static constexpr qint64 kCurrentDefaultReminderVersion = 3;

    QList<Reminder> reminders;
    QList<Moment> moments; // newest first
    std::optional<VisitHistory> activityHistory; // newest first, unbounded
    Preferences preferences;
    std::optional<Instant> focusEnd;
    std::optional<Instant> focusStarted;
    qint64 focusMinutes = 25;
    std::optional<Instant> pauseUntil;
    std::optional<bool> presenting;
    QList<Snooze> snoozes;
    qint64 completedFocus = 0;
    std::optional<QList<DailyPriority>> dailyPriorities;
    std::optional<QList<JournalEntry>> journalEntries;
    std::optional<QList<WellbeingCheckIn>> wellbeingCheckIns;
    std::optional<QList<IdleBreak>> sleepIntervals;
    std::optional<Instant> sleepStarted;
    std::optional<QList<IdleBreak>> idleBreaks;
    std::optional<SuperpowerState> superpowers;
    // Absent (or null) in a document read: finished. Decoding always sets it, so a
    // document merged with another program's reads it as a launch does.
    std::optional<bool> onboardingComplete = false;
    std::optional<qint64> defaultReminderVersion;
    // Top-level members of a newer version or another tool, written back in their place.
    JsonExtras extras {};
    // The records that did not decode, written back as they came.
    UnreadRecords unread {};

    // Whether `name` is one of the document's own top-level members (one this program reads
    // and writes), not another program's or a newer version's.
    static bool knows(const QString &name);

    // The visit history: `activityHistory` when present, else `moments` (newest first).
    VisitHistory visitHistory() const;

    // The six built-in reminders, each due at its next firing after `now`.
    static QList<Reminder> defaults(Instant now, const Calendar &calendar);
    // The document of a first run.
    static SavedState fresh(Instant now, const Calendar &calendar);
    // Brings the built-in reminders up to the current version.
    void addMissingDefaults(Instant now, const Calendar &calendar);

    // Decoding: a missing required key fails the whole document. Any member that is there
    // but cannot be read (of the wrong type, out of range, a record with a fault inside,
    // a member other than a list given twice) costs only itself, by one rule
    // (`JsonReader::member`): its default stands in (absent for an optional one), and it is
    // kept in `unread` and written back as it came until the program sets it. A list's
    // record that does not decode is kept the same way, at the end of its list, and a list
    // given twice is read as one. Unknown keys are kept as each object's `extras`.
    static Result<SavedState> decode(const QByteArray &json);
    // Compact JSON. Fails only for a number that is not finite.
    Result<QByteArray> encode() const;
    // The same into `out`, reusing its capacity: a caller that saves often keeps one
    // buffer and avoids touching fresh memory on every save. On failure `out` is empty.
    Result<void> encodeInto(QByteArray &out) const;

    static SavedState read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};

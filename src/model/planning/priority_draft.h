// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QUuid>

#include "model/planning/daily_priority.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// The priorities editor's working copy: always exactly three slots.
class PriorityDraft
{
public:
    // The first three of `tasks`, padded with empty slots dated `day` as passed.
    PriorityDraft(const QList<DailyPriority> &tasks, Instant day);

    QList<DailyPriority> tasks;
    QSet<QUuid> details; // slots whose detail area is open

    // Slots whose trimmed title is not empty.
    int filledCount() const;
    // The first slot with a blank title, or -1.
    int firstBlank() const;
    // Titles and details trimmed, blank titles dropped, in slot order.
    QList<DailyPriority> cleaned() const;

    void toggleDetails(int slot);
    void markIncomplete(int slot);
    // A fresh empty slot dated `editorDay` (the start of the edited day).
    void clearTask(int slot, Instant editorDay);
    // On: 09:00 of `editorDay`; off: no time.
    void setTimeEnabled(int slot, bool enabled, Instant editorDay, const Calendar &calendar);
    // Keeps the date of the planned time (or of `editorDay`) and sets hour and minute.
    void setTime(int slot, int hour, int minute, Instant editorDay, const Calendar &calendar);
};

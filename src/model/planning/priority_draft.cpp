// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/planning/priority_draft.h"

#include "model/planning/daily_planning.h"

PriorityDraft::PriorityDraft(const QList<DailyPriority> &given, Instant day)
{
    // At most kSlots entries are kept, and any later entries of `given` are not part of the draft.
    tasks = given.mid(0, DailyPlanning::kSlots);
    while (tasks.size() < DailyPlanning::kSlots) {
        // Each padding slot gets a new id from the member's default initializer.
        DailyPriority empty;
        empty.day = day;
        tasks.append(empty);
    }
}

int PriorityDraft::filledCount() const
{
    int count = 0;
    for (const auto &task : tasks)
        count += task.title.trimmed().isEmpty() ? 0 : 1;
    return count;
}

int PriorityDraft::firstBlank() const
{
    for (int i = 0; i < tasks.size(); ++i)
        if (tasks.at(i).title.trimmed().isEmpty())
            return i;
    return -1;
}

QList<DailyPriority> PriorityDraft::cleaned() const
{
    QList<DailyPriority> result;
    // The task is taken by value, so trimming changes a copy and leaves the draft's slots as they
    // were.
    for (DailyPriority task : tasks) {
        task.title = task.title.trimmed();
        task.detail = task.detail.trimmed();
        if (!task.title.isEmpty())
            result.append(task);
    }
    return result;
}

void PriorityDraft::toggleDetails(int slot)
{
    if (slot < 0 || slot >= tasks.size())
        return;
    // Open state is keyed by the task's id, not by slot. remove returns false when the id was
    // absent, and then it is inserted, which toggles the state.
    const QUuid id = tasks.at(slot).id;
    if (!details.remove(id))
        details.insert(id);
}

void PriorityDraft::markIncomplete(int slot)
{
    if (slot >= 0 && slot < tasks.size())
        tasks[slot].completedAt.reset();
}

void PriorityDraft::clearTask(int slot, Instant editorDay)
{
    if (slot < 0 || slot >= tasks.size())
        return;
    // The old id's open state is forgotten, and the replacement slot comes with a new id and a
    // closed detail area.
    details.remove(tasks.at(slot).id);
    DailyPriority empty;
    empty.day = editorDay;
    tasks[slot] = empty;
}

void PriorityDraft::setTimeEnabled(
    int slot, bool enabled, Instant editorDay, const Calendar &calendar)
{
    if (slot < 0 || slot >= tasks.size())
        return;
    if (!enabled) {
        tasks[slot].plannedTime.reset();
        return;
    }
    const auto day = calendar.components(editorDay);
    // If the calendar cannot split the day or build 09:00, the slot is left with no time rather
    // than a wrong one.
    tasks[slot].plannedTime
        = day ? calendar.date(day->year, day->month, day->day, 9, 0, 0) : std::nullopt;
}

void PriorityDraft::setTime(
    int slot, int hour, int minute, Instant editorDay, const Calendar &calendar)
{
    if (slot < 0 || slot >= tasks.size())
        return;
    // An existing planned time keeps its own date. For example, 09:00 on some date set to 14:30
    // becomes 14:30 on that same date. With no planned time, the editor's day gives the date.
    const auto day = calendar.components(tasks.at(slot).plannedTime.value_or(editorDay));
    if (!day)
        return;
    // When the calendar cannot build the time, the previous planned time stays.
    if (const auto time = calendar.date(day->year, day->month, day->day, hour, minute, 0))
        tasks[slot].plannedTime = time;
}

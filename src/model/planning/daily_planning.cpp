// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/planning/daily_planning.h"

#include <QSet>

namespace DailyPlanning
{

QList<DailyPriority> tasks(const QList<DailyPriority> &all, Instant on, const Calendar &calendar)
{
    // An empty `all` gives an empty list. Entries on other days are skipped without changing the
    // order of the rest.
    QList<DailyPriority> result;
    for (const DailyPriority &priority : all)
        if (calendar.isSameDay(priority.day, on))
            result.append(priority);
    return result;
}

QList<DailyPriority> replaceDay(const QList<DailyPriority> &stored, Instant day,
    const QList<DailyPriority> &handed, const QList<DailyPriority> &saved, const Calendar &calendar)
{
    QSet<QUuid> shown;
    // Only the first kSlots handed entries count as shown, matching the editor's slots. A fourth
    // handed entry of the day is therefore kept in the stored list.
    for (qsizetype i = 0; i < handed.size() && i < kSlots; ++i)
        shown.insert(handed.at(i).id);
    QList<DailyPriority> result;
    result.reserve(stored.size() + saved.size());
    // An entry is removed only when its id was shown and it lies on `day`. The same id stored on
    // another day stays.
    for (const DailyPriority &priority : stored)
        if (!(shown.contains(priority.id) && calendar.isSameDay(priority.day, day)))
            result.append(priority);
    // The saved entries go to the end, so after a save the day's priorities follow all the others.
    result.append(saved);
    return result;
}

} // namespace DailyPlanning

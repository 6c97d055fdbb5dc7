// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

#include <optional>

#include "model/planning/daily_priority.h"
#include "model/time/instant.h"
#include "model/wellbeing/idle_break.h"
#include "model/wellbeing/wellbeing_kind.h"

// The day's plan and check-ins: the priorities Today and Calendar show and the wellbeing
// figures of the day.
class DayPlan
{
public:
    virtual ~DayPlan() = default;

    // Marks the day's priority completed now; false when it is no longer stored.
    virtual bool completePriority(const QUuid &id) = 0;
    // The Calendar page's check button: stamps the clock's time on an open priority,
    // clears it on a completed one; false when it is no longer stored.
    virtual bool togglePriorityCompletion(const QUuid &id) = 0;
    // The priorities editor's result for `day`, having been handed `handed`.
    virtual void saveDayPriorities(
        Instant day, const QList<DailyPriority> &handed, const QList<DailyPriority> &saved)
        = 0;
    // One check-in of each kind, now.
    virtual void logWellbeing(const QList<WellbeingKind> &kinds) = 0;
    // Actions of `kind` on the day of `day` (`WellbeingMetrics::count`).
    virtual int wellbeingCount(WellbeingKind kind, Instant day) const = 0;
    // The idle span in progress once it has passed five minutes.
    virtual std::optional<IdleBreak> ongoingIdleBreak() const = 0;
};

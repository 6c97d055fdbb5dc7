// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

#include "model/reminders/visit_history.h"
#include "model/time/instant.h"
#include "model/wellbeing/idle_break.h"
#include "model/wellbeing/wellbeing_kind.h"

class Calendar;
struct SavedState;

// Day figures of the wellbeing features. Days are calendar days of the given calendar, so
// a day changed by daylight saving has 23 or 25 hours.
namespace WellbeingMetrics
{

// The wellbeing kind an acknowledged visit counts as: by its reminder kind, else its
// message key; custom or keyless visits by their reaction.
std::optional<WellbeingKind> kind(const Moment &moment);
std::optional<WellbeingKind> kind(const VisitHistory::Entry &visit);

// Actions of `kind` on the day of `day`: acknowledged visits (on the day of their outcome)
// plus check-ins, each group without repeated ids.
std::int64_t count(
    WellbeingKind kind, const SavedState &data, Instant day, const Calendar &calendar);

// Files a finished idle break (marked reviewed, newest 500 kept) and, unless a rest action
// already lies inside it, a rest check-in at its end. A break filed before is ignored.
void recordIdleBreak(SavedState &data, const IdleBreak &idleBreak);

} // namespace WellbeingMetrics

namespace ActivityTime
{

// Whole minutes of the day of `day` covered by the breaks and the break in progress,
// overlaps counted once and nothing after `now`.
std::int64_t minutes(const QList<IdleBreak> &breaks, Instant day,
    const std::optional<IdleBreak> &ongoing, const Calendar &calendar, Instant now);

// "45m" below an hour, else "1h 5m".
QString label(std::int64_t minutes);

} // namespace ActivityTime

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <array>
#include <optional>

#include "insights/core/insight_day.h"
#include "model/time/instant.h"

class Calendar;
struct SavedState;

// Per-day records of the Insights page over a window of days ending on a given day.
namespace InsightMetrics
{

// The periods the page offers, in menu order; the first is its default.
inline constexpr std::array<int, 3> kPeriods { 7, 14, 30 };

// The `count` calendar days ending with the day of `ending`, oldest first. A day the
// calendar cannot form is left out. Breaks are clipped at `now`; a break in progress is
// not counted. Walks each list of the document once.
QList<InsightDay> days(
    const SavedState &state, Instant ending, int count, const Calendar &calendar, Instant now);

// The same, computed day by day from the shared wellbeing and planning rules: the
// reference `days` must always equal.
QList<InsightDay> daysOneByOne(
    const SavedState &state, Instant ending, int count, const Calendar &calendar, Instant now);

// One day's record, `day` being the start of that day.
InsightDay record(const SavedState &state, Instant day, const Calendar &calendar, Instant now);

// Where the comparison window ends: `now` moved back by `period` days.
std::optional<Instant> previousEnding(Instant now, int period, const Calendar &calendar);

} // namespace InsightMetrics

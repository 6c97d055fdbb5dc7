// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QStringView>

#include <optional>

// How a reminder repeats: every so many minutes, at a time on the selected days, at a
// time on one weekday chosen per week, at a time on a day of the month. Stored by case
// name.
enum class ScheduleKind { interval, clock, weekly, monthly };

namespace ScheduleKinds
{
// Exact, case-sensitive match of the case names.
std::optional<ScheduleKind> fromRawValue(QStringView raw);
} // namespace ScheduleKinds

QLatin1String rawValue(ScheduleKind kind);

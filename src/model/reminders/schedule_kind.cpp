// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/schedule_kind.h"

namespace
{

// The raw names are in the enum's order, because rawValue indexes this array by the enum's
// underlying value. This array, kKinds and the enum must keep one order.
constexpr const char *kScheduleKindRaw[] = { "interval", "clock", "weekly", "monthly" };
constexpr ScheduleKind kKinds[]
    = { ScheduleKind::interval, ScheduleKind::clock, ScheduleKind::weekly, ScheduleKind::monthly };

} // namespace

std::optional<ScheduleKind> ScheduleKinds::fromRawValue(QStringView raw)
{
    for (ScheduleKind kind : kKinds) {
        if (raw == rawValue(kind))
            return kind;
    }
    return std::nullopt;
}

QLatin1String rawValue(ScheduleKind kind)
{
    return QLatin1String(kScheduleKindRaw[static_cast<int>(kind)]);
}

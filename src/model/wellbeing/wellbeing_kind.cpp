// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wellbeing/wellbeing_kind.h"

namespace
{
// Indexed by the enum's integer value, so this order must match the declaration order water, move,
// rest.
constexpr const char *kWellbeingKindRaw[] = { "water", "move", "rest" };
}

std::optional<WellbeingKind> WellbeingKinds::fromRawValue(QStringView raw)
{
    // A linear search over the three cases. Any other text, even one differing only in letter
    // case, gives nullopt.
    for (WellbeingKind kind : allCases) {
        if (raw == QLatin1String(kWellbeingKindRaw[static_cast<int>(kind)]))
            return kind;
    }
    return std::nullopt;
}

QLatin1String rawValue(WellbeingKind kind)
{
    return QLatin1String(kWellbeingKindRaw[static_cast<int>(kind)]);
}

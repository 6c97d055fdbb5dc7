// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/power_source.h"

#include <algorithm>
#include <limits>

namespace PowerSupplies
{

// For 45 of 60: 4500 / 60 = 75. A current above the maximum gives 100, and a negative one gives 0.
std::optional<qint64> percent(qint64 current, qint64 maximum)
{
    if (maximum < 1)
        return std::nullopt;
    // current × 100 could overflow for absurd readings; such a reading is full or empty.
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 100;
    // kLimit × 100 still fits in a qint64, so once these checks pass the product can't overflow.
    if (current > kLimit)
        return 100;
    if (current < -kLimit)
        return 0;
    return std::clamp<qint64>(current * 100 / maximum, 0, 100);
}

std::optional<PowerReading> reading(const QList<PowerSupply> &supplies)
{
    for (const PowerSupply &supply : supplies) {
        // A supply without a usable reading, such as one with a zero maximum, is skipped and the
        // search goes on.
        if (!supply.computerBattery || !supply.current || !supply.maximum)
            continue;
        const std::optional<qint64> charge = percent(*supply.current, *supply.maximum);
        if (!charge)
            continue;
        return PowerReading { *charge, supply.discharging };
    }
    return std::nullopt;
}

} // namespace PowerSupplies

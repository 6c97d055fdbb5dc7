// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <memory>
#include <optional>

#include "model/superpowers/power_reading.h"

// One power supply as the system describes it, reduced to what the battery reading
// needs. Capacities are plain numbers in the supply's own unit: only their ratio counts.
struct PowerSupply {
    // The computer's own battery: not a UPS, not a mouse's or a phone's.
    bool computerBattery = false;
    std::optional<qint64> current;
    std::optional<qint64> maximum;
    bool discharging = false;
};

namespace PowerSupplies
{

// current × 100 / maximum, truncated toward zero, limited to 0...100; none for a
// maximum below 1.
std::optional<qint64> percent(qint64 current, qint64 maximum);

// The first computer battery with usable capacities, in the order given; none when
// there is no such supply.
std::optional<PowerReading> reading(const QList<PowerSupply> &supplies);

} // namespace PowerSupplies

// The charge of the computer's battery and whether it runs on it. Every call asks the
// system again; no battery, or no way to ask, gives no reading.
class PowerSource
{
public:
    virtual ~PowerSource() = default;
    virtual std::optional<PowerReading> battery() = 0;
};

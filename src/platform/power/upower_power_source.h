// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>

#include "platform/power_source.h"

// UPower on the system bus: the devices it enumerates, in its order; a device of type
// battery that powers the computer counts, with its energy and full energy as the
// capacities and "discharging" as running on it. Calls carry a short timeout, so a
// stuck service costs at most that.
class UPowerPowerSource final : public PowerSource
{
public:
    static constexpr int kTimeoutMs = 500;
    static inline const char *const kService = "org.freedesktop.UPower";

    explicit UPowerPowerSource(QDBusConnection bus = QDBusConnection::systemBus());
    std::optional<PowerReading> battery() override;

    // Whether the service answers at all; none of its devices need be batteries.
    bool available() const;
    // None when the service cannot be asked.
    std::optional<QList<PowerSupply>> supplies() const;

private:
    QDBusConnection m_bus;
};

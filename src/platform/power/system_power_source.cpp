// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/power/system_power_source.h"

#include <utility>

SystemPowerSource::SystemPowerSource(QDBusConnection bus, QString sysfsRoot)
    : m_upower(std::move(bus))
    , m_sysfs(std::move(sysfsRoot))
{
}

// When UPower answers, even with no battery, its reading stands; the kernel folders are read only
// when UPower can't be asked.
std::optional<PowerReading> SystemPowerSource::battery()
{
    if (const std::optional<QList<PowerSupply>> devices = m_upower.supplies())
        return PowerSupplies::reading(*devices);
    return m_sysfs.battery();
}

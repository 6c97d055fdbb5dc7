// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>

#include "platform/power/sysfs_power_source.h"
#include "platform/power/upower_power_source.h"

// The computer's battery as the desktop reports it: UPower when the service answers (its
// devices alone decide, a battery or none), else the kernel's power supply folders.
class SystemPowerSource final : public PowerSource
{
public:
    SystemPowerSource(QDBusConnection bus, QString sysfsRoot);
    std::optional<PowerReading> battery() override;

private:
    UPowerPowerSource m_upower;
    SysfsPowerSource m_sysfs;
};

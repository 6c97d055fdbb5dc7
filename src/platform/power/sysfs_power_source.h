// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "platform/power_source.h"

// The kernel's power supply class: one folder per supply with "type", "scope",
// "energy_now"/"energy_full" (else "charge_now"/"charge_full") and "status". Folders are
// read in name order, so BAT0 comes before BAT1. The root is a parameter for tests.
class SysfsPowerSource final : public PowerSource
{
public:
    static inline const char *const kSystemRoot = "/sys/class/power_supply";

    explicit SysfsPowerSource(QString root = QString::fromLatin1(kSystemRoot));
    std::optional<PowerReading> battery() override;

    QList<PowerSupply> supplies() const;

private:
    QString m_root;
};

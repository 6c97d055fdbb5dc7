// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/power_source.h"

// A battery reading held for tests: empty until set, and `set(std::nullopt)` empties it again.
class FakePowerSource final : public PowerSource
{
public:
    std::optional<PowerReading> battery() override { return m_reading; }
    void set(std::optional<PowerReading> reading) { m_reading = reading; }

private:
    std::optional<PowerReading> m_reading;
};

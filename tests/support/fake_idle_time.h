// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/idle_time.h"

// Idle time that reports the seconds the test last set, zero until then.
class FakeIdleTime final : public IdleTime
{
public:
    double idleSeconds() override { return m_seconds; }
    void set(double seconds) { m_seconds = seconds; }

private:
    double m_seconds = 0.0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"

// A clock that moves only when a test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(Instant start = {})
        : m_now(start)
    {
    }
    Instant now() const override { return m_now; }
    void set(Instant instant) { m_now = instant; }
    void advance(double seconds) { m_now += seconds; }

private:
    Instant m_now;
};

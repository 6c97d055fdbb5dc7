#pragma once

#include "model/instant.h"

// The time source of everything below the shell, injected so tests move time by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
};

class SystemClock final : public Clock
{
public:
    Instant now() const override;
};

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

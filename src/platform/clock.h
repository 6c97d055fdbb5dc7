#pragma once

// The time source of everything below the shell. Instants are seconds since
// 2001-01-01 00:00:00 UTC, the document's own form, so nothing converts through
// milliseconds on the way.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SystemClock final : public Clock
{
public:
    double now() const override;
};

// A clock that moves only when a test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(double start = 0.0)
        : m_now(start)
    {
    }
    double now() const override { return m_now; }
    void set(double instant) { m_now = instant; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now;
};

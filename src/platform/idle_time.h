#pragma once

#include <memory>

// Seconds since the last input event of any kind in the login session. A source that
// cannot tell reports 0, so an unknown reading never looks like a break.
class IdleTime
{
public:
    virtual ~IdleTime() = default;
    virtual double idleSeconds() = 0;
};

class FakeIdleTime final : public IdleTime
{
public:
    double idleSeconds() override { return m_seconds; }
    void set(double seconds) { m_seconds = seconds; }

private:
    double m_seconds = 0.0;
};
